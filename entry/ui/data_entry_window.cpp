#include "entry/ui/data_entry_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>

#include "engine/analysis_columns.h"
#include "entry/companion_file.h"
#include "entry/data_set_file.h"
#include "entry/import_values.h"
#include "entry/ui/analysis_table_model.h"
#include "entry/ui/garnet_context_dialog.h"
#include "entry/ui/import_dialog.h"
#include "entry/ui/pairing_dialog.h"
#include "entry/ui/partner_table_model.h"
#include "entry/ui/partner_window.h"
#include "entry/workbook_import.h"
#include "results/calculation_run.h"
#include "results/paired_run.h"
#include "results/quality.h"
#include "results/ui/results_window.h"
#include "results/ui/uncertainty_panel.h"
#include "shell/failure.h"
#include "shell/file_io.h"
#include "shell/program_folders.h"
#include "shell/ui/about_window.h"
#include "shell/ui/garnet_picture.h"
#include "shell/ui/grid_commands.h"
#include "shell/ui/grid_view.h"
#include "shell/ui/help_window.h"
#include "shell/ui/icons.h"
#include "shell/ui/numbered_toolbar.h"
#include "shell/ui/status_message.h"
#include "shell/ui/text_grid_view.h"
#include "shell/ui/title_label.h"

namespace kolbex::entry {
namespace {

// The edit buffer is 238 twips high; New File makes it the table's minimum row height.
constexpr int edit_buffer_height = 238;
// How long what Calculate found stays in the data entry window's status bar (unless the table changes
// first), in milliseconds; the Calculation Screen keeps it.
constexpr int run_message_time = 60'000;
// The analyses and cells a tooltip names one by one; the rest are counted.
constexpr int listed_in_tooltip = 20;

const QString data_set_filter = QStringLiteral("Garnet(*.gsg) |*.gsg");
const QString xls_filter = QStringLiteral("Excel files (*.xls)|*.xls");
const QString xlsx_filter = QStringLiteral("Excel files (*.xlsx)|*.xlsx");
const QString save_filter = QStringLiteral("Garnet files(*.gsg) |*.gsg");
const QString import_filter =
    QStringLiteral("Analyses (*.csv *.tsv *.txt *.xlsx *.xls)|*.csv;*.tsv;*.txt;*.xlsx;*.xls");

std::filesystem::path path_of(const QString& name) { return std::filesystem::path(name.toStdString()); }

}  // namespace

DataEntryWindow::DataEntryWindow(shell::Desktop& desktop, std::filesystem::path working_folder,
                                 QWidget* parent)
    : QMainWindow(parent),
      desktop_(desktop),
      folder_(std::move(working_folder)),
      program_folder_(QCoreApplication::applicationDirPath().toStdString()),
      model_(std::make_unique<AnalysisTableModel>(table_)),
      report_(shell::ReportingWindow::data_entry, desktop.messages),
      editing_(*model_, desktop.clipboard, report_) {
  setObjectName(QStringLiteral("kkj"));
  setAcceptDrops(true);
  // "[*]" marks unsaved analyses in the title, as desktop programs do.
  setWindowTitle(QStringLiteral("K o l b e x[*]") + QString(10, u' '));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* heading = new QHBoxLayout;
  pictures_[0] = new shell::GarnetPicture(QColor(150, 20, 40), central);
  pictures_[1] = new shell::GarnetPicture(QColor(200, 120, 30), central);
  auto* titles = new QVBoxLayout;
  title_ = shell::title_label({}, central);
  title_->setObjectName(QStringLiteral("Label3"));
  titles->addWidget(title_);
  auto* subtitle = new QLabel(QStringLiteral("A Program for Garnet Supergroup Minerals"), central);
  subtitle->setWordWrap(true);
  titles->addWidget(subtitle);
  heading->addWidget(pictures_[0]);
  heading->addLayout(titles, 1);
  heading->addWidget(pictures_[1]);
  layout->addLayout(heading);

  startup_panel_ = new QWidget(central);
  startup_panel_->setObjectName(QStringLiteral("startupPanel"));
  auto* startup = new QVBoxLayout(startup_panel_);
  auto* name = new QLabel(QStringLiteral("K o l b e x"), startup_panel_);
  QFont huge = name->font();
  huge.setPointSizeF(huge.pointSizeF() * 3);
  huge.setBold(true);
  name->setFont(huge);
  name->setAlignment(Qt::AlignCenter);
  startup->addStretch();
  startup->addWidget(name);
  auto* functions = new QLabel(
      QStringLiteral(
          "Formula calculation  ·  Classification (Grew et al. 2013)  ·  30 Fe-Mg exchange geothermometers"),
      startup_panel_);
  functions->setAlignment(Qt::AlignCenter);
  functions->setWordWrap(true);  // on a small screen the line wraps rather than widening the window
  startup->addWidget(functions);
  auto* begin = new QLabel(
      QStringLiteral(
          "To begin: File \u25b8 New File (Ctrl+N) to type analyses, Open File (Ctrl+O) for a data "
          "set, Import Analyses... (Ctrl+Shift+I) for a probe export or a workbook \u2014 or drop a "
          "file onto this window."),
      startup_panel_);
  begin->setObjectName(QStringLiteral("startupHint"));
  begin->setAlignment(Qt::AlignCenter);
  begin->setWordWrap(true);
  startup->addSpacing(12);
  startup->addWidget(begin);
  startup->addStretch();
  layout->addWidget(startup_panel_, 1);

  view_ = new shell::TextGridView(*model_, central);
  view_->setObjectName(QStringLiteral("analysisTable"));
  view_->setMinimumRowHeightTwips(edit_buffer_height);
  // The headings and row numbers are the table's layout, not the user's to type: Tab at the end of a row
  // goes on to the next row's sample name, not its number.
  view_->setHeadersTakeTyping(false);
  layout->addWidget(view_, 1);
  setCentralWidget(central);
  connect(view_, &shell::TextGridView::popupRequested, this, [this](QPoint at) {
    edit_menu_->popup(QPoint(at.x() - edit_menu_->sizeHint().width() / 2, at.y()));
  });

  // A row's rock sample, position, pair key and pressure on its Sample No; pairing's cells say so.
  model_->setCellNote([this](int row, int column) {
    QStringList said;
    if (column == engine::sample_column)
      if (const auto c = contexts_.find(row); c != contexts_.end()) {
        const thermometry::GarnetContext& g = c->second;
        if (!g.sample.empty()) said << QStringLiteral("rock sample ") + QString::fromStdString(g.sample);
        if (g.position != thermometry::Position::none)
          said << QString::fromUtf8(thermometry::position_name(g.position).data(),
                                    static_cast<qsizetype>(thermometry::position_name(g.position).size()));
        if (!g.pair_key.empty()) said << QStringLiteral("pair key ") + QString::fromStdString(g.pair_key);
        if (g.P == g.P) said << QStringLiteral("%1 kbar").arg(g.P);
      }
    if (const auto r = filled_.find(row); r != filled_.end())
      if (const auto c = r->second.find(column);
          c != r->second.end() && c->second == table_.text(row, column))
        said << QStringLiteral("filled by Pair with Garnets");
    return said.join(QStringLiteral("; "));
  });
  buildMenus();
  saved_extras_ = extras();  // nothing beyond the table yet, and the pairing's default options
  buildToolbar();
  buildStatusBar();
  // Started from the menu or the home folder, Kolbex works in ~/Kolbex: the status bar says where
  // garn.tem, garn.dat and the diagram data files go whenever that is not the folder it was started in.
  std::error_code ec;
  if (!std::filesystem::equivalent(folder_, std::filesystem::current_path(ec), ec)) {
    auto* where = new QLabel(QStringLiteral("Files go to ") + QString::fromStdString(folder_.string()), this);
    where->setObjectName(QStringLiteral("workingFolderPanel"));
    where->setToolTip(QStringLiteral("The working folder: garn.tem, garn.dat and the diagram data files"));
    statusBar()->addPermanentWidget(where);
  }
  // F1 anywhere in the program opens the help.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setContext(Qt::ApplicationShortcut);
  connect(f1, &QShortcut::activated, this, [] { shell::open_help(); });

  // Undo and Redo are there while the table is shown and has a step to undo or do again.
  shell::on_every_change(model_.get(), this, &DataEntryWindow::refreshUndo);
  // What Calculate said of the table goes once the table is edited.
  shell::on_every_change(model_.get(), this, &DataEntryWindow::dropStaleRunMessage);
  // What the grid's commands have to say (a paste that did not fit) goes to the status bar.
  connect(model_.get(), &shell::TextGridModel::notice, this,
          [this](const QString& text) { statusBar()->showMessage(text, 15000); });

  // The window is created in the start-up state, its table laid out and hidden.
  capCell();
  setTitle(QStringLiteral("Start-up Screen"));
  apply(EntryCommand::created);
  for (auto* picture : pictures_) picture->hide();
  shell::fit_to_screen(*this, QSize(1100, 700));
}

DataEntryWindow::~DataEntryWindow() {
  // The partner window's model listens to partners_, which dies before QWidget deletes the children.
  delete partner_window_;
  view_->setModel(nullptr);
  if (results_) results_->close();
}

QAction* DataEntryWindow::entry(QMenu* menu, const QString& caption, const char* name,
                                const QKeySequence& shortcut, void (DataEntryWindow::*handler)()) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  if (handler) connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  return action;
}

void DataEntryWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  mnuNewFile_ = entry(file, QStringLiteral("New File"), "mnuNewFile", QKeySequence(QStringLiteral("Ctrl+N")),
                      &DataEntryWindow::mnuNewFile);
  mnuOpenFile_ = entry(file, QStringLiteral("Open File"), "mnuOpenFile",
                       QKeySequence(QStringLiteral("Ctrl+O")), &DataEntryWindow::mnuOpenFile);
  mnuSaveAs_ = entry(file, QStringLiteral("Save As"), "mnuSaveAs", QKeySequence(QStringLiteral("Ctrl+S")),
                     &DataEntryWindow::mnuSaveAs);
  mnuClose_ = entry(file, QStringLiteral("Close"), "mnuClose", QKeySequence(QStringLiteral("Ctrl+C")),
                    &DataEntryWindow::mnuClose);
  file->addSeparator();
  QMenu* load = file->addMenu(QStringLiteral("Open Excel File"));
  load->menuAction()->setObjectName(QStringLiteral("mnuOEF"));
  load->addSeparator();
  mnu9703_ = entry(load, QStringLiteral("1997 - 2003 Files (.xls)"), "mnu9703",
                   QKeySequence(QStringLiteral("Ctrl+G")), &DataEntryWindow::mnu9703);
  mnu07Later_ = entry(load, QStringLiteral("2007 - Later (.xlsx)"), "mnu07Later",
                      QKeySequence(QStringLiteral("Ctrl+H")), &DataEntryWindow::mnu07Later);
  load->addSeparator();
  QMenu* edit_workbook = file->addMenu(QStringLiteral("Edit Excel File"));
  edit_workbook->menuAction()->setObjectName(QStringLiteral("mnuEEF"));
  edit_workbook->addSeparator();
  mnu9703e_ = entry(edit_workbook, QStringLiteral("1997 - 2003 Files (.xls)"), "mnu9703e",
                    QKeySequence(QStringLiteral("Ctrl+F1")), &DataEntryWindow::mnu9703e);
  mnu07Latere_ = entry(edit_workbook, QStringLiteral("2007 - Later (.xlsx)"), "mnu07Latere",
                       QKeySequence(QStringLiteral("Ctrl+F2")), &DataEntryWindow::mnu07Latere);
  edit_workbook->addSeparator();
  mnuImportAnalyses_ =
      entry(file, QStringLiteral("Import Analyses..."), "mnuImportAnalyses",
            QKeySequence(QStringLiteral("Ctrl+Shift+I")), &DataEntryWindow::mnuImportAnalyses);
  file->addSeparator();
  mnuExit_ = entry(file, QStringLiteral("Exit"), "mnuExit", QKeySequence(QStringLiteral("Ctrl+X")),
                   &DataEntryWindow::mnuExit);

  edit_menu_ = menuBar()->addMenu(QStringLiteral("Edit"));
  mnuEditUndo_ = entry(edit_menu_, QStringLiteral("Undo"), "mnuEditUndo",
                       QKeySequence(QStringLiteral("Ctrl+Z")), &DataEntryWindow::mnuEditUndo);
  mnuEditRedo_ = entry(edit_menu_, QStringLiteral("Redo"), "mnuEditRedo",
                       QKeySequence(QStringLiteral("Ctrl+Shift+Z")), &DataEntryWindow::mnuEditRedo);
  edit_menu_->addSeparator();
  mnuClear_ = entry(edit_menu_, QStringLiteral("Clear All"), "mnuClear",
                    QKeySequence(QStringLiteral("Ctrl+A")), &DataEntryWindow::mnuClear);
  mnuDelete_ = entry(edit_menu_, QStringLiteral("Remove Row"), "mnuDelete",
                     QKeySequence(QStringLiteral("Ctrl+D")), &DataEntryWindow::mnuDelete);
  mnuEditInsertRow_ = entry(edit_menu_, QStringLiteral("Insert Row"), "mnuEditInsertRow",
                            QKeySequence(QStringLiteral("Ctrl+I")), &DataEntryWindow::mnuEditInsertRow);
  edit_menu_->addSeparator();
  mnuEditCut_ = entry(edit_menu_, QStringLiteral("Cut"), "mnuEditCut", QKeySequence(QStringLiteral("Ctrl+T")),
                      &DataEntryWindow::mnuEditCut);
  mnuEditCopy_ = entry(edit_menu_, QStringLiteral("Copy"), "mnuEditCopy",
                       QKeySequence(QStringLiteral("Ctrl+Y")), &DataEntryWindow::mnuEditCopy);
  mnuEditPaste_ = entry(edit_menu_, QStringLiteral("Paste"), "mnuEditPaste",
                        QKeySequence(QStringLiteral("Ctrl+P")), &DataEntryWindow::mnuEditPaste);
  mnuEditDelete_ = entry(edit_menu_, QStringLiteral("Delete"), "mnuEditDelete",
                         QKeySequence(QStringLiteral("Ctrl+L")), &DataEntryWindow::mnuEditDelete);
  mnuEditSelectAll_ = entry(edit_menu_, QStringLiteral("Select All"), "mnuEditSelectAll",
                            QKeySequence(QStringLiteral("Ctrl+E")), &DataEntryWindow::mnuEditSelectAll);
  edit_menu_->addSeparator();

  QMenu* calculate = menuBar()->addMenu(QStringLiteral("Calculate"));
  mnuOpen_ = entry(calculate, QStringLiteral("Open File to Calculate"), "mnuOpen",
                   QKeySequence(QStringLiteral("Ctrl+F")), &DataEntryWindow::mnuOpen);
  mnuOpen_->setCheckable(true);
  calculate->addSeparator();
  mnuInputP_ =
      entry(calculate,
            QStringLiteral("Use Input P (kbar) for Pressure-independent  Garnet-Biotite Geothermometers"),
            "mnuInputP", QKeySequence(QStringLiteral("Ctrl+R")), nullptr);
  mnuInputP_->setCheckable(true);
  calculate->addSeparator();
  mnuGanguly79_ = entry(
      calculate, QStringLiteral("Use Ganguly's (1979) Garnet-Clinopyroxene Geothermometer for T(oC) =< 1060"),
      "mnuGanguly79", QKeySequence(QStringLiteral("Ctrl+U")), nullptr);
  mnuGanguly79_->setCheckable(true);
  calculate->addSeparator();
  entry(calculate, QStringLiteral("Quality Limits..."), "mnuQualityLimits", {},
        &DataEntryWindow::mnuQualityLimits);
  calculate->addSeparator();
  entry(calculate, QStringLiteral("Partner Analyses..."), "mnuPartnerAnalyses",
        QKeySequence(QStringLiteral("Ctrl+Shift+P")), &DataEntryWindow::mnuPartnerAnalyses);
  entry(calculate, QStringLiteral("Pair with Garnets..."), "mnuPairWithGarnets",
        QKeySequence(QStringLiteral("Ctrl+Shift+G")), &DataEntryWindow::mnuPairWithGarnets);
  entry(calculate, QStringLiteral("Sample, Position and Pressure of Selected Rows..."), "mnuGarnetContext",
        QKeySequence(QStringLiteral("Ctrl+Shift+K")), &DataEntryWindow::mnuGarnetContext);

  // "About" is a menu title that acts at once; opening "Help" already opens the help.
  QAction* about = menuBar()->addAction(QStringLiteral("About"));
  about->setObjectName(QStringLiteral("mnuAbout"));
  connect(about, &QAction::triggered, this, &DataEntryWindow::mnuAbout);
  QMenu* help = menuBar()->addMenu(QStringLiteral("Help") + QString(10, u' '));
  help->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
  connect(help, &QMenu::aboutToShow, this, &DataEntryWindow::mnuHelp);
  entry(help, QStringLiteral("Click Here for Help Index           F1"), "mnuHelpContents", {},
        &DataEntryWindow::mnuHelp);
}

