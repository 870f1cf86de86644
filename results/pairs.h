#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "results/calculation.h"
#include "results/pairing.h"
#include "thermometry/calibration_ranges.h"

namespace kolbex::results {

// The temperatures of every garnet-partner pair, each with its calibration's range flag, and a summary of
// them by sample.

using CalibrationFlags =
    std::array<std::optional<thermometry::RangeFlag>, thermometry::calibrations_per_pair>;

// The range of calibration `index` (the order of the pair's results columns) of a pair.
const thermometry::CalibrationRange& calibration_range(thermometry::PartnerMineral pair, int index);

// The range flags of one pair's ten temperatures, from the pressure of the pair, the garnet's fractions
// and (for biotite) the partner's; none where the temperature is empty.
CalibrationFlags temperature_flags(thermometry::PartnerMineral pair,
                                   const thermometry::ExchangeThermometry& t,
                                   const thermometry::PartnerInputs& partners);
// Those of an analysis's results row.
std::array<CalibrationFlags, 3> temperature_flags(const CalculatedAnalysis& analysis);

// One pair's row.
struct PairRow {
  int garnet_row = 0;
  std::string sample_no, sample;  // the garnet's Sample No and the pair's rock sample
  std::string partner_label;
  thermometry::PartnerMineral mineral{};
  PairRule rule{};
  int averaged = 0;  // how many partners the garnet's results row averaged for this mineral
  double P = thermometry::no_pressure;
  PressureSource source = PressureSource::none;
  thermometry::RecalculatedPartner partner;
  thermometry::PartnerInputs amounts;  // the partner's, at P (0 without one)
  // ln KD and the ten temperatures (degrees Celsius) with their flags; NaN, "no value", where the pair
  // was not calculated or a step failed (never another analysis's value).
  double lnKD = std::numeric_limits<double>::quiet_NaN();
  std::array<double, thermometry::calibrations_per_pair> celsius{};
  CalibrationFlags flags;
  std::string note;  // why there are no temperatures ("no pressure", "the garnet is andradite ...")
};

// The rows of one garnet's pairs: `garnet` is the garnet's calculation, `g` its index in the pairing.
void add_pair_rows(const CalculatedAnalysis& garnet, std::size_t g, const Pairing& pairing,
                   const std::vector<PairingGarnet>& garnets, const thermometry::RunOptions& options,
                   std::vector<PairRow>& rows);

// Of one sample, one mineral, one calibration: how many pairs, how many had a temperature, how many had no
// pressure, and the median, least and greatest temperature (NaN without any).
struct PairSummaryRow {
  std::string sample;
  thermometry::PartnerMineral mineral{};
  std::string_view code;
  int pairs = 0, with_temperature = 0, without_pressure = 0;
  double median = std::numeric_limits<double>::quiet_NaN(), min = median, max = median;
};
// In the order the samples first appear, then by mineral and calibration column; only the minerals a
// sample has pairs with.
std::vector<PairSummaryRow> summarise_pairs(const std::vector<PairRow>& rows);

// A plain table for a text file, a workbook sheet or a window: headings and cells, each a text as shown
// and, for a number, its value; a flagged cell carries its tooltip.
struct PlainCell {
  std::string text;
  double value = std::numeric_limits<double>::quiet_NaN();  // a number's value; NaN for a text
  bool flagged = false;                                     // a temperature outside its range
  std::string tip;
  bool is_number() const { return !std::isnan(value); }
};
struct PlainTable {
  std::vector<std::string> headings;
  std::vector<std::vector<PlainCell>> rows;
};

PlainTable pairs_table(const std::vector<PairRow>& rows);
PlainTable pair_summary_table(const std::vector<PairSummaryRow>& rows);
// TAB-separated UTF-8, one heading row, CR LF line ends as the results table.
std::string table_text(const PlainTable& table);

}  // namespace kolbex::results
