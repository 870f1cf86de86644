#pragma once

#include <QDialog>

#include <cstddef>
#include <string>
#include <vector>

#include "entry/analysis_table.h"
#include "entry/import_values.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QTableWidget;
class QToolButton;
class QWidget;

namespace kolbex::entry {

// The preview of an import: one column per column of the file, headed by a box that says where it goes
// (an analysis-table column or "ignore"), the analyses as they will be placed (an ignored column greyed,
// with what the file holds there; no column wider than some two dozen characters), the summary line and
// how the file was read, the choice to keep negative values, and a list that names each value set to 0
// and every row the summary counts as refused or skipped, by its row of the file ("file row 46"). A file
// of more analyses than the table holds (`room`) says so before OK, and the first analysis to place is
// chosen there, so that the rest can be placed as a second data set. OK stays disabled while two columns
// share a place.
class ImportDialog : public QDialog {
  Q_OBJECT
 public:
  ImportDialog(const FieldRows& rows, ImportPlan plan, const QString& file_name, QWidget* parent = nullptr,
               std::size_t room = AnalysisTable::analysis_rows);

  const ImportPlan& plan() const { return plan_; }
  bool keepNegatives() const;
  ImportedAnalyses analyses() const { return import_analyses(rows_, plan_, keepNegatives()); }
  // The first analysis to place, counted from 0: the one chosen while the file holds more analyses than
  // the room, else 0. At most `room` analyses are placed from it.
  std::size_t firstAnalysis() const;
  std::size_t room() const { return room_; }

  QComboBox* placeBox(int column) const { return boxes_.at(static_cast<std::size_t>(column)); }
  QString summary() const;
  bool canAccept() const;

  // What the user sees, for the tests: the preview grid (row 0 the boxes), the line on the room, the
  // choice of the first analysis (counted from 1) and the range it places, the button that opens the list
  // of values set to 0, and that list.
  QTableWidget* preview() const { return preview_; }
  QString roomText() const;
  QSpinBox* firstBox() const { return first_box_; }
  QString rangeText() const;
  QToolButton* detailsButton() const { return details_button_; }
  QListWidget* details() const { return details_; }
  // How the file was read (its separator, encoding, decimal comma: the front door's line), shown under the
  // summary.
  void setReading(const QString& how);
  QString reading() const;

 private:
  void refresh();
  void showAnalyses();
  void showRoom();
  void showDetails();

  const FieldRows& rows_;
  ImportPlan plan_;
  std::size_t room_;
  // The analyses as the import reads them, with the file row each came from and the values set to 0 named.
  ImportedAnalyses placed_;

  QTableWidget* preview_;
  std::vector<QComboBox*> boxes_;
  QWidget* room_panel_;
  QLabel* room_label_;
  QSpinBox* first_box_;
  QLabel* range_label_;
  QLabel* summary_;
  QLabel* reading_;
  QCheckBox* keep_negatives_;
  QToolButton* details_button_;
  QListWidget* details_;
  QDialogButtonBox* buttons_;
};

}  // namespace kolbex::entry
