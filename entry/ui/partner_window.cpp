#include "entry/ui/partner_window.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStringList>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>
#include <string_view>

#include "entry/partner_import.h"
#include "entry/ui/partner_table_model.h"
#include "shell/error_messages.h"
#include "shell/failure.h"
#include "shell/ui/grid_view.h"
#include "shell/ui/icons.h"
#include "shell/ui/qt_text.h"
#include "shell/ui/text_grid_view.h"

namespace kolbex::entry {
namespace {

const QString import_filter =
    QStringLiteral("Partner analyses (*.csv *.tsv *.txt *.xlsx *.xls)|*.csv;*.tsv;*.txt;*.xlsx;*.xls");

// As in the data entry window: the edit buffer's height is the grid's minimum row height.
constexpr int row_height = 238;

// The widths of the formula columns in twips, in the order of FormulaColumn: "Cpx (by composition)" and
// "Fe3+ by charge balance (Droop 1987)" in full, the amounts as wide as the oxides, the note wide.
constexpr int formula_width(FormulaColumn column) {
  switch (column) {
    case FormulaColumn::mineral: return 1900;
    case FormulaColumn::method: return 3000;
    case FormulaColumn::note: return 6000;
    default: return 900;
  }
}

// The lines of a pasted text, as TextGrid::paste_clip_text counts them: one end of line (CR LF, CR or LF)
// at the very end ends the last line rather than starting another.
int line_count(std::string_view clip) {
  if (clip.ends_with('\n')) {
    clip.remove_suffix(1);
    if (clip.ends_with('\r')) clip.remove_suffix(1);
  }
  int lines = 1;
  for (std::size_t i = 0; i < clip.size(); ++i) {
    if (clip[i] == '\n') {
      ++lines;
    } else if (clip[i] == '\r') {
      ++lines;
      if (i + 1 < clip.size() && clip[i + 1] == '\n') ++i;
    }
  }
  return lines;
}

QString rows_text(const QList<int>& rows) {
  QStringList numbers;
  for (int i = 0; i < rows.size() && i < 5; ++i) numbers << QString::number(rows[i]);
  if (rows.size() > 5) numbers << QStringLiteral("\u2026");
  return (rows.size() == 1 ? QStringLiteral("row ") : QStringLiteral("rows ")) +
         numbers.join(QStringLiteral(", "));
}

}  // namespace

PartnerWindow::PartnerWindow(shell::Desktop& desktop, PartnerTable& table, QWidget* parent)
    : QMainWindow(parent),
      desktop_(desktop),
      table_(table),
      model_(std::make_unique<PartnerTableModel>(table)),
      report_(shell::ReportingWindow::data_entry, desktop.messages),
      editing_(*model_, desktop.clipboard, report_) {
  setObjectName(QStringLiteral("partnerWindow"));
  setWindowTitle(QStringLiteral("Partner Analyses"));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* hint = new QLabel(
      QStringLiteral(
          "One biotite, clinopyroxene or orthopyroxene analysis a row, in wt%: typed, pasted, or "
          "File \u25b8 Import Partner Analyses... (Ctrl+Shift+I). The grey columns at the right are "
          "each row's formula, calculated; a row marked in orange cannot serve as a partner."),
      central);
  hint->setObjectName(QStringLiteral("partnerHint"));
  hint->setWordWrap(true);
  layout->addWidget(hint);
  view_ = new shell::TextGridView(*model_, central);
  view_->setObjectName(QStringLiteral("partnerTable"));
  view_->setRowHeaderResizable(true);
  layout->addWidget(view_, 1);
  setCentralWidget(central);

  buildActions();
  count_panel_ = new QLabel(this);
  count_panel_->setObjectName(QStringLiteral("partnerCount"));
  statusBar()->addPermanentWidget(count_panel_);
  connect(view_, &shell::TextGridView::popupRequested, this, [this](QPoint at) {
    edit_menu_->popup(QPoint(at.x() - edit_menu_->sizeHint().width() / 2, at.y()));
  });
  // A new shape resets the header views: the widths are laid out again.
  connect(model_.get(), &QAbstractItemModel::modelReset, this, [this] { layOutGrid(); });
  shell::on_every_change(model_.get(), this, &PartnerWindow::refresh);
  connect(model_.get(), &shell::TextGridModel::notice, this,
          [this](const QString& text) { statusBar()->showMessage(text, 15000); });
  layOutGrid();
  view_->showTableSelection(true);
  refresh();
  shell::fit_to_screen(*this, QSize(1200, 560));
}

PartnerWindow::~PartnerWindow() { view_->setModel(nullptr); }

QAction* PartnerWindow::command(const QString& caption, const char* name,
                                std::initializer_list<QKeySequence> shortcuts,
                                void (PartnerWindow::*handler)()) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(QList<QKeySequence>(shortcuts));
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this,
          [this, handler] { report_.toolbar_command(this, [this, handler] { (this->*handler)(); }); });
  return action;
}

