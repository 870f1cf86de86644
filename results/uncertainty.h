#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <istream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis_columns.h"
#include "results/calculation.h"
#include "results/pairing.h"
#include "results/pairs.h"
#include "thermometry/partner_analysis.h"

namespace kolbex::results {

// Monte Carlo uncertainty: how far each number of an analysis moves when its oxides (garnet and partners)
// and the pressure of its pairs are drawn from normal distributions about the measured values, each draw
// going through the whole calculation (formula, ferric iron, sites, name, the thirty temperatures).
// Every draw is calculated with the "no value" fallback, so nothing carries over from one draw to the
// next; the deterministic value beside the statistics is calculated the same way.

inline constexpr int default_draws = 1000;
inline constexpr int min_draws = 100, max_draws = 100000;
inline constexpr int max_threads = 2;
// A negative oxide draw is drawn again up to this many times, then set to 0.
inline constexpr int max_redraws = 100;

// ---------------------------------------------------------------------------------------------------------
// Where an oxide's 1 sigma comes from when the analysis gives none.

// A concentration band: the oxides from `min_wt` wt% (included) to `max_wt` (excluded); NaN leaves that
// side open. The default bands: ">10" from 10 wt%, "1-10" from 1 to 10 wt%, "<1" below 1 wt%.
struct SigmaBand {
  std::string name;  // ">10", "1-10", "<1" as written in a sigma file
  double min_wt = std::numeric_limits<double>::quiet_NaN();
  double max_wt = std::numeric_limits<double>::quiet_NaN();
  thermometry::Sigma sigma;
};

// An oxide's own 1 sigma in the table (applies to that oxide of the garnet and of every partner).
struct OxideSigma {
  std::string oxide;  // as the analysis table and partner analyses write it: "SiO2", "FeO", "K2O"
  thermometry::Sigma sigma;
};

// The sigma table of a run. An oxide's 1 sigma is, first, the one its analysis gives (a sigma column of
// the import); else the table's row for that oxide; else the band of its concentration. A pressure's is
// the one its pair's row gives (the partner's or the garnet's P sigma), else `pressure`, else none.
struct SigmaTable {
  std::vector<OxideSigma> oxides;
  // Above 10 wt%: 1 %; 1-10 wt%: 3 %; below 1 wt%: 10 % (relative). Defaults, not measurements: counting
  // errors of minor oxides alone are often 10-40 % 1 sigma (Wieser et al. 2023, Journal of Petrology).
  std::vector<SigmaBand> bands = default_bands();
  thermometry::Sigma pressure;  // run-wide, kbar or %; not given by default
  // What this table is, for every output: "default bands (1 % > 10 wt%, 3 % 1-10 wt%, 10 % < 1 wt%)" or
  // "sigma file NAME". The analyses' own sigma columns are named beside it by the report.
  std::string source = "default bands (1 % above 10 wt%, 3 % for 1-10 wt%, 10 % below 1 wt%)";

