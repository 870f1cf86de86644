#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "entry/analysis_source.h"
#include "entry/analysis_table.h"
#include "entry/command_states.h"
#include "entry/partner_table.h"
#include "results/pairing.h"
#include "results/quality.h"
#include "shell/ui/desktop.h"
#include "shell/ui/error_report.h"
#include "shell/ui/grid_commands.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace kolbex::results {
class ResultsWindow;
}
namespace kolbex::shell {
class GarnetPicture;
class TextGridView;
}  // namespace kolbex::shell

namespace kolbex::entry {

class AnalysisTableModel;
class GarnetContextDialog;
class PairingDialog;
class PartnerWindow;

// The data entry window (kkj), the program's first window: the analysis table, the file commands, the
// editing commands, Calculate and its two options, About and Help. Every menu entry has its handler,
// named after it; the toolbar runs the same commands through Toolbar1 and reports the failure a command
// left behind.
class DataEntryWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `working_folder` holds "garn.tem", "garn.dat" and the diagram data files.
  DataEntryWindow(shell::Desktop& desktop, std::filesystem::path working_folder, QWidget* parent = nullptr);
  ~DataEntryWindow() override;

  AnalysisTable& table() { return table_; }
  AnalysisTableModel& model() { return *model_; }
  shell::TextGridView& view() { return *view_; }
  QString titleText() const;
  QLabel* filePanel() const { return file_panel_; }
  QWidget* startupPanel() const { return startup_panel_; }
  shell::ErrorReport& errorReport() { return report_; }
  // The results window, or null before the first run and after it was closed.
  results::ResultsWindow* resultsWindow() const;
  // Toolbar button 1 to 22 (separators 6, 12, 14 and 19 have no action).
  QAction* toolbarButton(int number) const { return toolbar_[static_cast<std::size_t>(number - 1)]; }
  QAction* toolbarButton(EntryButton button) const { return toolbarButton(static_cast<int>(button)); }
  QToolBar* toolbar() const { return toolbar_bar_; }
  QMenu* editMenu() const { return edit_menu_; }
  // The program folder holds Output.xlsx; the folder of the executable unless set.
  void setProgramFolder(std::filesystem::path folder) { program_folder_ = std::move(folder); }

  // The handlers of the menu entries.
  void mnuNewFile();
  void mnuOpenFile();
  void mnuSaveAs();
  void mnuClose();
  void mnuExit();
  void mnuClear();
  void mnuDelete();
  void mnuEditInsertRow();
  void mnuEditCut();
  void mnuEditCopy();
  void mnuEditPaste();
  void mnuEditDelete();
  void mnuEditSelectAll();
  void mnuEditUndo();
  void mnuEditRedo();
  void mnuOpen();      // Calculate
  void mnu9703();      // load a .xls workbook
  void mnu07Later();   // load a .xlsx workbook
  void mnu9703e();     // edit Kolbex.xls
  void mnu07Latere();  // edit Kolbex.xlsx
  void mnuImportAnalyses();
  void mnuQualityLimits();
  // How the quality-limits dialog is shown; the window tests answer it without a modal loop.
  void setLimitsDialog(std::function<bool(class QDialog&)> answer) { limits_dialog_ = std::move(answer); }
  const results::QualityLimits& qualityLimits() const { return quality_limits_; }
  // A file as if dropped onto the window: a data set opens as Open File does, a workbook laid out as the
  // input template loads as the load commands do, anything else is imported by its headings.
  void openDroppedFile(const QString& name);
  // How the import preview is shown; the window tests answer it without a modal loop.
  void setImportPreview(std::function<bool(class ImportDialog&)> preview) { preview_ = std::move(preview); }
  void mnuAbout();
  void mnuHelp();
  void displayNextScreen();  // toolbar 22
  // Toolbar dispatch: clears the failure number, runs the button's command, reports the failure.
  void Toolbar1(int button);

