// What the grids say about their cells: a number cell that is not one plain number is marked with what is
// read from it, a mark of no value more quietly; texts, headings and row numbers are never marked; the
// partner-mineral headings of both grids say the mineral, the quantity, its unit and oxygen basis.

#include <QBrush>
#include <QFont>
#include <QHeaderView>

#include <algorithm>
#include <iterator>
#include <string>

#include "results/results_columns.h"
#include "results/ui/results_table_model.h"
#include "results/ui/results_window.h"
#include "tests/ui/window_fixture.h"

namespace {

struct Marks {
  QVariant background, foreground, font, tip;
};

Marks marks_of(const kolbex::entry::AnalysisTableModel& model, CellPosition cell) {
  const QModelIndex i = model.indexOf(cell);
  return {i.data(Qt::BackgroundRole), i.data(Qt::ForegroundRole), i.data(Qt::FontRole),
          i.data(Qt::ToolTipRole)};
}

}  // namespace

class CellMarksTest : public QObject {
  Q_OBJECT

 private slots:
  void numberCellsThatAreNotPlainAreMarked() {
    Window w;
    w.click(1);
    auto& t = w.window.table();
    auto& model = w.window.model();
    struct Case {
      CellPosition cell;
      const char* text;
      const char* tip;  // empty: no mark at all
      bool quiet;       // a mark of no value
    };
    const Case cases[] = {
        {{1, 2}, "36,5", "read as 36", false},  // SiO2 with a decimal comma
        {{1, 3}, "0.75abc", "read as 0.75", false},
        {{1, 8}, "21 4", "read as 214", false},  // a blank inside
        {{1, 15}, "n.d.", "read as 0 (a mark of no value)", true},
        {{1, 16}, "<0.01", "read as 0 (a mark of no value)", true},
        {{1, 50}, "-", "read as 0 (a mark of no value)", true},  // biotite Al(VI)
        {{1, 17}, "37.5", "", false},
        {{1, 18}, " 1.5E-3 ", "", false},
        {{1, 1}, "36,5", "", false},   // Sample No is a text
        {{1, 32}, "n.d.", "", false},  // so is the cubic flag
        {{1, 31}, "36,5", "", false},  // a spacer is never read
    };
    for (const Case& c : cases) t.set_text(c.cell.row, c.cell.column, c.text);
    model.tableChanged();
    const QBrush warning = marks_of(model, {1, 2}).background.value<QBrush>();
    QVERIFY(warning.style() != Qt::NoBrush);
    for (const Case& c : cases) {
      const Marks m = marks_of(model, c.cell);
      const QString name =
          QStringLiteral("%1 in column %2").arg(QString::fromUtf8(c.text)).arg(c.cell.column);
      QCOMPARE(m.tip.toString(), QString::fromUtf8(c.tip));
      if (!*c.tip) {
        QVERIFY2(!m.background.isValid() && !m.foreground.isValid() && !m.font.isValid(), qPrintable(name));
      } else if (c.quiet) {
        // Grey italics, no warning background.
        QVERIFY2(!m.background.isValid(), qPrintable(name));
        QVERIFY2(m.font.value<QFont>().italic(), qPrintable(name));
        QVERIFY2(m.foreground.value<QBrush>().color() != QColor(Qt::black), qPrintable(name));
      } else {
        QVERIFY2(m.background.value<QBrush>() == warning, qPrintable(name));
        QVERIFY2(!m.font.isValid(), qPrintable(name));
      }
    }
    // The tooltip the view shows is the model's.
    auto& view = w.window.view();
    view.scrollTo(model.indexOf({1, 2}));
    QCOMPARE(view.toolTipAt(0, view.visualRect(model.indexOf({1, 2})).center()),
             QStringLiteral("read as 36"));

    // Headings and row numbers are never marked.
    t.set_text(0, 2, "36,5");
    t.set_text(2, 0, "2,5");
    for (const auto& [section, orientation] : {std::pair{1, Qt::Horizontal}, {1, Qt::Vertical}}) {
      QVERIFY(!model.headerData(section, orientation, Qt::BackgroundRole).isValid());
      QVERIFY(!model.headerData(section, orientation, Qt::ToolTipRole).isValid());
    }
  }

  // Typing appends: "0.9" typed into a cell holding 0.28 gives "0.280.9", marked as read 0.28; Backspace
  // back to a plain number takes the mark away.
  void aMistypedCellIsMarkedAsItIsTyped() {
    Window w;
    w.fake.answers = {QString::fromLatin1(KOLBEX_EXAMPLE)};
    w.click(2);
    auto& model = w.window.model();
    QCOMPARE(w.text(1, 3), std::string("0.28"));
    w.window.table().select_block({1, 3}, {1, 3});
    w.type("0.9");
    QCOMPARE(w.text(1, 3), std::string("0.280.9"));
    QCOMPARE(model.indexOf({1, 3}).data(Qt::ToolTipRole).toString(), QStringLiteral("read as 0.28"));
    for (int i = 0; i < 3; ++i) QTest::keyClick(&w.window.view(), Qt::Key_Backspace);
    QVERIFY(!model.indexOf({1, 3}).data(Qt::ToolTipRole).isValid());
    QVERIFY(!model.indexOf({1, 3}).data(Qt::BackgroundRole).isValid());
  }

