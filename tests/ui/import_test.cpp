// Import Analyses: the menu entry, the preview, and files dropped onto the data entry window.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include "entry/analysis_table.h"
#include "entry/ui/import_dialog.h"
#include "tests/ui/window_fixture.h"

namespace {

using kolbex::entry::ImportDialog;

void write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

QString name_of(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

const std::string probe_export =
    "Garnet traverse 12\n"
    "Comment,SiO2,TiO2,Al2O3,FeO,MnO,MgO,CaO,K2O,Total\n"
    "g1-core,36.7,0.75,21.4,29.9,1.14,0.9,9.02,<0.01,99.8\n"
    "g1-rim,36.9,-0.02,21.2,30.3,1.3,0.8,8.9,0.01,99.4\n";

// `count` analyses named s1, s2 ...: SiO2, Al2O3 and FeO, but MnO alone from analysis `mn_only` on.
std::string numbered(int count, int mn_only) {
  std::string text = "Sample,SiO2,Al2O3,FeO,MnO\n";
  for (int i = 1; i <= count; ++i)
    text += "s" + std::to_string(i) + (i < mn_only ? ",36.7,21.4,29.9,\n" : ",,,,1.1\n");
  return text;
}

QStringList texts(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
  return out;
}

}  // namespace

class ImportTest : public QObject {
  Q_OBJECT