  static std::vector<SigmaBand> default_bands();
  // The 1 sigma (absolute, wt%) of an oxide of `wt` wt% that its analysis gives no sigma for; 0 for an
  // oxide that is 0 or not a number (not analysed).
  double absolute(std::string_view oxide, double wt) const;
};

// A sigma file: CSV (comma, semicolon or TAB), a heading row "quantity,sigma,unit", then one row per
// oxide, band or pressure:
//   quantity  an oxide ("SiO2", "FeO", a partner's "K2O"), a band ">10", "1-10", "<1" (wt%), or "P"
//   sigma     a number >= 0
//   unit      "wt%" or "abs" (absolute, wt%), "%" or "rel" (relative, per cent of the value); for P,
//             "kbar" (absolute) or "%"
// Blank lines and lines starting with '#' are skipped. The bands given replace the default bands (all
// three when any is given; a band left out then has no sigma). Nothing, with "line N: why" in `error`,
// for a file with a bad row.
std::optional<SigmaTable> read_sigma_csv(std::istream& in, std::string& error);
std::optional<SigmaTable> read_sigma_file(const std::string& path, std::string& error);

// ---------------------------------------------------------------------------------------------------------
// What is drawn: one garnet analysis with its pairs.

// One garnet-partner pair of a unit.
struct UncertaintyPair {
  std::string label;                      // the partner's label
  thermometry::PartnerAnalysis partner;   // its oxides and their sigmas as measured
  thermometry::PartnerMineral mineral{};  // the mineral the pairing paired it as
  thermometry::PyroxeneIron iron{};       // how a pyroxene without Fe2O3 gets its Fe3+
  double P = thermometry::no_pressure;    // the pair's pressure, kbar (NaN: none, no temperatures)
  thermometry::Sigma P_sigma;             // its own 1 sigma (the partner's or the garnet's P sigma)
};

// One garnet analysis as it is drawn. The pressures of a unit (its pairs' and its typed partners') move
// together: one normal deviate per draw, times each pressure's own 1 sigma, as the pressure of one rock;
// a pressure drawn at or below 0 leaves its pair without temperatures in that draw (an invalid draw). The
// results row's partners (input.partners) come either typed into the row, as apfu amounts without a sigma
// (held fixed in every draw, only their pressure drawn), or from the pairing, as the mean of its pairs
// (`from_pairs`): those are formed again in every draw from the drawn partners, at the mean of the drawn
// pressures.
struct UncertaintyUnit {
  int row = 0;        // the analysis's row of the table or file (1 the first)
  std::string label;  // its Sample No
  AnalysisInput input;
  // The analysis's own 1 sigma of each weight-percent column (engine::oxide_columns order); NaN where not
  // given.
  std::array<thermometry::Sigma, engine::oxide_column_count> sigma{};
  thermometry::Sigma P_sigma;  // of the pressures of the row's typed partners (the garnet row's P sigma)
  unsigned from_pairs = 0;     // bit 0 biotite, 1 clinopyroxene, 2 orthopyroxene
  std::vector<UncertaintyPair> pairs;

