#include "shell/text_table.h"

#include <algorithm>

namespace kolbex::shell {
namespace {

const std::string empty_text;

}  // namespace

TextTable::TextTable(int rows, int columns) { resize(rows, columns); }

const std::string& TextTable::text(int row, int column) const {
  return inside(row, column) ? cells_[index(row, column)] : empty_text;
}

void TextTable::set_text(int row, int column, std::string text) {
  if (!inside(row, column)) return;
  cell_changing(row, column);
  cells_[index(row, column)] = std::move(text);
}

void TextTable::clear() {
  shape_changing();
  for (std::string& s : cells_) s.clear();
}

void TextTable::restore(const GridContents& contents) {
  rows_ = contents.rows;
  columns_ = contents.columns;
  cells_.assign(contents.ends.size(), std::string());
  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i] = contents.text(i);
}

void TextTable::resize(int rows, int columns) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  if (rows == rows_ && columns == columns_) return;
  shape_changing();
  if (columns != columns_) {
    std::vector<std::string> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    for (int r = 0; r < std::min(rows, rows_); ++r)
      for (int c = 0; c < std::min(columns, columns_); ++c)
        cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)] =
            std::move(cells_[index(r, c)]);
    cells_ = std::move(cells);
  } else {
    cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  }
  rows_ = rows;
  columns_ = columns;
}

void TextTable::insert_empty_row(int row) {
  shape_changing();
  cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 0)),
                static_cast<std::size_t>(columns_), std::string());
  ++rows_;
}

void TextTable::erase_row(int row) {
  shape_changing();
  const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 0));
  cells_.erase(first, first + columns_);
  --rows_;
  current_.row = std::min(current_.row, rows_ - 1);
  selection_end_.row = std::min(selection_end_.row, rows_ - 1);
}

}  // namespace kolbex::shell
