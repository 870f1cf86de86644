// Partner analyses through the data entry window, the way a probe session reaches it: a file that mixes
// garnets, biotites and an unnamed pyroxene imported in one go, Pair with Garnets filling the partner
// blocks (one undo step, typed blocks kept), the data set saved with its companion and opened again,
// Calculate's Pairs tab with a temperature outside its calibration's range flagged, and partner edits
// counting as unsaved work.

#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "entry/companion_file.h"
#include "entry/partner_table.h"
#include "entry/ui/import_dialog.h"
#include "entry/ui/pairing_dialog.h"
#include "entry/ui/partner_window.h"
#include "results/results_table.h"
#include "results/ui/plain_table_model.h"
#include "results/ui/results_window.h"
#include "tests/ui/window_fixture.h"
#include "thermometry/garnet_biotite.h"

namespace {

namespace entry = kolbex::entry;
using kolbex::thermometry::Position;

// A probe export with a mineral column. The oxides are PET's example analyses (E. Dachs, "PET: Petrological
// Elementary Tools for Mathematica", Computers & Geosciences 24 (1998) 219-235, file "gtb"): its garnet at
// a rim and a core, its biotite in the matrix and as an inclusion, its clinopyroxene without a mineral
// name (to be found by its composition). The partners stand between the garnets, so the garnets take
// table rows 1 and 2 while they are file rows 1 and 3.
const std::string probe_export =
    "Sample,Mineral,Position,SiO2,TiO2,Al2O3,FeO,MnO,MgO,CaO,Na2O,K2O\n"
    "G083-12_grt1_rim,Grt,rim,38.53,,21.85,33.77,4.86,2.3,0.87,,\n"
    "G083-12_bt1,Bt,matrix,36.31,1.43,19.74,18.35,0.12,10.04,0.11,0.28,7.9\n"
    "G083-12_grt1_core,Grt,core,38.53,,21.85,33.77,4.86,2.3,0.87,,\n"
    "G083-12_bt2,Bt,inclusion,36.31,1.43,19.74,18.35,0.12,10.04,0.11,0.28,7.9\n"
    "G083-12_px1,,,53.14,.08,2.06,9.48,.11,11.3,22.57,1.33,\n";

// The partner blocks of the analysis table: pressure, then the amounts.
constexpr int bt_first = 49, bt_last = 53;    // P, Al(VI), Ti, Fe2+, Mg
constexpr int cpx_first = 55, cpx_last = 59;  // P, Al(total), Fe(total), Fe2+, Mg
constexpr int opx_first = 61, opx_last = 64;  // P, Al(total), Fe2+, Mg

QString name_of(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The export imported through the preview, accepted as it reads the file.
void import_export(Window& w) {
  const std::filesystem::path file = w.folder.path() / "probe.csv";
  std::ofstream(file, std::ios::binary) << probe_export;
  w.window.setImportPreview([](entry::ImportDialog& dialog) { return dialog.canAccept(); });
  w.fake.answers = {name_of(file)};
  w.window.mnuImportAnalyses();
}

// Pair with Garnets answered with a pressure for the pairs without their own (kbar); what it said.
QString pair(Window& w, const char* kbar) {
  bool could_accept = false;
  w.window.setPairingDialog([&](entry::PairingDialog& dialog) {
    auto* pressure = dialog.findChild<QLineEdit*>(QStringLiteral("pressureEdit"));
    pressure->setText(QString::fromLatin1(kbar));
    could_accept = dialog.canAccept();
    return could_accept;
  });
  w.window.mnuPairWithGarnets();
  if (!could_accept) qWarning("the pairing dialog refused %s kbar", kbar);
  return w.window.statusBar()->currentMessage();
}

// The position a row's context gives, or nothing when the row has no context.
std::optional<Position> position_of(const DataEntryWindow& window, int row) {
  const auto c = window.contexts().find(row);
  if (c == window.contexts().end()) return std::nullopt;
  return c->second.position;
}

double number(Window& w, int row, int column) { return std::stod(w.text(row, column)); }

bool block_empty(Window& w, int row, int first, int last) {
  for (int c = first; c <= last; ++c)
    if (!w.text(row, c).empty()) return false;
  return true;
}

// Selects one cell and types over what it holds, as a user does: Delete, then the new text.
void retype(Window& w, int row, int column, const char* text) {
  w.window.table().select_block({row, column}, {row, column});
  w.window.view().showTableSelection();
  w.shortcut(Qt::Key_L);
  w.type(text);
}

// PET's biotite on 11 oxygens: Al(VI) 0.50358, Ti 0.0813, Fe 1.1601, Mg 1.1315. Its clinopyroxene on 6
// oxygens with Fe3+ by charge balance on 4 cations (Droop 1987): Al 0.090544, Fe(total) 0.295674,
// Fe2+ 0.258123, Mg 0.628237 (worked by hand in tests/thermometry/partner_formula_test.cpp). The garnet
// catalogue's molar masses move them by at most 5e-5.
void verify_pet_blocks(Window& w, int row, double kbar) {
  struct Cell {
    int column;
    double value;
  };
  const Cell cells[] = {{bt_first, kbar},  {50, 0.50358},  {51, 0.0813},   {52, 1.1601},   {53, 1.1315},
                        {cpx_first, kbar}, {56, 0.090544}, {57, 0.295674}, {58, 0.258123}, {59, 0.628237}};
  for (const Cell& c : cells) {
    const QString where = QStringLiteral("row %1, column %2: '%3'")
                              .arg(row)
                              .arg(c.column)
                              .arg(QString::fromStdString(w.text(row, c.column)));
    QVERIFY2(!w.text(row, c.column).empty(), qPrintable(where));
    QVERIFY2(std::abs(number(w, row, c.column) - c.value) < 2e-4, qPrintable(where));
  }
}

}  // namespace

class PairsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Only the garnets reach the analysis table, in rows 1 and 2; the biotites and the unnamed pyroxene go
  // to the partner analyses with their labels and positions; the garnets' positions are kept by table row.
  void importSeparatesGarnetsAndPartners() {
    Window w;
    import_export(w);
    QCOMPARE(w.text(1, 1), std::string("G083-12_grt1_rim"));
    QCOMPARE(w.text(1, 2), std::string("38.53"));
    QCOMPARE(w.text(2, 1), std::string("G083-12_grt1_core"));
    QCOMPARE(w.text(3, 1), std::string());
    QCOMPARE(w.window.table().last_analysis_row(), 2);

    entry::PartnerTable& partners = w.window.partnerTable();
    QCOMPARE(partners.last_used_row(), 3);
    struct Case {
      int row;
      const char* label;
      const char* mineral;
      const char* position;
      const char* SiO2;
    };
    const Case cases[] = {
        {1, "G083-12_bt1", "Bt", "matrix", "36.31"},
        {2, "G083-12_bt2", "Bt", "inclusion", "36.31"},
        {3, "G083-12_px1", "", "", "53.14"},
    };
    for (const Case& c : cases) {
      const QString name = QStringLiteral("partner row %1").arg(c.row);
      QVERIFY2(partners.text(c.row, entry::partner_label) == c.label, qPrintable(name));
      QVERIFY2(partners.text(c.row, entry::partner_mineral) == c.mineral, qPrintable(name));
      QVERIFY2(partners.text(c.row, entry::partner_position) == c.position, qPrintable(name));
      QVERIFY2(partners.text(c.row, entry::partner_first_oxide) == c.SiO2, qPrintable(name));
    }
    QCOMPARE(w.window.contexts().size(), std::size_t(2));
    QVERIFY(position_of(w.window, 1) == Position::rim);
    QVERIFY(position_of(w.window, 2) == Position::core);
    QVERIFY(!w.window.hasUnsavedChanges());
  }

