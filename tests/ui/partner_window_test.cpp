// The Partner Analyses window: partner analyses typed, pasted or imported, each row's formula beside it
// (PET's example biotite and clinopyroxene, a muscovite and an omphacite found or refused by their
// composition), rows that cannot serve marked with the reason, every change one undo step, and a file that
// cannot be read reported with its name and reason, the table left as it was.

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "entry/partner_table.h"
#include "entry/ui/partner_table_model.h"
#include "entry/ui/partner_window.h"
#include "shell/ui/grid_view.h"
#include "shell/ui/text_grid_view.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/fake_desktop.h"

namespace {

using kolbex::entry::FormulaColumn;
using kolbex::entry::PartnerTable;
using kolbex::entry::PartnerTableModel;
using kolbex::entry::PartnerWindow;
using kolbex::shell::CellPosition;
namespace entry = kolbex::entry;

// The cells of a partner row from Sample on: Sample, Label, Mineral, Position, Pair key, P (kbar), then
// SiO2 TiO2 Al2O3 Cr2O3 V2O3 Fe2O3 FeO MnO MgO NiO ZnO CaO BaO Na2O K2O F Cl (wt%).
//
// The example analyses of PET (E. Dachs, "PET: Petrological Elementary Tools for Mathematica", Computers &
// Geosciences 24 (1998) 219-235), file "gtb". Its biotite on 11 oxygens: Al(VI) 0.50358, Ti 0.0813,
// Fe 1.1601, Mg 1.1315; its clinopyroxene on 6 oxygens with Fe3+ by charge balance (Droop 1987): Al
// 0.090544, Fe 0.295674, Fe2+ 0.258123, so Fe3+ 0.037551, Mg 0.628237 (worked by hand in
// tests/thermometry/partner_formula_test.cpp).
const char* const pet_biotite =
    "G083-12\tbt1\tBt\tmatrix\t\t6\t36.31\t1.43\t19.74\t\t\t\t18.35\t0.12\t10.04\t\t\t0.11\t\t0.28\t7.9";
const char* const pet_clinopyroxene =
    "G083-12\tcpx1\tCpx\t\t\t\t53.14\t0.08\t2.06\t\t\t\t9.48\t0.11\t11.3\t\t\t22.57\t\t1.33";
// A muscovite (K2O 10.50 wt%, FeO + MgO 2.00 wt%: no biotite) and an omphacite (Ca 0.504, Na 0.491 on 6
// oxygens: Ca + Na 0.995 >= 0.5, a clinopyroxene), each without a mineral.
const char* const muscovite = "M1\tms1\t\t\t\t\t46.0\t0.5\t35.0\t\t\t\t1.2\t\t0.8\t\t\t\t\t0.6\t10.5";
const char* const omphacite = "E7\tomp1\t\t\t\t\t55.5\t0.1\t11.0\t\t\t\t4.0\t\t7.5\t\t\t13.0\t\t7.0";

// A Partner Analyses window over a table of its own, as the data entry window will hold one, on the fake
// desktop.
struct Partners {
  kolbex::test::TempFolder folder{"kolbex-partners"};
  kolbex::test::FakeDesktop fake;
  kolbex::shell::Desktop desktop = fake.desktop();
  PartnerTable table;
  PartnerWindow window{desktop, table};

  Partners() {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
  }
  PartnerTableModel& model() { return window.model(); }
  QAction* action(const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); }
  void key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
    QTest::keyClick(&window.view(), key, mods);
  }
  std::string text(int row, int column) const { return table.text(row, column); }
  int column(FormulaColumn f) { return model().gridColumn(f); }
  QString shown(int row, FormulaColumn f) { return model().indexOf({row, column(f)}).data().toString(); }
  QVariant role(int row, FormulaColumn f, int role) {
    return model().data(model().indexOf({row, column(f)}), role);
  }
  void click(CellPosition cell) {
    auto& view = window.view();
    view.scrollTo(model().indexOf(cell));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model().indexOf(cell)).center());
  }
  // Pastes a text into one cell with Ctrl+V, as from a spreadsheet.
  void paste(CellPosition at, const QString& clip) {
    QApplication::clipboard()->setText(clip);
    table.select_block(at, at);
    window.view().showTableSelection();
    key(Qt::Key_V);
  }
  std::filesystem::path write(const char* name, const std::string& contents) {
    const std::filesystem::path path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
};