namespace {

constexpr int place(EntryButton button) { return static_cast<int>(button); }

}  // namespace

void DataEntryWindow::buildToolbar() {
  toolbar_bar_ = shell::add_numbered_toolbar(
      *this,
      {
          {place(EntryButton::new_file), "New", shell::Icon::new_file},
          {place(EntryButton::open_file), "Open", shell::Icon::open_file},
          {place(EntryButton::save_as), "Save", shell::Icon::save},
          {place(EntryButton::close), "Close", shell::Icon::close},
          {place(EntryButton::exit), "Exit", shell::Icon::exit},
          {place(EntryButton::cut), "Cut", shell::Icon::cut},
          {place(EntryButton::copy), "Copy", shell::Icon::copy},
          {place(EntryButton::paste), "Paste", shell::Icon::paste},
          {place(EntryButton::delete_cells), "Delete", shell::Icon::delete_cells},
          {place(EntryButton::select_all), "Select All", shell::Icon::select_all},
          {place(EntryButton::calculate), "Calculate", shell::Icon::calculate},
          {place(EntryButton::load_xls), "Load Excel (.xls)  into Grid", shell::Icon::load_workbook},
          {place(EntryButton::load_xlsx), "Load Excel (.xlsx)  into Grid", shell::Icon::load_workbook},
          {place(EntryButton::edit_xls), "Edit Excel (.xls) File", shell::Icon::edit_workbook},
          {place(EntryButton::edit_xlsx), "Edit Excel (.xlsx) File", shell::Icon::edit_workbook},
          {place(EntryButton::about), "About", shell::Icon::about},
          {place(EntryButton::help), "Help", shell::Icon::help},
          {place(EntryButton::next_screen), "Display Next Screen", shell::Icon::next_screen},
      },
      [this](int number) { Toolbar1(number); }, toolbar_);
  toolbar_bar_->addSeparator();
  QAction* partners =
      toolbar_bar_->addAction(shell::icon(shell::Icon::open_workbook), QStringLiteral("Partner Analyses"));
  partners->setToolTip(
      QStringLiteral("Partner Analyses: biotite, clinopyroxene and orthopyroxene analyses to pair "
                     "with the garnets"));
  partners->setObjectName(QStringLiteral("partnerAnalysesButton"));
  connect(partners, &QAction::triggered, this,
          [this] { report_.toolbar_command(this, [this] { mnuPartnerAnalyses(); }); });
}