  // The partner headings of the analysis grid name the mineral, the unit and the oxygen basis: biotite on
  // 11 oxygens, both pyroxenes on 6, the pressures of the pairs in kbar; other headings have no tooltip.
  void partnerHeadingsExplainThemselves() {
    Window w;
    w.click(1);
    const auto& model = w.window.model();
    struct Heading {
      int column;
      const char* mineral;  // empty: no tooltip
      const char* unit;
    };
    const Heading headings[] = {
        {2, "", ""},
        {48, "", ""},
        {49, "Garnet\u2013biotite pair", "kbar"},
        {50, "Biotite: octahedral Al, Al(VI)", "apfu) on 11 oxygens"},
        {51, "Biotite: Ti", "on 11 oxygens"},
        {52, "Biotite: Fe2+", "on 11 oxygens"},
        {53, "Biotite: Mg", "on 11 oxygens"},
        {54, "", ""},
        {55, "Garnet\u2013clinopyroxene pair", "kbar"},
        {56, "Clinopyroxene: total Al", "on 6 oxygens"},
        {57, "Clinopyroxene: total Fe", "on 6 oxygens"},
        {58, "Clinopyroxene: Fe2+", "on 6 oxygens"},
        {59, "Clinopyroxene: Mg", "on 6 oxygens"},
        {60, "", ""},
        {61, "Garnet\u2013orthopyroxene pair", "kbar"},
        {62, "Orthopyroxene: total Al", "on 6 oxygens"},
        {63, "Orthopyroxene: Fe2+", "on 6 oxygens"},
        {64, "Orthopyroxene: Mg", "on 6 oxygens"},
    };
    for (const Heading& h : headings) {
      const QString tip = model.headerData(h.column - 1, Qt::Horizontal, Qt::ToolTipRole).toString();
      const QString name = QStringLiteral("column %1: %2").arg(h.column).arg(tip);
      if (!*h.mineral) {
        QVERIFY2(tip.isEmpty(), qPrintable(name));
        continue;
      }
      QVERIFY2(tip.startsWith(QString::fromUtf8(h.mineral)), qPrintable(name));
      QVERIFY2(tip.endsWith(QString::fromUtf8(h.unit)), qPrintable(name));
    }
    // The view shows it under the heading.
    auto& view = w.window.view();
    view.scrollTo(model.indexOf({1, 50}));
    const QPoint heading(view.horizontalHeader()->sectionViewportPosition(49) + 5, 5);
    QVERIFY(view.toolTipAt(1, heading)
                .endsWith(QStringLiteral(
                    "Biotite: octahedral Al, Al(VI), atoms per formula unit (apfu) on 11 oxygens")));
  }

  // In the results each partner input carries the tooltip of the analysis column whose value it shows:
  // a run of an analysis whose partner cells hold their own column number and a quarter (no temperature
  // is shown with decimals) proves which is which.
  void partnerInputsOfTheResultsExplainThemselves() {
    Window w;
    w.fake.answers = {QString::fromLatin1(KOLBEX_EXAMPLE)};
    w.click(2);
    const int partner_columns[] = {49, 50, 51, 52, 53, 55, 56, 57, 58, 59, 61, 62, 63, 64};
    const auto value = [](int c) { return std::to_string(c) + ".25"; };
    for (int c : partner_columns) w.window.table().set_text(1, c, value(c));
    w.click(13);
    auto* results = w.window.resultsWindow();
    QVERIFY(results);
    const auto& table = results->table();
    const auto& model = results->model();
    int found = 0;
    for (int rc = 1; rc < table.C(); ++rc) {
      const QString tip = model.indexOf({1, rc}).data(Qt::ToolTipRole).toString();
      const std::string shown(table.cell_text(2, rc));
      const auto partner = std::find_if(std::begin(partner_columns), std::end(partner_columns),
                                        [&](int c) { return value(c) == shown; });
      const bool is_partner = partner != std::end(partner_columns);
      const QString name =
          QStringLiteral("results column %1 showing %2").arg(rc).arg(QString::fromStdString(shown));
      if (!is_partner) {
        // A thermometer code names its publication; no other heading has a tooltip.
        if (const auto t = kolbex::results::temperature_column(rc))
          QVERIFY2(tip.startsWith(QString::fromUtf8(t->code.data(), static_cast<int>(t->code.size())) + ": "),
                   qPrintable(name + ": " + tip));
        else
          QVERIFY2(tip.isEmpty(), qPrintable(name));
        continue;
      }
      ++found;
      QCOMPARE(tip, w.window.model().headerData(*partner - 1, Qt::Horizontal, Qt::ToolTipRole).toString());
      // The column number above it says the same.
      QCOMPARE(model.headerData(rc - 1, Qt::Horizontal, Qt::ToolTipRole).toString(), tip);
    }
    QCOMPARE(found, 14);
  }
};

QTEST_MAIN(CellMarksTest)
#include "cell_marks_test.moc"