  // Pair with Garnets fills the biotite and clinopyroxene blocks of each garnet with its partners'
  // amounts at the pressure given, leaves the orthopyroxene blocks empty (no orthopyroxene), keeps the
  // biotite block typed in row 2, and says what it did. One Undo takes every filled cell back.
  void pairingFillsTheBlocksAsOneUndoStep() {
    Window w;
    import_export(w);
    // Row 2's biotite, as the user measured it elsewhere.
    const char* typed[] = {"5", "0.4", "0.1", "1.2", "1.0"};
    for (int c = bt_first; c <= bt_last; ++c) retype(w, 2, c, typed[c - bt_first]);
    const QString said = pair(w, "6");
    QVERIFY2(said.contains(QStringLiteral("2 garnets paired: ")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("the partner values typed in row 2 were kept")), qPrintable(said));
    verify_pet_blocks(w, 1, 6);
    if (QTest::currentTestFailed()) return;
    for (int c = bt_first; c <= bt_last; ++c) QCOMPARE(w.text(2, c), std::string(typed[c - bt_first]));
    QCOMPARE(number(w, 2, cpx_first), 6.0);
    QCOMPARE(number(w, 2, 59), number(w, 1, 59));
    QVERIFY(block_empty(w, 1, opx_first, opx_last));
    QVERIFY(block_empty(w, 3, bt_first, opx_last));

    w.shortcut(Qt::Key_Z);
    QVERIFY(block_empty(w, 1, bt_first, opx_last));
    QVERIFY(block_empty(w, 2, cpx_first, opx_last));
    for (int c = bt_first; c <= bt_last; ++c) QCOMPARE(w.text(2, c), std::string(typed[c - bt_first]));
    QCOMPARE(w.text(1, 2), std::string("38.53"));  // the step was the pairing's alone
  }

