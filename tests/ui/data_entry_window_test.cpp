#include "entry/ui/data_entry_window.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "entry/ui/analysis_table_model.h"
#include "entry/ui/import_dialog.h"
#include "results/ui/results_table_model.h"
#include "results/ui/results_window.h"
#include "shell/ui/grid_view.h"
#include "shell/ui/help_window.h"
#include "shell/ui/text_grid_view.h"
#include "tests/support/probe_exports.h"
#include "tests/ui/window_fixture.h"

using kolbex::entry::CellPosition;
using kolbex::entry::DataEntryWindow;

namespace {

bool enabled(Window& w, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (!w.action(n)->isEnabled()) return false;
  return true;
}
bool disabled(Window& w, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (w.action(n)->isEnabled()) return false;
  return true;
}

const auto data_set_commands = {"mnuSaveAs",        "mnuClose",        "mnuClear",    "mnuDelete",
                                "mnuEditInsertRow", "mnuEditCut",      "mnuEditCopy", "mnuEditPaste",
                                "mnuEditDelete",    "mnuEditSelectAll"};

}  // namespace

class DataEntryWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void modelsPassTheModelTester() {
    Window w;
    QAbstractItemModelTester tester(&w.window.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.click(1);
    w.window.table().set_current({5, 3});
    w.shortcut(Qt::Key_I);
    w.shortcut(Qt::Key_D);
    w.fake.answers = {QString::fromStdString(KOLBEX_EXAMPLE)};
    w.shortcut(Qt::Key_O);
    w.click(13);
    QAbstractItemModelTester results(&w.window.resultsWindow()->model(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.click(13);
  }

  // Every coloured heading of both grids sets its text colour too, so a dark desktop theme (light text)
  // does not leave light text on the light heading colours.
  void colouredHeadingsCarryTheirTextColour() {
    Window w;
    w.fake.answers = {QString::fromStdString(KOLBEX_EXAMPLE)};
    w.shortcut(Qt::Key_O);
    w.click(13);
    int coloured = 0;
    const auto check = [&](const QVariant& background, const QVariant& text) {
      if (!background.isValid()) return;
      ++coloured;
      QVERIFY(text.isValid());
      const QColor b = background.value<QBrush>().color(), t = text.value<QBrush>().color();
      QVERIFY(std::abs(b.lightness() - t.lightness()) >= 100);
    };
    auto& entry = w.window.model();
    for (int c = 0; c < entry.columnCount(); ++c)
      check(entry.headerData(c, Qt::Horizontal, Qt::BackgroundRole),
            entry.headerData(c, Qt::Horizontal, Qt::ForegroundRole));
    auto& results = w.window.resultsWindow()->model();
    for (int c = 0; c < results.columnCount(); ++c)
      check(results.data(results.index(0, c), Qt::BackgroundRole),
            results.data(results.index(0, c), Qt::ForegroundRole));
    QVERIFY(coloured > 40);
  }

  // The enabled states and texts that New File, Open File, Close and Save As set.
  void stateTableAcrossTheFileCommands() {
    Window w;
    QCOMPARE(w.window.titleText(), QStringLiteral("Start-up Screen"));
    QVERIFY(disabled(w, data_set_commands));
    QVERIFY(enabled(w, {"mnu9703", "mnu07Later", "mnuNewFile", "mnuOpenFile", "mnuExit", "mnuOpen"}));
    for (int b : {3, 4, 7, 8, 9, 10, 11}) QVERIFY(!w.window.toolbarButton(b)->isEnabled());
    for (int b : {1, 2, 5, 13, 15, 16, 17, 18, 20, 21, 22}) QVERIFY(w.window.toolbarButton(b)->isEnabled());
    QVERIFY(!w.window.view().isVisible());
    QVERIFY(w.window.startupPanel()->isVisible());
    QCOMPARE(w.window.filePanel()->text(), QStringLiteral("No Selected File"));
    QVERIFY(!w.window.filePanel()->isEnabled());

    w.click(1);  // New File
    QCOMPARE(w.window.titleText(), QStringLiteral("New  File"));
    QVERIFY(enabled(w, data_set_commands));
    for (int b : {3, 4, 7, 8, 9, 10, 11}) QVERIFY(w.window.toolbarButton(b)->isEnabled());
    QVERIFY(w.window.view().isVisible());
    QVERIFY(!w.window.startupPanel()->isVisible());
    QCOMPARE(w.window.filePanel()->text(), QStringLiteral("New File"));
    QVERIFY(w.window.filePanel()->isEnabled());
    QCOMPARE(slurp(w.folder.path() / "garn.tem").size(), std::size_t{300 * 63 + 299 + 4});

    w.shortcut(Qt::Key_C);  // Ctrl+C is Close here
    QCOMPARE(w.window.titleText(), QStringLiteral("Start-up Screen"));
    QVERIFY(disabled(w, data_set_commands));
    QVERIFY(!w.window.view().isVisible());
    QCOMPARE(w.window.filePanel()->text(), QStringLiteral("New File"));  // Close leaves the panel

    const QString example = QString::fromStdString(KOLBEX_EXAMPLE);
    w.fake.answers = {example};
    // While its dialog is shown, Open File has made the editing commands available, not yet those of a
    // chosen data set.
    bool dialog_shown = false;
    w.fake.while_open_dialog = [&] {
      dialog_shown = true;
      QVERIFY(enabled(w, {"mnuEditCut", "mnuEditInsertRow", "mnuEditSelectAll"}));
      QVERIFY(disabled(w, {"mnuSaveAs", "mnuClose", "mnuClear", "mnuDelete"}));
      QVERIFY(w.window.toolbarButton(3)->isEnabled() && w.window.toolbarButton(7)->isEnabled());
      QVERIFY(!w.window.startupPanel()->isVisible());
      QVERIFY(!w.window.view().isVisible());
    };
    w.click(2);  // Open File
    w.fake.while_open_dialog = {};
    QVERIFY(dialog_shown);
    QCOMPARE(w.fake.filters.back(), QStringLiteral("Garnet(*.gsg) |*.gsg"));
    QCOMPARE(w.window.titleText(), QStringLiteral("Data Entry Screen"));
    QVERIFY(enabled(w, data_set_commands));
    QVERIFY(disabled(w, {"mnu9703", "mnu07Later"}));
    QVERIFY(!w.window.toolbarButton(15)->isEnabled() && !w.window.toolbarButton(16)->isEnabled());
    QCOMPARE(w.window.filePanel()->text(), example);
    QCOMPARE(w.text(1, 1), std::string("DHZ-pyrope"));
    QVERIFY(w.action("mnuOpen")->isChecked());
    QCOMPARE(w.window.table().current(), (CellPosition{1, 1}));  // the data set is the selected block
    QCOMPARE(w.window.table().selection_end(), (CellPosition{300, 64}));

    w.click(3);  // Save As, cancelled: everything as it was
    QCOMPARE(w.fake.filters.back(), QStringLiteral("Garnet files(*.gsg) |*.gsg"));
    QCOMPARE(w.window.titleText(), QStringLiteral("Data Entry Screen"));
    QCOMPARE(w.window.filePanel()->text(), example);
    QVERIFY(enabled(w, data_set_commands));

    // A cancelled Open File without a garn.dat reads nothing and says nothing.
    w.click(2);
    QVERIFY(w.fake.messages.isEmpty());
    QCOMPARE(w.text(1, 1), std::string("DHZ-pyrope"));
    // With one it closes the data set and loads "garn.dat" of the working folder, hidden.
    std::ofstream(w.folder.path() / "garn.dat", std::ios::binary) << "\"from garn.dat\"\r\n";
    w.click(2);
    QCOMPARE(w.window.titleText(), QStringLiteral("Data Entry Screen"));
    QVERIFY(disabled(w, data_set_commands));
    QVERIFY(!w.window.view().isVisible());
    QVERIFY(w.window.startupPanel()->isVisible());
    QVERIFY(disabled(w, {"mnu9703", "mnu07Later"}));
    QVERIFY(!w.window.toolbarButton(15)->isEnabled());
    QCOMPARE(w.window.filePanel()->text(), QString());
    QVERIFY(w.window.filePanel()->isEnabled());
    QCOMPARE(w.text(1, 1), std::string("from garn.dat"));
    QVERIFY(w.fake.messages.isEmpty());
  }

  void typingBackspaceEnterAndTab() {
    Window w;
    w.click(1);
    // New File ends by writing "garn.tem", which selects the analysis block; after Clear All the heading
    // of column 64 is current, as capCell leaves it, and a heading never takes typing.
    QCOMPARE(w.window.table().current(), (CellPosition{1, 1}));
    w.shortcut(Qt::Key_A);
    QCOMPARE(w.window.table().current(), (CellPosition{0, 64}));
    w.type("x");
    QCOMPARE(w.text(0, 64), std::string("Mg]Orthopyroxene"));
    QCOMPARE(w.window.model().headerData(63, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Mg]Orthopyroxene"));
    // A click makes a cell current; typing appends, Backspace removes from the end; no editor opens.
    auto& view = w.window.view();
    const QRect cell = view.visualRect(w.window.model().indexOf({2, 2}));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(w.window.table().current(), (CellPosition{2, 2}));
    w.type("12.5");
    QCOMPARE(w.text(2, 2), std::string("12.5"));
    QTest::keyClick(&view, Qt::Key_Backspace);
    QCOMPARE(w.text(2, 2), std::string("12."));
    QVERIFY(view.findChildren<QLineEdit*>().isEmpty());  // no cell editor was ever opened
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(w.window.table().current(), (CellPosition{2, 3}));
    QTest::keyClick(&view, Qt::Key_Tab);
    QCOMPARE(w.window.table().current(), (CellPosition{2, 4}));
    // At the end of a row Enter and Tab go on to the sample name of the next row, never to its number: a
    // click in the last column of row 3, Tab and "7" leave row number 4 as it is.
    w.window.table().set_current({5, 64});
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(w.window.table().current(), (CellPosition{6, 1}));
    w.type("a");
    QCOMPARE(w.text(6, 0), std::string("6"));
    QCOMPARE(w.text(6, 1), std::string("a"));
    view.scrollTo(w.window.model().indexOf({3, 64}));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(w.window.model().indexOf({3, 64})).center());
    QTest::keyClick(&view, Qt::Key_Tab);
    w.type("7");
    QCOMPARE(w.text(4, 0), std::string("4"));
    QCOMPARE(w.text(4, 1), std::string("7"));
    w.window.table().set_current({300, 64});
    QTest::keyClick(&view, Qt::Key_Tab);
    QCOMPARE(w.window.table().current(), (CellPosition{1, 1}));
    // A row number made current by a command takes no typing either.
    w.window.table().set_current({8, 0});
    w.type("9");
    QCOMPARE(w.text(8, 0), std::string("8"));
    // A right press keeps the selection and opens the Edit menu there.
    w.window.table().select_block({2, 2}, {3, 3});
    w.window.view().showTableSelection();
    QTest::mousePress(view.viewport(), Qt::RightButton, {},
                      view.visualRect(w.window.model().indexOf({4, 4})).center());
    QVERIFY(w.window.editMenu()->isVisible());
    QCOMPARE(w.window.table().current(), (CellPosition{2, 2}));
    QCOMPARE(w.window.table().selection_end(), (CellPosition{3, 3}));
    w.window.editMenu()->hide();
    // A Ctrl combination that is no shortcut reaches the table as a control code and changes nothing.
    w.window.table().set_current({3, 3});
    QTest::keyClick(&view, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(w.text(3, 3), std::string());
  }

  void insertAndRemoveRowAtTheirLimits() {
    Window w;
    w.click(1);
    w.window.table().set_text(5, 1, "five");
    w.window.table().set_current({5, 1});
    w.shortcut(Qt::Key_I);
    QCOMPARE(w.window.table().R(), 302);
    QCOMPARE(w.text(5, 1), std::string());
    QCOMPARE(w.text(5, 0), std::string());
    QCOMPARE(w.text(6, 1), std::string("five"));
    QCOMPARE(w.window.model().rowCount(), 301);
    w.window.table().set_current({0, 3});  // the heading row: nothing happens
    w.shortcut(Qt::Key_I);
    w.shortcut(Qt::Key_D);
    QCOMPARE(w.window.table().R(), 302);
    w.window.table().set_current({6, 1});
    w.shortcut(Qt::Key_D);
    QCOMPARE(w.window.table().R(), 301);
    QCOMPARE(w.text(6, 1), std::string());
    // Down to one analysis row, which stays.
    for (int i = 0; i < 310; ++i) {
      w.window.table().set_current({1, 1});
      w.shortcut(Qt::Key_D);
    }
    QCOMPARE(w.window.table().R(), 2);
    QCOMPARE(w.window.model().rowCount(), 1);
  }

  // Copy, Cut, Paste, Delete and Select All through the real clipboard.
  void clipboardCommands() {
    Window w;
    w.click(1);
    auto& t = w.window.table();
    t.set_text(1, 1, "a");
    t.set_text(1, 3, "c");
    t.set_text(2, 2, "e");
    t.select_block({2, 3}, {1, 1});  // from the bottom-right corner to the top-left
    w.click(8);                      // Copy
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a\t\tc\r\te\t"));
    w.click(7);  // Cut
    QCOMPARE(t.text(1, 1), std::string());
    QCOMPARE(t.text(2, 2), std::string());
    t.select_block({10, 1}, {10, 1});  // a single cell: the whole block is pasted from it
    w.shortcut(Qt::Key_P);
    QCOMPARE(t.text(10, 1), std::string("a"));
    QCOMPARE(t.text(10, 3), std::string("c"));
    QCOMPARE(t.text(11, 2), std::string("e"));
    t.set_text(10, 3, "");
    t.set_text(11, 2, "");
    t.select_block({10, 1}, {11, 3});
    w.click(9);
    QCOMPARE(t.text(10, 3), std::string("c"));
    QCOMPARE(t.text(11, 2), std::string("e"));
    // Text from other programs may end its lines with LF or CR LF.
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\n3\t4\r\n5"));
    w.shortcut(Qt::Key_E);  // Select All
    QCOMPARE(t.current(), (CellPosition{1, 1}));
    QCOMPARE(t.selection_end(), (CellPosition{300, 64}));
    w.shortcut(Qt::Key_P);
    QCOMPARE(t.text(1, 2), std::string("2"));
    QCOMPARE(t.text(2, 1), std::string("3"));
    QCOMPARE(t.text(3, 1), std::string("5"));
    t.select_block({1, 1}, {2, 2});
    w.shortcut(Qt::Key_L);  // Delete leaves the clipboard alone
    QCOMPARE(t.text(2, 2), std::string());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\t2\n3\t4\r\n5"));
    QVERIFY(w.fake.messages.isEmpty());
  }

  // A clipboard that cannot be opened: reported after a toolbar command only, and Cut empties nothing.
  void failingClipboardIsReportedAfterToolbarCommands() {
    Window w;
    w.click(1);
    w.window.table().set_text(1, 1, "kept");
    w.window.table().select_block({1, 1}, {1, 1});
    w.fake.clipboard_fails = true;
    w.shortcut(Qt::Key_T);  // Cut from its shortcut: nothing shown
    QVERIFY(w.fake.messages.isEmpty());
    QCOMPARE(w.text(1, 1), std::string("kept"));
    w.click(7);  // Cut from the toolbar
    QCOMPARE(w.fake.messages, QStringList{QStringLiteral("Can't open clipboard")});
    QCOMPARE(w.text(1, 1), std::string("kept"));
    w.click(9);
    QCOMPARE(w.fake.messages.size(), 2);
    w.fake.clipboard_fails = false;
    w.click(8);  // a command that succeeds shows nothing
    QCOMPARE(w.fake.messages.size(), 2);
  }

  // Save As then Open gives the table back byte for byte.
  void saveAsThenOpenReproducesTheFile() {
    Window w;
    w.click(1);
    const auto empty = w.folder.path() / "empty.gsg";
    w.fake.answers = {QString::fromStdString(empty.string())};
    w.click(3);
    QCOMPARE(w.window.titleText(), QStringLiteral("Data Entry Screen"));
    const std::string bytes = slurp(empty);
    QCOMPARE(bytes.size(), std::size_t{300 * 63 + 299 + 4});
    QCOMPARE(bytes, slurp(w.folder.path() / "garn.tem"));

    w.window.table().set_current({1, 1});
    w.type("Grt 1 \"rim\"");
    w.window.table().set_current({1, 2});
    w.type("40.1");
    const auto named = w.folder.path() / "typed";  // saved under exactly the name typed
    w.fake.answers = {QString::fromStdString(named.string())};
    w.shortcut(Qt::Key_S);
    const std::string saved = slurp(named);
    QVERIFY(saved.starts_with("\"Grt 1 'rim'\t40.1\t"));
    w.click(1);  // a new, empty table
    w.fake.answers = {QString::fromStdString(named.string())};
    w.click(2);
    QCOMPARE(w.text(1, 1), std::string("Grt 1 'rim'"));
    const auto again = w.folder.path() / "again.gsg";
    w.fake.answers = {QString::fromStdString(again.string())};
    w.click(3);
    QCOMPARE(slurp(again), saved);
  }

  // A save that fails leaves the file that was there whole and says so, from the menu too.
  void failedSaveKeepsTheOldFile() {
    Window w;
    w.click(1);
    const auto path = w.folder.path() / "old.gsg";
    std::ofstream(path, std::ios::binary) << "\"old data\"\r\n";
    // Writes beyond 1000 bytes fail (EFBIG): the 19 kB data set cannot be written.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    w.fake.answers = {QString::fromStdString(path.string())};
    w.shortcut(Qt::Key_S);
    setrlimit(RLIMIT_FSIZE, &before);
    QCOMPARE(slurp(path), std::string("\"old data\"\r\n"));
    QCOMPARE(w.fake.messages, QStringList{QStringLiteral("Disk full")});
    // From the toolbar the report follows the command once.
    setrlimit(RLIMIT_FSIZE, &small);
    w.fake.answers = {QString::fromStdString(path.string())};
    w.click(3);
    setrlimit(RLIMIT_FSIZE, &before);
    QCOMPARE(w.fake.messages.size(), 2);
    QCOMPARE(slurp(path), std::string("\"old data\"\r\n"));
  }

  // Calculate from the toolbar: the results window holds the rows, the diagram files are written, and
  // the input-pressure option changes TT76.
  void calculateFillsTheResultsWindow() {
    Window w;
    w.fake.answers = {QString::fromStdString(KOLBEX_EXAMPLE)};
    w.click(2);
    w.click(13);
    QCOMPARE(w.window.titleText(), QStringLiteral("Data Entry Screen"));
    auto* results = w.window.resultsWindow();
    QVERIFY(results && results->isVisible());
    auto& model = results->model();
    QCOMPARE(model.rowCount(), 1 + 30);  // the headings row and the 30 analyses
    QCOMPARE(model.cellText(0, 0), QStringLiteral("K o l b e x"));
    QCOMPARE(model.cellText(1, 140), QStringLiteral("[Garnet Species]"));
    QCOMPARE(model.cellText(2, 0), QStringLiteral("DHZ-pyrope"));
    QCOMPARE(model.cellText(2, 140), QStringLiteral("pyrope"));
    QCOMPARE(results->panel(2)->text(), QStringLiteral("Assuming 8 cations"));
    QCOMPARE(results->panel(3)->text(), QStringLiteral("Assuming 12 anions"));
    QVERIFY(std::filesystem::exists(w.folder.path() / "XAGASP.dat"));
    const int biotite_row = 2 + 28;  // the example's garnet with a biotite
    const QString tt76 = model.cellText(biotite_row, 147);
    QVERIFY(!tt76.isEmpty());

    w.shortcut(Qt::Key_R);  // the input-pressure option
    QVERIFY(w.action("mnuInputP")->isChecked());
    QVERIFY(!w.action("mnuGanguly79")->isChecked());
    w.shortcut(Qt::Key_F);  // Calculate again: the rows are appended
    QCOMPARE(model.rowCount(), 1 + 60);
    QVERIFY(model.cellText(biotite_row + 30, 147) != tt76);
    QCOMPARE(model.cellText(biotite_row + 30, 148 + 1), model.cellText(biotite_row, 148 + 1));  // THS82 kept
    QVERIFY(w.action("mnuOpen")->isChecked());  // Calculate does not change its own mark
  }

  // The whole way of a user: type an analysis, save it, open it again, calculate, read the result.
  void typeSaveOpenCalculate() {
    Window w;
    w.click(1);
    auto& view = w.window.view();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(w.window.model().indexOf({1, 1})).center());
    // DHZ almandine: SiO2 36.7, TiO2 0.75, Al2O3 21.4, FeO 29.9, MgO 0.9, MnO 1.14, CaO 9.02 wt%.
    const char* cells[] = {"Alm 1", "36.7", "0.75", "", "",     "",    "",     "21.4", "",    "",
                           "",      "",     "",     "", "29.9", "0.9", "1.14", "",     "9.02"};
    for (const char* cell : cells) {
      w.type(cell);
      QTest::keyClick(&view, Qt::Key_Tab);
    }
    QCOMPARE(w.text(1, 15), std::string("29.9"));
    const auto path = w.folder.path() / "alm.gsg";
    w.fake.answers = {QString::fromStdString(path.string())};
    w.click(3);
    w.click(1);  // an empty table again
    QCOMPARE(w.text(1, 1), std::string());
    w.fake.answers = {QString::fromStdString(path.string())};
    w.click(2);
    w.click(13);
    auto& results = w.window.resultsWindow()->model();
    QCOMPARE(results.rowCount(), 2);
    QCOMPARE(results.cellText(2, 0), QStringLiteral("Alm 1"));
    QCOMPARE(results.cellText(2, 31), QStringLiteral("99.810"));  // the analysis total, wt%
    QCOMPARE(results.cellText(2, 140), QStringLiteral("almandine"));
  }

  // Without an opened data set Calculate asks for one first.
  void calculateAsksForADataSet() {
    Window w;
    w.fake.answers = {QString::fromStdString(KOLBEX_EXAMPLE)};
    w.shortcut(Qt::Key_F);
    QCOMPARE(w.fake.filters, QStringList{QStringLiteral("Garnet(*.gsg) |*.gsg")});
    QCOMPARE(w.window.resultsWindow()->model().rowCount(), 1 + 30);
    QCOMPARE(w.window.resultsWindow()->panel(1)->text(), QString::fromStdString(KOLBEX_EXAMPLE));
    QCOMPARE(w.window.filePanel()->text(), QString::fromStdString(KOLBEX_EXAMPLE));
    // Closing the results window unloads it: the next run starts a new table.
    w.window.resultsWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.window.resultsWindow() == nullptr);
    w.fake.answers = {};  // cancelled: the current table is calculated
    w.window.Toolbar1(13);
    QCOMPARE(w.window.resultsWindow()->model().rowCount(), 1 + 30);
  }

  void aboutHelpAndOptions() {
    Window w;
    w.action("mnuAbout")->trigger();
    w.action("mnuAbout")->trigger();
    int abouts = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowTitle() == QStringLiteral("A b o u t") && top->isVisible()) ++abouts;
    QCOMPARE(abouts, 1);
    w.click(21);
    kolbex::shell::HelpWindow* help = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* h = qobject_cast<kolbex::shell::HelpWindow*>(top); h && h->isVisible()) help = h;
    QVERIFY(help);
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Entering analyses")));
    // The thermometer page lists all thirty with their references.
    help->browser()->setSource(QUrl(QStringLiteral("thermometers.html")));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Krogh Ravna, E. (2000)")));
    // The Ganguly option flips its own mark only.
    w.shortcut(Qt::Key_U);
    w.shortcut(Qt::Key_U);
    QVERIFY(!w.action("mnuGanguly79")->isChecked());
    QVERIFY(!w.action("mnuInputP")->isChecked());
    QVERIFY(w.fake.messages.isEmpty());
  }

  // Exit (Ctrl+X) closes the data entry window and the results window without a question.
  // A file that cannot be opened, by every way a file is opened (the menu, its shortcut, the toolbar, the
  // command line, a drop), is reported with its name and the reason, and leaves the table, its file name,
  // the title and the commands as they were; Calculate then still names the data set that is shown.
  void failedOpensChangeNothing() {
    Window w;
    w.fake.answers = {QString::fromLatin1(KOLBEX_EXAMPLE)};
    w.click(2);
    w.type("x");  // an unsaved change, which a failed open must not pass for saved
    const std::string first = w.text(1, 1);
    QVERIFY(w.window.hasUnsavedChanges());
    w.fake.save_answer = kolbex::shell::MessageBox::Answer::discard;
    const auto folder = w.folder.path();
    std::filesystem::create_directory(folder / "folder.gsg");
    std::ofstream(folder / "empty.gsg", std::ios::binary).flush();
    std::ofstream(folder / "binary.gsg", std::ios::binary) << std::string("\"S1\t40\0\1\2\"", 11);
    std::ofstream(folder / "locked.gsg", std::ios::binary) << "\"S1\t40.1\"\r\n";
    ::chmod((folder / "locked.gsg").c_str(), 0);
    struct Case {
      const char* file;
      const char* message;
      const char* reason;
    };
    std::vector<Case> cases = {{"folder.gsg", "Path/File access error", "folder"},
                               {"empty.gsg", "Invalid file format", "empty"},
                               {"binary.gsg", "Invalid file format", "NUL"}};
    if (::geteuid() != 0) cases.push_back({"locked.gsg", "Path/File access error", "Permission denied"});
    const std::function<void(const QString&)> routes[] = {
        [&](const QString& name) { w.fake.answers = {name}, w.action("mnuOpenFile")->trigger(); },
        [&](const QString& name) { w.fake.answers = {name}, w.shortcut(Qt::Key_O); },
        [&](const QString& name) { w.fake.answers = {name}, w.click(2); },
        [&](const QString& name) { w.window.openDroppedFile(name); },
        [&](const QString& name) {
          QMimeData mime;
          mime.setUrls({QUrl::fromLocalFile(name)});
          QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
          QCoreApplication::sendEvent(&w.window, &enter);
          QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
          QCoreApplication::sendEvent(&w.window, &drop);
        },
    };
    const QString panel = w.window.filePanel()->text();
    for (const Case& c : cases)
      for (std::size_t route = 0; route < std::size(routes); ++route) {
        const QString name = QString::fromStdString((folder / c.file).string());
        const QString what = QStringLiteral("%1 by way %2").arg(QString::fromLatin1(c.file)).arg(route);
        w.fake.messages.clear();
        w.fake.details.clear();
        routes[route](name);
        QVERIFY2(w.fake.messages == QStringList{QString::fromLatin1(c.message)}, qPrintable(what));
        QVERIFY2(w.fake.details.front().contains(name), qPrintable(w.fake.details.front()));
        QVERIFY2(w.fake.details.front().contains(QString::fromLatin1(c.reason)),
                 qPrintable(w.fake.details.front()));
        QVERIFY2(w.text(1, 1) == first, qPrintable(what));
        QVERIFY2(w.window.filePanel()->text() == panel, qPrintable(what));
        QVERIFY2(w.window.titleText() == QStringLiteral("Data Entry Screen"), qPrintable(what));
        QVERIFY2(w.window.hasUnsavedChanges(), qPrintable(what));
        QVERIFY2(enabled(w, data_set_commands) && w.window.view().isVisible(), qPrintable(what));
        QVERIFY2(!w.window.startupPanel()->isVisible(), qPrintable(what));
      }
    w.click(13);
    QCOMPARE(w.window.resultsWindow()->panel(1)->text(), panel);
    QCOMPARE(w.window.resultsWindow()->table().cell_text(2, 0), first);
  }

  // An export of more analyses than the table holds (the 386 published analyses of the import fixtures, as
  // a workbook with its headings on row 3): the first 300 are placed, and a message says how many were
  // left out and that kolbex-calc calculates them all.
  void moreAnalysesThanTheTableHolds() {
    Window w;
    const kolbex::test::ProbeExports exports(KOLBEX_FIXTURES "/import/real_garnets_fixed.tsv");
    const auto file = w.folder.path() / "probe.xlsx";
    exports.write_xlsx(file);
    w.window.setImportPreview([](kolbex::entry::ImportDialog&) { return true; });
    w.window.openDroppedFile(QString::fromStdString(file.string()));
    QCOMPARE(w.text(1, 1), std::string("DHZ-pyrope"));
    QVERIFY(!w.text(300, 1).empty());
    QCOMPARE(w.window.table().last_analysis_row(), 300);
    QCOMPARE(w.fake.messages.size(), 1);
    QVERIFY2(
        w.fake.messages[0].contains(QStringLiteral("the first 300 of 386 were placed and 86 were left out")),
        qPrintable(w.fake.messages[0]));
    QVERIFY(w.fake.details[0].contains(QStringLiteral("kolbex-calc")));
  }

  // Calculate says what it found doubtful, and the Calculation Screen marks it: a decimal comma typed in
  // SiO2 (read as 36), half an analysis (a total outside 98-102 wt%, inside once the limits are set to
  // 40-102), a deliberate "n.d." (a quieter mark, no flag). The DHZ almandine, 99.81 wt%, is sound.
  void doubtfulAnalysesAreMarked() {
    Window w;
    w.click(1);
    auto& t = w.window.table();
    const std::pair<int, const char*> dhz[] = {{3, "0.75"}, {8, "21.4"},  {15, "29.9"},
                                               {16, "0.9"}, {17, "1.14"}, {19, "9.02"}};
    for (int r : {1, 2, 3}) {
      t.set_text(r, 1, "g" + std::to_string(r));
      for (const auto& [c, v] : dhz) t.set_text(r, c, v);
    }
    t.set_text(1, 2, "36,7");
    t.set_text(2, 2, "36.7");
    t.set_text(2, 4, "n.d.");
    // g3: half of the almandine, 49.905 wt%; its formula is the whole one's.
    for (const auto& [c, v] : std::initializer_list<std::pair<int, const char*>>{{2, "18.35"},
                                                                                 {3, "0.375"},
                                                                                 {8, "10.7"},
                                                                                 {15, "14.95"},
                                                                                 {16, "0.45"},
                                                                                 {17, "0.57"},
                                                                                 {19, "4.51"}})
      t.set_text(3, c, v);
    w.click(13);
    const QString said = w.window.statusBar()->currentMessage();
    QVERIFY2(
        said.contains(QStringLiteral("2 analyses flagged: row 1 (g1): SiO2 '36,7' is not one plain number")),
        qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("row 3 (g3): total 49.91 wt%, outside 98-102 wt% \u2014")),
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("1 cell is not a plain number: row 1 SiO2 '36,7' read as 36")),
             qPrintable(said));
    auto* results = w.window.resultsWindow();
    QCOMPARE(results->statusBar()->currentMessage(), said);
    const auto& model = results->model();
    const auto brush = [&](int row, int column) {
      return model.indexOf({row, column}).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    const auto tip = [&](int row, int column) {
      return model.indexOf({row, column}).data(Qt::ToolTipRole).toString();
    };
    QCOMPARE(brush(2, 1), kolbex::shell::warning_background());  // SiO2 of g1
    QVERIFY(tip(2, 1).contains(QStringLiteral("read as 36")));
    QCOMPARE(brush(4, 31), kolbex::shell::warning_background());  // the total of g3
    QVERIFY(tip(4, 31).contains(QStringLiteral("total 49.91 wt%")));
    QVERIFY(tip(3, 31).isEmpty());                          // g2 is sound
    QVERIFY(tip(3, 3).contains(QStringLiteral("'n.d.'")));  // ZrO2 of g2: quietly marked
    QCOMPARE(model.indexOf({3, 3}).data(Qt::ForegroundRole).value<QBrush>().color(),
             kolbex::shell::quiet_text());

    // Looser limits for the session: the half analysis passes.
    w.window.setLimitsDialog([](QDialog& dialog) {
      dialog.findChildren<QDoubleSpinBox*>()[0]->setValue(40);
      return true;
    });
    w.window.mnuQualityLimits();
    QCOMPARE(w.window.qualityLimits().total_min, 40.0);
    w.click(13);
    QVERIFY(!w.window.statusBar()->currentMessage().contains(QStringLiteral("total 49.91")));
    QVERIFY(w.window.statusBar()->currentMessage().startsWith(QStringLiteral("1 analysis flagged")));
  }

  // Undoing a load brings back the table and what went with it: the title, the file panel, the
  // commands, and whether it counts as saved; redoing it the load's. The window title marks unsaved
  // analyses, and undoing back to the saved state is unchanged again.
  void undoingALoadRestoresItsWindow() {
    Window w;
    const QString example = QString::fromLatin1(KOLBEX_EXAMPLE);
    w.fake.answers = {example};
    w.click(2);
    QVERIFY(!w.window.isWindowModified());
    w.window.table().set_current({1, 1});
    w.type("x");
    QVERIFY(w.window.hasUnsavedChanges());
    QVERIFY(w.window.isWindowModified());
    w.window.mnuEditUndo();
    QVERIFY(!w.window.hasUnsavedChanges());  // back at what was opened
    QVERIFY(!w.window.isWindowModified());
    w.click(1);  // New File
    QCOMPARE(w.window.filePanel()->text(), QStringLiteral("New File"));
    QCOMPARE(w.text(1, 1), std::string());
    w.window.mnuEditUndo();
    QCOMPARE(w.text(1, 1), std::string("DHZ-pyrope"));
    QCOMPARE(w.window.filePanel()->text(), example);
    QCOMPARE(w.window.titleText(), QStringLiteral("Data Entry Screen"));
    QVERIFY(!w.window.hasUnsavedChanges());
    w.window.mnuEditRedo();
    QCOMPARE(w.window.filePanel()->text(), QStringLiteral("New File"));
    QCOMPARE(w.text(1, 1), std::string());
    // Undoing the first Open goes back to the start-up screen.
    w.window.mnuEditUndo();
    w.window.mnuEditUndo();
    QCOMPARE(w.window.titleText(), QStringLiteral("Start-up Screen"));
    QVERIFY(w.window.startupPanel()->isVisible());
    QVERIFY(!w.window.view().isVisible());
  }

  // Every Undo brings back the title, file name and saved state that went with its table, and Redo stays
  // at the start-up screen: the data set opened as `kolbex garnets.gsg`, Clear All, then New File
  // (discarding): New File changed no text, yet is a step of its own.
  void everyUndoBringsBackItsWindow() {
    Window w;
    const QString example = QString::fromLatin1(KOLBEX_EXAMPLE);
    w.window.openDroppedFile(example);
    w.shortcut(Qt::Key_A);  // Clear All
    QVERIFY(w.window.isWindowModified());
    w.fake.save_answer = kolbex::shell::MessageBox::Answer::discard;
    w.shortcut(Qt::Key_N);
    QCOMPARE(w.window.filePanel()->text(), QStringLiteral("New File"));
    QVERIFY(!w.window.isWindowModified());
    struct Shown {
      const char* sample;
      QString title, file;
      bool modified, table;
    };
    const Shown emptied{"", QStringLiteral("Data Entry Screen"), example, true, true},
        opened{"DHZ-pyrope", QStringLiteral("Data Entry Screen"), example, false, true},
        startup{"", QStringLiteral("Start-up Screen"), QStringLiteral("No Selected File"), false, false},
        new_file{"", QStringLiteral("New  File"), QStringLiteral("New File"), false, true};
    const auto check = [&](const Shown& s, const char* step) {
      QVERIFY2(w.text(1, 1) == s.sample, step);
      QVERIFY2(w.window.titleText() == s.title, qPrintable(w.window.titleText()));
      QVERIFY2(w.window.filePanel()->text() == s.file, qPrintable(w.window.filePanel()->text()));
      QVERIFY2(w.window.isWindowModified() == s.modified, step);
      QVERIFY2(w.window.view().isVisible() == s.table, step);
    };
    const auto redo = [&] { QTest::keyClick(&w.window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); };
    w.shortcut(Qt::Key_Z);
    check(emptied, "New File undone");
    w.shortcut(Qt::Key_Z);
    check(opened, "Clear All undone");
    w.shortcut(Qt::Key_Z);
    check(startup, "the opening undone");
    QVERIFY(w.action("mnuEditRedo")->isEnabled());
    redo();
    check(opened, "the opening done again");
    redo();
    check(emptied, "Clear All done again");
    redo();
    check(new_file, "New File done again");
    QVERIFY(!w.action("mnuEditRedo")->isEnabled());
  }

  // Save As cancelled leaves everything as it was: the title, the file name, the unsaved mark, and the
  // file name that a following Calculate gives the Calculation Screen.
  void cancelledSaveAsChangesNothing() {
    Window w;
    const QString example = QString::fromLatin1(KOLBEX_EXAMPLE);
    w.fake.answers = {example};
    w.click(2);
    w.window.table().set_current({1, 1});
    w.type("x");
    w.shortcut(Qt::Key_S);  // no answer: cancelled
    QCOMPARE(w.window.titleText(), QStringLiteral("Data Entry Screen"));
    QCOMPARE(w.window.filePanel()->text(), example);
    QVERIFY(w.window.isWindowModified());
    w.click(13);
    QCOMPARE(w.window.resultsWindow()->panel(1)->text(), example);
  }

  // A table without an analysis is not calculated: the status bar says so and no Calculation Screen
  // opens (a sample name alone is no analysis).
  void calculatingAnEmptyTableSaysSo() {
    Window w;
    w.click(1);
    w.window.table().set_current({1, 1});
    w.type("name only");
    w.click(13);  // its file dialog cancelled
    QVERIFY(!w.window.resultsWindow());
    QVERIFY2(w.window.statusBar()->currentMessage().startsWith(QStringLiteral("No analysis to calculate")),
             qPrintable(w.window.statusBar()->currentMessage()));
    QCOMPARE(w.window.titleText(), QStringLiteral("Data Entry Screen"));
  }

  // What Calculate found can be read whole: both status bars name every flagged analysis in their
  // tooltip, one a line, where the message names the first three. On the Data Entry Screen the message
  // speaks of the table calculated: a move keeps it, an edit or a table opened takes it away.
  void whatCalculateFoundIsReadWholeAndGoesWithItsTable() {
    Window w;
    const QString example = QString::fromLatin1(KOLBEX_EXAMPLE);
    w.fake.answers = {example};
    w.click(2);
    for (int r = 1; r <= 5; ++r) w.window.table().set_text(r, 2, "1");  // SiO2 1 wt%: the totals fall
    w.click(13);
    auto* bar = w.window.statusBar();
    const QString said = bar->currentMessage();
    QVERIFY2(said.contains(QStringLiteral("| ...")), qPrintable(said));  // the first three named
    const QStringList lines = bar->toolTip().split(u'\n');
    for (int r = 1; r <= 5; ++r) {
      const QString start = QStringLiteral("row %1 (").arg(r);
      QVERIFY2(std::any_of(lines.begin(), lines.end(),
                           [&](const QString& line) {
                             return line.startsWith(start) && line.contains(QStringLiteral("total"));
                           }),
               qPrintable(bar->toolTip()));
    }
    auto* results = w.window.resultsWindow();
    QCOMPARE(results->statusBar()->currentMessage(), said);
    QCOMPARE(results->statusBar()->toolTip(), bar->toolTip());

    QTest::keyClick(&w.window.view(), Qt::Key_Tab);
    QCOMPARE(bar->currentMessage(), said);
    w.window.table().set_current({1, 1});
    w.type("z");
    QVERIFY(bar->currentMessage().isEmpty());
    QVERIFY(bar->toolTip().isEmpty());
    QCOMPARE(results->statusBar()->currentMessage(), said);  // the results are still those rows

    w.click(13);
    QVERIFY(!bar->currentMessage().isEmpty());
    w.fake.save_answer = kolbex::shell::MessageBox::Answer::discard;
    w.fake.answers = {example};
    w.click(2);
    QVERIFY(bar->currentMessage().isEmpty());
  }

  // Quality Limits refuses a range given the wrong way round, never turning it round: OK is disabled and
  // a line says which range; the limits stay as they were. The right way round is taken as given.
  void qualityLimitsRefuseAReversedRange() {
    Window w;
    const auto set = [&](double from, double to, bool& ok, QString& warning) {
      w.window.setLimitsDialog([&, from, to](QDialog& dialog) {
        const auto boxes = dialog.findChildren<QDoubleSpinBox*>();
        boxes[0]->setValue(from);
        boxes[1]->setValue(to);
        ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
        const auto* line = dialog.findChild<QLabel*>(QStringLiteral("limitsWarning"));
        warning = line->isVisibleTo(&dialog) ? line->text() : QString();
        return true;  // as if OK were pressed all the same
      });
      w.window.mnuQualityLimits();
    };
    bool ok = true;
    QString warning;
    set(105, 102, ok, warning);
    QVERIFY(!ok);
    QVERIFY2(warning.contains(QStringLiteral("analysis total")), qPrintable(warning));
    QCOMPARE(w.window.qualityLimits().total_min, 98.0);
    QCOMPARE(w.window.qualityLimits().total_max, 102.0);
    set(95, 105, ok, warning);
    QVERIFY(ok);
    QVERIFY(warning.isEmpty());
    QCOMPARE(w.window.qualityLimits().total_min, 95.0);
    QCOMPARE(w.window.qualityLimits().total_max, 105.0);
  }

  // The start-up screen says how to begin; the status bar says where the files go when that is not the
  // folder the program was started in.
  void startupScreenSaysHowToBegin() {
    Window w;
    const auto* hint = w.window.findChild<QLabel*>(QStringLiteral("startupHint"));
    QVERIFY(hint && hint->isVisible());
    QVERIFY(hint->text().contains(QStringLiteral("Import Analyses")));
    const auto* where = w.window.findChild<QLabel*>(QStringLiteral("workingFolderPanel"));
    QVERIFY(where);  // the test window works in a folder of its own
    QVERIFY(where->text().contains(QString::fromStdString(w.folder.path().string())));
  }

  void exitClosesBothWindows() {
    Window w;
    w.click(22);
    QPointer<kolbex::results::ResultsWindow> results = w.window.resultsWindow();
    QVERIFY(results && results->isVisible());
    w.shortcut(Qt::Key_X);
    QVERIFY(!w.window.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(results.isNull());
    QVERIFY(w.fake.messages.isEmpty());
  }
};

QTEST_MAIN(DataEntryWindowTest)
#include "data_entry_window_test.moc"