void PartnerWindow::buildActions() {
  // The standard keys first; the data entry window's own (Ctrl+T, Ctrl+Y, Ctrl+P, Ctrl+L, Ctrl+E) work too.
  QAction* import_action =
      command(QStringLiteral("Import Partner Analyses..."), "mnuImportPartners",
              {QKeySequence(QStringLiteral("Ctrl+Shift+I"))}, &PartnerWindow::mnuImportPartners);
  import_action->setIcon(shell::icon(shell::Icon::open_file));
  QAction* close = command(QStringLiteral("Close"), "mnuClose", {QKeySequence(QStringLiteral("Ctrl+W"))},
                           &PartnerWindow::mnuClose);
  close->setIcon(shell::icon(shell::Icon::close));
  undo_ = command(QStringLiteral("Undo"), "mnuEditUndo", {QKeySequence(QStringLiteral("Ctrl+Z"))},
                  &PartnerWindow::mnuEditUndo);
  undo_->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowBack));
  redo_ = command(QStringLiteral("Redo"), "mnuEditRedo", {QKeySequence(QStringLiteral("Ctrl+Shift+Z"))},
                  &PartnerWindow::mnuEditRedo);
  redo_->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowForward));
  QAction* insert = command(QStringLiteral("Insert Row"), "mnuEditInsertRow",
                            {QKeySequence(QStringLiteral("Ctrl+I"))}, &PartnerWindow::mnuEditInsertRow);
  QAction* remove = command(QStringLiteral("Remove Row"), "mnuEditRemoveRow",
                            {QKeySequence(QStringLiteral("Ctrl+D"))}, &PartnerWindow::mnuEditRemoveRow);
  QAction* cut = command(QStringLiteral("Cut"), "mnuEditCut",
                         {QKeySequence(QStringLiteral("Ctrl+X")), QKeySequence(QStringLiteral("Ctrl+T"))},
                         &PartnerWindow::mnuEditCut);
  cut->setIcon(shell::icon(shell::Icon::cut));
  QAction* copy = command(QStringLiteral("Copy"), "mnuEditCopy",
                          {QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QStringLiteral("Ctrl+Y"))},
                          &PartnerWindow::mnuEditCopy);
  copy->setIcon(shell::icon(shell::Icon::copy));
  QAction* paste = command(QStringLiteral("Paste"), "mnuEditPaste",
                           {QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(QStringLiteral("Ctrl+P"))},
                           &PartnerWindow::mnuEditPaste);
  paste->setIcon(shell::icon(shell::Icon::paste));
  QAction* erase = command(QStringLiteral("Delete"), "mnuEditDelete",
                           {QKeySequence(Qt::Key_Delete), QKeySequence(QStringLiteral("Ctrl+L"))},
                           &PartnerWindow::mnuEditDelete);
  erase->setIcon(shell::icon(shell::Icon::delete_cells));
  QAction* all = command(QStringLiteral("Select All"), "mnuEditSelectAll",
                         {QKeySequence(QStringLiteral("Ctrl+A")), QKeySequence(QStringLiteral("Ctrl+E"))},
                         &PartnerWindow::mnuEditSelectAll);
  all->setIcon(shell::icon(shell::Icon::select_all));

  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  file->addAction(import_action);
  file->addSeparator();
  file->addAction(close);
  edit_menu_ = menuBar()->addMenu(QStringLiteral("Edit"));
  edit_menu_->addActions({undo_, redo_});
  edit_menu_->addSeparator();
  edit_menu_->addActions({insert, remove});
  edit_menu_->addSeparator();
  edit_menu_->addActions({cut, copy, paste, erase, all});

  toolbar_ = addToolBar(QStringLiteral("Partner Analyses"));
  toolbar_->setObjectName(QStringLiteral("partnerToolbar"));
  toolbar_->setMovable(false);
  toolbar_->addAction(import_action);
  toolbar_->addSeparator();
  toolbar_->addActions({undo_, redo_});
  toolbar_->addSeparator();
  toolbar_->addActions({cut, copy, paste, erase, all});
  toolbar_->addSeparator();
  toolbar_->addAction(close);
}