QString q(const char* text) { return QString::fromUtf8(text); }

bool warned(const QVariant& background) {
  return background.value<QBrush>().color() == kolbex::shell::warning_background();
}

}  // namespace

class PartnerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void modelPassesTheModelTester() {
    Partners w;
    QAbstractItemModelTester tester(&w.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.paste({1, entry::partner_sample}, q(pet_biotite));
    w.paste({2, entry::partner_sample}, q(muscovite));
    w.table.set_current({1, 1});
    w.key(Qt::Key_I);
    w.key(Qt::Key_D);
    QString rows;
    for (int r = 0; r < 130; ++r) rows += q(pet_clinopyroxene) + QStringLiteral("\n");
    w.paste({1, entry::partner_sample}, rows);  // the table grows
    w.key(Qt::Key_Z);                           // and shrinks again
    w.key(Qt::Key_A);
    w.key(Qt::Key_C);
    for (int r = 1; r <= 3; ++r)
      for (int c = 0; c < w.model().columnCount(); ++c) w.model().index(r - 1, c).data();
  }

  // The window opens within the screen, its title and its empty table's count said.
  void opensWithinTheScreen() {
    Partners w;
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Partner Analyses"));
    const QRect screen = w.window.screen()->availableGeometry();
    QVERIFY(w.window.width() <= screen.width() && w.window.height() <= screen.height());
    QCOMPARE(w.window.countText(), QStringLiteral("No partner analyses"));
  }