  // A filled cell the user edits makes its block the user's: pairing again at another pressure keeps
  // that block as it is and replaces only the blocks still as pairing left them.
  void pairingAgainKeepsAnEditedBlock() {
    Window w;
    import_export(w);
    pair(w, "6");
    const std::string fe = w.text(1, 52);
    retype(w, 1, 52, "1.3");
    const QString said = pair(w, "8");
    QVERIFY2(said.contains(QStringLiteral("typed in row 1 were kept")), qPrintable(said));
    QCOMPARE(w.text(1, 52), std::string("1.3"));
    QCOMPARE(number(w, 1, bt_first), 6.0);  // the edited block keeps its pressure too
    QCOMPARE(number(w, 1, cpx_first), 8.0);
    QCOMPARE(number(w, 2, bt_first), 8.0);
    QCOMPARE(w.text(2, 52), fe);
  }

  // Save As writes NAME.kolbex.csv beside NAME.gsg; opened again in a fresh window, the data set brings
  // back its partners, the garnets' positions and which cells pairing filled, so pairing again still
  // replaces those.
  void saveAsAndOpenBringTheCompanionBack() {
    Window w;
    import_export(w);
    pair(w, "6");
    const std::filesystem::path data_set = w.folder.path() / "G083-12.gsg";
    w.fake.answers = {name_of(data_set)};
    w.window.mnuSaveAs();
    QVERIFY(std::filesystem::exists(data_set));
    QVERIFY(std::filesystem::exists(w.folder.path() / "G083-12.kolbex.csv"));
    QVERIFY(!w.window.hasUnsavedChanges());
    const entry::Companion saved = w.window.companion();
    QCOMPARE(saved.garnets.size(), std::size_t(2));
    QVERIFY(!saved.garnets[0].filled.empty());

    Window again;
    again.fake.answers = {name_of(data_set)};
    again.window.mnuOpenFile();
    QVERIFY2(again.fake.messages.isEmpty(), qPrintable(again.fake.messages.join(u'\n')));
    QCOMPARE(again.text(1, 1), std::string("G083-12_grt1_rim"));
    QCOMPARE(again.text(1, 50), w.text(1, 50));
    QCOMPARE(again.window.partnerTable().last_used_row(), 3);
    QCOMPARE(again.window.partnerTable().text(3, entry::partner_label), std::string("G083-12_px1"));
    QVERIFY(again.window.contexts() == w.window.contexts());
    QVERIFY(again.window.filledCells() == w.window.filledCells());
    QVERIFY(again.window.companion().garnets == saved.garnets);
    QVERIFY(again.window.companion().partners == saved.partners);
    QVERIFY(!again.window.hasUnsavedChanges());
    // The filled cells are still pairing's: pairing at 7 kbar replaces them all.
    const QString said = pair(again, "7");
    QVERIFY2(!said.contains(QStringLiteral("kept")), qPrintable(said));
    QCOMPARE(number(again, 1, bt_first), 7.0);
    QCOMPARE(number(again, 2, cpx_first), 7.0);
  }