void DataEntryWindow::buildStatusBar() {
  file_panel_ = new QLabel(QStringLiteral("No Selected File"), this);
  file_panel_->setObjectName(QStringLiteral("filePanel"));
  file_panel_->setEnabled(false);
  time_panel_ = new QLabel(this);
  date_panel_ = new QLabel(this);
  statusBar()->addWidget(file_panel_, 3);
  statusBar()->addWidget(time_panel_, 1);
  statusBar()->addWidget(date_panel_, 1);
  auto* about =
      new QLabel(QStringLiteral("Kolbex  ·  garnet-supergroup formulas, names and temperatures"), this);
  statusBar()->addWidget(about, 3);
  // The panels give way on a small screen (or at a large scaling) instead of widening the window past it.
  for (QLabel* panel : {file_panel_, time_panel_, date_panel_, about}) {
    panel->setMinimumWidth(1);
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  // Panels 2 and 3 keep the time and the date by themselves.
  auto tick = [this] {
    const QDateTime now = QDateTime::currentDateTime();
    time_panel_->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
    date_panel_->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
  };
  tick();
  auto* clock = new QTimer(this);
  connect(clock, &QTimer::timeout, this, tick);
  clock->start(1000);
}

QString DataEntryWindow::titleText() const { return title_->text(); }

results::ResultsWindow* DataEntryWindow::resultsWindow() const { return results_.data(); }

void DataEntryWindow::setTitle(const QString& text) { title_->setText(text); }

void DataEntryWindow::capCell() {
  table_.capCell();
  model_->tableChanged();
  view_->setCornerText(QString::fromStdString(table_.text(0, 0)));
  view_->setRowNumberWidthTwips(engine::analysis_columns[0].width);
  for (int c = 1; c < table_.C(); ++c)
    view_->setColumnWidthTwips(c - 1, engine::analysis_columns[static_cast<std::size_t>(c)].width);
  view_->showTableSelection();
}

void DataEntryWindow::tableShown(bool shown) { view_->setVisible(shown); }

void DataEntryWindow::setElement(EntryElement element, bool on) {
  switch (element) {
    case EntryElement::save_as_and_close:
      mnuSaveAs_->setEnabled(on);
      mnuClose_->setEnabled(on);
      break;
    case EntryElement::row_commands:
      for (QAction* a : {mnuClear_, mnuDelete_}) a->setEnabled(on);
      break;
    case EntryElement::insert_row: mnuEditInsertRow_->setEnabled(on); break;
    case EntryElement::edit_commands:
      for (QAction* a : {mnuEditCut_, mnuEditCopy_, mnuEditPaste_, mnuEditDelete_, mnuEditSelectAll_})
        a->setEnabled(on);
      break;
    case EntryElement::workbook_load_entries:
      mnu9703_->setEnabled(on);
      mnu07Later_->setEnabled(on);
      break;
    case EntryElement::toolbar_save_close:
    case EntryElement::toolbar_edit:
    case EntryElement::toolbar_calculate:
    case EntryElement::toolbar_workbook_load:
      for (const EntryButton b : element_buttons(element)) toolbarButton(b)->setEnabled(on);
      break;
    case EntryElement::table: tableShown(on); break;
    case EntryElement::startup_panel: startup_panel_->setVisible(on); break;
  }
}

bool DataEntryWindow::elementOn(EntryElement element) const {
  switch (element) {
    case EntryElement::save_as_and_close: return mnuSaveAs_->isEnabled();
    case EntryElement::row_commands: return mnuClear_->isEnabled();
    case EntryElement::insert_row: return mnuEditInsertRow_->isEnabled();
    case EntryElement::edit_commands: return mnuEditCut_->isEnabled();
    case EntryElement::workbook_load_entries: return mnu9703_->isEnabled();
    case EntryElement::toolbar_save_close:
    case EntryElement::toolbar_edit:
    case EntryElement::toolbar_calculate:
    case EntryElement::toolbar_workbook_load:
      return toolbarButton(element_buttons(element).front())->isEnabled();
    case EntryElement::table: return !view_->isHidden();
    case EntryElement::startup_panel: return !startup_panel_->isHidden();
  }
  return false;
}

void DataEntryWindow::apply(EntryCommand command) {
  for (int e = 0; e < entry_element_count; ++e) {
    const auto element = static_cast<EntryElement>(e);
    const Setting setting = command_setting(element, command);
    if (setting != Setting::keep) setElement(element, setting == Setting::on);
  }
  refreshUndo();
}

void DataEntryWindow::refreshUndo() {
  const bool shown = !view_->isHidden();
  mnuEditUndo_->setEnabled(shown && table_.can_undo());
  // Undoing the first load goes back to the start-up screen, where the table is hidden: Redo of that load
  // stays there, so the load and what followed it can be had again.
  mnuEditRedo_->setEnabled(table_.can_redo() && (shown || loads_.contains(table_.redo_revision())));
  setWindowModified(hasUnsavedChanges());
}

bool DataEntryWindow::mayReplaceAnalyses() {
  if (!hasUnsavedChanges()) return true;
  switch (desktop_.messages.askToSave(
      this, QStringLiteral("The analyses have changed since they were last saved. Save them?"))) {
    case shell::MessageBox::Answer::save: return saveAs();
    case shell::MessageBox::Answer::discard: return true;
    case shell::MessageBox::Answer::cancel: break;
  }
  return false;
}

QString DataEntryWindow::chooseOpen(const QString& filter) {
  last_dialog_name_ = desktop_.files.openFileName(this, filter);
  return last_dialog_name_;
}

QString DataEntryWindow::chooseSave(const QString& filter) {
  last_dialog_name_ = desktop_.files.saveFileName(this, filter, {});
  return last_dialog_name_;
}

void DataEntryWindow::fileFailed(int os_error, const std::filesystem::path& path) {
  report_.set(shell::file_failure(os_error, path), shell::file_failure_details(path, os_error));
}

// A failed open names the file and the reason, from every way a file is opened.
void DataEntryWindow::openFailed(const std::filesystem::path& path, const AnalysisSource& source) {
  report_.fail(this, source.failure(), shell::file_failure_details(path, source.reason()));
}

// A data set's rows into the table, cell by cell as far as each line reached (the clip-text rule): into
// the emptied analysis area, laid out as New File leaves it, for Open File; over the table's cells for
// Calculate's loading path. The data block is left selected.
void DataEntryWindow::placeDataSet(const AnalysisSource::Kept& kept, bool emptied_first) {
  if (emptied_first) {
    table_.clear();
    table_.capCell();
  }
  for (std::size_t r = 0; r < kept.rows.size() && static_cast<int>(r) + 1 < table_.R(); ++r)
    for (int c = 1; c <= kept.reached[r] && c < table_.C(); ++c)
      table_.set_text(static_cast<int>(r) + 1, c, kept.rows[r][static_cast<std::size_t>(c)]);
  table_.select_block({1, 1}, {table_.R() - 1, table_.C() - 1});
  model_->tableChanged();
  view_->showTableSelection();
}

// Reads a data set whole through the front door, or reports why it could not be read.
std::optional<DataEntryWindow::DataSetRead> DataEntryWindow::readDataSet(const std::filesystem::path& path) {
  AnalysisSource source;
  OpenOptions options;
  options.data_set = true;
  options.analyses_required = false;  // a data set may hold names still waiting for their analyses
  DataSetRead read;
  if (source.open(path, options) && source.read_into(read.kept, AnalysisTable::analysis_rows, true)) {
    read.extras = dataSetExtras(source, read.kept);
    return read;
  }
  openFailed(path, source);
  return std::nullopt;
}

DataEntryWindow::Extras DataEntryWindow::dataSetExtras(const AnalysisSource& source,
                                                       const AnalysisSource::Kept& kept) {
  Extras extras;
  const InputSummary& s = source.summary();
  for (std::size_t r = 0; r < kept.contexts.size(); ++r)
    if (!(kept.contexts[r] == thermometry::GarnetContext()))
      extras.contexts[static_cast<int>(r) + 1] = kept.contexts[r];
  if (s.companion) {
    extras.partners = s.companion->partners;
    extras.pairing = s.companion->pairing;
    // The cells pairing filled, of the rows still holding the analysis the companion was written for.
    for (const CompanionGarnet& g : s.companion->garnets) {
      const auto r = static_cast<std::size_t>(g.row - 1);
      if (r >= kept.rows.size() || kept.rows[r][engine::sample_column] != g.sample_no) continue;
      for (const int c : g.filled)
        if (!kept.rows[r][static_cast<std::size_t>(c)].empty())
          extras.filled[g.row][c] = kept.rows[r][static_cast<std::size_t>(c)];
    }
  }
  if (!s.companion_problems.empty()) {
    QStringList lines;
    for (const std::string& line : s.companion_problems) lines << QString::fromStdString(line);
    desktop_.messages.show(
        this,
        QStringLiteral("Part of the companion file %1 could not be used.")
            .arg(QString::fromStdString(companion_path(source.path()).filename().string())),
        lines.join(u'\n'));
  }
  return extras;
}

void DataEntryWindow::markSaved() {
  saved_revision_ = table_.revision();
  saved_extras_ = extras();
  setWindowModified(false);
}

void DataEntryWindow::recordExtrasStep(Extras before) {
  extras_steps_[table_.revision()] = {std::move(before), extras()};
  refreshUndo();
}

DataEntryWindow::Extras DataEntryWindow::extras() const {
  Extras e{contexts_, filled_, {}, CompanionPairing{pairing_.rule, pairing_.pressure, pairing_.iron}};
  for (const auto& [row, analysis] : partners_.analyses()) {
    (void)analysis;
    e.partners.push_back(partners_.cells(row));
  }
  return e;
}

void DataEntryWindow::setExtras(Extras extras) {
  contexts_ = std::move(extras.contexts);
  filled_ = std::move(extras.filled);
  const CompanionPairing pairing = extras.pairing.value_or(CompanionPairing());
  pairing_.rule = pairing.rule, pairing_.pressure = pairing.pressure, pairing_.iron = pairing.iron;
  std::vector<PartnerCells> now;
  for (const auto& [row, analysis] : partners_.analyses()) {
    (void)analysis;
    now.push_back(partners_.cells(row));
  }
  if (now != extras.partners) {
    shell::TextGrid::Change change(partners_);
    partners_.place(extras.partners);
  }
  if (partner_window_) partner_window_->tableReplaced();
}

void DataEntryWindow::shiftExtras(int from_row, int by) {
  const auto shifted = [&](auto& map) {
    std::remove_reference_t<decltype(map)> out;
    for (auto& [row, value] : map) {
      if (row < from_row)
        out.emplace(row, std::move(value));
      else if (by > 0 || row != from_row)
        out.emplace(row + by, std::move(value));
    }
    map = std::move(out);
  };
  shifted(contexts_);
  shifted(filled_);
}

Companion DataEntryWindow::companion() const {
  Companion c;
  std::map<int, CompanionGarnet> garnets;
  for (const auto& [row, context] : contexts_) {
    CompanionGarnet& g = garnets[row];
    g.row = row;
    g.context = context;
  }
  for (const auto& [row, cells] : filled_) {
    CompanionGarnet& g = garnets[row];
    g.row = row;
    for (const auto& [column, text] : cells)
      if (table_.text(row, column) == text) g.filled.push_back(column);  // still pairing's
    if (g.filled.empty() && !contexts_.contains(row)) garnets.erase(row);
  }
  for (auto& [row, g] : garnets) {
    g.sample_no = table_.text(row, engine::sample_column);
    c.garnets.push_back(std::move(g));
  }
  const Extras e = extras();
  c.partners = e.partners;
  if (!c.empty()) c.pairing = e.pairing;
  return c;
}

void DataEntryWindow::reportLeftOut(const QString& name, std::size_t placed, std::size_t before,
                                    std::size_t after) {
  if (before + after == 0) return;
  const std::size_t total = before + placed + after;
  const auto span = [](std::size_t from, std::size_t to) {
    return from == to ? QString::number(from) : QStringLiteral("%1\u2013%2").arg(from).arg(to);
  };
  QString text;
  if (before == 0) {
    text = QStringLiteral("The table holds %1 analyses: the first %2 of %3 were placed and %4 were left out.")
               .arg(AnalysisTable::analysis_rows)
               .arg(placed)
               .arg(total)
               .arg(after);
  } else {
    // Placed from further on in the file: the table holds what was placed, not its room.
    QString left = span(1, before);
    if (after > 0) left += QStringLiteral(" and ") + span(before + placed + 1, total);
    text = QStringLiteral("%1 placed (%2 of %3); the table holds up to %4. Left out: %5.")
               .arg(placed == 1 ? QStringLiteral("1 analysis") : QStringLiteral("%1 analyses").arg(placed))
               .arg(span(before + 1, before + placed))
               .arg(total)
               .arg(AnalysisTable::analysis_rows)
               .arg(left);
  }
  desktop_.messages.show(
      this, text, QStringLiteral("kolbex-calc calculates any number of analyses: kolbex-calc %1").arg(name));
}

// New File: an empty table of 300 rows, written to "garn.tem".
void DataEntryWindow::mnuNewFile() {
  if (mayReplaceAnalyses()) replaceByLoad([this] { newFile(); });
}

void DataEntryWindow::replaceByLoad(const std::function<void()>& load,
                                    const std::optional<Shown>& shown_before) {
  const Shown before = shown_before ? *shown_before : shown();
  const std::uint64_t revision = table_.revision();
  Extras extras_before = extras();
  // Once there is a step to go back or forward to, a load is a step of its own even when it leaves the
  // texts as they were (New File on an emptied table), so that undoing it brings back the labels and the
  // saved state that went with the table before it. The first New File of a session changes nothing
  // that could be undone, and makes no step.
  const bool history = table_.can_undo() || table_.can_redo();
  {
    shell::TextGrid::Change change(table_);
    load();
    if (history) table_.keep_step();
  }
  clearRunMessage();  // it spoke of the table replaced
  // Undoing the load brings back the labels and commands that went with the table before it, and the
  // saved state; doing it again those after it.
  if (table_.revision() != revision)
    loads_[table_.revision()] = {
        before,        shown(), saved_revision_, table_.revision(), std::move(extras_before), extras(),
        saved_extras_, {}};
  markSaved();
  if (const auto load = loads_.find(table_.revision()); load != loads_.end())
    load->second.saved_extras_after = saved_extras_;
}

void DataEntryWindow::newFile() {
  setTitle(QStringLiteral("New  File"));
  mnuClear();
  setExtras({});
  view_->setMinimumRowHeightTwips(edit_buffer_height);
  apply(EntryCommand::new_file);
  file_panel_->setText(QStringLiteral("New File"));
  file_panel_->setEnabled(true);
  capCell();
  std::string error;
  int os_error = 0;
  const std::filesystem::path tem = folder_ / "garn.tem";
  if (!write_data_set(table_, tem, error, &os_error)) fileFailed(os_error, tem);
  view_->showTableSelection();
}

// Open File: a chosen file into the table (a data set as itself, any other file of analyses through the
// import); a cancelled dialog closes the data set and loads "garn.dat" into the hidden table. A file that
// cannot be read leaves the table, its name, the title and the commands as they were.
void DataEntryWindow::mnuOpenFile() {
  if (!mayReplaceAnalyses()) return;
  const Shown before = shown();
  setTitle(QStringLiteral("Open  File"));
  openingState();
  const QString name = chooseOpen(data_set_filter);
  if (name.isEmpty()) {
    replaceByLoad([this] { openDataSet({}, nullptr); }, before);
    return;
  }
  openPath(name, before);
}

// The commands a data set makes available, in two moments: before its dialog and once it is chosen.
void DataEntryWindow::openingState() {
  apply(EntryCommand::open_file_before_dialog);
  for (auto* picture : pictures_) picture->show();
}

void DataEntryWindow::openedState() {
  apply(EntryCommand::open_file);
  file_panel_->setText(last_dialog_name_);
  file_panel_->setEnabled(true);
  open_to_calculate_ = true;
  mnuOpen_->setChecked(true);
}

DataEntryWindow::Shown DataEntryWindow::shown() const {
  Shown s{title_->text(), file_panel_->text(), last_dialog_name_, open_to_calculate_, {}, {}};
  for (int e = 0; e < entry_element_count; ++e)
    s.elements[static_cast<std::size_t>(e)] = elementOn(static_cast<EntryElement>(e));
  for (std::size_t p = 0; p < pictures_.size(); ++p) s.pictures[p] = !pictures_[p]->isHidden();
  return s;
}

void DataEntryWindow::restore(const Shown& s) {
  setTitle(s.title);
  file_panel_->setText(s.file);
  last_dialog_name_ = s.run_file_name;
  open_to_calculate_ = s.open_to_calculate;
  mnuOpen_->setChecked(s.open_to_calculate);
  for (int e = 0; e < entry_element_count; ++e)
    setElement(static_cast<EntryElement>(e), s.elements[static_cast<std::size_t>(e)]);
  for (std::size_t p = 0; p < pictures_.size(); ++p) pictures_[p]->setVisible(s.pictures[p]);
  refreshUndo();
}

// A data set into the table as Open File places it; without a name (a cancelled dialog), "garn.dat" of the
// working folder into the closed, hidden table, when there is one.
void DataEntryWindow::openDataSet(const QString& name, const DataSetRead* read) {
  setTitle(QStringLiteral("Open  File"));
  openingState();
  last_dialog_name_ = name;
  openedState();
  capCell();
  if (read) {
    setElement(EntryElement::workbook_load_entries, false);
    placeDataSet(read->kept, true);
    setExtras(read->extras);
  } else {
    mnuClose();
    setExtras({});
    // A missing "garn.dat" after a cancelled dialog is no failure: that read is simply skipped.
    const std::filesystem::path dat = folder_ / "garn.dat";
    std::error_code ec;
    if (std::filesystem::exists(dat, ec)) {
      setElement(EntryElement::workbook_load_entries, false);
      if (const auto read = readDataSet(dat)) {
        placeDataSet(read->kept, true);
        setExtras(read->extras);
      }
    }
  }
  setTitle(QStringLiteral("Data Entry Screen"));
  setElement(EntryElement::toolbar_workbook_load, false);  // again, after a cancelled dialog's Close
}

// Every way a file is opened comes here once the file is named: the front door reads it; a data set is
// opened, any other file of analyses imported (by its headings after the preview, or as laid out). A file
// that cannot be read is reported, and the window goes back to `before`.
void DataEntryWindow::openPath(const QString& name, const Shown& before) {
  const std::filesystem::path path = path_of(name);
  AnalysisSource source;
  const auto failed = [&] {
    restore(before);
    openFailed(path, source);
  };
  if (!source.open(path)) return failed();
  if (source.summary().kind == InputKind::data_set) {
    DataSetRead read;
    if (!source.read_into(read.kept, AnalysisTable::analysis_rows, true)) return failed();
    read.extras = dataSetExtras(source, read.kept);
    replaceByLoad([&] { openDataSet(name, &read); }, before);
    reportLeftOut(name, read.kept.rows.size(), 0, read.kept.beyond);
    return;
  }
  ImportedAnalyses analyses;
  std::size_t first = 0;  // the first analysis placed, counted from 0: chosen in the preview
  if (source.summary().kind == InputKind::by_headings) {
    FieldRows rows;
    if (!source.field_rows(rows)) return failed();
    restore(before);
    ImportDialog dialog(rows, source.summary().plan, QFileInfo(name).fileName(), this);
    // The front door's second line says how the file was read: separator, encoding, decimal comma.
    if (const std::vector<std::string> lines = source.summary_lines(); lines.size() > 1)
      dialog.setReading(QString::fromStdString(lines[1]));
    if (!(preview_ ? preview_(dialog) : dialog.exec() == QDialog::Accepted)) return;
    analyses = dialog.analyses();
    first = dialog.firstAnalysis();
  } else {
    AnalysisSource::Kept kept;
    if (!source.read_into(kept, std::numeric_limits<std::size_t>::max(), false)) return failed();
    analyses.rows = std::move(kept.rows);
  }
  // What the file says beyond the table's columns, of the analyses placed; its partner analyses.
  Extras extras;
  for (std::size_t i = first; i < analyses.contexts.size() && i - first < AnalysisTable::analysis_rows; ++i)
    if (!(analyses.contexts[i] == thermometry::GarnetContext()))
      extras.contexts[static_cast<int>(i - first) + 1] = analyses.contexts[i];
  for (const thermometry::PartnerAnalysis& p : analyses.partners) extras.partners.push_back(partner_cells(p));
  constexpr std::size_t room = AnalysisTable::analysis_rows;
  std::size_t placed = 0;
  replaceByLoad(
      [&] {
        newFile();
        openingState();
        last_dialog_name_ = name;
        openedState();
        placed = place_analyses(analyses, table_, room, first);
        setExtras(extras);
        setElement(EntryElement::workbook_load_entries, false);
        setElement(EntryElement::toolbar_workbook_load, false);
        model_->tableChanged();
        view_->showTableSelection(true);
        setTitle(QStringLiteral("Data Entry Screen"));
      },
      before);
  reportLeftOut(name, placed, first, analyses.rows.size() - first - placed);
  if (!analyses.partners.empty())
    statusBar()->showMessage(
        QStringLiteral(
            "%1 came with the garnets: Calculate \u25B8 Partner Analyses shows them, Pair with Garnets "
            "pairs them.")
            .arg(analyses.partners.size() == 1
                     ? QStringLiteral("1 partner analysis")
                     : QStringLiteral("%1 partner analyses").arg(analyses.partners.size())));
}

// Save As: the table's analysis block to the chosen file, which is replaced only once the whole data set
// is written.
void DataEntryWindow::mnuSaveAs() { saveAs(); }

bool DataEntryWindow::saveAs() {
  const Shown before = shown();
  setTitle(QStringLiteral("Save As"));
  for (auto* picture : pictures_) picture->show();
  const QString name = chooseSave(save_filter);
  if (name.isEmpty()) {
    restore(before);  // Cancel: the title, the file name and the run's file name as they were
    return false;
  }
  tableShown(true);
  statusBar()->show();
  file_panel_->setText(name);
  std::string error;
  int os_error = 0;
  const std::filesystem::path path = path_of(name);
  bool saved = write_data_set(table_, path, error, &os_error);
  // What the table has no column for goes into the companion beside it (or a stale one is removed).
  if (saved && !write_companion(path, companion(), error)) {
    saved = false;
    report_.fail(this, shell::failure::path_file_access_error,
                 shell::file_failure_details(companion_path(path), error));
  } else if (saved) {
    markSaved();
  } else {
    // A save that failed must never pass for one that worked: from the menu too, the user is told.
    report_.fail(this, shell::file_failure(os_error, path), shell::file_failure_details(path, os_error));
  }
  view_->showTableSelection();
  setTitle(QStringLiteral("Data Entry Screen"));
  return saved;
}

void DataEntryWindow::mnuClose() {
  setTitle(QStringLiteral("Start-up Screen"));
  apply(EntryCommand::close);
}

void DataEntryWindow::mnuExit() { close(); }

// Every way out (Exit, Ctrl+X, the toolbar, the close box, Exit of the results window) comes here:
// unsaved analyses are offered for saving first, and Cancel keeps the program running.
void DataEntryWindow::closeEvent(QCloseEvent* event) {
  if (!mayReplaceAnalyses()) {
    event->ignore();
    return;
  }
  if (results_) results_->close();
  if (partner_window_) partner_window_->close();
  QMainWindow::closeEvent(event);
  QCoreApplication::quit();
}

void DataEntryWindow::mnuClear() {
  shell::TextGrid::Change change(table_);
  table_.clear();
  capCell();
}

void DataEntryWindow::mnuDelete() {
  Extras before = extras();
  bool removed = false;
  {
    shell::TextGrid::Change change(table_);
    const int row = table_.current().row;
    if ((removed = model_->removeTableRow(row))) shiftExtras(row, -1);
  }
  if (!removed) return;
  recordExtrasStep(std::move(before));
  view_->showTableSelection();
}

void DataEntryWindow::mnuEditInsertRow() {
  Extras before = extras();
  bool inserted = false;
  {
    shell::TextGrid::Change change(table_);
    const int row = table_.current().row;
    if ((inserted = model_->insertTableRow(row))) shiftExtras(row, 1);
  }
  if (!inserted) return;
  recordExtrasStep(std::move(before));
  view_->showTableSelection();
}

void DataEntryWindow::mnuEditUndo() {
  const auto load = loads_.find(table_.revision());
  const auto step = extras_steps_.find(table_.revision());
  const std::uint64_t revision = table_.revision();
  editing_.undo();
  if (table_.revision() == revision) return;
  if (load != loads_.end()) {
    restore(load->second.before);
    setExtras(load->second.extras_before);
    saved_revision_ = load->second.saved_before;
    saved_extras_ = load->second.saved_extras_before;
  } else if (step != extras_steps_.end()) {
    setExtras(step->second.before);
  }
  refreshUndo();
}

void DataEntryWindow::mnuEditRedo() {
  editing_.redo();
  if (const auto load = loads_.find(table_.revision()); load != loads_.end()) {
    restore(load->second.after);
    setExtras(load->second.extras_after);
    saved_revision_ = load->second.saved_after;
    saved_extras_ = load->second.saved_extras_after;
  } else if (const auto step = extras_steps_.find(table_.revision()); step != extras_steps_.end()) {
    setExtras(step->second.after);
  }
  refreshUndo();
}

// The limits of the quality flags, for this session: the analysis total and the cations on 12 oxygens.
void DataEntryWindow::mnuQualityLimits() {
  QDialog dialog(this);
  dialog.setWindowTitle(QStringLiteral("Quality Limits"));
  auto* form = new QFormLayout(&dialog);
  const auto spin = [&dialog](double value, double step) {
    auto* box = new QDoubleSpinBox(&dialog);
    box->setRange(0, 200);
    box->setDecimals(2);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
  };
  QDoubleSpinBox* total_min = spin(quality_limits_.total_min, 0.5);
  QDoubleSpinBox* total_max = spin(quality_limits_.total_max, 0.5);
  QDoubleSpinBox* cations_min = spin(quality_limits_.cations_min, 0.01);
  QDoubleSpinBox* cations_max = spin(quality_limits_.cations_max, 0.01);
  form->addRow(QStringLiteral("Analysis total from (wt%)"), total_min);
  form->addRow(QStringLiteral("to (wt%)"), total_max);
  form->addRow(QStringLiteral("Cations on 12 O from"), cations_min);
  form->addRow(QStringLiteral("to"), cations_max);
  auto* note =
      new QLabel(QStringLiteral("An analysis outside these is flagged on the Calculation Screen; its "
                                "numbers are calculated all the same."),
                 &dialog);
  note->setWordWrap(true);
  form->addRow(note);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  // A range given the wrong way round is refused, never turned round: the user may have mistyped either
  // end. OK waits until both ranges run from the lower to the higher value.
  auto* wrong = new QLabel(&dialog);
  wrong->setObjectName(QStringLiteral("limitsWarning"));
  wrong->setWordWrap(true);
  QPalette warning = wrong->palette();
  warning.setColor(QPalette::WindowText, QColor(170, 0, 0));
  wrong->setPalette(warning);
  form->insertRow(form->rowCount() - 1, wrong);
  const auto check = [=] {
    QStringList reversed;
    if (total_min->value() > total_max->value()) reversed << QStringLiteral("the analysis total");
    if (cations_min->value() > cations_max->value()) reversed << QStringLiteral("the cations");
    wrong->setText(reversed.isEmpty() ? QString()
                                      : QStringLiteral("The range of %1 runs from a higher to a lower value: "
                                                       "\"from\" must not exceed \"to\".")
                                            .arg(reversed.join(QStringLiteral(" and of "))));
    wrong->setVisible(!reversed.isEmpty());
    buttons->button(QDialogButtonBox::Ok)->setEnabled(reversed.isEmpty());
    return reversed.isEmpty();
  };
  for (QDoubleSpinBox* box : {total_min, total_max, cations_min, cations_max})
    connect(box, &QDoubleSpinBox::valueChanged, &dialog, check);
  check();
  if (!(limits_dialog_ ? limits_dialog_(dialog) : dialog.exec() == QDialog::Accepted) || !check()) return;
  quality_limits_.total_min = total_min->value();
  quality_limits_.total_max = total_max->value();
  quality_limits_.cations_min = cations_min->value();
  quality_limits_.cations_max = cations_max->value();
}

void DataEntryWindow::mnuEditCopy() { editing_.copy(); }
void DataEntryWindow::mnuEditCut() { editing_.cut(); }
void DataEntryWindow::mnuEditDelete() { editing_.erase(); }
void DataEntryWindow::mnuEditPaste() { editing_.paste(); }

void DataEntryWindow::mnuEditSelectAll() {
  tableShown(false);
  table_.select_block({1, 1}, {table_.R() - 1, table_.C() - 1});
  view_->showTableSelection(true);
  tableShown(true);
}

results::ResultsWindow& DataEntryWindow::results() {
  if (!results_) {
    // Beside the program when its folder can be written, else in the user's data folder.
    std::filesystem::path workbook = shell::output_workbook(
        program_folder_, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
    if (workbook.empty()) workbook = program_folder_ / "Output.xlsx";  // the send then says why it failed
    results_ = new results::ResultsWindow(this, desktop_, workbook, folder_);
  }
  return *results_;
}

// Calculate: the run over rows 1 to 300, its rows appended to the results window. A table without an
// analysis is not calculated: the status bar says so, and no empty Calculation Screen opens.
void DataEntryWindow::mnuOpen() {
  mnuOpen_->setChecked(open_to_calculate_);  // a click does not change the mark: Open File sets it
  setTitle(QStringLiteral("Wait Please"));
  if (!open_to_calculate_) {
    const QString name = chooseOpen(data_set_filter);
    file_panel_->setText(name);
    bool loaded = false;
    {
      shell::TextGrid::Change change(table_);
      capCell();
      if (name.isEmpty()) {
        report_.report(this);
      } else if (QFileInfo::exists(name)) {
        if (const auto read = readDataSet(path_of(name))) {
          placeDataSet(read->kept, false);
          setExtras(read->extras);
          loaded = true;
        }
      }
    }
    if (loaded) markSaved();
  }
  if (table_.last_analysis_row() == 0) {
    showRunMessage(QStringLiteral("No analysis to calculate: no row of the table holds an oxide value."), {});
    setTitle(QStringLiteral("Data Entry Screen"));
    return;
  }
  results::ResultsWindow& window = results();
  window.panel(2)->setText(QStringLiteral("Assuming 8 cations"));
  window.panel(3)->setText(QStringLiteral("Assuming 12 anions"));
  window.show();
  window.raise();
  window.activateWindow();
  const thermometry::RunOptions options{mnuInputP_->isChecked(), mnuGanguly79_->isChecked()};
  const std::size_t first_new = window.table().row_count();
  // With partner analyses, the garnets are paired with them: each results row's empty partner blocks
  // take its pairing's, and every pair its row in the Pairs tab.
  if (partners_.last_used_row() > 0) {
    results::PairingInput input;
    for (auto& [row, analysis] : partners_.analyses()) input.partners.push_back(std::move(analysis));
    input.contexts = contexts_;
    input.options = pairing_;
    input.filled = filled_;
    results::PairedRun run = results::run_paired_calculation(table_, AnalysisTable::analysis_rows, options,
                                                             window.table(), input, folder_, quality_limits_);
    QStringList said{QString::fromStdString(results::pairing_line(run.pairing))};
    for (const std::string& note : run.pairing.notes) said << QString::fromStdString(note);
    window.appendPairs(std::move(run.pairs), said.join(u'\n'));
  } else {
    results::run_calculation(table_, AnalysisTable::analysis_rows, options, window.table(), folder_,
                             quality_limits_);
  }
  // What Uncertainty draws from: this run's analyses with their rows' sigmas and the partners; a report
  // made from them is stale once the analyses change.
  window.uncertaintyPanel().setRun(first_new, table_, contexts_, partners_.analyses(), pairing_, options,
                                   this, [this] {
                                     return results::AnalysesState{table_.revision(), partners_.revision()};
                                   });
  // Where each analysis lies and its sample, for the zoning profiles, the X-Y plot and the diagrams.
  window.setRunContexts(first_new, contexts_, pairing_.rule);
  window.panel(1)->setText(last_dialog_name_);
  window.showAppendedRows();
  // What the run found doubtful, said where the user looks next: the first few in the status bar, every
  // one (up to a limit) in its tooltip.
  results::QualitySummary quality;
  QStringList flagged, cells;
  for (std::size_t r = first_new; r < window.table().row_count(); ++r)
    if (const results::CalculatedAnalysis* a = window.table().calculated(static_cast<int>(r))) {
      quality.add(a->row, a->input.sample, a->marked, a->quality);
      if (!a->quality.empty())
        flagged << QString::fromStdString(results::quality_line(a->row, a->input.sample, a->quality));
      for (const results::MarkedCell& cell : a->marked)
        if (!cell.marker) cells << QString::fromStdString(results::marked_cell_text(a->row, cell));
    }
  QStringList said;
  for (const std::string& line : {quality.flags_line(), quality.cells_line()})
    if (!line.empty()) said << QString::fromStdString(line);
  const auto listed = [](QStringList lines, const QString& heading) {
    if (lines.isEmpty()) return QString();
    const auto more = lines.size() - listed_in_tooltip;
    if (more > 0) {
      lines = lines.mid(0, listed_in_tooltip);
      lines << QStringLiteral("... and %1 more, marked on the Calculation Screen").arg(more);
    }
    return heading + u'\n' + lines.join(u'\n');
  };
  QStringList detail;
  for (const QString& part :
       {listed(flagged, flagged.size() == 1 ? QStringLiteral("1 analysis flagged:")
                                            : QStringLiteral("%1 analyses flagged:").arg(flagged.size())),
        listed(cells, cells.size() == 1
                          ? QStringLiteral("1 cell is not a plain number:")
                          : QStringLiteral("%1 cells are not plain numbers:").arg(cells.size()))})
    if (!part.isEmpty()) detail << part;
  const QString message = said.join(QStringLiteral(" \u2014 "));
  if (!message.isEmpty())
    shell::show_status_message(*window.statusBar(), message, detail.join(QStringLiteral("\n\n")));
  else
    window.statusBar()->clearMessage();
  showRunMessage(message, detail.join(QStringLiteral("\n\n")));
  setTitle(QStringLiteral("Data Entry Screen"));
}

void DataEntryWindow::showRunMessage(const QString& message, const QString& detail) {
  clearRunMessage();
  if (message.isEmpty()) return;
  run_message_ = message;
  run_revision_ = table_.revision();
  shell::show_status_message(*statusBar(), message, detail, run_message_time);
}

void DataEntryWindow::clearRunMessage() {
  if (!run_message_.isEmpty() && statusBar()->currentMessage() == run_message_) statusBar()->clearMessage();
  run_message_.clear();
}

void DataEntryWindow::dropStaleRunMessage() {
  if (table_.revision() != run_revision_) clearRunMessage();
}

// The load commands: the shown sheet's 101 x 65 rectangle of a workbook into a new table. A workbook that
// cannot be read says why, whatever the command was started from.
void DataEntryWindow::loadWorkbook(const QString& filter, bool stop_when_cancelled) {
  if (mayReplaceAnalyses()) replaceByLoad([&] { loadWorkbookIntoTable(filter, stop_when_cancelled); });
}

void DataEntryWindow::loadWorkbookIntoTable(const QString& filter, bool stop_when_cancelled) {
  newFile();
  setTitle(QStringLiteral("Open Excel File"));
  const QString name = chooseOpen(filter);
  if (name.isEmpty()) mnuClose();
  setTitle(QStringLiteral("Wait  Please"));
  std::optional<WorkbookRead> read;
  if (!name.isEmpty()) {
    read = read_workbook(path_of(name));
    if (read->failure != 0) {
      const QString details = shell::file_failure_details(path_of(name), read->reason);
      report_.fail(this, read->failure, details);
    }
  }
  if (name.isEmpty() && stop_when_cancelled) return;
  table_.set_row_count(template_rows);
  std::size_t outside = 0;
  if (read && read->failure == 0) outside = place_workbook(read->cells, table_);
  model_->tableChanged();
  view_->showTableSelection();
  setTitle(QStringLiteral("Data Entry Screen"));
  // The template's rectangle is all a load takes: what lies beyond it is said, never dropped unseen.
  if (outside > 0)
    desktop_.messages.show(
        this,
        QStringLiteral(
            "%1 rows of the sheet lie beyond the input template's 100 analysis rows and 64 columns "
            "and were not loaded.")
            .arg(outside),
        QStringLiteral("File > Import Analyses... reads the whole sheet of %1.").arg(name));
}

// Import Analyses: any probe export or table, read by its column headings after a preview.
void DataEntryWindow::mnuImportAnalyses() {
  if (!mayReplaceAnalyses()) return;
  const QString name = chooseOpen(import_filter);
  if (!name.isEmpty()) openPath(name, shown());
}

// A file as if dropped onto the window, or named on the command line.
void DataEntryWindow::openDroppedFile(const QString& name) {
  if (mayReplaceAnalyses()) openPath(name, shown());
}

void DataEntryWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (!urls.isEmpty() && urls.front().isLocalFile()) event->acceptProposedAction();
}

void DataEntryWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  openDroppedFile(urls.front().toLocalFile());
}

