// Editing both grids as a spreadsheet user expects: every typed change undone from the first keystroke,
// Paste into one cell filling from it, a status-bar count of what a paste dropped, the results' sample
// column widened without covering a column, and Save As giving a bare name its extension through the
// dialog, which then still asks before replacing a file.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>

#include <fstream>

#include "results/ui/results_table_model.h"
#include "results/ui/results_window.h"
#include "tests/ui/window_fixture.h"

using kolbex::results::ResultsWindow;

namespace {

// A data entry window with a new, empty table.
struct NewTable : Window {
  NewTable() { click(1); }
  kolbex::entry::AnalysisTable& table() { return window.table(); }
  void undo() { QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier); }
  void paste() { shortcut(Qt::Key_P); }
};

// The example calculated: the results window with its rows.
struct Calculated : Window {
  ResultsWindow* results = nullptr;
  Calculated() {
    fake.answers = {QString::fromLatin1(KOLBEX_EXAMPLE)};
    click(2);
    click(13);
    results = window.resultsWindow();
    if (results && !QTest::qWaitForWindowActive(results)) results = nullptr;
  }
  kolbex::results::ResultsTable& table() { return results->table(); }
  QAction* item(const char* name) { return results->findChild<QAction*>(QString::fromLatin1(name)); }
  void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
    QTest::keyClick(results, key, mods);
  }
};

std::string cell(const kolbex::shell::TextGrid& grid, int row, int column) {
  return std::string(grid.cell_text(row, column));
}

void click_cell(kolbex::shell::TextGridView& view, kolbex::shell::TextGridModel& model, CellPosition cell) {
  view.scrollTo(model.indexOf(cell));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.indexOf(cell)).center());
}

// Answers the next modal message box with `button` once it shows, keeping its text.
void answer_message_box(QMessageBox::StandardButton button, QString& text) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, button, &text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    text = box->text();
    box->button(button)->click();
    poll->deleteLater();
  });
  poll->start(10);
}

}  // namespace

class GridEditingTest : public QObject {
  Q_OBJECT

 private slots:
  // The first typed change after a load, and the first after every step was undone, is one undoable
  // step at once: Undo is enabled by the keystroke itself.
  void theFirstTypedChangeIsUndoneInTheDataEntryWindow() {
    NewTable w;
    auto& t = w.table();
    QAction* undo = w.action("mnuEditUndo");
    click_cell(w.window.view(), w.window.model(), {2, 2});
    w.type("7");
    w.undo();
    w.undo();  // New File too
    QVERIFY(!t.can_undo());
    QVERIFY(!undo->isEnabled());
    click_cell(w.window.view(), w.window.model(), {3, 3});
    w.type("5");
    QCOMPARE(w.text(3, 3), std::string("5"));
    QVERIFY(undo->isEnabled());
    w.undo();
    QCOMPARE(w.text(3, 3), std::string());
    QVERIFY(!undo->isEnabled());
    QVERIFY(w.action("mnuEditRedo")->isEnabled());
  }

  // Two typing sessions in one cell are two steps, though typing appends: "0.28" typed into TiO2, a click
  // on another cell and back, "0.9" typed (the cell then holds "0.280.9"); Undo goes back to "0.28". The
  // arrow keys away and back end a session too.
  void typingSessionsEndWhenTheSelectionMoves() {
    NewTable w;
    auto& view = w.window.view();
    auto& model = w.window.model();
    click_cell(view, model, {1, 3});
    w.type("0.28");
    click_cell(view, model, {2, 5});
    click_cell(view, model, {1, 3});
    w.type("0.9");
    QCOMPARE(w.text(1, 3), std::string("0.280.9"));
    w.undo();
    QCOMPARE(w.text(1, 3), std::string("0.28"));
    w.undo();
    QCOMPARE(w.text(1, 3), std::string());
    click_cell(view, model, {4, 4});
    w.type("12");
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(w.table().current(), (CellPosition{4, 4}));
    w.type("3");
    QCOMPARE(w.text(4, 4), std::string("123"));
    w.undo();
    QCOMPARE(w.text(4, 4), std::string("12"));
  }