  // A data set whose Sample No changed by hand since its companion was written: the companion's row no
  // longer names the analysis there, so its position and filled cells are not used, and a message says
  // so; the other row's are.
  void aChangedSampleNoIsSaidAndNotUsed() {
    Window w;
    import_export(w);
    pair(w, "6");
    const std::filesystem::path data_set = w.folder.path() / "G083-12.gsg";
    w.fake.answers = {name_of(data_set)};
    w.window.mnuSaveAs();
    std::string bytes = slurp(data_set);
    const std::string old_name = "G083-12_grt1_rim", new_name = "G083-12_grt7_rim";
    const auto at = bytes.find(old_name);
    QVERIFY(at != std::string::npos);
    bytes.replace(at, old_name.size(), new_name);
    std::ofstream(data_set, std::ios::binary | std::ios::trunc) << bytes;

    Window again;
    again.fake.answers = {name_of(data_set)};
    again.window.mnuOpenFile();
    QCOMPARE(again.text(1, 1), new_name);
    QCOMPARE(again.fake.messages.size(), 1);
    QVERIFY2(again.fake.messages[0].contains(QStringLiteral("G083-12.kolbex.csv")),
             qPrintable(again.fake.messages[0]));
    QVERIFY2(again.fake.details[0].contains(QStringLiteral("G083-12_grt1_rim")) &&
                 again.fake.details[0].contains(QStringLiteral("G083-12_grt7_rim")),
             qPrintable(again.fake.details[0]));
    QVERIFY(!position_of(again.window, 1));
    QVERIFY(!again.window.filledCells().contains(1));
    QVERIFY(position_of(again.window, 2) == Position::core);
    QVERIFY(again.window.filledCells().contains(2));
    QCOMPARE(again.window.partnerTable().last_used_row(), 3);
  }

