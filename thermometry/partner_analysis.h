#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "thermometry/exchange_inputs.h"
#include "thermometry/partner_formula.h"

namespace kolbex::thermometry {

// The minerals of a file of analyses: the garnets, and the partners of the exchange thermometers.
enum class Mineral : std::uint8_t { garnet, biotite, clinopyroxene, orthopyroxene };

// A mineral by the names and abbreviations probe tables use, in any case: Grt, Gt, garnet; Bt, biotite;
// Cpx, Omp, Di, Aug, clinopyroxene, omphacite, diopside, augite; Opx, En, Hy, orthopyroxene, enstatite,
// hypersthene. Nothing for any other text.
std::optional<Mineral> mineral_named(std::string_view name);
// "Grt", "Bt", "Cpx", "Opx".
std::string_view mineral_abbreviation(Mineral mineral);
std::optional<PartnerMineral> partner_of(Mineral mineral);
Mineral mineral_of(PartnerMineral partner);

// Where in the rock an analysis was made, as far as pairing cares.
enum class Position : std::uint8_t { none, rim, core, matrix, inclusion, contact };
// "rim", "core", "matrix", "inclusion" (or "incl", "incl."), "contact", in any case; none for any other.
Position position_named(std::string_view name);
std::string_view position_name(Position position);  // empty for none

inline constexpr double no_pressure = std::numeric_limits<double>::quiet_NaN();

// One standard deviation (1 sigma) of a measured value: absolute, in the value's own unit (wt% for an
// oxide, kbar for a pressure), or relative, in per cent of the value. NaN when not given.
struct Sigma {
  double value = std::numeric_limits<double>::quiet_NaN();
  bool relative = false;
  bool given() const { return value == value; }
  // The absolute 1 sigma of `x`: the value itself, or its share of |x|.
  double of(double x) const { return relative ? (x < 0 ? -x : x) * value / 100.0 : value; }
  // Two sigmas not given are the same.
  bool operator==(const Sigma& o) const {
    return relative == o.relative && (value == o.value || (value != value && o.value != o.value));
  }
};

// The 1 sigma of one analysis-table column (2 SiO2 ... the last rare-earth oxide).
struct ColumnSigma {
  int column = 0;
  Sigma sigma;
  bool operator==(const ColumnSigma&) const = default;
};

// A partner-mineral analysis as the probe measured it: its rock sample, its own label, the mineral (or
// nothing, to be found by its composition), where it was measured, the key that pairs it with one garnet,
// the pressure of its pair (kbar, NaN when not given), and its oxides (wt%).
struct PartnerAnalysis {
  std::string sample, label;
  std::optional<PartnerMineral> mineral;
  Position position = Position::none;
  std::string pair_key;
  double P = no_pressure;
  PartnerOxides oxides;
  // The 1 sigma of each oxide measured with it (partner_oxide_field order) and of the pressure (kbar).
  std::array<Sigma, partner_oxide_count> sigma{};
  Sigma P_sigma{};
};

// What the analysis table has no column for, of one garnet analysis: its rock sample, where it was
// measured, its pair key, the pressure of its pairs (kbar, NaN when not given); the 1 sigma of its oxides
// and of that pressure; and where along a traverse it lies: the traverse's name, the distance along it
// and the stage coordinates, all in micrometres (NaN when not given).
struct GarnetContext {
  std::string sample;
  Position position = Position::none;
  std::string pair_key;
  double P = no_pressure;
  std::vector<ColumnSigma> sigmas{};  // by ascending column, only those given
  Sigma P_sigma{};
  std::string traverse{};
  double distance = std::numeric_limits<double>::quiet_NaN();
  double x = std::numeric_limits<double>::quiet_NaN(), y = x;
  // Two numbers not given are the same.
  bool operator==(const GarnetContext& o) const {
    const auto same = [](double a, double b) { return a == b || (a != a && b != b); };
    return sample == o.sample && position == o.position && pair_key == o.pair_key && same(P, o.P) &&
           sigmas == o.sigmas && P_sigma == o.P_sigma && traverse == o.traverse &&
           same(distance, o.distance) && same(x, o.x) && same(y, o.y);
  }
};

// How a garnet's sample is found from its Sample No when the file names no rock sample: the whole name,
// its first characters, or its start up to the first of some separators ("G083-12_garnet1_rim_1" is
// sample "G083-12").
struct SampleRule {
  bool whole = false;
  std::size_t prefix = 0;  // when above 0: the first `prefix` characters
  std::string separators = "_ ";
  bool operator==(const SampleRule&) const = default;
};
std::string sample_of(std::string_view sample_no, const SampleRule& rule = {});
// A rule as a short text, "upto:_ " (the start up to the first of these characters), "prefix:7" or
// "whole", and back; nothing for a text that is no rule.
std::string sample_rule_text(const SampleRule& rule);
std::optional<SampleRule> sample_rule_named(std::string_view text);
// "the start of Sample No up to the first "_" or blank", "the first 7 characters of Sample No", "the whole
// Sample No".
std::string describe(const SampleRule& rule);

// A partner analysis recalculated for its pair: its mineral (as given, or found by its composition), the
// formula, the ferric-iron method, the thermometers' amounts (the pressure is the pair's, set by the
// caller), or why it cannot serve ("no mineral given, and its composition is no partner's: ...").
struct RecalculatedPartner {
  std::optional<PartnerMineral> mineral;
  bool identified = false;  // found by its composition
  std::string note;         // what the composition said, or why the analysis cannot serve
  std::optional<BiotiteFormula> biotite;
  std::optional<PyroxeneFormula> pyroxene;
  FerricIronMethod method = FerricIronMethod::all_ferrous;
  PartnerInputs amounts;  // the one partner, at P = 0
  bool usable() const { return biotite.has_value() || pyroxene.has_value(); }
};
// `iron`: how a pyroxene without a measured Fe2O3 gets its Fe3+.
RecalculatedPartner recalculate_partner(const PartnerAnalysis& analysis,
                                        PyroxeneIron iron = PyroxeneIron::charge_balance);

}  // namespace kolbex::thermometry