  // After Open File the whole table is selected and row 1's sample name is where typing goes: that cell
  // is drawn as a spreadsheet's active cell, unshaded in a frame of the selection colour, while the rest
  // of the block is shaded.
  void theCellTypingGoesToIsFramed() {
    Window w;
    w.fake.answers = {QString::fromLatin1(KOLBEX_EXAMPLE)};
    w.click(2);
    auto& view = w.window.view();
    QCOMPARE(w.window.table().current(), (CellPosition{1, 1}));
    QCOMPARE(w.window.table().selection_end(), (CellPosition{300, 64}));
    const QImage image = view.viewport()->grab().toImage();
    const QRect current = view.visualRect(w.window.model().indexOf({1, 1}));
    const QRect below = view.visualRect(w.window.model().indexOf({2, 1}));
    // Right of the sample names, clear of their text.
    const auto inside = [&](const QRect& cell) { return image.pixelColor(cell.right() - 4, cell.top() + 4); };
    const QColor frame = view.palette().color(QPalette::Highlight);
    QCOMPARE(image.pixelColor(current.left(), current.center().y()), frame);
    QCOMPARE(image.pixelColor(current.right(), current.center().y()), frame);
    QCOMPARE(image.pixelColor(current.center().x(), current.top()), frame);
    QCOMPARE(inside(current), view.palette().color(QPalette::Base));
    QVERIFY(inside(below) != view.palette().color(QPalette::Base));  // the rest of the block, shaded
    QCOMPARE(image.pixelColor(below.left(), below.center().y()), inside(below));  // and not framed
    // Typing goes there.
    w.type("x");
    QCOMPARE(w.text(1, 1), std::string("DHZ-pyropex"));
  }

  void theFirstTypedChangeIsUndoneInTheResults() {
    Calculated w;
    QVERIFY(w.results);
    auto& view = w.results->view();
    QAction* undo = w.item("mnuEditUndo");
    QVERIFY(!undo->isEnabled());
    click_cell(view, w.results->model(), {3, 5});
    const std::string before = cell(w.table(), 3, 5);
    QTest::keyClicks(&view, QStringLiteral("9"));
    QVERIFY(undo->isEnabled());
    w.press(Qt::Key_Z);
    QCOMPARE(cell(w.table(), 3, 5), before);
    QVERIFY(!undo->isEnabled());
    // And again after everything was undone; Backspace is a change like any other.
    QTest::keyClick(&view, Qt::Key_Backspace);
    QVERIFY(undo->isEnabled());
    w.press(Qt::Key_Z);
    QCOMPARE(cell(w.table(), 3, 5), before);
  }

  // One selected cell takes the whole copied block from it, as a spreadsheet does; the line end that
  // closes a spreadsheet's copied text opens no empty row; one Undo takes the paste back.
  void pasteIntoOneCellFillsFromIt() {
    NewTable w;
    auto& t = w.table();
    t.set_text(5, 2, "kept");
    QApplication::clipboard()->setText(QStringLiteral("a\tb\nc\td\n"));
    t.select_block({3, 2}, {3, 2});
    QSignalSpy notices(&w.window.model(), &kolbex::shell::TextGridModel::notice);
    w.paste();
    QCOMPARE(w.text(3, 2), std::string("a"));
    QCOMPARE(w.text(3, 3), std::string("b"));
    QCOMPARE(w.text(4, 2), std::string("c"));
    QCOMPARE(w.text(4, 3), std::string("d"));
    QCOMPARE(w.text(5, 2), std::string("kept"));
    QCOMPARE(w.text(3, 4), std::string());
    QCOMPARE(t.current(), (CellPosition{3, 2}));  // the filled block is selected
    QCOMPARE(t.selection_end(), (CellPosition{4, 3}));
    QCOMPARE(notices.count(), 0);
    w.undo();
    for (auto [r, c] : {std::pair{3, 2}, {3, 3}, {4, 2}, {4, 3}}) QCOMPARE(w.text(r, c), std::string());
    QCOMPARE(t.current(), (CellPosition{3, 2}));
    QCOMPARE(t.selection_end(), (CellPosition{3, 2}));

    // At the end of the table: 2 of the 6 cells find a place, and the model says how many did not
    // (the window shows it in its status bar).
    QApplication::clipboard()->setText(QStringLiteral("1\t2\t3\r4\t5\t6"));
    t.select_block({300, 63}, {300, 63});
    w.paste();
    QCOMPARE(w.text(300, 63), std::string("1"));
    QCOMPARE(w.text(300, 64), std::string("2"));
    QCOMPARE(notices.count(), 1);
    QCOMPARE(
        notices.front().front().toString(),
        QStringLiteral("4 cells of the copied text were not pasted: they lie beyond the end of the table."));
  }

  // A selected block of several cells keeps the rule of the block: what lies outside it is dropped and
  // counted.
  void pasteIntoABlockFillsOnlyTheBlock() {
    NewTable w;
    auto& t = w.table();
    QApplication::clipboard()->setText(QStringLiteral("a\tb\tc\r\nd\te\tf\r\n"));
    t.select_block({1, 1}, {1, 2});
    QSignalSpy notices(&w.window.model(), &kolbex::shell::TextGridModel::notice);
    w.paste();
    QCOMPARE(w.text(1, 1), std::string("a"));
    QCOMPARE(w.text(1, 2), std::string("b"));
    QCOMPARE(w.text(1, 3), std::string());
    QCOMPARE(w.text(2, 1), std::string());
    QCOMPARE(t.selection_end(), (CellPosition{1, 2}));
    QCOMPARE(notices.count(), 1);
    QCOMPARE(
        notices.front().front().toString(),
        QStringLiteral("4 cells of the copied text were not pasted: they lie outside the selected block."));
  }

