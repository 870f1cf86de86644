#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "entry/delimited_text.h"

namespace kolbex::entry {

// A probe export or a table from a paper, read by its column headings into the analysis table's layout.
//
// The heading row is the first of the first 20 rows in which at least three cells name oxides, and each
// column goes to the analysis-table column its heading names. Columns that have no place are listed, never
// dropped silently. Rows above the heading row (titles, units lines) and units rows directly below it are
// skipped and listed.

// Where a source column goes.
enum class ColumnRole {
  ignored,       // no place in the analysis table; listed
  oxide,         // an oxide of the table, by its formula
  total_fe2o3,   // total iron given as Fe2O3, converted to FeO
  sample,        // the sample name
  table_column,  // the cubic flag or a partner-mineral value, by the analysis table's own heading
};

struct SourceColumn {
  std::string heading;  // as the file has it
  ColumnRole role = ColumnRole::ignored;
  int target = 0;  // the analysis-table column (1 to 64); 0 when ignored
};

struct ImportPlan {
  std::size_t heading_row = 0;  // index of the heading row among the file's rows
  std::vector<std::string>
      skipped;  // the rows above it that hold anything (titles, units lines), joined by " | "
  std::vector<std::size_t> units_rows;  // indices of the units rows directly below it
  std::vector<SourceColumn> columns;    // one per field of the heading row
  bool decimal_comma = false;           // "37,44" is 37.44
  bool by_position = false;             // the heading row is the analysis table's own: read as laid out
  std::string refusal;                  // why the file cannot be imported; empty when it can
};

// The number of cells of a row that name oxides: what makes a heading row.
int oxide_names(const Fields& row);

// Whether a row holds units or decorations only ("wt%", "wt.%", "(wt%)", "%", "ppm", "apfu", "oxide",
// "Wt %"), and at least one of them.
bool is_units_row(const Fields& row);

// Finds the heading row and the place of every column, from the first rows of a file (at most
// first_rows_kept) and what its later rows say. A file without a heading row gets a refusal that says so
// (the caller may then read it in the analysis table's layout); so does one whose heading row has no
// analysis below it (no row with an oxide above 0).
ImportPlan plan_import(const FieldRows& first_rows, const LaterRows& later, char separator);
// The same for the whole of a file's rows.
ImportPlan plan_import(const FieldRows& rows, char separator);

// Whether `rows` has a heading row at all (at least three oxide names in one of the first 20 rows).
bool has_heading_row(const FieldRows& rows);
// Whether, without one, a row there names at least three elements (Si, Al, Fe ...): an export in element
// weight per cent, which must not be read as oxides.
bool has_element_heading_row(const FieldRows& rows);
// The refusal for such a file.
inline constexpr std::string_view element_percent_refusal =
    "its columns hold element percentages (Si, Al, Fe ...), not oxides: convert them to oxide weight per "
    "cent first";

// Sends source column `column` to analysis-table column `target` (0: ignore it), with the role that
// column gives: the sample name, an oxide (total Fe2O3 stays a conversion while it goes to FeO), or a
// table column. Then checks that no two columns share a place; the refusal names them.
void place_column(ImportPlan& plan, std::size_t column, int target);

// FeO per Fe2O3 for total iron given as Fe2O3: two FeO in one Fe2O3, by the oxide catalogue's molar masses.
double feo_per_fe2o3();

}  // namespace kolbex::entry