  // The partner analyses of the data set (edited in the Partner Analyses window), what its rows say
  // beyond the table's columns (rock sample, position, pair key, pressure; by table row), the cells Pair
  // with Garnets filled, and how pairing finds samples and pressures.
  PartnerTable& partnerTable() { return partners_; }
  PartnerWindow* partnerWindow() const;
  const std::map<int, thermometry::GarnetContext>& contexts() const { return contexts_; }
  const std::map<int, std::map<int, std::string>>& filledCells() const { return filled_; }
  results::PairingOptions& pairingOptions() { return pairing_; }
  void mnuPartnerAnalyses();
  void mnuPairWithGarnets();
  void mnuGarnetContext();  // the rock sample, position, pair key and pressure of the selected rows
  // The pairing and context dialogs answered without showing them, for tests (true: OK).
  void setPairingDialog(std::function<bool(PairingDialog&)> answer) { pairing_dialog_ = std::move(answer); }
  void setContextDialog(std::function<bool(GarnetContextDialog&)> answer) {
    context_dialog_ = std::move(answer);
  }
  // The companion file's garnet rows and partner analyses, as Save As writes them.
  Companion companion() const;

  // Whether the table, the partner analyses or what the rows say beyond the table changed since the last
  // New File, Open File, Save As or load.
  bool hasUnsavedChanges() const { return table_.revision() != saved_revision_ || extras() != saved_extras_; }

 protected:
  // Closing the first window by its frame ends the program, as Exit does.
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildMenus();
  void buildToolbar();
  void buildStatusBar();
  QAction* entry(QMenu* menu, const QString& caption, const char* name, const QKeySequence& shortcut,
                 void (DataEntryWindow::*handler)());
  void setTitle(const QString& text);
  // Before a command that replaces or ends the analyses: with unsaved changes the user is asked whether
  // to save them. False when the user cancelled, or chose Save and the save did not happen.
  bool mayReplaceAnalyses();
  void markSaved();
  // What a data set holds beyond its table: the rows' contexts, the cells pairing filled, the partners.
  struct Extras {
    std::map<int, thermometry::GarnetContext> contexts;
    std::map<int, std::map<int, std::string>> filled;
    std::vector<PartnerCells> partners;
    std::optional<CompanionPairing> pairing;  // the options pairing used; the defaults when not given
    bool operator==(const Extras&) const = default;
  };
  Extras extras() const;
  void setExtras(Extras extras);
  // Those of a data set read through the front door (its companion), for the rows kept; what of the
  // companion could not be used is said.
  Extras dataSetExtras(const AnalysisSource& source, const AnalysisSource::Kept& kept);
  // Rows moved by Insert Row or Remove Row take what they say beyond the table with them.
  void shiftExtras(int from_row, int by);
  // A step of the table that changed what the data set holds beyond it (Insert and Remove Row, Pair with
  // Garnets, the rows' sample, position and pressure): Undo and Redo bring back what went with it.
  void recordExtrasStep(Extras before);
  // What a failed open puts back, and what undoing a load brings back: the title, the file panel, the run's
  // file name, the commands' states.
  struct Shown {
    QString title, file, run_file_name;
    bool open_to_calculate;
    std::array<bool, entry_element_count> elements;
    std::array<bool, 2> pictures;
  };
  // Runs a load that replaces the analyses as one undo step; the table then counts as saved. Undoing it
  // brings back the window as `before` shows it (as it is now, when not given).
  void replaceByLoad(const std::function<void()>& load, const std::optional<Shown>& before = {});
  void refreshUndo();
  // What Calculate found, in the status bar (its detail as tooltip) until it times out, the table is
  // edited (dropStaleRunMessage, after every change) or replaced (clearRunMessage).
  void showRunMessage(const QString& message, const QString& detail);
  void clearRunMessage();
  void dropStaleRunMessage();
  void newFile();
  Shown shown() const;
  void restore(const Shown& shown);
  bool elementOn(EntryElement element) const;
  void openPath(const QString& name, const Shown& before);
  // A data set read whole with what its companion adds, or nothing when it could not be read (said).
  struct DataSetRead {
    AnalysisSource::Kept kept;
    Extras extras;
  };
  void openDataSet(const QString& name, const DataSetRead* read);
  std::optional<DataSetRead> readDataSet(const std::filesystem::path& path);
  void placeDataSet(const AnalysisSource::Kept& kept, bool emptied_first);
  void openFailed(const std::filesystem::path& path, const AnalysisSource& source);
  // What a load left out of the table: `before` analyses of the file before the `placed` ones, `after`
  // after them.
  void reportLeftOut(const QString& name, std::size_t placed, std::size_t before, std::size_t after);
  void loadWorkbookIntoTable(const QString& filter, bool stop_when_cancelled);
  void openingState();
  void openedState();
  // Save As; true when the data set was written.
  bool saveAs();
  void capCell();
  void apply(EntryCommand command);
  void setElement(EntryElement element, bool on);
  void tableShown(bool shown);
  results::ResultsWindow& results();
  // The file dialog, remembering what it returned for the run's status panel.
  QString chooseOpen(const QString& filter);
  QString chooseSave(const QString& filter);
  void fileFailed(int os_error, const std::filesystem::path& path);
  void loadWorkbook(const QString& filter, bool stop_when_cancelled);
  void editWorkbook(const char* template_name);

