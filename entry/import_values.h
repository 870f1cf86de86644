#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/analysis_columns.h"
#include "entry/heading_import.h"
#include "thermometry/partner_analysis.h"

namespace kolbex::entry {

class AnalysisTable;

// The values of an import: each row of the file, by the plan of its headings, becomes a row of the analysis
// table (columns 1 to 64), its values cleaned on the way: markers below detection ("<0.02", "b.d.l.",
// "n.d.", "-") and negative values become 0, a decimal comma a point, total iron as Fe2O3 becomes FeO.

using AnalysisRow = std::array<std::string, engine::analysis_column_count>;

// What became of one row of a file.
enum class RowOutcome {
  analysis,  // an oxide above 0: an analysis
  blank,     // nothing in any placed column
  units,     // a units row directly below the headings
  refused,   // values, but no oxide above 0 (a note, an average's label), or a mineral that is neither
             // a garnet nor a partner: listed, never calculated
  partner,   // a partner mineral's analysis (its mineral column says so): kept among the partners
};

// How many of the values set to 0 (negatives, and markers below detection) are named one by one; the rest
// are counted.
inline constexpr std::size_t listed_values = 1000;

struct ImportedAnalyses {
  std::vector<AnalysisRow> rows;
  int below_detection = 0;               // "<0.02", "b.d.l.", "n.d.", "-" and the like, set to 0
  std::vector<std::string> below;        // where they were, "row 5, TiO2: <0.02"; the first listed_values
  int negatives = 0;                     // negative values, set to 0 unless kept
  std::vector<std::string> negative;     // where they were, "row 12, MnO: -0.03"; the first listed_values
  std::vector<std::size_t> source_rows;  // of each of `rows`, the file row it came from (0 the first)
  // Of each of `rows`, what the file says of it beyond the analysis table's columns (its rock sample,
  // position, pair key, the pressure of its pairs); and the file's partner analyses, in their order.
  std::vector<thermometry::GarnetContext> contexts;
  std::vector<thermometry::PartnerAnalysis> partners;
  int garnets_in_partner_file = 0;   // garnet rows of a file read for its partners, left out
  int blank_rows = 0;                // rows with no value in any placed column, left out
  int units_rows = 0;                // units rows below the headings, left out
  std::vector<std::string> refused;  // rows with values but no oxide above 0, "row 40: Average | 7"
  std::vector<std::string> texts;    // non-numbers kept as text in a numeric cell, "row, heading: text"
};

// One row of the file (row `index` of it, counted from 0) imported by the plan into `analysis`, its values
// counted in `counts` (all but its rows). Only an analysis counts its values. The partner analyses a row
// gives go to `counts.partners`: the row itself when its mineral column names a partner (its outcome is
// then `partner`), or in a partner file every row with an oxide above 0 (its mineral, without a mineral
// column, to be found by its composition); a wide row's mineral-named columns beside its garnet, paired by
// key with it. Each partner's label is the row's sample column, its rock sample, position, pair key and
// pressure the row's. A name in the mineral column that is no mineral of Kolbex's refuses the row; a blank
// one makes the row a garnet unless its composition is a partner's (thermometry::identify_partner).
RowOutcome import_row(const Fields& fields, std::size_t index, const ImportPlan& plan, bool keep_negatives,
                      ImportedAnalyses& counts, AnalysisRow& analysis);

// What a garnet row (row `index`) of the file says beyond the analysis table's columns; a wide row's garnet
// without a pair key gets the row's own ("row 12"), which its partners carry too.
thermometry::GarnetContext garnet_context(const Fields& fields, std::size_t index, const ImportPlan& plan);

// Every row below the heading row, imported by the plan; nothing for a plan with a refusal or one read by
// position.
ImportedAnalyses import_analyses(const FieldRows& rows, const ImportPlan& plan, bool keep_negatives = false);

// Writes the analyses into rows 1 onwards of `table`, at most `limit` of them (the table must have that
// many rows), from analysis `first` (counted from 0) on; empty cells are left as they are. Returns how
// many were placed.
std::size_t place_analyses(const ImportedAnalyses& analyses, AnalysisTable& table, std::size_t limit,
                           std::size_t first = 0);

// A row in the analysis table's layout: its fields from `skip` on (1 after a "Row No" heading, else 0) as
// columns 1 to 64.
void positional_row(const Fields& fields, std::size_t skip, AnalysisRow& analysis);
// How many leading fields a row read by position drops: 1 when the heading row (`plan`) starts with the
// table's row-number heading.
std::size_t positional_skip(const FieldRows& rows, const ImportPlan* plan);

// The summary of an import: the first line counts ("37 analyses, 12 columns recognised, 2 ignored: K2O,
// Total; 5 values below detection set to 0"), then one line per ignored or converted column, per skipped
// row, per refused row and per value kept as text. `count` is the number of analyses (when they were not
// kept in `analyses.rows`).
std::vector<std::string> import_summary(const ImportPlan& plan, const ImportedAnalyses& analyses);
std::vector<std::string> import_summary(const ImportPlan& plan, const ImportedAnalyses& analyses,
                                        std::size_t count);

}  // namespace kolbex::entry
