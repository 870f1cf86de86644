#include "results/ui/profile_window.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTest>

#include <cmath>
#include <fstream>
#include <limits>

#include "entry/ui/import_dialog.h"
#include "results/ui/profile_plot.h"
#include "results/ui/results_window.h"
#include "results/ui/xy_plot_window.h"
#include "tests/support/record_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/fake_desktop.h"
#include "tests/ui/window_fixture.h"

using namespace kolbex::results;
using kolbex::engine::oxide::Index;
using kolbex::thermometry::GarnetContext;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

CalculatedAnalysis garnet(int row, std::string sample_no, double Fe, double Mg, double Mn, double Ca) {
  CalculatedAnalysis a;
  a.row = row;
  a.input.sample = std::move(sample_no);
  a.input.oxides = kolbex::test::record_with_cations({{Index::SiO2, 3},
                                                      {Index::Al2O3, 2},
                                                      {Index::FeO, Fe},
                                                      {Index::MgO, Mg},
                                                      {Index::MnO, Mn},
                                                      {Index::CaO, Ca}});
  a.input.partners.biotite = kolbex::thermometry::BiotiteInput{6, 0.50356, 0.081326, 1.160101, 1.131446};
  a.result = calculate(a.input, {}, AnalysisResult::no_value());
  return a;
}

// A traverse of three garnets with distances (a rim-core-rim traverse on X, sum 3: Fe 2.1/1.5/1.8, Mg
// 0.6/1.2/0.9, Mn 0.15/0/0.15, Ca 0.15/0.3/0.15, so Alm 70/50/60 %), and two analyses of a second sample
// without any position.
struct Traverse {
  std::vector<CalculatedAnalysis> analyses = {
      garnet(1, "G1_rim_a", 2.1, 0.6, 0.15, 0.15), garnet(2, "G1_core", 1.5, 1.2, 0, 0.3),
      garnet(3, "G1_rim_b", 1.8, 0.9, 0.15, 0.15), garnet(4, "H2_1", 2.1, 0.6, 0.15, 0.15),
      garnet(5, "H2_2", 2.0, 0.7, 0.15, 0.15)};
  std::vector<ProfileSource> sources() const {
    std::vector<ProfileSource> out;
    const double distance[] = {0, 120, 240, nan, nan};
    for (std::size_t i = 0; i < analyses.size(); ++i) {
      GarnetContext c;
      c.distance = distance[i];
      out.push_back({&analyses[i], c});
    }
    return out;
  }
};

// The first text box that left `area`, described; empty when every text stayed inside.
QString text_outside(QPaintDevice& device, const QRectF& area, const PlotPicture& picture) {
  QPainter painter(&device);
  std::vector<QRectF> boxes;
  paint_plot(painter, area, picture, &boxes);
  if (boxes.empty()) return QStringLiteral("no text drawn");
  const QRectF allowed = area.adjusted(-0.5, -0.5, 0.5, 0.5);
  for (const QRectF& box : boxes)
    if (!allowed.contains(box))
      return QStringLiteral("%1 at %2 x %3: a text at %4,%5 %6 x %7")
          .arg(picture.title)
          .arg(area.width())
          .arg(area.height())
          .arg(box.x())
          .arg(box.y())
          .arg(box.width())
          .arg(box.height());
  return {};
}

QByteArray svg_of(const PlotPicture& picture) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(1000, 740));
  svg.setViewBox(QRect(0, 0, 1000, 740));
  QPainter painter(&svg);
  paint_plot(painter, QRectF(0, 0, 1000, 740), picture);
  painter.end();
  return buffer.data();
}

}  // namespace

class ProfileWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The traverse as a picture: its axis says distance, the end-members are four series in one panel with
  // the hand-calculated almandine, Fe/(Fe+Mg) a panel of its own, and the temperature a third once chosen.
  void traverseSeriesAndAxes() {
    Traverse t;
    kolbex::test::TempFolder folder("kolbex-profile");
    kolbex::test::FakeDesktop fake;
    kolbex::shell::Desktop desktop = fake.desktop();
    ProfileWindow window(t.sources(), {}, folder.path(), desktop);
    QCOMPARE(window.profiles().size(), std::size_t{2});
    QCOMPARE(window.profileBox()->count(), 2);
    QCOMPARE(window.profileBox()->itemText(0), QStringLiteral("sample G1 (3 analyses)"));
    const PlotPicture& p = window.view().picture();
    QCOMPARE(p.x_caption, QStringLiteral("Distance (µm)"));
    QCOMPARE(p.panels.size(), std::size_t{2});
    QStringList names;
    for (const PlotSeries& s : p.panels[0].series) names << s.name;
    QCOMPARE(names, QStringList({"Alm (almandine)", "Prp (pyrope)", "Sps (spessartine)", "Grs (grossular)"}));
    const PlotSeries& alm = p.panels[0].series[0];
    QVERIFY(alm.joined);
    const double expected[][2] = {{0, 70}, {120, 50}, {240, 60}};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(alm.points[static_cast<std::size_t>(i)].x(), expected[i][0]);
      QVERIFY(std::abs(alm.points[static_cast<std::size_t>(i)].y() - expected[i][1]) < 1e-6);
    }
    QCOMPARE(p.panels[1].y_caption, QStringLiteral("Fe/(Fe+Mg)"));
    // The second sample has no distances: its axis is the order.
    window.showProfile(1);
    QCOMPARE(window.view().picture().x_caption, QStringLiteral("Analysis order"));
    QCOMPARE(window.view().picture().panels[0].series[0].points[1].x(), 2.0);
    // TT76, garnet-biotite, in a third panel; the profile shown stays.
    window.chooseTemperature(0);
    QCOMPARE(window.profileBox()->currentIndex(), 1);
    QCOMPARE(window.view().picture().panels.size(), std::size_t{3});
    QCOMPARE(window.view().picture().panels[2].series[0].name, QStringLiteral("TT76 (Grt-Bt)"));
    window.chooseTemperature(-1);
    QCOMPARE(window.view().picture().panels.size(), std::size_t{2});
  }

  // Every title, tick, caption, legend entry and note stays inside the drawing at the diagrams' sizes
  // (window smallest and usual, image and SVG exports) and at the plots' own export sizes and PDF page,
  // with and without a temperature panel, and for an empty window.
  void everyTextStaysInsideTheDrawing() {
    Traverse t;
    std::vector<ProfileEntry> entries;
    for (const ProfileSource& s : t.sources())
      entries.push_back(profile_entry(*s.analysis, s.context, {}, TemperatureChoice{}));
    const std::vector<Profile> profiles = build_profiles(entries);
    PlotPicture empty;
    empty.title = QStringLiteral("Zoning profile");
    empty.note = QStringLiteral("No calculated analyses: calculate first.");
    empty.panels.resize(1);
    for (const PlotPicture& picture : {profile_picture(profiles[0], QStringLiteral("TT76 (Grt-Bt)")),
                                       profile_picture(profiles[1]), empty}) {
      for (const QSize size : {QSize(560, 420), QSize(480, 460), QSize(820, 800), QSize(900, 860),
                               QSize(1000, 740), QSize(1350, 1290), QSize(1500, 1100)}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        const QString outside = text_outside(image, QRectF(QPointF(0, 0), QSizeF(size)), picture);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
      }
      QBuffer bytes;
      bytes.open(QIODevice::WriteOnly);
      QPdfWriter pdf(&bytes);
      pdf.setPageSize(QPageSize(QPageSize::A4));
      pdf.setPageOrientation(QPageLayout::Landscape);
      pdf.setResolution(300);
      const QString outside = text_outside(pdf, QRectF(0, 0, pdf.width(), pdf.height()), picture);
      QVERIFY2(outside.isEmpty(), qPrintable(outside));
      // At the export size no label is shortened.
      QVERIFY2(!QString::fromUtf8(svg_of(picture)).contains(QChar(0x2026)), qPrintable(picture.title));
    }
  }

  // The exports are written, under the name the dialog suggests: the profile's.
  void exportsAreWritten() {
    Traverse t;
    kolbex::test::TempFolder folder("kolbex-profile");
    kolbex::test::FakeDesktop fake;
    kolbex::shell::Desktop desktop = fake.desktop();
    ProfileWindow window(t.sources(), {}, folder.path(), desktop);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString typed = QString::fromStdString((folder.path() / "mine").string());
    fake.answers = {typed, typed, typed};
    for (const char* ext : {"png", "svg", "pdf"}) {
      QAction* exporting = nullptr;
      for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == QStringLiteral("Export %1...").arg(QString(ext).toUpper())) exporting = action;
      QVERIFY(exporting);
      exporting->trigger();
      QCOMPARE(fake.suggested.back(),
               QString::fromStdString((folder.path() / (std::string("profile_G1.") + ext)).string()));
      QVERIFY2(QFileInfo(typed + '.' + ext).size() > 1000, ext);
    }
    QVERIFY(fake.messages.isEmpty());
    // A pointer on a drawn point names its analysis.
    window.view().repaint();
    QVERIFY(!window.view().drawnPoints().empty());
    const int at = window.view().pointAt(window.view().drawnPoints()[0].at);
    QVERIFY(at >= 0);
    QVERIFY(window.view().pointText(at).contains(QStringLiteral("G1_")));
  }

  // kolbex-draw's way: a profile table drawn into a folder, the profiles with fewer than three points not.
  void profilesRenderedFromTheirTable() {
    Traverse t;
    std::vector<ProfileEntry> entries;
    for (const ProfileSource& s : t.sources()) entries.push_back(profile_entry(*s.analysis, s.context, {}));
    kolbex::test::TempFolder folder("kolbex-profile");
    std::ofstream(folder.path() / "profiles.tsv", std::ios::binary)
        << profile_table_text(build_profiles(entries), "");
    int drawn = 0;
    std::string error;
    QVERIFY(render_profiles(folder.path() / "profiles.tsv", folder.path(), 3, drawn, error));
    QCOMPARE(drawn, 1);
    for (const char* name : {"profile_G1.png", "profile_G1.svg"})
      QVERIFY2(std::filesystem::file_size(folder.path() / name) > 1000, name);
    QVERIFY(!std::filesystem::exists(folder.path() / "profile_H2.png"));
    QVERIFY(!render_profiles(folder.path() / "missing.tsv", folder.path(), 3, drawn, error));
    QVERIFY(error.find("missing.tsv") != std::string::npos);
  }

  // From the results window's Graph menu after Calculate: the example's samples as profiles, and the X-Y
  // plot.
  void openedFromTheGraphMenu() {
    Window w;
    w.fake.answers = {QString::fromStdString(KOLBEX_EXAMPLE)};
    w.click(2);
    w.click(13);
    ResultsWindow* results = w.window.resultsWindow();
    QVERIFY(results);
    QAction* profile = results->findChild<QAction*>(QStringLiteral("mnuProfile"));
    QAction* xy = results->findChild<QAction*>(QStringLiteral("mnuXyPlot"));
    QVERIFY(profile && xy);
    profile->trigger();
    QVERIFY(results->profileWindow());
    QVERIFY(!results->profileWindow()->profiles().empty());
    QVERIFY(results->profileWindow()->isVisible());
    // What the run's rows say beyond the table: the first three a traverse with distances.
    std::map<int, GarnetContext> contexts;
    for (int row = 1; row <= 3; ++row) {
      contexts[row].traverse = "T9";
      contexts[row].distance = 10.0 * (3 - row);
    }
    results->setRunContexts(2, contexts, {});
    profile->trigger();
    QCOMPARE(results->profileWindow()->profiles()[0].name, std::string("T9"));
    QCOMPARE(results->profileWindow()->profiles()[0].axis, ProfileAxis::distance);
    QCOMPARE(results->profileWindow()->profiles()[0].points[0].row, 3);
    xy->trigger();
    QVERIFY(results->xyPlotWindow());
    QVERIFY(results->xyPlotWindow()->isVisible());
    results->profileWindow()->close();
    results->xyPlotWindow()->close();
  }
  // A probe export with a traverse and stage coordinates in mm, imported through the data entry window and
  // calculated: the profile window shows the traverse against the running distance along X/Y in µm
  // (0.03 mm and 0.04 mm apart: 30 and 40 µm, 0 / 30 / 70).
  void importedTraverseReachesTheProfile() {
    Window w;
    const std::filesystem::path file = w.folder.path() / "traverse.csv";
    std::ofstream(file, std::ios::binary) << "Sample,Traverse,X (mm),Y (mm),SiO2,Al2O3,FeO,MgO,MnO,CaO\n"
                                             "G1_a,T1,10.00,5.00,37.5,21.0,30.0,5.0,1.0,6.0\n"
                                             "G1_b,T1,10.03,5.00,37.6,21.1,29.0,6.0,0.8,6.1\n"
                                             "G1_c,T1,10.03,5.04,37.4,21.0,31.0,4.5,1.1,5.9\n";
    w.window.setImportPreview([](kolbex::entry::ImportDialog& dialog) { return dialog.canAccept(); });
    w.fake.answers = {QString::fromStdString(file.string())};
    w.window.mnuImportAnalyses();
    w.shortcut(Qt::Key_F);
    ResultsWindow* results = w.window.resultsWindow();
    QVERIFY(results);
    results->findChild<QAction*>(QStringLiteral("mnuProfile"))->trigger();
    QVERIFY(results->profileWindow());
    const Profile& p = results->profileWindow()->profiles().at(0);
    QCOMPARE(p.name, std::string("T1"));
    QCOMPARE(p.axis, ProfileAxis::xy_distance);
    QCOMPARE(p.points.size(), std::size_t{3});
    QVERIFY(std::abs(p.points[1].position - 30) < 1e-6);
    QVERIFY(std::abs(p.points[2].position - 70) < 1e-6);
    results->profileWindow()->close();
  }
};

QTEST_MAIN(ProfileWindowTest)
#include "profile_window_test.moc"
