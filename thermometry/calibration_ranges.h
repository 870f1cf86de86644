#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "thermometry/calibration.h"
#include "thermometry/exchange_inputs.h"

namespace kolbex::thermometry {

// A calibration is named by its partner mineral and code: a code alone does not name one, TP85 heads both
// Powell's (1985) garnet-clinopyroxene and Perchuk et al.'s (1985) garnet-orthopyroxene thermometer.

// What a published limit restricts. The garnet fractions are those of GarnetFractions, over
// S = Mg + Fe2+ + Mn + Ca.
enum class Quantity : std::uint8_t {
  none,            // an unused place among a row's limits
  T,               // temperature, degrees Celsius
  P,               // pressure, kbar
  XCa,             // garnet Ca / S
  XCaPrime,        // garnet Ca / (Mg + Fe2+ + Ca), the XCa of a Mn-free garnet
  XMn,             // garnet Mn / S
  XFe,             // garnet Fe2+ / S
  MgNumber,        // garnet Mg / (Mg + Fe2+)
  pyrope_percent,  // garnet 100 Mg / S, mol %
  CaMn,            // garnet (Ca + Mn) / (Ca + Mn + Fe2+ + Mg), that is XCa + XMn
  AlTi_bt,         // biotite (Al(VI) + Ti) / (Al(VI) + Ti + Fe2+ + Mg), that is XAl + XTi of BiotiteFractions
  Mg_percent_bt,   // biotite 100 Mg / (Mg + Fe2+), mol %
};

// What a limit describes.
enum class Basis : std::uint8_t {
  data_set,        // the experiments or natural pairs the calibration was fitted to
  fixed_pressure,  // the one pressure (or the two) of those experiments: no pressure range was calibrated
  domain,          // where the publication says the calibration applies, beyond or instead of its data
};

inline constexpr double unbounded = std::numeric_limits<double>::quiet_NaN();

// One published limit. min and max are inclusive; NaN leaves that side open.
struct Limit {
  Quantity quantity = Quantity::none;
  double min = unbounded, max = unbounded;
  Basis basis = Basis::data_set;
  std::string_view source;  // where the publication states it: pages, tables, the abstract
};

inline constexpr int max_limits = 5;

// A calibration's published range. A row without limits is a calibration for which no range was found
// in its publication: it is never taken to be inside or outside anything.
struct CalibrationRange {
  PartnerMineral pair;
  std::string_view code;       // the results column heading
  std::string_view citation;   // authors and year
  std::string_view reference;  // the full reference
  std::array<Limit, max_limits> limits;
  // The temperature scatter the publication quotes for its thermometer, degrees Celsius below and above
  // (both positive; NaN when none is quoted).
  double scatter_minus = unbounded, scatter_plus = unbounded;
  // What the publication says without a number (never checked), or why no range is given.
  std::string_view note;
};

constexpr bool is_unbounded(double x) { return x != x; }  // NaN; std::isnan is not constexpr in C++20

constexpr bool has_published_range(const CalibrationRange& r) {
  return r.limits[0].quantity != Quantity::none;
}

inline constexpr int calibration_range_count = 3 * calibrations_per_pair;

// The thirty rows, in the order of the three calibration tables. Pages and tables are those of the
// publication in `reference`; "abstract" is its published abstract.
// clang-format off
inline constexpr std::array<CalibrationRange, calibration_range_count> calibration_ranges = [] {
  using enum PartnerMineral;
  using enum Quantity;
  using enum Basis;
  constexpr double _ = unbounded;
  constexpr std::string_view not_found =
      "no temperature, pressure or composition range of the publication was found";
  return std::array<CalibrationRange, calibration_range_count>{{
      {biotite, "TT76", "Thompson (1976)",
       "Thompson, A.B. (1976) American Journal of Science 276, 425–454", {}, _, _, not_found},
      {biotite, "TFS78", "Ferry & Spear (1978)",
       "Ferry, J.M. & Spear, F.S. (1978) Experimental calibration of the partitioning of Fe and Mg between "
       "biotite and garnet. Contributions to Mineralogy and Petrology 66, 113–117",
       {{{T, 550, 800, data_set, "abstract, p. 113: the exchange experiments at 550–800 °C"},
         {P, 2.07, 2.07, fixed_pressure, "abstract, p. 113: all experiments at 2.07 kbar"},
         {CaMn, _, 0.20, domain, "pp. 113–117: garnet (Ca+Mn)/(Ca+Mn+Fe+Mg) up to 0.20"},
         {AlTi_bt, _, 0.15, domain, "pp. 113–117: biotite (Al(VI)+Ti)/(Al(VI)+Ti+Fe+Mg) up to 0.15"}}},
       50, 50,
       "synthetic Fe-Mg garnet and annite-phlogopite biotite; the abstract offers the thermometer for "
       "garnet and biotite close to binary Fe-Mg compounds"},
      {biotite, "THS82", "Hodges & Spear (1982)",
       "Hodges, K.V. & Spear, F.S. (1982) American Mineralogist 67, 1118–1134", {}, _, _, not_found},
      {biotite, "TPL83", "Perchuk & Lavrent'eva (1983)",
       "Perchuk, L.L. & Lavrent'eva, I.V. (1983) In: Saxena, S.K. (ed.) Kinetics and Equilibrium in "
       "Mineral Reactions, Advances in Physical Geochemistry 3, Springer, 199–239",
       {{{T, 575, 950, data_set, "Tables 13–14: the experiments at 575–950 °C"},
         {P, 6, 6, fixed_pressure, "Tables 13–14: the experiments at about 6 kbar"},
         {pyrope_percent, 4.9, 76.5, data_set, "Tables 13–14: garnet Mg of the run products"},
         {Mg_percent_bt, 22.4, 83, data_set, "Tables 13–14: biotite Mg of the run products"}}},
       _, _, {}},
      {biotite, "TGS84", "Ganguly & Saxena (1984)",
       "Ganguly, J. & Saxena, S.K. (1984) American Mineralogist 69, 88–97", {}, _, _, not_found},
      {biotite, "T1IM85", "Indares & Martignole (1985)",
       "Indares, A. & Martignole, J. (1985) American Mineralogist 70, 272–278 (model 1)", {}, _, _,
       not_found},
      {biotite, "T2IM85", "Indares & Martignole (1985)",
       "Indares, A. & Martignole, J. (1985) American Mineralogist 70, 272–278 (model 2)", {}, _, _,
       not_found},
      {biotite, "TD91", "Dasgupta et al. (1991)",
       "Dasgupta, S., Sengupta, P., Guha, D. & Fukuoka, M. (1991) Contributions to Mineralogy and "
       "Petrology 109, 130–137", {}, _, _, not_found},
      {biotite, "TDB92GS84", "Bhattacharya et al. (1992)",
       "Bhattacharya, A., Mohanty, L., Maji, A., Sen, S.K. & Raith, M. (1992) Non-ideal mixing in the "
       "phlogopite-annite binary: constraints from experimental data on Mg-Fe partitioning and a "
       "reformulation of the biotite-garnet geothermometer. Contributions to Mineralogy and Petrology 111, "
       "87–93 (with the garnet mixing model of Ganguly & Saxena 1984)",
       {{{T, 550, 950, data_set, "abstract, p. 87: the biotite mixing retrieved over 550–950 °C"},
         {P, 2.07, 6, fixed_pressure,
          "pp. 87–91: the experiments of Ferry & Spear (1978) at 2.07 kbar and of Perchuk & Lavrent'eva "
          "(1983) at 6 kbar"},
         {XCa, _, 0.25, domain, "pp. 87–91: garnet XCa below 0.25"}}},
       _, _, {}},
      {biotite, "TDB92HW84", "Bhattacharya et al. (1992)",
       "Bhattacharya, A., Mohanty, L., Maji, A., Sen, S.K. & Raith, M. (1992) Non-ideal mixing in the "
       "phlogopite-annite binary: constraints from experimental data on Mg-Fe partitioning and a "
       "reformulation of the biotite-garnet geothermometer. Contributions to Mineralogy and Petrology 111, "
       "87–93 (with the garnet mixing model of Hackler & Wood)",
       {{{T, 550, 950, data_set, "abstract, p. 87: the biotite mixing retrieved over 550–950 °C"},
         {P, 2.07, 6, fixed_pressure,
          "pp. 87–91: the experiments of Ferry & Spear (1978) at 2.07 kbar and of Perchuk & Lavrent'eva "
          "(1983) at 6 kbar"},
         {XCa, _, 0.25, domain, "pp. 87–91: garnet XCa below 0.25"}}},
       _, _, {}},

      {clinopyroxene, "TRG74", "Råheim & Green (1974)",
       "Råheim, A. & Green, D.H. (1974) Contributions to Mineralogy and Petrology 48, 179–203",
       {{{T, 600, 1400, data_set, "the experiments at 600–1400 °C"},
         {P, 20, 40, data_set, "the experiments at 20–40 kbar"}}},
       _, _, "experiments on a tholeiitic bulk composition"},
      {clinopyroxene, "TEG79", "Ellis & Green (1979)",
       "Ellis, D.J. & Green, D.H. (1979) Contributions to Mineralogy and Petrology 71, 13–22",
       {{{T, 750, 1300, data_set, "pp. 13–20: the experiments at 750–1300 °C"},
         {P, 24, 30, data_set, "pp. 13–20: the experiments at 24–30 kbar"},
         {XCa, 0.20, 0.44, data_set, "pp. 13–20: the garnet XCa tested"}}},
       _, _, {}},
      {clinopyroxene, "TG79", "Ganguly (1979)",
       "Ganguly, J. (1979) Garnet and clinopyroxene solid solutions, and geothermometry based on Fe-Mg "
       "distribution coefficient. Geochimica et Cosmochimica Acta 43, 1021–1029",
       {{{T, 800, 1400, domain, "the temperatures the formulation is given for"},
         {XCa, _, 0.30, domain, "grossular up to about 30 mol %"},
         {XMn, _, 0.30, domain, "spessartine up to about 30 mol %"}}},
       35, 35,
       "the abstract restricts the thermometer to Na-poor bulk compositions (no Na content is given, so "
       "it is not checked); the model is built from mixing data and selected experiments, not fitted to "
       "one data set, so its limits are taken as its domain"},
      {clinopyroxene, "TP85", "Powell (1985)",
       "Powell, R. (1985) Journal of Metamorphic Geology 3, 231–243", {}, _, _, not_found},
      {clinopyroxene, "TK88", "Krogh (1988)",
       "Krogh, E.J. (1988) The garnet-clinopyroxene Fe-Mg geothermometer - a reinterpretation of existing "
       "experimental data. Contributions to Mineralogy and Petrology 99, 44–48",
       {{{T, 600, 1300, data_set, "pp. 45–48: the experiments at 600–1300 °C"},
         {P, 20, 40, data_set, "pp. 45–48: the experiments at 20–40 kbar"},
         {XCa, 0.10, 0.50, data_set, "pp. 45–48: the garnet XCa of the experiments"}}},
       80, 84, {}},
      {clinopyroxene, "TA94", "Ai (1994)",
       "Ai, Y. (1994) Contributions to Mineralogy and Petrology 115, 467–473",
       {{{T, 600, 1500, data_set, "p. 468: the experiments at 600–1500 °C"},
         {P, 10, 60, data_set, "p. 468: the experiments at 10–60 kbar"}}},
       100, 100, {}},
      {clinopyroxene, "TG96", "Ganguly et al. (1996)",
       "Ganguly, J., Cheng, W. & Tirone, M. (1996) Thermodynamics of aluminosilicate garnet solid "
       "solution: new experimental data, an optimized model, and thermometric applications. Contributions "
       "to Mineralogy and Petrology 126, 137–151",
       {}, _, _,
       "the abstract gives a garnet mixing model applied to the Fe-Mg exchange with both pyroxenes and "
       "tested on natural assemblages; it states no temperature, pressure or composition range"},
      {clinopyroxene, "TN09", "Nakamura (2009)",
       "Nakamura, D. (2009) A new formulation of garnet-clinopyroxene geothermometer based on accumulation "
       "and statistical analysis of a large experimental data set. Journal of Metamorphic Geology 27, "
       "495–508",
       {}, _, _,
       "the abstract gives the data set (333 experimental garnet-clinopyroxene pairs from graphite "
       "capsules) but not its temperature, pressure or composition range"},
      {clinopyroxene, "TL98", "Liu (1998)", "Liu (1998)",
       {{{T, 600, 950, data_set, "600–950 °C (no page confirmed)"},
         {P, 8, 30, data_set, "8–30 kbar (no page confirmed)"}}},
       _, _,
       "volume and pages of the publication not confirmed; whether the range is its data set or its "
       "domain was not confirmed either, and it is taken as the data set"},
      {clinopyroxene, "TKR00", "Krogh Ravna (2000)",
       "Krogh Ravna, E. (2000) Journal of Metamorphic Geology 18, 211–219",
       {{{T, 600, 1740, data_set, "Tables 1–2: the experiments at 600–1740 °C"},
         {P, 10, 60, data_set, "Tables 1–2: the experiments at 10–60 kbar"},
         {XCa, 0.09, 0.47, data_set, "Tables 1–2: garnet XCa of the experiments"},
         {MgNumber, 0.035, 0.89, data_set, "Tables 1–2: garnet Mg# of the experiments"},
         {XMn, _, 0.526, data_set, "Tables 1–2: garnet XMn of the experiments"}}},
       100, 100, {}},

      {orthopyroxene, "TD80", "Dahl (1980)",
       "Dahl, P.S. (1980) American Mineralogist 65, 852–866", {}, _, _, not_found},
      {orthopyroxene, "TR83", "Raith et al. (1983)",
       "Raith, M., Raase, P., Ackermand, D. & Lal, R.K. (1983) Transactions of the Royal Society of "
       "Edinburgh: Earth Sciences 73, 221–244", {}, _, _, not_found},
      {orthopyroxene, "TH84", "Harley (1984)",
       "Harley, S.L. (1984) Contributions to Mineralogy and Petrology 86, 359–373",
       {{{T, 800, 1200, data_set, "the experiments at 800–1200 °C"},
         {P, 5, 30, data_set, "the experiments at 5–30 kbar"},
         {XCaPrime, _, 0.20, data_set,
          "the garnet XCa of the experiments, which hold no Mn: XCa' = Ca / (Mg + Fe + Ca), the fraction "
          "the thermometer uses"}}},
       60, 60, {}},
      {orthopyroxene, "TSB84", "Sen & Bhattacharya (1984)",
       "Sen, S.K. & Bhattacharya, A. (1984) Contributions to Mineralogy and Petrology 88, 64–71", {}, _, _,
       not_found},
      {orthopyroxene, "TLG84", "Lee & Ganguly (1984)", "Lee, H.Y. & Ganguly, J. (1984)", {}, _, _,
       not_found},
      {orthopyroxene, "TP85", "Perchuk et al. (1985)",
       "Perchuk, L.L. and others (1985) Journal of Metamorphic Geology 3, 265–310",
       {{{T, 590, 840, domain, "p. 303: applied at about 590–840 °C"},
         {P, 3, 7.5, domain, "p. 303: applied at 3–7.5 kbar"},
         {XCa, _, 0.30, domain, "p. 303: garnet XCa below 0.30"},
         {XFe, 0.40, _, domain, "p. 303: garnet XFe of 0.40 or more"}}},
       _, _, {}},
      {orthopyroxene, "TLG88", "Lee & Ganguly (1988)",
       "Lee, H.Y. & Ganguly, J. (1988) Journal of Petrology 29, 93–113", {}, _, _, not_found},
      {orthopyroxene, "TPL90", "Perchuk & Lavrent'eva (1990)", "Perchuk, L.L. & Lavrent'eva, I.V. (1990)", {},
       _, _, not_found},
      {orthopyroxene, "TB91", "Bhattacharya et al. (1991)",
       "Bhattacharya, A., Krishnakumar, K.R., Raith, M. & Sen, S.K. (1991) Journal of Petrology 32, "
       "629–656", {}, _, _, not_found},
      {orthopyroxene, "TL93", "Lal (1993)", "Lal, R.K. (1993) Journal of Metamorphic Geology 11, 855–866", {},
       _, _, not_found},
  }};
}();
// clang-format on

// Every limit is well formed: a quantity, at least one bound, min <= max, a source; temperatures and
// pressures bounded on both sides; a published range has one temperature limit and at most one pressure
// limit; a fixed pressure only for P. A row without limits quotes no scatter.
constexpr bool is_well_formed(const CalibrationRange& r) {
  int temperatures = 0, pressures = 0;
  bool ended = false;
  for (const Limit& l : r.limits) {
    if (l.quantity == Quantity::none) {
      ended = true;
      continue;
    }
    if (ended || l.source.empty()) return false;  // limits are packed at the front
    if (is_unbounded(l.min) && is_unbounded(l.max)) return false;
    if (!is_unbounded(l.min) && !is_unbounded(l.max) && l.min > l.max) return false;
    if (l.basis == Basis::fixed_pressure && l.quantity != Quantity::P) return false;
    if (l.quantity == Quantity::T || l.quantity == Quantity::P) {
      if (is_unbounded(l.min) || is_unbounded(l.max)) return false;
      ++(l.quantity == Quantity::T ? temperatures : pressures);
    }
  }
  if (pressures > 1 || temperatures != (has_published_range(r) ? 1 : 0)) return false;
  const bool scatter = !is_unbounded(r.scatter_minus) || !is_unbounded(r.scatter_plus);
  if (scatter && !has_published_range(r)) return false;
  return !r.code.empty() && !r.citation.empty() && !r.reference.empty();
}
static_assert(std::ranges::all_of(calibration_ranges, is_well_formed));

// The rows of one pair.
constexpr int rows_of(PartnerMineral pair) {
  return static_cast<int>(std::ranges::count(calibration_ranges, pair, &CalibrationRange::pair));
}
static_assert(rows_of(PartnerMineral::biotite) == calibrations_per_pair);
static_assert(rows_of(PartnerMineral::clinopyroxene) == calibrations_per_pair);
static_assert(rows_of(PartnerMineral::orthopyroxene) == calibrations_per_pair);

// The row of a calibration, or nullptr for a code the pair does not have.
constexpr const CalibrationRange* find_calibration_range(PartnerMineral pair, std::string_view code) {
  for (const CalibrationRange& r : calibration_ranges)
    if (r.pair == pair && r.code == code) return &r;
  return nullptr;
}

// Each code of a calibration table has exactly one row of `pair`, and each row of `pair` exactly one
// calibration in the table: the two tables name the same ten calibrations. Where a table is a constant
// (in its own source) this is a static_assert; the tests check all three tables.
template <class Pair>
constexpr bool holds_each_code_once(const CalibrationTable<Pair>& table, PartnerMineral pair) {
  for (const Calibration<Pair>& c : table) {
    int rows = 0;
    for (const CalibrationRange& r : calibration_ranges) rows += r.pair == pair && r.code == c.code;
    if (rows != 1) return false;
  }
  for (const CalibrationRange& r : calibration_ranges) {
    if (r.pair != pair) continue;
    int calibrations = 0;
    for (const Calibration<Pair>& c : table) calibrations += c.code == r.code;
    if (calibrations != 1) return false;
  }
  return true;
}

// A pressure within this distance of the pressure(s) a calibration was made at is taken as that
// pressure. 1 kbar is about the uncertainty of a metamorphic pressure estimate; at 1 kbar the entered-
// pressure forms of TFS78 and TPL83 move by 9.56 K / (0.782 - ln K) and 9.56 K / (2.868 - ln K), a few
// degrees. Beyond it the calibration's pressure term is an extrapolation it was never tested on.
inline constexpr double pressure_tolerance_kbar = 1.0;

// The compositions a temperature was calculated with. NaN: unknown, and not checked.
struct RangeComposition {
  static constexpr double unknown = std::numeric_limits<double>::quiet_NaN();
  // Garnet, as GarnetFractions.
  double XMg = unknown, XFe = unknown, XCa = unknown, XMn = unknown, MgNumber = unknown, XCaPrime = unknown;
  // Biotite: (Al(VI) + Ti) / (Al(VI) + Ti + Fe2+ + Mg) and Mg / (Mg + Fe2+).
  double AlTi_bt = unknown, MgNumber_bt = unknown;
};

// The garnet part of a composition.
RangeComposition garnet_composition(const GarnetFractions& g);

// Where a temperature lies, from the most to the least serious. When several limits are passed the
// flag names the first of the most serious kind, in the row's order (temperature, pressure, then the
// compositions).
enum class RangeFlagKind : std::uint8_t {
  outside_calibration,    // beyond the temperatures, pressures or compositions of the calibration's data
  outside_domain,         // beyond where the publication says the calibration applies
  pressure_extrapolated,  // made at one pressure (or two), used more than pressure_tolerance_kbar away
  inside,                 // no known value beyond a limit
  no_published_range,     // no range was found to check against
};

struct RangeFlag {
  RangeFlagKind kind;
  const Limit* limit = nullptr;  // the limit passed; nullptr when inside or no published range
  double value = unbounded;      // the value that passed it, in the limit's units
};

// The flag of one temperature (degrees Celsius) calculated at pressure `kbar`. None for a temperature
// that is NaN (empty); an unknown (NaN) pressure or composition is not checked.
std::optional<RangeFlag> range_flag(const CalibrationRange& range, double celsius, double kbar,
                                    const RangeComposition& composition);

// The tooltip of a flagged temperature, for example "Ferry & Spear (1978): calibrated 550-800 °C at
// 2.07 kbar; T 845 °C is above 800 °C". UTF-8.
std::string range_tooltip(const CalibrationRange& range, const RangeFlag& flag);
// The flag in a few words, for a table cell: "inside", "outside calibration: T", "outside domain: garnet
// XCa", "pressure extrapolated", "no published range".
std::string range_flag_text(const RangeFlag& flag);
// The range alone, for a heading: "Ferry & Spear (1978): calibrated 550–800 °C at 2.07 kbar; garnet (Ca+Mn)/
// (Ca+Mn+Fe+Mg) ≤ 0.2; ...; quoted scatter ±50 °C", or "...: no published range".
std::string range_description(const CalibrationRange& range);

// How a quantity is named in the tooltip and the help ("T", "garnet XCa", ...).
std::string_view quantity_name(Quantity quantity);

}  // namespace kolbex::thermometry