  // The results window fills from one cell too and shows the count in its status bar.
  void pasteIntoTheResults() {
    Calculated w;
    QVERIFY(w.results);
    auto& t = w.table();
    const int last = t.R() - 1;
    QApplication::clipboard()->setText(QStringLiteral("x\ty\nz\tw\n"));
    w.results->statusBar()->clearMessage();  // what Calculate found doubtful
    t.select_block({last - 1, 2}, {last - 1, 2});
    w.press(Qt::Key_P);
    QCOMPARE(cell(t, last - 1, 3), std::string("y"));
    QCOMPARE(cell(t, last, 2), std::string("z"));
    QVERIFY(w.results->statusBar()->currentMessage().isEmpty());
    t.select_block({last, 2}, {last, 2});
    w.press(Qt::Key_P);
    QCOMPARE(cell(t, last, 3), std::string("y"));
    QCOMPARE(
        w.results->statusBar()->currentMessage(),
        QStringLiteral("2 cells of the copied text were not pasted: they lie beyond the end of the table."));
    QVERIFY(w.item("mnuEditUndo")->isEnabled());
  }

  // Dragging the right edge of the sample column widens it and moves the other columns over: the
  // column-number header and the cells start where the sample column ends.
  void theSampleColumnNeverCoversColumns() {
    Calculated w;
    QVERIFY(w.results);
    auto& view = w.results->view();
    QWidget* edge = view.verticalHeader()->viewport();
    const int before = view.verticalHeader()->width();
    const QPoint from(edge->width() - 2, 10);
    QTest::mousePress(edge, Qt::LeftButton, {}, from);
    QTest::mouseMove(edge, from + QPoint(150, 0));
    QTest::mouseRelease(edge, Qt::LeftButton, {}, from + QPoint(150, 0));
    QCOMPARE(view.verticalHeader()->width(), before + 150);
    QVERIFY(view.verticalHeader()->geometry().right() < view.viewport()->geometry().left());
    QCOMPARE(view.horizontalHeader()->geometry().left(), view.viewport()->geometry().left());
    // The first cell a click just right of the sample column reaches is SiO2 of that row.
    const QPoint just_right = view.viewport()->mapFrom(
        &view, QPoint(view.verticalHeader()->geometry().right() + 3, view.viewport()->geometry().top() + 5));
    QCOMPARE(view.indexAt(just_right).column(), 0);
  }

  // Save As through the real save form: a bare name gets ".gsg" from the filter, and a name that then
  // names an existing file brings the dialog's question before it is replaced.
  void theSaveFormAddsTheExtensionAndAsksBeforeReplacing() {
    struct Suffix {
      const char* filter;
      const char* suffix;
    };
    const Suffix suffixes[] = {
        {"Garnet files(*.gsg) |*.gsg", "gsg"},
        {"PNG image (*.png)|*.png", "png"},
        {"Analyses (*.csv *.tsv)|*.csv;*.tsv", "csv"},
        {"All files|*.*", ""},
        {"All files|*", ""},
        {"No pattern", ""},
    };
    for (const Suffix& s : suffixes)
      QCOMPARE(kolbex::shell::default_suffix(QString::fromLatin1(s.filter)), QString::fromLatin1(s.suffix));

    kolbex::test::TempFolder folder("kolbex-save");
    const QString dir = QString::fromStdString(folder.path().string());
    const QString filter = QStringLiteral("Garnet files(*.gsg) |*.gsg");
    {
      QFileDialog dialog;
      kolbex::shell::prepare_save_dialog(dialog, filter, dir + QStringLiteral("/suggested.gsg"));
      dialog.show();
      dialog.selectFile(dir + QStringLiteral("/bare"));
      static_cast<QDialog&>(dialog).accept();  // OK, as the user presses it
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      QCOMPARE(dialog.selectedFiles(), QStringList{dir + QStringLiteral("/bare.gsg")});
    }
    std::ofstream(folder.path() / "kept.gsg") << "old";
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
      QFileDialog dialog;
      kolbex::shell::prepare_save_dialog(dialog, filter, {});
      dialog.show();
      dialog.selectFile(dir + QStringLiteral("/kept"));
      QString question;
      answer_message_box(answer, question);
      static_cast<QDialog&>(dialog).accept();  // OK, as the user presses it
      QVERIFY2(question.contains(QStringLiteral("kept.gsg already exists")), qPrintable(question));
      QCOMPARE(dialog.result() == QDialog::Accepted, answer == QMessageBox::Yes);
    }
  }
};

QTEST_MAIN(GridEditingTest)
#include "grid_editing_test.moc"
