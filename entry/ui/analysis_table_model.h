#pragma once

#include <functional>

#include "entry/analysis_table.h"
#include "shell/ui/text_grid_model.h"

namespace kolbex::entry {

// The analysis table as a grid model: texts, the column layout's alignments and heading colours, the
// partner headings' meaning as their tooltip, and Insert and Remove Row row by row. A number cell whose
// text is not one plain number is marked, with what is read as its tooltip: a warning background where
// only part of the text is read ("36,5" read as 36), grey italics for a mark of no value ("n.d.", read
// as 0). Headings and row numbers are never marked.
class AnalysisTableModel : public shell::TextGridModel {
  Q_OBJECT
 public:
  explicit AnalysisTableModel(AnalysisTable& table, QObject* parent = nullptr);

  AnalysisTable& table() { return table_; }
  void typeCharacter(char32_t code) override { table_.type_character(code); }

  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  bool insertTableRow(int row);
  bool removeTableRow(int row);

  // What a cell says beyond its text, as its tooltip (a row's rock sample and position on its Sample No,
  // "filled by Pair with Garnets" on a partner cell); empty for nothing. Set by the window that knows it.
  void setCellNote(std::function<QString(int row, int column)> note) { note_ = std::move(note); }

 private:
  AnalysisTable& table_;
  std::function<QString(int, int)> note_;
};

}  // namespace kolbex::entry
