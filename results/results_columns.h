#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/analysis_columns.h"
#include "results/calculation.h"
#include "thermometry/calibration_ranges.h"

namespace kolbex::results {

// How a column's value becomes text.
enum class Format {
  text,     // unchanged
  general,  // entered values: plain decimal text
  fixed3,   // "#,##0.000": weight percentages and apfu
  fixed2,   // "#,##0.00": charge-class totals
  whole,    // "####": temperatures
  none,     // separator column: always empty
};

// A column's value for one analysis: a number, a text, or nothing (shown empty).
struct Field {
  enum class Kind { empty, number, text } kind = Kind::empty;
  double number = 0;
  std::string_view text;
};

struct ResultsColumn {
  std::string_view heading;  // row 1; brackets open and close the blocks, followed by the unit
  int width;                 // twips
  Format format;
  Field (*value)(const CalculatedAnalysis&);
  engine::CellAlignment heading_alignment = engine::CellAlignment::centred;  // row 1
};

inline constexpr int results_column_count = 188;
extern const std::array<ResultsColumn, results_column_count> results_columns;

// The results column that shows an analysis-table column's value as entered: an oxide its own column (the
// rare earths that of "Y2O3+REE2O3", where they are summed), a partner-mineral input its column; -1 for
// every other analysis-table column.
int entered_results_column(int analysis_column);

// A temperature column: its pair, its place among the pair's ten columns and its calibration's code.
struct TemperatureColumn {
  thermometry::PartnerMineral pair;
  int index;
  std::string_view code;
};
// The temperature shown in a results column, or nothing for any other column.
std::optional<TemperatureColumn> temperature_column(int results_column);
// The first results column of each pair's ten temperatures.
inline constexpr int first_temperature_column[] = {147, 163, 178};

// The background of a heading cell (row 1) in the partner-mineral and thermometer blocks: the partner
// inputs in their analysis-table block's colour, the temperatures in a deeper one.
std::optional<engine::Rgb> results_heading_colour(int column);

}  // namespace kolbex::results