  // PET's biotite typed cell by cell, Tab between the cells: its formula on 11 oxygens beside it, each
  // amount to 3 decimals. A formula shown half-way is recalculated as the row changes.
  void petBiotiteTypedInARow() {
    Partners w;
    w.click({1, entry::partner_sample});
    const QStringList cells = q(pet_biotite).split(u'\t');
    QString half_way;
    for (int i = 0; i < cells.size(); ++i) {
      QTest::keyClicks(&w.window.view(), cells[i]);
      QTest::keyClick(&w.window.view(), Qt::Key_Tab);
      if (cells[i] == QStringLiteral("10.04")) half_way = w.shown(1, FormulaColumn::bt_Mg);  // no K2O yet
    }
    QCOMPARE(w.text(1, entry::partner_sample), std::string("G083-12"));
    QCOMPARE(w.text(1, entry::partner_first_oxide), std::string("36.31"));
    QCOMPARE(w.text(1, entry::partner_first_oxide + 14), std::string("7.9"));  // K2O
    QCOMPARE(w.shown(1, FormulaColumn::mineral), QStringLiteral("Bt"));
    QCOMPARE(w.shown(1, FormulaColumn::method), QStringLiteral("all Fe as Fe2+"));
    QCOMPARE(w.shown(1, FormulaColumn::bt_AlVI), QStringLiteral("0.504"));
    QCOMPARE(w.shown(1, FormulaColumn::bt_Ti), QStringLiteral("0.081"));
    QCOMPARE(w.shown(1, FormulaColumn::bt_Fe2), QStringLiteral("1.160"));
    QCOMPARE(w.shown(1, FormulaColumn::bt_Mg), QStringLiteral("1.131"));
    QVERIFY2(half_way != QStringLiteral("1.131"), qPrintable(half_way));
    QCOMPARE(w.shown(1, FormulaColumn::px_Mg), QString());
    QVERIFY(!warned(w.role(1, FormulaColumn::bt_Mg, Qt::BackgroundRole)));
    QCOMPARE(w.window.countText(), QStringLiteral("1 partner analysis: 1 Bt"));
    // The headings say the unit and the basis.
    QVERIFY(w.model()
                .headerData(w.column(FormulaColumn::bt_AlVI) - 1, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("on 11 oxygens")));
    QVERIFY(w.model()
                .headerData(w.column(FormulaColumn::px_Fe3) - 1, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("on 6 oxygens")));
    QCOMPARE(w.model().headerData(entry::partner_first_oxide - 1, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("SiO2, wt%"));
  }

  // Without a mineral, a row is taken for what its composition says, or marked with the reason it cannot
  // serve; so is a row whose mineral has no formula. Texts no one reads are marked where they stand.
  void rowsFoundByCompositionOrMarked() {
    Partners w;
    w.paste({1, entry::partner_sample}, q(muscovite));
    w.paste({2, entry::partner_sample}, q(omphacite));
    w.paste({3, entry::partner_sample}, QStringLiteral("G1\tbt9\tBt"));  // no oxides
    w.paste({4, entry::partner_sample}, QStringLiteral("G1\tx\tGrt\tedge\t\t36,5"));
    struct Case {
      int row;
      const char* mineral;
      bool marked;
      const char* note;  // a part of the note, shown and, on a marked row, the tooltip of every formula cell
    };
    const Case cases[] = {
        {1, "none", true,
         "no mineral given, and its composition is no partner's: K2O 10.50 wt%, FeO + MgO 2.00 wt%"},
        {2, "Cpx (by composition)", false, "Ca + Na 0.995"},
        {3, "Bt", true, "no formula"},
        {4, "none", true, "no mineral given"},
    };
    for (const Case& c : cases) {
      const QString name = QStringLiteral("row %1").arg(c.row);
      QCOMPARE(w.shown(c.row, FormulaColumn::mineral), q(c.mineral));
      QVERIFY2(w.shown(c.row, FormulaColumn::note).contains(q(c.note)), qPrintable(name));
      for (int f = 0; f < kolbex::entry::formula_column_count; ++f) {
        const auto column = static_cast<FormulaColumn>(f);
        QCOMPARE(warned(w.role(c.row, column, Qt::BackgroundRole)), c.marked);
        if (c.marked)
          QVERIFY2(w.role(c.row, column, Qt::ToolTipRole).toString().contains(q(c.note)), qPrintable(name));
      }
    }
    QVERIFY(!w.shown(2, FormulaColumn::px_Mg).isEmpty());
    // What the composition showed is the tooltip of the mineral found by it.
    QVERIFY(w.role(2, FormulaColumn::mineral, Qt::ToolTipRole).toString().contains(QStringLiteral("0.995")));
    QCOMPARE(w.window.countText(),
             QStringLiteral("1 partner analysis: 1 Cpx (1 found by composition)  \u00b7  3 rows cannot serve "
                            "(rows 1, 3, 4)"));
    // A garnet in the mineral column, a position no one reads and a decimal comma are each marked.
    for (const int column :
         {int(entry::partner_mineral), int(entry::partner_position), int(entry::partner_pressure)}) {
      const QModelIndex i = w.model().indexOf({4, column});
      QVERIFY2(warned(i.data(Qt::BackgroundRole)), qPrintable(QString::number(column)));
      QVERIFY(!i.data(Qt::ToolTipRole).toString().isEmpty());
    }
    QCOMPARE(w.model().indexOf({4, entry::partner_pressure}).data(Qt::ToolTipRole).toString(),
             QStringLiteral("read as 36"));
    QVERIFY(!w.model().indexOf({3, entry::partner_mineral}).data(Qt::BackgroundRole).isValid());
  }

  // Typing is undone from the first keystroke; the formula columns take no typing; a paste fills from one
  // cell, the table growing to hold it, and one Undo takes it back; a copy of formula cells takes what
  // they show; rows are inserted and removed.
  void typingUndoPasteAndRows() {
    Partners w;
    w.click({2, entry::partner_label});
    QTest::keyClicks(&w.window.view(), QStringLiteral("rim 3"));
    QCOMPARE(w.text(2, entry::partner_label), std::string("rim 3"));
    QVERIFY(w.action("mnuEditUndo")->isEnabled());
    w.key(Qt::Key_Z);
    QCOMPARE(w.text(2, entry::partner_label), std::string());
    QVERIFY(!w.action("mnuEditUndo")->isEnabled());
    w.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.text(2, entry::partner_label), std::string("rim 3"));

    const std::uint64_t revision = w.table.revision();
    w.click({2, w.column(FormulaColumn::bt_Ti)});
    QTest::keyClicks(&w.window.view(), QStringLiteral("5"));
    QCOMPARE(w.table.revision(), revision);

    // PET's clinopyroxene as a spreadsheet copies it, a line end after the row.
    w.paste({1, entry::partner_sample}, q(pet_clinopyroxene) + QStringLiteral("\n"));
    QCOMPARE(w.text(1, entry::partner_label), std::string("cpx1"));
    QCOMPARE(w.text(2, entry::partner_label), std::string("rim 3"));
    QCOMPARE(w.shown(1, FormulaColumn::mineral), QStringLiteral("Cpx"));
    QCOMPARE(w.shown(1, FormulaColumn::method), QStringLiteral("Fe3+ by charge balance (Droop 1987)"));
    QCOMPARE(w.shown(1, FormulaColumn::px_AlTot), QStringLiteral("0.091"));
    QCOMPARE(w.shown(1, FormulaColumn::px_FeTot), QStringLiteral("0.296"));
    QCOMPARE(w.shown(1, FormulaColumn::px_Fe2), QStringLiteral("0.258"));
    QCOMPARE(w.shown(1, FormulaColumn::px_Fe3), QStringLiteral("0.038"));
    QCOMPARE(w.shown(1, FormulaColumn::px_Mg), QStringLiteral("0.628"));
    w.key(Qt::Key_Z);
    QCOMPARE(w.text(1, entry::partner_label), std::string());
    QCOMPARE(w.shown(1, FormulaColumn::mineral), QString());
    QCOMPARE(w.text(2, entry::partner_label), std::string("rim 3"));

    // 130 lines into a table of 100 rows: all of them placed, nothing said to be dropped.
    QString lines;
    for (int r = 1; r <= 130; ++r) lines += QStringLiteral("S\t%1\r\n").arg(r);
    QSignalSpy notices(&w.model(), &kolbex::shell::TextGridModel::notice);
    w.paste({1, entry::partner_sample}, lines);
    QCOMPARE(w.table.R(), 131);
    QCOMPARE(w.text(130, entry::partner_label), std::string("130"));
    QCOMPARE(w.text(130, 0), std::string("130"));
    QCOMPARE(notices.count(), 0);
    w.key(Qt::Key_Z);
    QCOMPARE(w.table.R(), PartnerTable::initial_rows + 1);
    QCOMPARE(w.text(1, entry::partner_label), std::string());

    // The formulas copied as shown, and the table's cells beside them.
    w.paste({1, entry::partner_sample}, q(pet_biotite));
    w.table.select_block({1, entry::partner_first_oxide + 14}, {1, w.column(FormulaColumn::bt_Mg)});
    w.key(Qt::Key_C);
    // K2O, F and Cl, the eighteen sigma columns (none given), then the formula.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("7.9\t\t") + QString(18, QLatin1Char('\t')) +
                 QStringLiteral("\tBt\tall Fe as Fe2+\t0.504\t0.081\t1.160\t1.131"));

