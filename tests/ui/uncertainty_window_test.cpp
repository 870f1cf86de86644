// Uncertainty from the Calculation Screen: the dialog's defaults and limits, a run of the example's
// analyses on its own thread giving the core's numbers for the same seed, Cancel leaving no table, the
// table said stale (and left out of Output.xlsx) once the analyses change, and the histogram of one row
// drawn again from its substreams.

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "entry/ui/analysis_table_model.h"
#include "entry/ui/import_dialog.h"
#include "results/paired_run.h"
#include "results/results_table.h"
#include "results/ui/histogram_view.h"
#include "results/ui/plain_table_model.h"
#include "results/ui/results_window.h"
#include "results/ui/uncertainty_dialog.h"
#include "results/ui/uncertainty_panel.h"
#include "results/uncertainty.h"
#include "tests/support/xlsx_sheet.h"
#include "tests/ui/window_fixture.h"

namespace {

namespace results = kolbex::results;
using results::UncertaintyDialog;
using results::UncertaintyPanel;

// A data entry window that has calculated the example data set (30 analyses, no partner analyses).
struct Calculated : Window {
  results::ResultsWindow* screen = nullptr;
  Calculated() {
    fake.answers = {QString::fromStdString(KOLBEX_EXAMPLE)};
    click(2);
    click(13);
    screen = window.resultsWindow();
  }
  UncertaintyPanel& panel() { return screen->uncertaintyPanel(); }
  bool ask(int draws, const char* seed);
  bool finished() {
    return QTest::qWaitFor([&] { return !panel().running(); }, 60000);
  }
  bool workbookHasUncertainty() {
    const auto workbook = folder.path() / "Output.xlsx";
    return kolbex::test::xlsx_member(workbook, "xl/workbook.xml").find("name=\"Uncertainty\"") !=
           std::string::npos;
  }
};

// Uncertainty with `draws` and `seed` typed into its dialog; false when it did not start.
bool ask_uncertainty(results::ResultsWindow& screen, int draws, const char* seed) {
  screen.uncertaintyPanel().setDialogAnswer([&](UncertaintyDialog& dialog) {
    dialog.findChild<QSpinBox*>(QStringLiteral("drawsBox"))->setValue(draws);
    dialog.findChild<QLineEdit*>(QStringLiteral("seedEdit"))->setText(QString::fromLatin1(seed));
    return dialog.canAccept();
  });
  screen.findChild<QAction*>(QStringLiteral("mnuUncertainty"))->trigger();
  return screen.uncertaintyPanel().running();
}

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool Calculated::ask(int draws, const char* seed) { return ask_uncertainty(*screen, draws, seed); }

}  // namespace

class UncertaintyWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The dialog opens on 1,000 draws, seed 1, the default bands (said to be defaults, not measurements)
  // and no pressure sigma; draws stay within 100 to 100,000; a seed or band sigma it cannot use keeps OK
  // disabled with the reason, and so does a sigma file that does not exist.
  void dialogDefaultsAndLimits() {
    kolbex::test::FakeDesktop fake;
    kolbex::shell::Desktop desktop = fake.desktop();
    UncertaintyDialog dialog(desktop, results::UncertaintyOptions{}, QString());
    auto* draws = dialog.findChild<QSpinBox*>(QStringLiteral("drawsBox"));
    auto* seed = dialog.findChild<QLineEdit*>(QStringLiteral("seedEdit"));
    auto* bands = dialog.findChild<QTableWidget*>(QStringLiteral("bandsTable"));
    auto* pressure = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("pressureSigmaBox"));
    QCOMPARE(draws->value(), 1000);
    QCOMPARE(seed->text(), QStringLiteral("1"));
    QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("bandsButton"))->isChecked());
    QCOMPARE(bands->rowCount(), 3);
    QStringList sigmas;
    for (int r = 0; r < 3; ++r) sigmas << bands->item(r, 1)->text();
    QCOMPARE(sigmas, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("10")}));
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("bandsCaution"))
                ->text()
                .contains(QStringLiteral("defaults, not measurements")));
    QCOMPARE(pressure->value(), 0.0);
    QVERIFY(dialog.canAccept());
    QString error;
    auto options = dialog.options(error);
    QVERIFY(options);
    QCOMPARE(options->draws, 1000);
    QCOMPARE(options->seed, std::uint64_t{1});
    QCOMPARE(options->sigma.source, results::SigmaTable{}.source);  // the core's own default wording
    QVERIFY(!options->sigma.pressure.given());

    draws->setValue(50);
    QCOMPARE(draws->value(), 100);
    draws->setValue(200000);
    QCOMPARE(draws->value(), 100000);

    struct Case {
      const char* seed;
      bool accepted;
    };
    const Case seeds[] = {
        {" 42 ", true},
        {"0", true},
        {"18446744073709551615", true},
        {"18446744073709551616", false},
        {"-1", false},
        {"1.5", false},
        {"", false},
        {"seven", false},
    };
    for (const Case& c : seeds) {
      seed->setText(QString::fromLatin1(c.seed));
      QVERIFY2(dialog.canAccept() == c.accepted, c.seed);
      QVERIFY2(dialog.reason().contains(QStringLiteral("seed")) != c.accepted, c.seed);
    }
    seed->setText(QStringLiteral("7"));
    bands->item(1, 1)->setText(QStringLiteral("-3"));
    QVERIFY(!dialog.canAccept());
    bands->item(1, 1)->setText(QStringLiteral("2.5"));
    bands->item(2, 1)->setText(QString());  // no sigma below 1 wt%
    pressure->setValue(0.5);
    QVERIFY(dialog.canAccept());
    options = dialog.options(error);
    QVERIFY(options);
    QCOMPARE(options->seed, std::uint64_t{7});
    QCOMPARE(options->sigma.bands[1].sigma.value, 2.5);
    QVERIFY(options->sigma.bands[1].sigma.relative);
    QVERIFY(!options->sigma.bands[2].sigma.given());
    QVERIFY(options->sigma.source != results::SigmaTable{}.source);  // says the bands were edited
    QCOMPARE(options->sigma.pressure.value, 0.5);

    dialog.findChild<QRadioButton*>(QStringLiteral("sigmaFileButton"))->setChecked(true);
    QVERIFY(!dialog.canAccept());
    dialog.findChild<QLineEdit*>(QStringLiteral("sigmaFileEdit"))
        ->setText(QStringLiteral("/nowhere/sigma.csv"));
    QVERIFY(!dialog.canAccept());
    QVERIFY(dialog.reason().contains(QStringLiteral("/nowhere/sigma.csv")));
  }

  // A sigma file is read when the dialog is accepted; a bad row keeps the dialog open with the reason.
  void sigmaFileChosen() {
    kolbex::test::TempFolder folder{"kolbex-sigma"};
    kolbex::test::FakeDesktop fake;
    kolbex::shell::Desktop desktop = fake.desktop();
    const auto good = folder.path() / "sigma.csv", bad = folder.path() / "bad.csv";
    std::ofstream(good) << "quantity,sigma,unit\nSiO2,0.2,wt%\n>10,2,%\nP,1,kbar\n";
    std::ofstream(bad) << "quantity,sigma,unit\nSiO2,lots,wt%\n";
    UncertaintyDialog dialog(desktop, results::UncertaintyOptions{}, QString());
    fake.answers = {QString::fromStdString(good.string())};
    dialog.findChild<QPushButton*>(QStringLiteral("sigmaBrowse"))->click();
    QVERIFY(dialog.usesSigmaFile());
    QVERIFY(dialog.canAccept());
    QString error;
    auto options = dialog.options(error);
    QVERIFY2(options, qPrintable(error));
    QCOMPARE(options->sigma.pressure.value, 1.0);  // the file's, the dialog giving none
    QVERIFY(QString::fromStdString(options->sigma.source).contains(QStringLiteral("sigma.csv")));

    dialog.findChild<QLineEdit*>(QStringLiteral("sigmaFileEdit"))
        ->setText(QString::fromStdString(bad.string()));
    QVERIFY(dialog.canAccept());  // the file exists; its rows are read on OK
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.reason().contains(QStringLiteral("bad.csv")));
  }

  // The run leaves the window responsive (its progress shown, then the table), states seed and draws above
  // the table, and gives the numbers of the core run on one thread for the same seed, row for row.
  void runGivesTheCoresNumbers() {
    Calculated w;
    QSignalSpy started(&w.panel(), &UncertaintyPanel::runStarted);
    QVERIFY(w.ask(200, "7"));
    QCOMPARE(started.count(), 1);
    QVERIFY(w.panel().progressBar()->isVisible());
    QCOMPARE(w.screen->tabs()->currentWidget(), &w.panel());
    QVERIFY(w.finished());
    const results::UncertaintyReport* report = w.panel().report();
    QVERIFY(report);
    QVERIFY(!report->cancelled);
    QCOMPARE(report->seed, std::uint64_t{7});
    QCOMPARE(report->draws, 200);
    const QString caption = w.panel().captionLabel()->text();
    QVERIFY2(caption.contains(QStringLiteral("seed 7")) && caption.contains(QStringLiteral("200")),
             qPrintable(caption));
    QVERIFY(w.panel().staleLabel()->isHidden());
    QCOMPARE(w.panel().model().rowCount(), static_cast<int>(report->rows.size()));

    // The same analyses through the core alone, on one thread.
    std::vector<results::CalculatedAnalysis> analyses;
    for (std::size_t r = 2; r < w.screen->table().row_count(); ++r)
      analyses.push_back(*w.screen->table().calculated(static_cast<int>(r)));
    QCOMPARE(analyses.size(), std::size_t{30});
    const auto garnets = results::table_garnets(w.window.table(), 300, w.window.contexts());
    const auto pairing = results::pair_analyses(garnets, {}, {});
    const auto units = results::uncertainty_units(analyses, garnets, pairing, {});
    results::UncertaintyOptions options;
    options.draws = 200;
    options.seed = 7;
    options.threads = 1;
    options.run = w.panel().inputs()->options;
    const results::UncertaintyReport core = results::run_uncertainty(units, options);
    QCOMPARE(report->rows.size(), core.rows.size());
    for (std::size_t i = 0; i < core.rows.size(); ++i) {
      const results::UncertaintyRow &a = report->rows[i], &b = core.rows[i];
      const QByteArray where = QByteArray::fromStdString(b.analysis + " " + b.pair + " " + b.quantity);
      QVERIFY2(a.row == b.row && a.quantity == b.quantity && a.pair == b.pair, where);
      QVERIFY2(same(a.deterministic, b.deterministic) && same(a.median, b.median) && same(a.sd, b.sd) &&
                   same(a.p2_5, b.p2_5) && same(a.p97_5, b.p97_5) && a.valid == b.valid &&
                   same(a.share, b.share),
               where);
    }
    // A species row shows its share of the draws.
    const auto species = std::find_if(report->rows.begin(), report->rows.end(), [](const auto& r) {
      return r.kind == results::UncertainQuantity::species;
    });
    QVERIFY(species != report->rows.end());
    const int at = static_cast<int>(species - report->rows.begin());
    QCOMPARE(w.panel().model().table().rows[static_cast<std::size_t>(at)][9].value, species->share);
  }

  // Partner analyses paired with the garnets are drawn with them: each pair has its rows, and its
  // deterministic temperature is the one the Pairs tab shows. The oxides are PET's garnet and biotite
  // (E. Dachs, Computers & Geosciences 24 (1998) 219-235, file "gtb"), the garnet at a rim and the
  // biotite in the matrix, paired by position at 6 kbar.
  void pairedPartnersAreDrawn() {
    Window w;
    const auto file = w.folder.path() / "probe.csv";
    std::ofstream(file, std::ios::binary)
        << "Sample,Mineral,Position,SiO2,TiO2,Al2O3,FeO,MnO,MgO,CaO,Na2O,K2O\n"
           "G083-12_grt1_rim,Grt,rim,38.53,,21.85,33.77,4.86,2.3,0.87,,\n"
           "G083-12_bt1,Bt,matrix,36.31,1.43,19.74,18.35,0.12,10.04,0.11,0.28,7.9\n";
    w.window.setImportPreview([](kolbex::entry::ImportDialog& dialog) { return dialog.canAccept(); });
    w.fake.answers = {QString::fromStdString(file.string())};
    w.window.mnuImportAnalyses();
    w.window.pairingOptions().pressure = 6;
    w.shortcut(Qt::Key_F);  // Calculate
    results::ResultsWindow* screen = w.window.resultsWindow();
    QVERIFY(screen);
    QCOMPARE(screen->pairs().size(), std::size_t{1});
    const results::PairRow& pair = screen->pairs().front();
    QVERIFY(std::isfinite(pair.celsius[1]));  // TFS78, the second garnet-biotite calibration

    QVERIFY(ask_uncertainty(*screen, 100, "1"));
    QVERIFY(QTest::qWaitFor([&] { return !screen->uncertaintyPanel().running(); }, 60000));
    const results::UncertaintyReport* report = screen->uncertaintyPanel().report();
    QVERIFY(report);
    const auto tfs78 = std::find_if(report->rows.begin(), report->rows.end(), [](const auto& r) {
      return r.pair == "Bt G083-12_bt1" && r.quantity == "TFS78";
    });
    QVERIFY(tfs78 != report->rows.end());
    QCOMPARE(tfs78->deterministic, pair.celsius[1]);
    QCOMPARE(tfs78->valid, 100);
    QVERIFY(tfs78->sd > 0);
  }

  // Cancel stops the run: no table, and the command can be given again.
  void cancelLeavesNoTable() {
    Calculated w;
    QVERIFY(w.ask(100000, "1"));
    QVERIFY(w.panel().cancelButton()->isVisible());
    QTest::mouseClick(w.panel().cancelButton(), Qt::LeftButton);
    QVERIFY(w.finished());
    QVERIFY(!w.panel().report());
    QCOMPARE(w.panel().model().rowCount(), 0);
    QVERIFY(w.panel().statusLabel()->text().contains(QStringLiteral("cancelled")));
    QVERIFY(!w.panel().progressBar()->isVisible());
    w.screen->mnuSEF();
    QVERIFY(!w.workbookHasUncertainty());
    QVERIFY(w.ask(100, "1"));
    QVERIFY(w.finished());
    QVERIFY(w.panel().report());
  }

  // An edit of the analyses makes the table stale: a line says so and Send leaves the sheet out (and says
  // so); undoing the edit brings back the analyses the table describes.
  void staleAfterAnEdit() {
    Calculated w;
    QVERIFY(w.ask(100, "1"));
    QVERIFY(w.finished());
    w.screen->mnuSEF();
    QVERIFY(w.workbookHasUncertainty());
    QVERIFY(w.panel().currentTable());

    {
      kolbex::shell::TextGrid::Change change(w.window.table());
      w.window.table().set_cell_text(3, 2, "40.00");  // SiO2 of the third analysis
    }
    QTRY_VERIFY(!w.panel().staleLabel()->isHidden());
    QVERIFY(w.panel().isStale());
    QVERIFY(!w.panel().currentTable());
    w.screen->mnuSEF();
    QVERIFY(!w.workbookHasUncertainty());
    QVERIFY(w.screen->statusBar()->currentMessage().contains(QStringLiteral("left out")));

    w.window.mnuEditUndo();
    QTRY_VERIFY(w.panel().staleLabel()->isHidden());
    w.screen->mnuSEF();
    QVERIFY(w.workbookHasUncertainty());
  }

  // The histogram of a temperature row holds the draws the row was made of (their median is the row's),
  // marks the deterministic value, and exports as PNG; a species share has none.
  void histogramOfARow() {
    Calculated w;
    QVERIFY(w.ask(300, "3"));
    QVERIFY(w.finished());
    auto& panel = w.panel();
    panel.filterBox()->setCurrentIndex(1);  // temperatures
    int row = -1;
    for (int r = 0; r < panel.model().rowCount() && row < 0; ++r)
      if (const auto* u = panel.rowAt(r); u->kind == results::UncertainQuantity::temperature &&
                                          u->valid > 100 && std::isfinite(u->deterministic))
        row = r;
    QVERIFY(row >= 0);
    const results::UncertaintyRow shown = *panel.rowAt(row);
    panel.view()->selectRow(row);
    QVERIFY(panel.histogramButton()->isEnabled());
    results::HistogramWindow* histogram = panel.showHistogram();
    QVERIFY(histogram);
    const results::HistogramData& data = histogram->view().data();
    QCOMPARE(data.draws, 300);
    QCOMPARE(static_cast<int>(data.values.size()), shown.valid);
    std::vector<double> sorted = data.values;
    std::sort(sorted.begin(), sorted.end());
    const double mid = 0.5 * static_cast<double>(sorted.size() - 1);
    const auto i = static_cast<std::size_t>(mid);
    const double median =
        sorted[i] + (mid - static_cast<double>(i)) * (sorted[std::min(i + 1, sorted.size() - 1)] - sorted[i]);
    QCOMPARE(median, shown.median);
    QCOMPARE(data.deterministic, shown.deterministic);

    // The deterministic value's mark and the bars are drawn.
    const QImage image = results::histogram_image(data, QSize(600, 400));
    int red = 0, bars = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        red += c.red() > 180 && c.green() < 60 && c.blue() < 60;
        bars += c == QColor(120, 150, 200);
      }
    QVERIFY(red > 50);
    QVERIFY(bars > 500);

    const auto png = w.folder.path() / "t.png";
    w.fake.answers = {QString::fromStdString(png.string())};
    histogram->findChild<QAction*>(QStringLiteral("exportPng"))->trigger();
    QCOMPARE(QImage(QString::fromStdString(png.string())).size(), QSize(1200, 800));
    histogram->close();

    panel.filterBox()->setCurrentIndex(2);  // names
    QVERIFY(panel.model().rowCount() > 0);
    panel.view()->selectRow(0);
    QVERIFY(!panel.histogramButton()->isEnabled());
    QVERIFY(!panel.showHistogram());
  }

  // The bins follow the Freedman-Diaconis rule and reach out to a deterministic value beyond the draws.
  void histogramBins() {
    std::vector<double> hundred;
    for (int i = 0; i < 100; ++i) hundred.push_back(i);
    // 0 ... 99: quartiles 24.75 and 74.25 (linear interpolation), IQR 49.5; width 2 * 49.5 / 100^(1/3) =
    // 21.33, so ceil(99 / 21.33) = 5 bins of 99 / 5 = 19.8. A value at 150 needs 3 more bins (up to 158.4),
    // one at -30 two more below (down to -39.6).
    struct Case {
      const char* name;
      std::vector<double> values;
      double deterministic;
      double low, width;
      std::size_t bins;
    };
    const Case cases[] = {
        {"0 to 99", hundred, NAN, 0, 19.8, 5},
        {"0 to 99, value at 150", hundred, 150, 0, 19.8, 8},
        {"0 to 99, value at -30", hundred, -30, -39.6, 19.8, 7},
        {"all 500: one bin 0.5 wide", {500, 500, 500}, 500, 499.75, 0.5, 1},
    };
    for (const Case& c : cases) {
      const results::HistogramBins bins = results::histogram_bins(c.values, c.deterministic);
      QVERIFY2(std::abs(bins.low - c.low) < 1e-9, c.name);
      QVERIFY2(std::abs(bins.width - c.width) < 1e-9, c.name);
      QVERIFY2(bins.counts.size() == c.bins, c.name);
      int total = 0;
      for (int n : bins.counts) total += n;
      QVERIFY2(total == static_cast<int>(c.values.size()), c.name);
    }
  }
};

QTEST_MAIN(UncertaintyWindowTest)
#include "uncertainty_window_test.moc"
