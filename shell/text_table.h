#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/text_grid.h"

namespace kolbex::shell {

// A TextGrid that holds its cells itself, row by row: the rectangle of texts both tables of analyses
// are (the garnets' and the partner minerals'), with the changes of shape their commands make.
class TextTable : public TextGrid {
 public:
  TextTable(int rows, int columns);

  int R() const override { return rows_; }
  int C() const override { return columns_; }
  std::string_view cell_text(int row, int column) const override { return text(row, column); }
  void set_cell_text(int row, int column, std::string text) override {
    set_text(row, column, std::move(text));
  }

  // A cell's text; the empty text outside the table. Setting a cell outside the table does nothing.
  const std::string& text(int row, int column) const;
  void set_text(int row, int column, std::string text);

  // Empties every cell, headings included.
  void clear();

 protected:
  void restore(const GridContents& contents) override;
  // R becomes `rows`: rows beyond it are dropped, new rows are empty. C becomes `columns` likewise.
  void resize(int rows, int columns);
  // A row of empty cells inserted as row `row`; row `row` removed.
  void insert_empty_row(int row);
  void erase_row(int row);
  std::string& at(int row, int column) { return cells_[index(row, column)]; }
  bool inside(int row, int column) const {
    return row >= 0 && row < rows_ && column >= 0 && column < columns_;
  }

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }

  int rows_ = 0;
  int columns_ = 0;
  std::vector<std::string> cells_;
};

}  // namespace kolbex::shell