  // Calculate after pairing at 6 kbar: the Pairs tab shows one row per pair (the rim with the matrix
  // biotite, the core with the inclusion, each with the clinopyroxene of its sample). Ferry & Spear
  // (1978), T = 2109 / (0.782 - ln KD) - 273 with PET's ln KD -2.08361, gives 2109 / 2.86561 - 273 =
  // 463 deg C, below the 550-800 deg C of their experiments: flagged, with the range in its tooltip.
  void calculateShowsThePairsWithRangeFlags() {
    Window w;
    import_export(w);
    pair(w, "6");
    w.shortcut(Qt::Key_F);  // the import left the table open to calculate
    kolbex::results::ResultsWindow* results = w.window.resultsWindow();
    QVERIFY(results);
    QVERIFY(results->tabs()->isTabVisible(1));
    QCOMPARE(results->tabs()->tabText(1), QStringLiteral("Pairs"));
    kolbex::results::PlainTableModel& pairs = results->pairsModel();
    const kolbex::results::PlainTable& table = pairs.table();
    const auto column = [&](const char* heading) {
      for (std::size_t c = 0; c < table.headings.size(); ++c)
        if (table.headings[c] == heading) return static_cast<int>(c);
      qWarning("no heading %s", heading);
      return -1;
    };
    const int garnet = column("Garnet row"), partner = column("Partner"), rule = column("Rule"),
              P = column("P (kbar)"), tfs78 = column("TFS78 (Bt)");
    QCOMPARE(pairs.rowCount(), 4);
    struct Case {
      int garnet_row;
      const char* partner;
      const char* rule;
    };
    const Case cases[] = {
        {1, "G083-12_bt1", "position"},
        {1, "G083-12_px1", "sample"},
        {2, "G083-12_bt2", "position"},
        {2, "G083-12_px1", "sample"},
    };
    for (int r = 0; r < 4; ++r) {
      const Case& c = cases[r];
      const auto& row = table.rows[static_cast<std::size_t>(r)];
      const QString name = QStringLiteral("pair %1").arg(r + 1);
      QVERIFY2(row[static_cast<std::size_t>(garnet)].value == c.garnet_row, qPrintable(name));
      QVERIFY2(row[static_cast<std::size_t>(partner)].text == c.partner, qPrintable(name));
      QVERIFY2(row[static_cast<std::size_t>(rule)].text == c.rule, qPrintable(name));
      QVERIFY2(row[static_cast<std::size_t>(P)].value == 6, qPrintable(name));
    }
    for (const int r : {0, 2}) {
      const kolbex::results::PlainCell& T =
          table.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(tfs78)];
      QVERIFY2(std::abs(T.value - 463) < 0.5, T.text.c_str());
      QVERIFY(T.flagged);
      const QString tip = pairs.index(r, tfs78).data(Qt::ToolTipRole).toString();
      QVERIFY2(tip.contains(QStringLiteral("550")), qPrintable(tip));
    }
    // A pyroxene pair has no biotite temperature.
    QVERIFY(table.rows[1][static_cast<std::size_t>(tfs78)].text.empty());
    // The garnets' results rows take the same biotite: the same temperature on the Results tab.
    std::size_t tfs78_results = kolbex::thermometry::calibrations_per_pair;
    for (const auto& c : kolbex::thermometry::garnet_biotite)
      if (c.code == "TFS78") tfs78_results = static_cast<std::size_t>(c.column);
    QVERIFY(tfs78_results < kolbex::thermometry::calibrations_per_pair);
    for (const int r : {2, 3}) {
      const kolbex::results::CalculatedAnalysis* a = results->table().calculated(r);
      QVERIFY(a);
      const double T = a->result.exchange.biotite.celsius[tfs78_results];
      QVERIFY2(std::abs(T - 463) < 0.5, qPrintable(QString::number(T)));
    }
  }

  // Calculate without Pair with Garnets: the garnets' empty partner blocks take the pairing's amounts at the
  // pressure set for the run, so the Results rows show the temperature the Pairs tab shows.
  void calculateWithoutPairingFillsTheResultsRows() {
    Window w;
    import_export(w);
    w.window.pairingOptions().pressure = 6;
    w.shortcut(Qt::Key_F);
    kolbex::results::ResultsWindow* results = w.window.resultsWindow();
    QVERIFY(results);
    const kolbex::results::CalculatedAnalysis* a = results->table().calculated(2);
    QVERIFY(a && a->input.partners.biotite);
    QCOMPARE(a->input.partners.biotite->P, 6.0);
    QVERIFY(block_empty(w, 1, bt_first, opx_last));  // the table itself is left as it was
  }

  // Undo and Redo of the steps that move what the table has no column for: Insert Row, a second pairing.
  void undoBringsBackWhatTheRowsSayBeyondTheTable() {
    Window w;
    import_export(w);
    w.window.table().select_block({1, 2}, {1, 2});
    w.window.mnuEditInsertRow();
    QVERIFY(position_of(w.window, 2) == Position::rim);
    QVERIFY(position_of(w.window, 3) == Position::core);
    w.shortcut(Qt::Key_Z);
    QVERIFY(position_of(w.window, 1) == Position::rim);
    QVERIFY(position_of(w.window, 2) == Position::core);
    QVERIFY(!position_of(w.window, 3));
    QVERIFY(!w.window.hasUnsavedChanges());

    pair(w, "6");
    pair(w, "8");
    w.shortcut(Qt::Key_Z);  // back to the cells of the first pairing, and which cells those are
    QCOMPARE(number(w, 1, bt_first), 6.0);
    const QString said = pair(w, "7");
    QVERIFY2(!said.contains(QStringLiteral("kept")), qPrintable(said));
    QCOMPARE(number(w, 1, bt_first), 7.0);
  }

  // The pairing's options are saved with the data set: opened again, Calculate pairs at the same pressure.
  // Undoing the open leaves nothing unsaved.
  void thePairingOptionsAreSavedAndAnOpenUndoneIsUnchanged() {
    Window w;
    import_export(w);
    pair(w, "6.5");
    const std::filesystem::path data_set = w.folder.path() / "G083-12.gsg";
    w.fake.answers = {name_of(data_set)};
    w.window.mnuSaveAs();
    Window again;
    again.fake.answers = {name_of(data_set)};
    again.window.mnuOpenFile();
    QCOMPARE(again.window.pairingOptions().pressure, 6.5);
    QVERIFY(!again.window.hasUnsavedChanges());
    again.shortcut(Qt::Key_Z);
    QVERIFY(!again.window.hasUnsavedChanges());
    QCOMPARE(again.window.partnerTable().last_used_row(), 0);
  }

  // An edit in the Partner Analyses window is unsaved work: the title's mark, and the question before
  // the data set is replaced.
  void aPartnerEditIsUnsavedWork() {
    Window w;
    import_export(w);
    QVERIFY(!w.window.hasUnsavedChanges());
    w.window.mnuPartnerAnalyses();
    entry::PartnerWindow* partners = w.window.partnerWindow();
    QVERIFY(partners);
    QVERIFY(QTest::qWaitForWindowExposed(partners));
    partners->table().select_block({1, entry::partner_pressure}, {1, entry::partner_pressure});
    partners->view().showTableSelection();
    QTest::keyClicks(&partners->view(), QStringLiteral("7"));
    QCOMPARE(w.window.partnerTable().text(1, entry::partner_pressure), std::string("7"));
    QVERIFY(w.window.hasUnsavedChanges());
    QVERIFY(w.window.isWindowModified());
    w.window.mnuNewFile();  // the fake desktop answers Cancel
    QCOMPARE(w.fake.questions.size(), 1);
    QCOMPARE(w.text(1, 1), std::string("G083-12_grt1_rim"));
  }
};

QTEST_MAIN(PairsWindowTest)
#include "pairs_window_test.moc"