    // Insert Row before row 1 moves the biotite and "rim 3" down; Remove Row takes the row out again.
    w.table.select_block({1, 2}, {1, 2});
    w.key(Qt::Key_I);
    QCOMPARE(w.text(1, entry::partner_label), std::string());
    QCOMPARE(w.text(2, entry::partner_label), std::string("bt1"));
    QCOMPARE(w.text(3, entry::partner_label), std::string("rim 3"));
    QCOMPARE(w.shown(2, FormulaColumn::bt_AlVI), QStringLiteral("0.504"));
    QCOMPARE(w.shown(1, FormulaColumn::bt_AlVI), QString());
    w.key(Qt::Key_D);
    QCOMPARE(w.text(1, entry::partner_label), std::string("bt1"));
    QCOMPARE(w.text(2, entry::partner_label), std::string("rim 3"));
    QCOMPARE(w.text(3, entry::partner_label), std::string());
    w.key(Qt::Key_Z);
    w.key(Qt::Key_Z);
    QCOMPARE(w.text(1, entry::partner_label), std::string("bt1"));
    QCOMPARE(w.text(2, entry::partner_label), std::string("rim 3"));
  }

  // Import Partner Analyses: the file's partner analyses replace the table's as one undo step, and what the
  // reading found is said. With a mineral column its garnets are left out; without one each row's mineral
  // is found by its composition.
  void importPlacesThePartnersAsOneStep() {
    Partners w;
    w.paste({1, entry::partner_sample}, QStringLiteral("typed\tkept"));
    const std::filesystem::path with_minerals =
        w.write("with_minerals.csv",
                "Rock,Sample,Mineral,SiO2,TiO2,Al2O3,FeO,MnO,MgO,CaO,Na2O,K2O\n"
                "G083-12,g1,Grt,38.53,0,21.85,33.77,4.86,2.3,0.87,0,0\n"
                "G083-12,b1,Bt,36.31,1.43,19.74,18.35,0.12,10.04,0.11,0.28,7.9\n"
                "G083-12,c1,Cpx,53.14,0.08,2.06,9.48,0.11,11.3,22.57,1.33,0\n");
    w.fake.answers = {QString::fromStdString(with_minerals.string())};
    w.action("mnuImportPartners")->trigger();
    QCOMPARE(w.text(1, entry::partner_sample), std::string("G083-12"));
    QCOMPARE(w.text(1, entry::partner_label), std::string("b1"));
    QCOMPARE(w.text(1, entry::partner_mineral), std::string("Bt"));
    QCOMPARE(w.text(2, entry::partner_label), std::string("c1"));
    QCOMPARE(w.text(3, entry::partner_label), std::string());
    QCOMPARE(w.shown(1, FormulaColumn::bt_AlVI), QStringLiteral("0.504"));
    QCOMPARE(w.shown(2, FormulaColumn::px_Mg), QStringLiteral("0.628"));
    QCOMPARE(w.fake.messages.back(),
             QStringLiteral("2 partner analyses imported from with_minerals.csv. The row "
                            "the table held was replaced; Undo brings it back."));
    QVERIFY(!w.fake.details.back().isEmpty());  // the reading's summary
    QCOMPARE(w.window.countText(), QStringLiteral("2 partner analyses: 1 Bt, 1 Cpx"));
    w.key(Qt::Key_Z);
    QCOMPARE(w.text(1, entry::partner_sample), std::string("typed"));
    QCOMPARE(w.text(1, entry::partner_label), std::string("kept"));
    QCOMPARE(w.text(2, entry::partner_label), std::string());
    w.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.text(1, entry::partner_label), std::string("b1"));

    const std::filesystem::path without = w.write("without_minerals.csv",
                                                  "Sample,SiO2,TiO2,Al2O3,FeO,MgO,CaO,Na2O,K2O\n"
                                                  "ms1,46.0,0.5,35.0,1.2,0.8,0,0.6,10.5\n"
                                                  "omp1,55.5,0.1,11.0,4.0,7.5,13.0,7.0,0\n"
                                                  "bt1,36.31,1.43,19.74,18.35,10.04,0.11,0.28,7.9\n");
    w.window.importPartners(QString::fromStdString(without.string()));
    QCOMPARE(w.text(1, entry::partner_mineral), std::string());
    QCOMPARE(w.shown(1, FormulaColumn::mineral), QStringLiteral("none"));
    QVERIFY(warned(w.role(1, FormulaColumn::note, Qt::BackgroundRole)));
    QCOMPARE(w.shown(2, FormulaColumn::mineral), QStringLiteral("Cpx (by composition)"));
    QCOMPARE(w.shown(3, FormulaColumn::mineral), QStringLiteral("Bt (by composition)"));
    QCOMPARE(w.text(3, entry::partner_label), std::string("bt1"));
  }

  // A file that cannot be read leaves the table as it was and says which file and why, as the data entry
  // window says it.
  void anUnreadableFileLeavesTheTable() {
    Partners w;
    w.paste({1, entry::partner_sample}, q(pet_biotite));
    const std::uint64_t revision = w.table.revision();
    struct Case {
      std::filesystem::path path;
      const char* message;
    };
    const Case cases[] = {
        {w.folder.path() / "missing.csv", "File not found"},
        {w.write("binary.csv", std::string("SiO2\0\x01\x02", 7)), "Invalid file format"},
    };
    for (const Case& c : cases) {
      const QString name = QString::fromStdString(c.path.string());
      w.fake.messages.clear();
      w.fake.answers = {name};
      w.action("mnuImportPartners")->trigger();
      QCOMPARE(w.fake.messages, QStringList{q(c.message)});
      QVERIFY2(w.fake.details.back().startsWith(name + QStringLiteral("\n")),
               qPrintable(w.fake.details.back()));
      QCOMPARE(w.table.revision(), revision);
      QCOMPARE(w.text(1, entry::partner_label), std::string("bt1"));
    }
    // A cancelled dialog does nothing at all.
    w.fake.messages.clear();
    w.action("mnuImportPartners")->trigger();
    QVERIFY(w.fake.messages.isEmpty());
    QCOMPARE(w.table.revision(), revision);
  }
};

QTEST_MAIN(PartnerWindowTest)
#include "partner_window_test.moc"