void PartnerWindow::layOutGrid() {
  view_->setCornerText(shell::qt_text(table_.text(0, 0)));
  view_->setRowNumberWidthTwips(partner_column_width(partner_row_number));
  view_->setMinimumRowHeightTwips(row_height);
  for (int c = 1; c < table_.C(); ++c) view_->setColumnWidthTwips(c - 1, partner_column_width(c));
  for (int f = 0; f < formula_column_count; ++f) {
    const auto column = static_cast<FormulaColumn>(f);
    view_->setColumnWidthTwips(model_->gridColumn(column) - 1, formula_width(column));
  }
}

void PartnerWindow::tableReplaced() {
  model_->tableChanged();
  view_->showTableSelection(true);
  refresh();
}

void PartnerWindow::refresh() {
  undo_->setEnabled(table_.can_undo());
  redo_->setEnabled(table_.can_redo());
  count_panel_->setText(countText());
}

QString PartnerWindow::countText() const {
  int biotite = 0, clinopyroxene = 0, orthopyroxene = 0, identified = 0;
  QList<int> unusable;
  const int last = table_.last_used_row();
  for (int r = 1; r <= last; ++r) {
    const thermometry::RecalculatedPartner* p = model_->partner(r);
    if (!p) continue;
    if (!p->usable()) {
      unusable << r;
      continue;
    }
    if (p->identified) ++identified;
    switch (*p->mineral) {
      case thermometry::PartnerMineral::biotite: ++biotite; break;
      case thermometry::PartnerMineral::clinopyroxene: ++clinopyroxene; break;
      case thermometry::PartnerMineral::orthopyroxene: ++orthopyroxene; break;
    }
  }
  const int usable = biotite + clinopyroxene + orthopyroxene;
  QString text;
  if (usable == 0) {
    text = QStringLiteral("No partner analyses");
  } else {
    QStringList minerals;
    if (biotite) minerals << QStringLiteral("%1 Bt").arg(biotite);
    if (clinopyroxene) minerals << QStringLiteral("%1 Cpx").arg(clinopyroxene);
    if (orthopyroxene) minerals << QStringLiteral("%1 Opx").arg(orthopyroxene);
    text = (usable == 1 ? QStringLiteral("1 partner analysis: ")
                        : QStringLiteral("%1 partner analyses: ").arg(usable)) +
           minerals.join(QStringLiteral(", "));
    if (identified) text += QStringLiteral(" (%1 found by composition)").arg(identified);
  }
  if (!unusable.isEmpty())
    text += QStringLiteral("  \u00b7  %1 cannot serve (%2)")
                .arg(unusable.size() == 1 ? QStringLiteral("1 row")
                                          : QStringLiteral("%1 rows").arg(unusable.size()))
                .arg(rows_text(unusable));
  return text;
}

void PartnerWindow::mnuImportPartners() {
  const QString name = desktop_.files.openFileName(this, import_filter);
  if (!name.isEmpty()) importPartners(name);
}