  shell::Desktop& desktop_;
  std::filesystem::path folder_;
  std::filesystem::path program_folder_;  // where Output.xlsx is written: the folder of the program
  AnalysisTable table_;
  std::unique_ptr<AnalysisTableModel> model_;
  shell::TextGridView* view_ = nullptr;
  shell::ErrorReport report_;
  shell::GridEditing editing_;
  bool open_to_calculate_ = false;    // the checked mark of "Open File to Calculate"
  std::uint64_t saved_revision_ = 0;  // the table's revision when it was last saved or loaded
  QString last_dialog_name_;          // RunFileName: what the file dialog returned last
  QString run_message_;               // what Calculate said last, while the status bar shows it
  std::uint64_t run_revision_ = 0;    // the table's revision it spoke of
  QPointer<results::ResultsWindow> results_;

  QLabel* title_ = nullptr;
  QWidget* startup_panel_ = nullptr;
  std::array<shell::GarnetPicture*, 2> pictures_{};
  QLabel* file_panel_ = nullptr;
  QLabel* time_panel_ = nullptr;
  QLabel* date_panel_ = nullptr;
  QMenu* edit_menu_ = nullptr;
  QToolBar* toolbar_bar_ = nullptr;
  std::vector<QAction*> toolbar_;  // by button number - 1

  QAction* mnuNewFile_ = nullptr;
  QAction* mnuOpenFile_ = nullptr;
  QAction* mnuSaveAs_ = nullptr;
  QAction* mnuClose_ = nullptr;
  QAction* mnu9703_ = nullptr;
  QAction* mnu07Later_ = nullptr;
  QAction* mnu9703e_ = nullptr;
  QAction* mnu07Latere_ = nullptr;
  QAction* mnuImportAnalyses_ = nullptr;
  QAction* mnuExit_ = nullptr;
  QAction* mnuClear_ = nullptr;
  QAction* mnuDelete_ = nullptr;
  QAction* mnuEditInsertRow_ = nullptr;
  QAction* mnuEditCut_ = nullptr;
  QAction* mnuEditCopy_ = nullptr;
  QAction* mnuEditPaste_ = nullptr;
  QAction* mnuEditDelete_ = nullptr;
  QAction* mnuEditSelectAll_ = nullptr;
  QAction* mnuEditUndo_ = nullptr;
  QAction* mnuEditRedo_ = nullptr;
  QAction* mnuOpen_ = nullptr;
  QAction* mnuInputP_ = nullptr;
  QAction* mnuGanguly79_ = nullptr;
  std::function<bool(ImportDialog&)> preview_;
  std::function<bool(QDialog&)> limits_dialog_;
  results::QualityLimits quality_limits_;  // for this session: nothing is stored
  // The loads that replaced the analyses, by the revision they made: the window as it was before and after,
  // and the saved revision of each, so that Undo and Redo of a load restore what went with it.
  struct Load {
    Shown before, after;
    std::uint64_t saved_before, saved_after;
    Extras extras_before, extras_after;
    Extras saved_extras_before, saved_extras_after;
  };
  std::map<std::uint64_t, Load> loads_;

  PartnerTable partners_;
  QPointer<PartnerWindow> partner_window_;
  std::map<int, thermometry::GarnetContext> contexts_;
  std::map<int, std::map<int, std::string>> filled_;
  results::PairingOptions pairing_;
  Extras saved_extras_;  // what the data set held beyond its table when it was last saved or loaded
  struct ExtrasStep {
    Extras before, after;
  };
  std::map<std::uint64_t, ExtrasStep> extras_steps_;  // by the table revision each step made
  std::function<bool(PairingDialog&)> pairing_dialog_;
  std::function<bool(GarnetContextDialog&)> context_dialog_;
};

}  // namespace kolbex::entry