void DataEntryWindow::mnu9703() { loadWorkbook(xls_filter, true); }
void DataEntryWindow::mnu07Later() { loadWorkbook(xlsx_filter, true); }

// The edit commands: the input template beside the program, in the desktop's spreadsheet program. The
// program never writes into it.
void DataEntryWindow::editWorkbook(const char* template_name) {
  setTitle(QStringLiteral("Edit Excel File"));
  const std::filesystem::path path = shell::resource_path(program_folder_, template_name);
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec))
    shell::open_document(desktop_, this, QUrl::fromLocalFile(QString::fromStdString(path.string())));
  else
    report_.set(shell::failure::file_not_found);
  // A cell text in the edit buffer: the report runs at once, as the command has always done.
  if (!QString::fromStdString(view_->editBuffer()).trimmed().isEmpty()) report_.report(this);
  setTitle(QStringLiteral("Data Entry Screen"));
}

void DataEntryWindow::mnu9703e() { editWorkbook("Kolbex.xls"); }
void DataEntryWindow::mnu07Latere() { editWorkbook("Kolbex.xlsx"); }

void DataEntryWindow::mnuAbout() { shell::show_about(desktop_); }

PartnerWindow* DataEntryWindow::partnerWindow() const { return partner_window_.data(); }

void DataEntryWindow::mnuPartnerAnalyses() {
  if (!partner_window_) {
    partner_window_ = new PartnerWindow(desktop_, partners_, this);
    // Its edits count for the unsaved-work question and the title's mark.
    shell::on_every_change(&partner_window_->model(), this, &DataEntryWindow::refreshUndo);
  }
  partner_window_->show();
  partner_window_->raise();
  partner_window_->activateWindow();
}

