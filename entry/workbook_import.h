#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entry/analysis_table.h"
#include "entry/delimited_text.h"

namespace kolbex::entry {

// The input template's rectangle: worksheet rows 1 to 101, columns A to BM.
inline constexpr int template_rows = 101, template_columns = 65;

// The shown sheet of a workbook, whole: worksheet cell (r + 1, c + 1) is cell (r, c) here. A cell holds
// the text form of its value (an empty cell, or none, gives the empty text), or, inside the template's
// rectangle, nothing for a value without a text form (an error value); outside it an error value reads
// as the empty text. What a sheet may hold is bounded: the worksheet's own limits (1,048,576 rows, 16,384
// columns), and cell texts of at most 256 MiB in all.
class WorkbookCells {
 public:
  static constexpr std::size_t text_limit = std::size_t{256} * 1024 * 1024;

  std::optional<std::string> at(int row, int column) const;
  // Every row up to the last that holds a value, each up to its last value; an error value reads empty.
  const FieldRows& rows() const { return rows_; }
  // Sets a cell; false when the sheet would exceed its bound.
  bool set(int row, int column, std::optional<std::string> text);

 private:
  FieldRows rows_;
  std::set<std::pair<int, int>> errors_;  // cells of the template's rectangle holding an error value
  std::size_t text_bytes_ = 0;
};

// The outcome of reading a workbook: the failure number (0; 53 "File not found", 75 "Path/File access
// error", 321 "Invalid file format", ...) with a reason, and the shown sheet when it was read whole.
struct WorkbookRead {
  int failure = 0;
  std::string reason;
  WorkbookCells cells;
};

// Reads a workbook file, .xlsx or .xls by its content (a zip or a Compound File), whatever its name.
WorkbookRead read_workbook(const std::filesystem::path& path);
// The .xlsx reader itself, on the bytes of a file.
WorkbookRead read_xlsx(std::string_view bytes);

// The text form of a number: the general format of the results ("40.1", "0.5", "1E-05").
std::string number_text(double x);

// Loading the input template: the table gets the 101 rows and 65 columns of the template's rectangle;
// each cell there becomes that table cell's text, except that a
// cell with an error value keeps the table's text. The current cell and the selection end are left at
// (100, 64), the last cell written. Returns how many rows below the rectangle, or with values right of it,
// hold anything (and were not placed).
std::size_t place_workbook(const WorkbookCells& cells, AnalysisTable& table);

}  // namespace kolbex::entry
