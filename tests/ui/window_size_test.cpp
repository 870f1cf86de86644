// Every window opens no larger than the screen leaves it: the two main windows, a diagram, the help, About
// and its citation, and the import preview. The test runs on offscreen screens of two logical sizes, each
// named by KOLBEX_SCREEN ("400x400": the offscreen platform's 800 x 800 screen at 200 % scaling, smaller
// than a 1366 x 768 laptop at 200 %; "1366x768": that laptop at 100 %), so that a run on another screen
// fails instead of proving nothing.

#include <QPushButton>
#include <QScreen>

#include <fstream>

#include "entry/ui/import_dialog.h"
#include "results/ui/diagram_window.h"
#include "results/ui/results_window.h"
#include "shell/ui/about_window.h"
#include "shell/ui/help_window.h"
#include "tests/ui/window_fixture.h"

namespace {

// "w x h in W x H" when the window with its frame is larger than the free area of its screen.
QString too_large(const QWidget& window) {
  const QSize room = window.screen()->availableGeometry().size();
  const QSize frame = window.frameGeometry().size().expandedTo(window.size());
  if (frame.width() <= room.width() && frame.height() <= room.height()) return {};
  return QStringLiteral("%1: %2 x %3 in %4 x %5")
      .arg(window.windowTitle())
      .arg(frame.width())
      .arg(frame.height())
      .arg(room.width())
      .arg(room.height());
}

}  // namespace

class WindowSizeTest : public QObject {
  Q_OBJECT

 private slots:
  void theScreenIsTheNamedOne() {
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
             qEnvironmentVariable("KOLBEX_SCREEN"));
  }

  void everyWindowFitsTheScreen() {
    Window w;
    QVERIFY2(too_large(w.window).isEmpty(), qPrintable(too_large(w.window)));
    w.fake.answers = {QString::fromLatin1(KOLBEX_EXAMPLE)};
    w.shortcut(Qt::Key_O);
    w.click(13);
    kolbex::results::ResultsWindow* results = w.window.resultsWindow();
    QVERIFY(results);
    QVERIFY2(too_large(*results).isEmpty(), qPrintable(too_large(*results)));

    results->openDiagramTemplate(QStringLiteral("PrpAlmGrs.grf"));
    QWidget* diagram = results->diagramWindow(QStringLiteral("PrpAlmGrs.grf"));
    QVERIFY(diagram && diagram->isVisible());
    QVERIFY2(too_large(*diagram).isEmpty(), qPrintable(too_large(*diagram)));

    QWidget& help = kolbex::shell::open_help();
    QVERIFY2(too_large(help).isEmpty(), qPrintable(too_large(help)));

    kolbex::shell::AboutWindow& about = kolbex::shell::show_about(w.desktop);
    QVERIFY2(too_large(about).isEmpty(), qPrintable(too_large(about)));
    about.publishedIn()->click();
    QVERIFY(about.citation() && about.citation()->isVisible());
    QVERIFY2(too_large(*about.citation()).isEmpty(), qPrintable(too_large(*about.citation())));

    // The import preview, shown as the window would show it.
    const auto probe = w.folder.path() / "probe.csv";
    std::ofstream(probe) << "Comment,SiO2,TiO2,Al2O3,FeO,MnO,MgO,CaO,K2O,Total\n"
                            "g1-core,36.7,0.75,21.4,29.9,1.14,0.9,9.02,<0.01,99.8\n";
    QString preview;
    bool shown = false;
    w.window.setImportPreview([&](kolbex::entry::ImportDialog& dialog) {
      dialog.show();
      shown = QTest::qWaitForWindowExposed(&dialog);
      preview = too_large(dialog);
      return false;
    });
    w.window.openDroppedFile(QString::fromStdString(probe.string()));
    QVERIFY(shown);
    QVERIFY2(preview.isEmpty(), qPrintable(preview));
  }
};

QTEST_MAIN(WindowSizeTest)
#include "window_size_test.moc"