// Pair with Garnets: the partner blocks of the table filled from the pairing, as one undo step; what was
// typed in a block stays, and the status bar says what was done.
void DataEntryWindow::mnuPairWithGarnets() {
  std::vector<thermometry::PartnerAnalysis> partners;
  for (auto& [row, analysis] : partners_.analyses()) partners.push_back(std::move(analysis));
  const std::vector<results::PairingGarnet> garnets =
      results::table_garnets(table_, AnalysisTable::analysis_rows, contexts_);
  if (partners.empty() || garnets.empty()) {
    desktop_.messages.show(this,
                           partners.empty()
                               ? QStringLiteral("There are no partner analyses to pair: give them "
                                                "in Calculate > Partner Analyses.")
                               : QStringLiteral("There are no garnet analyses to pair."),
                           {});
    return;
  }
  PairingDialog dialog(garnets, partners, pairing_, this);
  if (!(pairing_dialog_ ? pairing_dialog_(dialog) : dialog.exec() == QDialog::Accepted)) return;
  const results::PairingOptions previous = pairing_;
  pairing_ = dialog.options();
  const results::Pairing pairing = results::pair_analyses(garnets, partners, pairing_);
  const results::PartnerCellFill fill = results::partner_cell_fill(table_, garnets, pairing, filled_);
  Extras before = extras();
  before.pairing = CompanionPairing{previous.rule, previous.pressure, previous.iron};
  {
    shell::TextGrid::Change change(table_);
    for (const results::PartnerCellFill::Cell& c : fill.cells) table_.set_text(c.row, c.column, c.text);
    filled_ = fill.filled;
    table_.keep_step();  // a step even when no cell changed: undoing it brings back the filled cells
  }
  recordExtrasStep(std::move(before));
  model_->tableChanged();
  // The first block filled, in view.
  if (!fill.cells.empty()) {
    table_.set_current({fill.cells.front().row, fill.cells.front().column});
    view_->showTableSelection();
  }
  QString said = QString::fromStdString(results::pairing_line(pairing));
  if (fill.typed_blocks > 0) {
    QStringList rows;
    for (const int r : fill.typed_rows) rows << QString::number(r);
    said += QStringLiteral("; the partner values typed in %1 %2 were kept")
                .arg(rows.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"),
                     rows.join(QStringLiteral(", ")));
  }
  QStringList notes;
  for (const std::string& note : pairing.notes) notes << QString::fromStdString(note);
  shell::show_status_message(*statusBar(), said, notes.join(u'\n'));
}

