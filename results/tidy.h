#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "results/calculation.h"
#include "results/pairs.h"
#include "results/quality.h"
#include "results/uncertainty.h"
#include "thermometry/run_options.h"

namespace kolbex::results {

// The tidy table: every results quantity of an analysis under one name that a data frame (pandas, R) takes
// as a column name as it is: letters, digits and "_", starting with a letter, unique, and kept from one
// version to the next. One row per analysis; a number at full precision; "no value" (a failed step, a pair
// not calculated, a quantity that does not apply) empty, never another analysis's value. Written as CSV
// (RFC 4180: comma-separated, quoted where a field needs it, UTF-8 without a byte order mark, "\n" line
// ends); each number is the shortest text that reads back to the same double.

enum class TidyKind : std::uint8_t { number, text };

struct TidyColumn {
  std::string_view name;
  std::string_view unit;  // "wt%", "apfu", "°C", "kbar", "mol%"; empty for a text, a count or a ratio
  TidyKind kind;
  int results_column;  // the column of the 188-column results table that shows it; -1 for none
  std::string_view meaning;
};

// The columns in their order: the analysis's row and sample, the results table's quantities in its order
// (its separator columns left out), then ln KD of each pair, the end-members, the failed steps and the
// flags.
const std::vector<TidyColumn>& tidy_columns();
// The index of a column by its name; -1 for none.
int tidy_column_index(std::string_view name);

// The tidy name of an analysis-table column as entered (the input of an analysis): "sample", "SiO2_wt",
// "La2O3_wt", "cubic", "Bt_P_kbar", "Cpx_Altot_apfu" ...; empty for the row number and the spacers.
std::string_view tidy_input_name(int analysis_column);
// The analysis-table column an input name names; 0 for none.
int analysis_column_of_tidy_name(std::string_view name);

// One analysis's values, by column: a number column's value in `numbers` (NaN for no value), a text
// column's in `texts` (empty for no value).
struct TidyRow {
  std::vector<double> numbers;
  std::vector<std::string> texts;
};

// The analysis as the tidy table has it, from a calculation made with "no value" as the fallback; the flags
// say which limits the analysis strayed beyond (`limits` tells low from high).
void tidy_row(const CalculatedAnalysis& analysis, const QualityLimits& limits, TidyRow& row);

// The flags of an analysis, ";" between them: its quality flags ("total_low", "cations_high",
// "fe3_all_iron", "not_normalised", "biotite_basis", "SiO2_wt:not_plain", "MgO_wt:absurd") and the range
// flags of its temperatures ("T_TFS78:outside_T", "T_TH84:outside_XCaPrime", "T_TEG79:outside_domain_XCa",
// "T_TRG74:P_extrapolated"). A temperature inside its range, or of a calibration without a published
// range, raises none.
std::string tidy_flags(const CalculatedAnalysis& analysis, const QualityLimits& limits);

// The analysis of a run recalculated for the tidy table: the same input (its partners as the run gave
// them) with "no value" as the fallback, and its quality flags assessed anew on that result.
void tidy_calculation(const CalculatedAnalysis& run_analysis, const thermometry::RunOptions& options,
                      const QualityLimits& limits, CalculatedAnalysis& out);

// CSV pieces. A field is quoted when it holds a comma, a double quote or a line end, a quote inside
// doubled.
void append_csv_field(std::string& out, std::string_view text);
// The shortest text that reads back to the same double ("0.1", "37.44", "1e-07", "-0"); nothing for NaN.
void append_shortest(std::string& out, double x);
std::string tidy_heading_line();  // the names, "\n" at the end
void append_tidy_line(const TidyRow& row, std::string& out);

// The tidy table written as the analyses arrive, through a buffer of fixed size: the heading line, then a
// line for each analysis, recalculated by tidy_calculation.
class TidyStream {
 public:
  TidyStream(std::ostream& out, const thermometry::RunOptions& options, const QualityLimits& limits);
  void add(const CalculatedAnalysis& run_analysis);
  // Writes what is left; false when the output failed.
  bool finish();

 private:
  static constexpr std::size_t flush_size = 1 << 18;
  void flush();
  std::ostream& out_;
  thermometry::RunOptions options_;
  QualityLimits limits_;
  CalculatedAnalysis analysis_;
  TidyRow row_;
  std::string buffer_;
};

// A table in tidy form held by column: the names, each column's kind, and its values (a number column's in
// `numbers`, a text column's in `texts`, the other of the two left empty).
struct TidyTable {
  std::vector<std::string> names;
  std::vector<TidyKind> kinds;
  std::vector<std::vector<double>> numbers;
  std::vector<std::vector<std::string>> texts;
  std::size_t rows = 0;
};
std::string csv_text(const TidyTable& table);

// The pairs table in tidy form: one row per garnet-partner pair, the partner's formula, ln KD, each
// calibration's temperature under the analyses' table's name ("T_TFS78") and the pair's flags.
TidyTable tidy_pairs(const std::vector<PairRow>& rows);
// The summary of the pairs by sample, mineral and calibration.
TidyTable tidy_pair_summary(const std::vector<PairSummaryRow>& rows);

// The Monte Carlo report in tidy form, one row per quantity of an analysis or pair: `quantity` the tidy
// column it describes ("Si_apfu", "Z_total", "Fe3_ratio", "Alm", "XCaPrime", "Bt_lnKD", "T_TFS78"; "group"
// and "species" for the share of draws naming `name`), the value without draws, the median, SD, 2.5 and
// 97.5 % points, the valid draws, the share (named, or outside the calibration's range), the quoted
// scatter, and the seed, draws and sigma source on every row.
TidyTable tidy_uncertainty(const UncertaintyReport& report);

// The columns as a Markdown table (name, unit, kind, results heading, meaning), for the documentation.
std::string tidy_columns_markdown();

}  // namespace kolbex::results
