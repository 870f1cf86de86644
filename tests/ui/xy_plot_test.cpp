#include "results/ui/xy_plot.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>
#include <QTest>

#include <set>

#include "results/ui/xy_plot_window.h"
#include "tests/support/record_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/fake_desktop.h"

using namespace kolbex::results;
using kolbex::engine::oxide::Index;

namespace {

QByteArray svg_of(const PlotPicture& picture, std::vector<QRectF>* boxes = nullptr) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(1000, 740));
  svg.setViewBox(QRect(0, 0, 1000, 740));
  QPainter painter(&svg);
  paint_plot(painter, QRectF(0, 0, 1000, 740), picture, boxes);
  painter.end();
  return buffer.data();
}

// Points of three samples, interleaved, and one of a fourth with a long name.
std::vector<XyPoint> points() {
  return {{1, 2, "G083-12", "G083-12_rim_1"},   {2, 3, "SVS-11-01", "SVS-11-01_core"},
          {3, 1, "G083-12", "G083-12_rim_2"},   {4, 5, "TIS-11-02", "TIS-11-02_1"},
          {5, 4, "SVS-11-01", "SVS-11-01_rim"}, {6, 6, "a sample with a rather long name indeed", "x"}};
}

// A results table of four analyses: two of sample A, two of sample B.
ResultsTable table() {
  ResultsTable t;
  const double Fe[] = {2.1, 1.8, 1.5, 2.0};
  const char* names[] = {"A_1", "A_2", "B_1", "B_2"};
  for (int i = 0; i < 4; ++i) {
    CalculatedAnalysis a;
    a.row = i + 1;
    a.input.sample = names[i];
    a.input.oxides = kolbex::test::record_with_cations({{Index::SiO2, 3},
                                                        {Index::Al2O3, 2},
                                                        {Index::FeO, Fe[i]},
                                                        {Index::MgO, 2.7 - Fe[i]},
                                                        {Index::CaO, 0.3}});
    a.result = calculate(a.input, {}, AnalysisResult::no_value());
    t.append(a);
  }
  return t;
}

}  // namespace

class XyPlotTest : public QObject {
  Q_OBJECT

 private slots:
  // One series per sample in the order they first appear, each its own colour or marker, the legend naming
  // every sample; in one colour a single series and no legend.
  void coloursBySampleAndLegend() {
    const PlotPicture p = xy_picture(QStringLiteral("Mg#"), QStringLiteral("XCa"), points(), true, 2);
    const std::vector<PlotSeries>& series = p.panels[0].series;
    QStringList names;
    std::set<std::tuple<int, int, int, int>> styles;
    for (const PlotSeries& s : series) {
      names << s.name;
      styles.insert({s.style.red, s.style.green, s.style.blue, static_cast<int>(s.style.marker)});
      QVERIFY(!s.joined);
    }
    QCOMPARE(names,
             QStringList({"G083-12", "SVS-11-01", "TIS-11-02", "a sample with a rather long name indeed"}));
    QCOMPARE(styles.size(), std::size_t{4});
    QCOMPARE(series[0].points.size(), std::size_t{2});
    QCOMPARE(p.note, QStringLiteral("6 analyses of 4 samples; 2 without both values left out"));
    const QString svg = QString::fromUtf8(svg_of(p));
    for (const QString& name : names) QVERIFY2(svg.contains(name), qPrintable(name));
    // Distinct colours reach the drawing.
    for (const char* colour : {"#0072b2", "#d55e00", "#009e73", "#cc79a7"})
      QVERIFY2(svg.contains(colour), colour);

    const PlotPicture one = xy_picture(QStringLiteral("Mg#"), QStringLiteral("XCa"), points(), false, 0);
    QCOMPARE(one.panels[0].series.size(), std::size_t{1});
    QCOMPARE(one.panels[0].series[0].points.size(), std::size_t{6});
    QVERIFY(!QString::fromUtf8(svg_of(one)).contains(QStringLiteral("G083-12")));
  }

  // Every text inside the drawing at the diagram tests' sizes and the plots' export sizes, with more
  // samples than the legend has room for ("+ N more") at the smallest.
  void everyTextStaysInside() {
    std::vector<XyPoint> many = points();
    for (int i = 0; i < 40; ++i) many.push_back({double(i), double(i % 7), "S" + std::to_string(i), "p"});
    for (const auto& list : {points(), many}) {
      const PlotPicture p = xy_picture(QStringLiteral("Fe/(Fe+Mg) of the garnet's X site"),
                                       QStringLiteral("T (°C), TFS78 (Grt-Bt)"), list, true, 0);
      for (const QSize size : {QSize(560, 420), QSize(480, 460), QSize(820, 800), QSize(900, 860),
                               QSize(1000, 740), QSize(1350, 1290), QSize(1500, 1100)}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        std::vector<QRectF> boxes;
        paint_plot(painter, QRectF(QPointF(0, 0), QSizeF(size)), p, &boxes);
        const QRectF allowed = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const QRectF& box : boxes)
          QVERIFY2(allowed.contains(box), qPrintable(QStringLiteral("%1 x %2: a text at %3,%4")
                                                         .arg(size.width())
                                                         .arg(size.height())
                                                         .arg(box.x())
                                                         .arg(box.y())));
      }
    }
    const QString svg =
        QString::fromUtf8(svg_of(xy_picture(QStringLiteral("x"), QStringLiteral("y"), many, true, 0)));
    QVERIFY(svg.contains(QStringLiteral(" more")));
  }

  // The window offers the numeric columns by name and block, plots the chosen two by sample, and exports.
  void windowPlotsTwoColumnsAndExports() {
    const ResultsTable t = table();
    kolbex::test::TempFolder folder("kolbex-xy");
    kolbex::test::FakeDesktop fake;
    kolbex::shell::Desktop desktop = fake.desktop();
    XyPlotWindow window(
        t, [&t](int r) { return std::string(t.cell_text(r, 0)).substr(0, 1); }, folder.path(), desktop);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.xBox()->count() > 10);
    QCOMPARE(window.xBox()->findText(QStringLiteral("Sample")), -1);  // the names are no number
    // Each column named with its block, so that the formula's Si and the Z site's differ.
    QCOMPARE(window.xBox()->itemText(0), QStringLiteral("SiO2 (wt%)"));
    for (const char* name : {"Si (apfu)", "Si (Z)", "Total (wt%)"})
      QVERIFY2(window.xBox()->findText(QString::fromUtf8(name)) >= 0, name);
    window.choose(1, 2);
    const PlotPicture& p = window.view().picture();
    QCOMPARE(p.panels[0].series.size(), std::size_t{2});
    QCOMPARE(p.panels[0].series[0].name, QStringLiteral("A"));
    QCOMPARE(p.panels[0].series[1].points.size(), std::size_t{2});
    window.bySampleBox()->setChecked(false);
    QCOMPARE(window.view().picture().panels[0].series.size(), std::size_t{1});
    const QString typed = QString::fromStdString((folder.path() / "xy").string());
    fake.answers = {typed, typed, typed};
    for (const char* ext : {"png", "svg", "pdf"}) {
      QAction* exporting = nullptr;
      for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == QStringLiteral("Export %1...").arg(QString(ext).toUpper())) exporting = action;
      QVERIFY(exporting);
      exporting->trigger();
      QVERIFY2(QFileInfo(typed + '.' + ext).size() > 1000, ext);
    }
    QVERIFY(fake.messages.isEmpty());
  }
};

QTEST_MAIN(XyPlotTest)
#include "xy_plot_test.moc"