// What the table has no column for, of the selected rows: rock sample, position, pair key, pressure.
void DataEntryWindow::mnuGarnetContext() {
  const shell::CellPosition a = table_.current(), b = table_.selection_end();
  const int first = std::max(1, std::min(a.row, b.row)),
            last = std::min(table_.R() - 1, std::max(a.row, b.row));
  std::vector<thermometry::GarnetContext> selected;
  for (int r = first; r <= last; ++r) {
    const auto c = contexts_.find(r);
    selected.push_back(c == contexts_.end() ? thermometry::GarnetContext() : c->second);
  }
  GarnetContextDialog dialog(selected, last - first + 1, this);
  if (!(context_dialog_ ? context_dialog_(dialog) : dialog.exec() == QDialog::Accepted)) return;
  const std::vector<thermometry::GarnetContext> set = dialog.contexts();
  Extras before = extras();
  {
    shell::TextGrid::Change change(table_);
    table_.keep_step();  // an undo step of its own, though no cell changes
  }
  for (int r = first; r <= last && static_cast<std::size_t>(r - first) < set.size(); ++r) {
    const thermometry::GarnetContext& c = set[static_cast<std::size_t>(r - first)];
    if (c == thermometry::GarnetContext())
      contexts_.erase(r);
    else
      contexts_[r] = c;
  }
  recordExtrasStep(std::move(before));
  model_->tableChanged();
}