  // A stable hash of the label and every value drawn from (garnet oxides, typed partner amounts and
  // pressures, the pairs' partner oxides and pressures): the analysis's substream key.
  std::uint64_t hash() const;
};

// A unit from what kolbex-calc and the results window already have: the calculated analysis, its row's
// context (sigma columns and pressure sigma; nullptr for none), and, when it was paired, the pairing, its
// index `g` among the pairing's garnets and the partner analyses the pairing was made from.
UncertaintyUnit uncertainty_unit(const CalculatedAnalysis& analysis,
                                 const thermometry::GarnetContext* context, const Pairing* pairing = nullptr,
                                 std::size_t g = 0,
                                 const std::vector<thermometry::PartnerAnalysis>* partners = nullptr,
                                 thermometry::PyroxeneIron iron = thermometry::PyroxeneIron::charge_balance);
// The units of a run: `garnets` and `pairing` may be empty (nothing paired); an analysis is matched to its
// pairing garnet by row, and to its context (from `garnets`, else `contexts` by row).
std::vector<UncertaintyUnit> uncertainty_units(
    const std::vector<CalculatedAnalysis>& analyses, const std::vector<PairingGarnet>& garnets,
    const Pairing& pairing, const std::vector<thermometry::PartnerAnalysis>& partners,
    thermometry::PyroxeneIron iron = thermometry::PyroxeneIron::charge_balance);

// ---------------------------------------------------------------------------------------------------------
// The run.

struct UncertaintyOptions {
  int draws = default_draws;  // per analysis, min_draws to max_draws
  std::uint64_t seed = 1;
  int threads = 1;  // 1 or 2; the results are the same with either
  SigmaTable sigma;
  thermometry::RunOptions run;
};
// Why options cannot run ("draws must be 100 to 100000"), or empty.
std::string check_options(const UncertaintyOptions& options);

// What a report row describes.
enum class UncertainQuantity : std::uint8_t {
  formula,          // formula amounts and totals, apfu
  ferric_ratio,     // Fe3+ / (Fe3+ + Fe2+)
  end_member,       // mol %
  garnet_fraction,  // XMg, XFe, XCa, XMn, Mg#, XCa'
  lnKD,
  temperature,  // degrees Celsius
  group,        // share of draws naming the group
  species,      // share of draws naming the species
};

// One row of the report: one quantity of one analysis (or of one of its pairs). A draw whose value is
// empty (no value, a temperature not given) is invalid and left out of the statistics, never taken as 0.
struct UncertaintyRow {
  int row = 0;           // the analysis's row
  std::string analysis;  // its label
  std::string pair;      // "" for the analysis's own results row; else "Bt <partner label>"
  UncertainQuantity kind{};
  std::string
      quantity;  // "Si", "Total (apfu)", "Fe3+/ΣFe", "Alm", "XMg", "ln KD Grt-Bt", "TT76", "almandine"
  double deterministic = std::numeric_limits<double>::quiet_NaN();  // species/group: 1 named, 0 not
  double median = std::numeric_limits<double>::quiet_NaN();
  double sd = std::numeric_limits<double>::quiet_NaN();    // sample SD (n - 1)
  double p2_5 = std::numeric_limits<double>::quiet_NaN();  // 2.5 % point (linear interpolation)
  double p97_5 = std::numeric_limits<double>::quiet_NaN();
  int valid = 0;  // draws with a value
  // Species and group: the share of all draws naming it. Temperature: the share of its valid draws
  // outside its calibration's range (outside the data or the stated domain); NaN where the calibration
  // has no published range.
  double share = std::numeric_limits<double>::quiet_NaN();
  // Temperature: the scatter the calibration's publication quotes, degrees Celsius (NaN where none). It
  // is never added to the spread of the draws.
  double scatter_minus = std::numeric_limits<double>::quiet_NaN();
  double scatter_plus = std::numeric_limits<double>::quiet_NaN();
};

struct UncertaintyReport {
  std::uint64_t seed = 1;
  int draws = 0;
  std::string sigma_source;          // the table's source, and whether analyses gave their own sigma columns
  std::vector<UncertaintyRow> rows;  // by analysis in the order given, then pair, then quantity
  long long redrawn = 0;             // negative oxide draws drawn again
  long long zeroed = 0;              // oxide draws set to 0 after max_redraws tries
  bool cancelled = false;            // stopped by the cancel flag: rows hold the analyses finished
};

// Progress: analyses done, of all. Called from the calling thread only.
using UncertaintyProgress = std::function<void(std::size_t done, std::size_t total)>;

// The draws of every unit, `options.threads` at a time (one unit's draws held per thread); `cancel`, when
// given and set, stops the run after the analyses under way.
UncertaintyReport run_uncertainty(const std::vector<UncertaintyUnit>& units,
                                  const UncertaintyOptions& options, const UncertaintyProgress& progress = {},
                                  const std::atomic<bool>* cancel = nullptr);

// The values of one quantity of one unit in each draw again (NaN for an invalid draw; species and group
// 1 or 0), the same numbers the report was made of: for a histogram. `pair` and `quantity` as in the
// report's rows. Empty when the unit has no such quantity.
std::vector<double> draw_values(const UncertaintyUnit& unit, const UncertaintyOptions& options,
                                std::string_view pair, std::string_view quantity);

// The report's lines for the head of a text file or sheet: "Monte Carlo uncertainty: 1000 draws per
// analysis, seed 1", "sigma: ...", "negative draws: ...". UTF-8.
std::vector<std::string> uncertainty_caption(const UncertaintyReport& report);
// The report as a table: Row, Analysis, Pair, Quantity, Value, Median, SD, 2.5 %, 97.5 %, Valid draws,
// Share, Scatter -, Scatter +, and the seed, draws and sigma source repeated in their own columns on
// every row (so a sorted or filtered copy still says how it was made).
PlainTable uncertainty_table(const UncertaintyReport& report);
// table_text of the table: TAB-separated UTF-8, one heading row, CR LF (the caption is in its columns).
std::string uncertainty_text(const UncertaintyReport& report);

}  // namespace kolbex::results