void PartnerWindow::importPartners(const QString& name) {
  const std::filesystem::path path(name.toStdString());
  const PartnerImport read = import_partners(path);
  const QString file = QFileInfo(name).fileName();
  QStringList summary;
  for (const std::string& line : read.summary) summary << shell::qt_text(line);
  if (read.failure != shell::failure::none) {
    const QString details = shell::file_failure_details(path, read.reason);
    if (shell::error_message(shell::ReportingWindow::data_entry, read.failure))
      report_.fail(this, read.failure, details);
    else
      desktop_.messages.show(this, QStringLiteral("The partner analyses could not be read."), details);
    return;
  }
  if (read.partners.empty()) {
    desktop_.messages.show(
        this, QStringLiteral("%1 holds no partner analyses: the table is left as it was.").arg(file),
        summary.join(u'\n'));
    return;
  }
  int held = 0;
  for (int r = 1; r <= table_.last_used_row(); ++r) held += table_.holds_anything(r) ? 1 : 0;
  {
    shell::TextGrid::Change change(table_);
    table_.place(read.partners);
    table_.select_block({1, partner_sample}, {1, partner_sample});
  }
  model_->tableChanged();
  view_->showTableSelection(true);
  const qsizetype placed = static_cast<qsizetype>(read.partners.size());
  QString text = placed == 1 ? QStringLiteral("1 partner analysis imported from %1.").arg(file)
                             : QStringLiteral("%1 partner analyses imported from %2.").arg(placed).arg(file);
  if (held == 1)
    text += QStringLiteral(" The row the table held was replaced; Undo brings it back.");
  else if (held > 1)
    text += QStringLiteral(" The %1 rows the table held were replaced; Undo brings them back.").arg(held);
  statusBar()->showMessage(text, 15000);
  desktop_.messages.show(this, text, summary.join(u'\n'));
}

void PartnerWindow::mnuClose() { close(); }

void PartnerWindow::mnuEditUndo() { editing_.undo(); }
void PartnerWindow::mnuEditRedo() { editing_.redo(); }

bool PartnerWindow::selectionReachesFormulas() const {
  return std::max(table_.current().column, table_.selection_end().column) >= table_.C();
}

// The block as the grid shows it, formulas included, in the clip-text layout of the table's own Copy.
int PartnerWindow::copyShownBlock() {
  const shell::CellPosition a = table_.current(), b = table_.selection_end();
  QString clip;
  for (int r = std::min(a.row, b.row); r <= std::max(a.row, b.row); ++r) {
    if (r != std::min(a.row, b.row)) clip += u'\r';
    for (int c = std::min(a.column, b.column); c <= std::max(a.column, b.column); ++c) {
      if (c != std::min(a.column, b.column)) clip += u'\t';
      clip += model_->shownText(r, c);
    }
  }
  if (!desktop_.clipboard.clear() || !desktop_.clipboard.setText(clip))
    return shell::failure::cannot_open_clipboard;
  return shell::failure::none;
}

void PartnerWindow::mnuEditCopy() {
  if (selectionReachesFormulas())
    report_.set(copyShownBlock());
  else
    editing_.copy();
}

// A block reaching the formulas is copied with them, and only the table's cells are emptied.
void PartnerWindow::mnuEditCut() {
  if (!selectionReachesFormulas()) {
    editing_.cut();
    return;
  }
  const int failure = copyShownBlock();
  report_.set(failure);
  if (failure == shell::failure::none) editing_.erase();
}

// A paste into one cell fills from it as far as the text reaches: the table grows to hold all its lines.
void PartnerWindow::mnuEditPaste() {
  shell::TextGrid::Change change(table_);
  const shell::CellPosition at = table_.current();
  if (at == table_.selection_end() && at.row >= 1 && at.column >= 1 && at.column < table_.C()) {
    if (const std::optional<QString> clip = desktop_.clipboard.text(); clip && !clip->isEmpty()) {
      table_.ensure_rows(at.row + line_count(clip->toStdString()) - 1);
      model_->rowsAppended();
    }
  }
  editing_.paste();
}

void PartnerWindow::mnuEditDelete() { editing_.erase(); }

// Select All takes every row, the formula columns included, so that a copy takes the formulas too.
void PartnerWindow::mnuEditSelectAll() {
  table_.select_block({1, 1}, {table_.R() - 1, model_->gridColumn(FormulaColumn::note)});
  view_->showTableSelection(true);
}

void PartnerWindow::mnuEditInsertRow() {
  if (model_->insertTableRow(table_.current().row)) view_->showTableSelection();
}

void PartnerWindow::mnuEditRemoveRow() {
  if (model_->removeTableRow(table_.current().row)) view_->showTableSelection();
}

}  // namespace kolbex::entry