void DataEntryWindow::mnuHelp() { shell::open_help(); }

void DataEntryWindow::displayNextScreen() {
  results::ResultsWindow& window = results();
  window.show();
  window.raise();
}

void DataEntryWindow::Toolbar1(int button) {
  report_.toolbar_command(this, [&] {
    switch (static_cast<EntryButton>(button)) {
      case EntryButton::new_file: mnuNewFile(); break;
      case EntryButton::open_file: mnuOpenFile(); break;
      case EntryButton::save_as: mnuSaveAs(); break;
      case EntryButton::close: mnuClose(); break;
      case EntryButton::exit: mnuExit(); break;
      case EntryButton::cut: mnuEditCut(); break;
      case EntryButton::copy: mnuEditCopy(); break;
      case EntryButton::paste: mnuEditPaste(); break;
      case EntryButton::delete_cells: mnuEditDelete(); break;
      case EntryButton::select_all: mnuEditSelectAll(); break;
      case EntryButton::calculate: mnuOpen(); break;
      case EntryButton::about: mnuAbout(); break;
      case EntryButton::help: mnuHelp(); break;
      case EntryButton::next_screen: displayNextScreen(); break;
      case EntryButton::load_xls:
        loadWorkbook(xls_filter, false);
        break;  // the first kind: goes on after a cancelled dialog
      case EntryButton::load_xlsx: mnu07Later(); break;
      case EntryButton::edit_xls: mnu9703e(); break;
      case EntryButton::edit_xlsx: mnu07Latere(); break;
      default: break;
    }
  });
}

}  // namespace kolbex::entry
