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
  sample,        // the sample name (Sample No: of a garnet, the label of a partner analysis)
  table_column,  // the cubic flag or a partner-mineral value, by the analysis table's own heading
  // What the analysis table has no column for, kept beside it:
  mineral,        // which mineral a row is (Grt, Bt, Cpx, Opx ...)
  rock_sample,    // the rock sample the analysis belongs to
  position,       // rim, core, matrix, inclusion, contact
  pair_key,       // the key that pairs a garnet with its partner
  pressure,       // the pressure of the pair, kbar
  partner_oxide,  // an oxide only a partner analysis holds (K2O, BaO, NiO, Cl)
  sigma,          // the 1 sigma of an oxide or of the pressure ("SiO2 SD", "SiO2 %ERR", "P σ")
  traverse,       // the traverse (profile) an analysis lies on
  distance,       // its distance along the traverse
  x_coordinate,   // its stage coordinates
  y_coordinate,
};

struct SourceColumn {
  std::string heading;  // as the file has it
  ColumnRole role = ColumnRole::ignored;
  int target = 0;  // the analysis-table column (1 to 64); 0 when it has none
  // The partner oxide the column gives a partner analysis (thermometry::partner_oxide_field), -1 for none;
  // total iron given as Fe2O3 is converted to FeO there too.
  int partner_oxide = -1;
  bool partner_fe2o3_total = false;  // total iron given as Fe2O3, converted to FeO for a partner too
  // A wide row's column named for its mineral ("Bt SiO2", "SiO2 (Bt)", "Bt_SiO2"): what it gives is that
  // mineral's, not the garnet's. Empty for the garnet's and for a file of one mineral per row.
  std::string mineral;
  // A sigma column: the value it is the 1 sigma of, as an analysis-table column (0: none), a partner's
  // oxide (-1: none) or the pressure; and whether its numbers are per cent of that value (a "%" in a cell
  // makes that cell's so too).
  int sigma_target = 0;
  int sigma_partner_oxide = -1;
  bool sigma_pressure = false;
  bool relative = false;
  // What the column's numbers are multiplied by on the way in: 0.5 for a 2 sigma; for a distance or a
  // coordinate, micrometres per unit of its heading (1000 for mm); for an absolute sigma of total iron as
  // Fe2O3, FeO per Fe2O3.
  double scale = 1;
};

struct ImportPlan {
  std::size_t heading_row = 0;  // index of the heading row among the file's rows
  std::vector<std::string>
      skipped;  // the rows above it that hold anything (titles, units lines), joined by " | "
  std::vector<std::size_t> units_rows;  // indices of the units rows directly below it
  std::vector<SourceColumn> columns;    // one per field of the heading row
  bool decimal_comma = false;           // "37,44" is 37.44
  bool partners = false;                // a column names the mineral of each row, or a column a partner's
  bool partner_file = false;            // a file read for its partner analyses alone
  bool by_position = false;             // the heading row is the analysis table's own: read as laid out
  std::string refusal;                  // why the file cannot be imported; empty when it can
};

// Whether a plan's columns say more of an analysis than the analysis table holds (a rock sample, a position,
// a pair key, a pressure, a sigma, where along a traverse), or the file holds partners.
bool says_more(const ImportPlan& plan);

// What a column's role is called in an import's summary and preview ("1 sigma of SiO2, wt%", "distance
// along the traverse, um").
std::string role_text(const SourceColumn& column);

// The number of cells of a row that name oxides: what makes a heading row.
int oxide_names(const Fields& row);

// Whether a row holds units or decorations only ("wt%", "wt.%", "(wt%)", "%", "ppm", "apfu", "oxide",
// "Wt %"), and at least one of them.
bool is_units_row(const Fields& row);

// Finds the heading row and the place of every column, from the first rows of a file (at most
// first_rows_kept) and what its later rows say. A file without a heading row gets a refusal that says so
// (the caller may then read it in the analysis table's layout); so does one whose heading row has no
// analysis below it (no row with an oxide above 0).
ImportPlan plan_import(const FieldRows& first_rows, const LaterRows& later, char separator,
                       bool partner_file = false);
// The same for the whole of a file's rows.
ImportPlan plan_import(const FieldRows& rows, char separator, bool partner_file = false);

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

// Gives source column `column` a role the analysis table has no column for (mineral, rock sample, position,
// pair key, pressure; a partner's oxide where its heading names one), or ignores it; whether the file
// holds partners follows.
void set_column_role(ImportPlan& plan, std::size_t column, ColumnRole role);

// FeO per Fe2O3 for total iron given as Fe2O3: two FeO in one Fe2O3, by the oxide catalogue's molar masses.
double feo_per_fe2o3();

}  // namespace kolbex::entry