 private slots:
  // The entry stands after "Edit Excel File" with Ctrl+Shift+I, enabled before and after a data set is
  // open.
  void menuEntry() {
    Window w;
    QAction* import = w.action("mnuImportAnalyses");
    QVERIFY(import);
    QCOMPARE(import->text(), QStringLiteral("Import Analyses..."));
    QCOMPARE(import->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+I")));
    QVERIFY(import->isEnabled());
    const QList<QAction*> file = w.window.menuBar()->actions().front()->menu()->actions();
    const auto at = file.indexOf(import);
    QVERIFY(at > 0);
    QCOMPARE(file[at - 1]->text(), QStringLiteral("Edit Excel File"));
    w.fake.answers = {QString::fromLatin1(KOLBEX_EXAMPLE)};
    w.shortcut(Qt::Key_O);
    QVERIFY(import->isEnabled());
  }

  // The preview shows where each column goes; a change there is what is placed. OK empties the table and
  // places the analyses from row 1; Undo brings the earlier table back.
  void previewMappingAndPlacing() {
    Window w;
    const auto file = w.folder.path() / "probe.csv";
    write(file, probe_export);
    w.fake.answers = {QString::fromLatin1(KOLBEX_EXAMPLE)};
    w.shortcut(Qt::Key_O);
    const std::string before = w.text(3, 1);
    QString summary;
    w.window.setImportPreview([&](ImportDialog& dialog) {
      summary = dialog.summary();
      dialog.placeBox(2)->setCurrentIndex(0);  // TiO2: ignore
      return dialog.canAccept();
    });
    w.fake.answers = {name_of(file)};
    w.window.mnuImportAnalyses();
    QCOMPARE(w.fake.filters.back(),
             QStringLiteral("Analyses (*.csv *.tsv *.txt *.xlsx *.xls)|*.csv;*.tsv;*.txt;*.xlsx;*.xls"));
    QCOMPARE(summary, QStringLiteral("2 analyses, 8 columns recognised, 2 ignored: K2O, Total; "
                                     "1 negative value set to 0; 1 row above the headings skipped"));
    QCOMPARE(w.text(1, 1), std::string("g1-core"));
    QCOMPARE(w.text(1, 2), std::string("36.7"));
    QCOMPARE(w.text(1, 3), std::string());  // ignored in the preview
    QCOMPARE(w.text(2, 15), std::string("30.3"));
    QCOMPARE(w.text(3, 1), std::string());  // nothing of the earlier data set below
    QCOMPARE(w.window.titleText(), QStringLiteral("Data Entry Screen"));
    QCOMPARE(w.window.filePanel()->text(), name_of(file));
    QVERIFY(!w.window.hasUnsavedChanges());
    QVERIFY(w.action("mnuSaveAs")->isEnabled());
    QVERIFY(w.fake.messages.isEmpty());
    w.window.mnuEditUndo();
    QCOMPARE(w.text(3, 1), before);
  }

  // Two columns sent to one place keep OK disabled and say which; Cancel changes nothing.
  void duplicatesAndCancel() {
    Window w;
    const auto file = w.folder.path() / "probe.csv";
    write(file, probe_export);
    bool could_accept = true;
    QString summary;
    w.window.setImportPreview([&](ImportDialog& dialog) {
      dialog.placeBox(3)->setCurrentIndex(dialog.placeBox(3)->findData(2));  // Al2O3 to SiO2 as well
      could_accept = dialog.canAccept();
      summary = dialog.summary();
      return false;  // Cancel
    });
    w.fake.answers = {name_of(file)};
    w.window.mnuImportAnalyses();
    QVERIFY(!could_accept);
    QVERIFY2(summary.contains(QStringLiteral("\"SiO2\" and \"Al2O3\" both go to SiO2")), qPrintable(summary));
    QCOMPARE(w.window.table().text(1, 1), std::string());
    QVERIFY(!w.window.table().can_undo());
  }

  // More analyses than the table holds: the first 300 are placed and a message says how many were left.
  // Analyses 301 to 310 placed as a second data set: the message names what lies before them.
  void secondDataSetPlaced() {
    Window w;
    const auto file = w.folder.path() / "many.csv";
    write(file, numbered(310, 311));
    w.window.setImportPreview([](ImportDialog& dialog) {
      dialog.firstBox()->setValue(301);
      return true;
    });
    w.fake.answers = {name_of(file)};
    w.window.mnuImportAnalyses();
    QCOMPARE(w.text(1, 1), std::string("s301"));
    QCOMPARE(w.text(10, 1), std::string("s310"));
    QCOMPARE(w.text(11, 1), std::string());
    // What the table then holds, not its room.
    QCOMPARE(w.fake.messages, QStringList{QStringLiteral(
                                  "10 analyses placed (301\u2013310 of 310); the table holds up to 300. "
                                  "Left out: 1\u2013300.")});
  }

  void moreThanTheTableHolds() {
    Window w;
    std::string text = "Sample,SiO2,Al2O3,FeO\n";
    for (int i = 1; i <= 310; ++i) text += "s" + std::to_string(i) + ",36.7,21.4,29.9\n";
    const auto file = w.folder.path() / "many.csv";
    write(file, text);
    w.window.setImportPreview([](ImportDialog&) { return true; });
    w.fake.answers = {name_of(file)};
    w.window.mnuImportAnalyses();
    QCOMPARE(w.text(300, 1), std::string("s300"));
    QCOMPARE(w.fake.messages.size(), 1);
    QVERIFY2(w.fake.messages[0].contains(QStringLiteral("first 300 of 310")), qPrintable(w.fake.messages[0]));
    QVERIFY(w.fake.details[0].contains(QStringLiteral("kolbex-calc")));
  }

  // More analyses than the table holds is said before OK, and the first analysis to place is chosen
  // there (its arrows step one table on), the preview showing the analyses from it: the analyses after
  // the first 300 become a second data set. A file that fits offers no choice and places from the first.
  void firstAnalysisToPlace() {
    Window w;
    const auto file = w.folder.path() / "many.csv";
    write(file, numbered(310, 301));
    QString room, range_first, range_second, range_middle, label_second, sample_second;
    std::size_t first_second = 0, first_fitting = 1, first_again = 0;
    bool shown = false, hidden_fitting = false;
    kolbex::entry::ImportedAnalyses analyses;
    w.window.setImportPreview([&](ImportDialog& dialog) {
      shown = dialog.firstBox()->isVisibleTo(&dialog);
      room = dialog.roomText();
      range_first = dialog.rangeText();
      dialog.firstBox()->stepUp();  // 1 + 300
      range_second = dialog.rangeText();
      first_second = dialog.firstAnalysis();
      label_second = dialog.preview()->verticalHeaderItem(1)->text();
      sample_second = dialog.preview()->item(1, 0)->text();
      analyses = dialog.analyses();
      dialog.firstBox()->setValue(51);
      range_middle = dialog.rangeText();
      dialog.firstBox()->setValue(301);
      // Without MnO analyses 301-310 hold no oxide: 300 analyses fit, and nothing is left to choose.
      dialog.placeBox(4)->setCurrentIndex(0);
      hidden_fitting = !dialog.firstBox()->isVisibleTo(&dialog);
      first_fitting = dialog.firstAnalysis();
      dialog.placeBox(4)->setCurrentIndex(dialog.placeBox(4)->findData(17));  // MnO again
      first_again = dialog.firstAnalysis();
      return false;
    });
    w.fake.answers = {name_of(file)};
    w.window.mnuImportAnalyses();
    QVERIFY(shown);
    QCOMPARE(room, QStringLiteral("310 analyses: the table holds 300."));
    QCOMPARE(range_first, QStringLiteral("(analyses 1\u2013300). Left out: 301\u2013310; import the file "
                                         "again from analysis 301 to place them."));
    QCOMPARE(range_second, QStringLiteral("(analyses 301\u2013310). Left out: 1\u2013300."));
    QCOMPARE(range_middle, QStringLiteral("(analyses 51\u2013310). Left out: 1\u201350."));
    QCOMPARE(first_second, std::size_t{300});
    QCOMPARE(label_second, QStringLiteral("301"));
    QCOMPARE(sample_second, QStringLiteral("s301"));
    QVERIFY(hidden_fitting);
    QCOMPARE(first_fitting, std::size_t{0});
    QCOMPARE(first_again, std::size_t{300});
    // The second data set, as the window places it from the chosen analysis.
    kolbex::entry::AnalysisTable table(kolbex::entry::AnalysisTable::analysis_rows);
    QCOMPARE(place_analyses(analyses, table, kolbex::entry::AnalysisTable::analysis_rows, first_second),
             std::size_t{10});
    QCOMPARE(table.text(1, 1), std::string("s301"));
    QCOMPARE(table.text(10, 17), std::string("1.1"));
    QCOMPARE(table.text(11, 1), std::string());

    write(file, numbered(300, 301));
    bool choice = true;
    w.window.setImportPreview([&](ImportDialog& dialog) {
      choice = dialog.firstBox()->isVisibleTo(&dialog);
      first_fitting = dialog.firstAnalysis();
      return false;
    });
    w.fake.answers = {name_of(file)};
    w.window.mnuImportAnalyses();
    QVERIFY(!choice);
    QCOMPARE(first_fitting, std::size_t{0});
  }

  // An ignored column shows what the file holds there, greyed, as soon as it is ignored; placed again, it
  // shows what is placed.
  void ignoredColumnsShown() {
    Window w;
    const auto file = w.folder.path() / "probe.csv";
    write(file, probe_export);
    QStringList ignored, placed;
    QBrush grey;
    bool greyed = false, plain = false;
    w.window.setImportPreview([&](ImportDialog& dialog) {
      QTableWidget& p = *dialog.preview();
      grey = dialog.palette().brush(QPalette::Disabled, QPalette::Text);
      dialog.placeBox(0)->setCurrentIndex(0);  // Comment: ignore
      dialog.placeBox(2)->setCurrentIndex(0);  // TiO2: ignore
      // K2O, Total and the two just ignored, in row 1 and row 2 of the preview
      for (const int c : {8, 9, 0, 2}) ignored << p.item(1, c)->text() << p.item(2, c)->text();
      greyed = p.item(1, 8)->foreground() == grey && p.item(2, 2)->foreground() == grey;
      dialog.placeBox(2)->setCurrentIndex(dialog.placeBox(2)->findData(3));  // TiO2 placed again
      placed << p.item(1, 2)->text() << p.item(2, 2)->text();
      plain = p.item(1, 2)->foreground().style() == Qt::NoBrush;
      return false;
    });
    w.fake.answers = {name_of(file)};
    w.window.mnuImportAnalyses();
    QCOMPARE(ignored, QStringList({"<0.01", "0.01", "99.8", "99.4", "g1-core", "g1-rim", "0.75", "-0.02"}));
    QVERIFY(greyed);
    QCOMPARE(placed, QStringList({"0.75", "0"}));  // the negative set to 0
    QVERIFY(plain);
  }

  // The columns the table has no place for but pairing uses (a mineral, a position) say so in their boxes and
  // are not greyed; set to ignore, a mineral column no longer sorts the rows, so its biotite becomes a
  // garnet analysis.
  void pairingColumnsShown() {
    Window w;
    const auto file = w.folder.path() / "mixed.csv";
    write(file,
          "Sample,Mineral,Position,SiO2,Al2O3,FeO,MgO,K2O\n"
          "g1,Grt,rim,38.5,21.8,33.7,2.3,\n"
          "b1,Bt,matrix,36.3,19.7,18.3,10.0,7.9\n");
    QString mineral_box, position_box;
    bool plain = false;
    std::size_t partners_before = 0, rows_after = 0;
    w.window.setImportPreview([&](ImportDialog& dialog) {
      mineral_box = dialog.placeBox(1)->currentText();
      position_box = dialog.placeBox(2)->currentText();
      plain = dialog.preview()->item(1, 1)->foreground().style() == Qt::NoBrush;
      partners_before = dialog.analyses().partners.size();
      dialog.placeBox(1)->setCurrentIndex(0);  // the mineral column ignored
      rows_after = dialog.analyses().rows.size();
      return false;
    });
    w.fake.answers = {name_of(file)};
    w.window.mnuImportAnalyses();
    QCOMPARE(mineral_box, QStringLiteral("mineral (for pairing)"));
    QCOMPARE(position_box, QStringLiteral("position (for pairing)"));
    QVERIFY(plain);
    QCOMPARE(partners_before, std::size_t{1});
    QCOMPARE(rows_after, std::size_t{2});
  }

  // Every value set to 0 is named in the list under the summary: negatives, markers below detection (not
  // those of a refused row nor of an ignored column, and never a plain 0), then the values kept as text
  // and the rows refused. "-0,03" of a file with decimal commas is a negative, not a marker.
  void valuesSetToZeroNamed() {
    struct Case {
      const char* name;
      std::string text;
      QString button;
      QStringList list;
    };
    const Case cases[] = {
        {"comma-separated",
         "Sample,SiO2,TiO2,Al2O3,FeO,MnO,K2O\n"
         "a,36.7,<0.02,21.4,29.9,-0.03,<0.01\n"
         "b,36.9,n.d.,21.2,30.3,0,0.02\n"
         "note,,<0.02,,,,\n"
         "c,37.0,0.1,21.0,see note,-0.02,0.01\n",
         "List 4 values set to 0, 1 value kept as text and 1 row refused",
         {"Negative values set to 0 (2)", "file row 2, MnO: -0.03", "file row 5, MnO: -0.02",
          "Values below detection set to 0 (2)", "file row 2, TiO2: <0.02", "file row 3, TiO2: n.d.",
          "Values kept as text (1)", "file row 5, FeO: see note", "Rows refused (1)",
          "file row 4: no oxide above 0: note | <0.02"}},
        {"decimal commas",
         "Sample;SiO2;TiO2;Al2O3;FeO;MnO\n"
         "a;36,7;<0,02;21,4;29,9;-0,03\n"
         "b;36,9;0,1;21,2;30,3;0,5\n",
         "List 2 values set to 0",
         {"Negative values set to 0 (1)", "file row 2, MnO: -0.03", "Values below detection set to 0 (1)",
          "file row 2, TiO2: <0,02"}},
    };
    for (const Case& c : cases) {
      Window w;
      const auto file = w.folder.path() / "values.csv";
      write(file, c.text);
      QString button, kept_button;
      QStringList list, kept;
      bool closed = false, open = false;
      w.window.setImportPreview([&](ImportDialog& dialog) {
        closed = !dialog.details()->isVisibleTo(&dialog);
        dialog.detailsButton()->click();
        open = dialog.details()->isVisibleTo(&dialog);
        button = dialog.detailsButton()->text();
        list = texts(*dialog.details());
        dialog.findChild<QCheckBox*>()->setChecked(true);  // keep the negatives
        kept = texts(*dialog.details());
        return false;
      });
      w.fake.answers = {name_of(file)};
      w.window.mnuImportAnalyses();
      QVERIFY2(closed && open, c.name);
      QCOMPARE(button, c.button);
      QCOMPARE(list, c.list);
      // Kept, the negatives are no longer set to 0.
      QCOMPARE(kept, c.list.mid(c.list.indexOf(QRegularExpression("Values below.*"))));
    }

    // The import names the first 1000 negatives; the rest are counted.
    Window w;
    std::string text = "Sample,SiO2,Al2O3,MnO\n";
    for (int i = 0; i < 1003; ++i) text += "s,36.7,21.4,-0.01\n";
    const auto file = w.folder.path() / "negatives.csv";
    write(file, text);
    QStringList list;
    bool offered = false;
    w.window.setImportPreview([&](ImportDialog& dialog) {
      list = texts(*dialog.details());
      offered = !dialog.detailsButton()->isHidden();
      return false;
    });
    w.fake.answers = {name_of(file)};
    w.window.mnuImportAnalyses();
    QVERIFY(offered);
    QCOMPARE(list.size(), 1002);
    QCOMPARE(list.front(), QStringLiteral("Negative values set to 0 (1003)"));
    QCOMPARE(list[1000], QStringLiteral("file row 1001, MnO: -0.01"));
    QCOMPARE(list.back(), QStringLiteral("and 3 more negative values"));
  }

  // The preview reads at a glance: a column of long notes takes no more than some two dozen characters
  // (its cells say the whole text as tooltip); how the file was read (its separator, the decimal comma)
  // stands under the summary; and the rows the summary counts as skipped, the title above the headings
  // and the units row below them, are listed by their file rows as the values set to 0 are.
  void previewReadsAtAGlance() {
    Window w;
    const std::string note = "github:someone/some-repository data/a file of garnet analyses.csv";
    const auto file = w.folder.path() / "semicolons.csv";
    std::string text = "Traverse 12\nSample;Source;SiO2;Al2O3;FeO;MnO\n;;wt%;wt%;wt%;wt%\n";
    text += "a;" + note + ";36,7;21,4;29,9;-0,03\n";
    text += "b;" + note + ";36,9;21,2;30,3;0,5\n";
    write(file, text);
    QString summary, reading, tip;
    QStringList list;
    int note_width = 0, widest = 0;
    w.window.setImportPreview([&](ImportDialog& dialog) {
      summary = dialog.summary();
      reading = dialog.reading();
      list = texts(*dialog.details());
      note_width = dialog.preview()->columnWidth(1);
      widest = dialog.preview()->fontMetrics().averageCharWidth() * 25;
      tip = dialog.preview()->item(1, 1)->toolTip();
      return false;
    });
    w.fake.answers = {name_of(file)};
    w.window.mnuImportAnalyses();
    QVERIFY2(summary.contains(QStringLiteral("1 row above the headings skipped; 1 units row skipped")),
             qPrintable(summary));
    QVERIFY2(reading.contains(QStringLiteral("separated by semicolons")), qPrintable(reading));
    QVERIFY2(reading.contains(QStringLiteral("decimal comma")), qPrintable(reading));
    QCOMPARE(list, QStringList({"Negative values set to 0 (1)", "file row 4, MnO: -0.03",
                                "Rows above the headings skipped (1)", "file row 1: Traverse 12",
                                "Units rows skipped (1)", "file row 3: wt% | wt% | wt% | wt%"}));
    QVERIFY2(note_width <= widest, qPrintable(QString::number(note_width)));
    QVERIFY(tip.startsWith(QString::fromStdString(note)));
  }

  // A file that cannot be imported says why and leaves the table as it was.
  void refusedFiles() {
    Window w;
    const auto file = w.folder.path() / "elements.csv";
    write(file, "Sample,Si,Al,Fe,Mg\na,17.5,11.2,23.1,2.0\n");
    w.window.setImportPreview([](ImportDialog&) { return true; });
    w.fake.answers = {name_of(file)};
    w.window.mnuImportAnalyses();
    QCOMPARE(w.fake.messages, QStringList{QStringLiteral("Invalid file format")});
    QVERIFY(w.fake.details[0].contains(name_of(file)));
    QVERIFY(w.fake.details[0].contains(QStringLiteral("element percentages")));
    QVERIFY(!w.window.table().can_undo());
  }

  // Dropped files: a data set opens as Open File does, a workbook laid out as the input template is read
  // as the template is laid out (row 1 its headings, column A its row numbers) into a table of 300 rows,
  // and a CSV goes through the import (here a real drop event).
  void droppedFiles() {
    Window w;
    w.window.openDroppedFile(QString::fromLatin1(KOLBEX_EXAMPLE));
    QCOMPARE(w.text(1, 1), std::string("DHZ-pyrope"));
    QCOMPARE(w.window.titleText(), QStringLiteral("Data Entry Screen"));

    w.window.openDroppedFile(QString::fromLatin1(KOLBEX_WORKBOOKS "/basic.xlsx"));
    QCOMPARE(w.window.table().R(), 301);
    QCOMPARE(w.text(1, 1), std::string("S1"));
    QCOMPARE(w.text(2, 2), std::string("36.7"));

    const auto file = w.folder.path() / "probe.csv";
    write(file, probe_export);
    int previews = 0;
    w.window.setImportPreview([&](ImportDialog&) { return ++previews > 0; });
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(name_of(file))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w.window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w.window, &drop);
    QCOMPARE(previews, 1);
    QCOMPARE(w.text(1, 1), std::string("g1-core"));
    // A workbook with headings of its own (a probe export, headings on row 3) is imported, not loaded.
    w.window.openDroppedFile(QString::fromLatin1(KOLBEX_WORKBOOKS "/probe_export.xlsx"));
    QCOMPARE(previews, 2);
    QCOMPARE(w.text(1, 1), std::string("DHZ-almandine"));
    QCOMPARE(w.text(2, 16), std::string("19.6"));
    QVERIFY(w.fake.messages.isEmpty());
  }
};

QTEST_MAIN(ImportTest)
#include "import_test.moc"
