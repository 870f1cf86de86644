#include "entry/analysis_table.h"

#include <algorithm>

namespace kolbex::entry {

AnalysisTable::AnalysisTable() : AnalysisTable(layout_rows - 1) {
  current_ = {0, C() - 1};
  selection_end_ = current_;
}

AnalysisTable::AnalysisTable(int analysis_rows)
    : TextTable(std::max(analysis_rows, 0) + 1, engine::analysis_column_count) {
  for (int c = 0; c < C(); ++c) at(0, c) = engine::analysis_headings[static_cast<std::size_t>(c)];
  for (int r = 1; r < R(); ++r) at(r, 0) = std::to_string(r);
}

int AnalysisTable::last_analysis_row() const {
  int row = R() - 1;
  while (row >= 1 && !engine::holds_analysis(*this, row)) --row;
  return row;
}

void AnalysisTable::capCell() {
  shape_changing();
  resize(layout_rows, engine::analysis_column_count);
  for (int r = 1; r < R(); ++r) at(r, 0) = std::to_string(r);
  for (int c = 0; c < C(); ++c) {
    current_ = {0, c};
    at(0, c) = engine::analysis_headings[static_cast<std::size_t>(c)];
  }
  selection_end_ = current_;
}

bool AnalysisTable::insert_row(int row) {
  if (!can_insert_row(row)) return false;
  insert_empty_row(row);
  return true;
}

bool AnalysisTable::remove_row(int row) {
  if (!can_remove_row(row)) return false;
  erase_row(row);
  return true;
}

void AnalysisTable::type_character(char32_t code) {
  if (code == 13 || code == 9) {
    if (current_.column + 1 <= C() - 1) {
      ++current_.column;
    } else {
      current_.row = current_.row == R() - 1 ? 1 : current_.row + 1;
      current_.column = 1;
    }
    selection_end_ = current_;
  } else {
    edit_current_cell(code);
  }
}

}  // namespace kolbex::entry
