#pragma once

#include <QMainWindow>
#include <QString>

#include <initializer_list>
#include <memory>

#include "entry/partner_table.h"
#include "shell/ui/desktop.h"
#include "shell/ui/error_report.h"
#include "shell/ui/grid_commands.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace kolbex::shell {
class TextGridView;
}

namespace kolbex::entry {

class PartnerTableModel;

// The Partner Analyses window: the biotite, clinopyroxene and orthopyroxene analyses of a data set in a
// grid edited as the analysis grid is (typing, Cut, Copy, Paste, Delete, Undo and Redo, rows inserted and
// removed), each row's recalculated formula beside it, read-only, rows that cannot serve marked, and the
// import of a file of partner analyses. The table belongs to the data entry window, which keeps it with
// the data set; this window only edits it. Each command runs as the toolbar's do: the window's failure
// number cleared when it starts and reported when it ends.
class PartnerWindow : public QMainWindow {
  Q_OBJECT
 public:
  PartnerWindow(shell::Desktop& desktop, PartnerTable& table, QWidget* parent = nullptr);
  ~PartnerWindow() override;

  PartnerTable& table() { return table_; }
  PartnerTableModel& model() { return *model_; }
  shell::TextGridView& view() { return *view_; }
  shell::ErrorReport& errorReport() { return report_; }
  QMenu* editMenu() const { return edit_menu_; }
  QToolBar* toolbar() const { return toolbar_; }
  // The analyses by mineral and the rows that cannot serve, as the status bar shows them.
  QString countText() const;

  // The table was replaced or changed outside this window (a data set opened, a load undone): the grid
  // shows it anew.
  void tableReplaced();

  // The handlers of the menu entries.
  void mnuImportPartners();
  void mnuClose();
  void mnuEditUndo();
  void mnuEditRedo();
  void mnuEditCut();
  void mnuEditCopy();
  void mnuEditPaste();
  void mnuEditDelete();
  void mnuEditSelectAll();
  void mnuEditInsertRow();
  void mnuEditRemoveRow();
  // Import Partner Analyses without the file dialog: the partner analyses of the file replace the table's
  // as one undo step, what the reading found said in a message; a file that cannot be read is reported
  // with its name and the reason, and the table is left as it was.
  void importPartners(const QString& name);

 private:
  void buildActions();
  QAction* command(const QString& caption, const char* name, std::initializer_list<QKeySequence> shortcuts,
                   void (PartnerWindow::*handler)());
  void layOutGrid();
  void refresh();
  // The selected block reaches a formula column: its clip text taken from what the grid shows.
  bool selectionReachesFormulas() const;
  int copyShownBlock();

  shell::Desktop& desktop_;
  PartnerTable& table_;
  std::unique_ptr<PartnerTableModel> model_;
  shell::TextGridView* view_ = nullptr;
  shell::ErrorReport report_;
  shell::GridEditing editing_;
  QLabel* count_panel_ = nullptr;
  QMenu* edit_menu_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
};

}  // namespace kolbex::entry
