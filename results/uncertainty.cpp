#include "results/uncertainty.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/oxide_catalogue.h"
#include "results/random.h"
#include "shell/number_format.h"
#include "thermometry/calibration_ranges.h"

namespace kolbex::results {
namespace {

using thermometry::PartnerMineral;
using thermometry::Sigma;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr int per_pair = thermometry::calibrations_per_pair;
constexpr std::array<PartnerMineral, 3> minerals = {PartnerMineral::biotite, PartnerMineral::clinopyroxene,
                                                    PartnerMineral::orthopyroxene};
constexpr std::size_t index_of(PartnerMineral m) { return static_cast<std::size_t>(m); }

// ---------------------------------------------------------------------------------------------------------
// The quantities of a garnet's own calculation, in the order of the report.

struct GarnetQuantity {
  std::string_view name;
  UncertainQuantity kind;
  double (*value)(const AnalysisResult&);
};

template <int I>
double apfu(const AnalysisResult& r) {
  return r.formula.apfu[I];
}
double ferric_ratio(const AnalysisResult& r) {
  const double fe3 = r.formula.apfu[engine::cation::Fe3], fe2 = r.formula.apfu[engine::cation::Fe2];
  return fe3 + fe2 > 0 ? fe3 / (fe3 + fe2) : nan;
}
template <double EndMembers::*F>
double end_member(const AnalysisResult& r) {
  return r.end_members.*F;
}
template <double thermometry::GarnetFractions::*F>
double fraction(const AnalysisResult& r) {
  return r.exchange.garnet.*F;
}

using Q = UncertainQuantity;
// clang-format off
constexpr auto garnet_quantities = std::to_array<GarnetQuantity>({
    {"Si", Q::formula, apfu<engine::cation::Si>},
    {"Ti", Q::formula, apfu<engine::cation::Ti>},
    {"Zr", Q::formula, apfu<engine::cation::Zr>},
    {"Hf", Q::formula, apfu<engine::cation::Hf>},
    {"Th", Q::formula, apfu<engine::cation::Th>},
    {"Sn", Q::formula, apfu<engine::cation::Sn>},
    {"Al", Q::formula, apfu<engine::cation::Al>},
    {"Cr", Q::formula, apfu<engine::cation::Cr>},
    {"V3+", Q::formula, apfu<engine::cation::V3>},
    {"Fe3+", Q::formula, apfu<engine::cation::Fe3>},
    {"Mn3+", Q::formula, apfu<engine::cation::Mn3>},
    {"Sc", Q::formula, apfu<engine::cation::Sc>},
    {"Y+REE", Q::formula, apfu<engine::cation::YREE>},
    {"Fe2+", Q::formula, apfu<engine::cation::Fe2>},
    {"Mg", Q::formula, apfu<engine::cation::Mg>},
    {"Mn2+", Q::formula, apfu<engine::cation::Mn2>},
    {"Zn", Q::formula, apfu<engine::cation::Zn>},
    {"Ca", Q::formula, apfu<engine::cation::Ca>},
    {"Na", Q::formula, apfu<engine::cation::Na>},
    {"Li", Q::formula, apfu<engine::cation::Li>},
    {"P", Q::formula, apfu<engine::cation::P>},
    {"V5+", Q::formula, apfu<engine::cation::V5>},
    {"Sb", Q::formula, apfu<engine::cation::Sb>},
    {"As", Q::formula, apfu<engine::cation::As>},
    {"Nb", Q::formula, apfu<engine::cation::Nb>},
    {"U", Q::formula, apfu<engine::cation::U>},
    {"Te", Q::formula, apfu<engine::cation::Te>},
    {"Total (apfu)", Q::formula, [](const AnalysisResult& r) { return r.formula.TotalApfu; }},
    {"Total Z", Q::formula, [](const AnalysisResult& r) { return r.sites.Z.total; }},
    {"Total Y", Q::formula, [](const AnalysisResult& r) { return r.sites.Y.total; }},
    {"Total X", Q::formula, [](const AnalysisResult& r) { return r.sites.X.total; }},
    {"Fe3+/ΣFe", Q::ferric_ratio, ferric_ratio},
    {"Alm", Q::end_member, end_member<&EndMembers::Alm>},
    {"Prp", Q::end_member, end_member<&EndMembers::Prp>},
    {"Sps", Q::end_member, end_member<&EndMembers::Sps>},
    {"Grs", Q::end_member, end_member<&EndMembers::Grs>},
    {"Alm4", Q::end_member, end_member<&EndMembers::Alm4>},
    {"Prp4", Q::end_member, end_member<&EndMembers::Prp4>},
    {"Sps4", Q::end_member, end_member<&EndMembers::Sps4>},
    {"Grs4", Q::end_member, end_member<&EndMembers::Grs4>},
    {"Adr4", Q::end_member, end_member<&EndMembers::Adr4>},
    {"Shr4", Q::end_member, end_member<&EndMembers::Shr4>},
    {"XMg", Q::garnet_fraction, fraction<&thermometry::GarnetFractions::XMg>},
    {"XFe", Q::garnet_fraction, fraction<&thermometry::GarnetFractions::XFe>},
    {"XCa", Q::garnet_fraction, fraction<&thermometry::GarnetFractions::XCa>},
    {"XMn", Q::garnet_fraction, fraction<&thermometry::GarnetFractions::XMn>},
    {"Mg#", Q::garnet_fraction, fraction<&thermometry::GarnetFractions::MgNumber>},
    {"XCa'", Q::garnet_fraction, fraction<&thermometry::GarnetFractions::XCaPrime>},
});
// clang-format on
constexpr std::size_t garnet_quantity_count = garnet_quantities.size();
constexpr std::size_t group_count = static_cast<std::size_t>(engine::Group::ungrouped) + 1;
constexpr std::size_t pair_quantity_count = 1 + per_pair;  // ln KD and the ten temperatures

std::string abbreviation(PartnerMineral m) {
  return std::string(thermometry::mineral_abbreviation(thermometry::mineral_of(m)));
}
std::string lnKD_name(PartnerMineral m) { return "ln KD Grt-" + abbreviation(m); }

double PartnerInputsP(const thermometry::PartnerInputs& p, PartnerMineral m) {
  switch (m) {
    case PartnerMineral::biotite: return p.biotite ? p.biotite->P : nan;
    case PartnerMineral::clinopyroxene: return p.clinopyroxene ? p.clinopyroxene->P : nan;
    case PartnerMineral::orthopyroxene: break;
  }
  return p.orthopyroxene ? p.orthopyroxene->P : nan;
}
bool has_partner(const thermometry::PartnerInputs& p, PartnerMineral m) {
  return !std::isnan(PartnerInputsP(p, m));
}
void set_pressure(thermometry::PartnerInputs& p, PartnerMineral m, double P) {
  switch (m) {
    case PartnerMineral::biotite:
      if (p.biotite) p.biotite->P = P;
      break;
    case PartnerMineral::clinopyroxene:
      if (p.clinopyroxene) p.clinopyroxene->P = P;
      break;
    case PartnerMineral::orthopyroxene:
      if (p.orthopyroxene) p.orthopyroxene->P = P;
      break;
  }
}
const thermometry::PairTemperatures& temperatures_of(const thermometry::ExchangeThermometry& t,
                                                     PartnerMineral m) {
  return m == PartnerMineral::biotite         ? t.biotite
         : m == PartnerMineral::clinopyroxene ? t.clinopyroxene
                                              : t.orthopyroxene;
}
bool is_outside(const std::optional<thermometry::RangeFlag>& f) {
  return f && (f->kind == thermometry::RangeFlagKind::outside_calibration ||
               f->kind == thermometry::RangeFlagKind::outside_domain);
}

Step step_of(PartnerMineral m) {
  return m == PartnerMineral::biotite         ? Step::biotite_pair
         : m == PartnerMineral::clinopyroxene ? Step::clinopyroxene_pair
                                              : Step::orthopyroxene_pair;
}
// The two hold the same partner of mineral `m`, value for value.
bool same_partner(const thermometry::PartnerInputs& a, const thermometry::PartnerInputs& b,
                  PartnerMineral m) {
  switch (m) {
    case PartnerMineral::biotite:
      return a.biotite && b.biotite && a.biotite->P == b.biotite->P && a.biotite->AlVI == b.biotite->AlVI &&
             a.biotite->Ti == b.biotite->Ti && a.biotite->Fe2 == b.biotite->Fe2 &&
             a.biotite->Mg == b.biotite->Mg;
    case PartnerMineral::clinopyroxene: {
      const auto& x = a.clinopyroxene;
      const auto& y = b.clinopyroxene;
      return x && y && x->P == y->P && x->AlTot == y->AlTot && x->FeTot == y->FeTot && x->Fe2 == y->Fe2 &&
             x->Mg == y->Mg;
    }
    case PartnerMineral::orthopyroxene: break;
  }
  const auto& x = a.orthopyroxene;
  const auto& y = b.orthopyroxene;
  return x && y && x->P == y->P && x->AlTot == y->AlTot && x->Fe2 == y->Fe2 && x->Mg == y->Mg;
}

// The mean of the pairs' amounts of one mineral (the drawn partners), into `row`, as the pairing forms a
// results row's partner: the amounts averaged, the pressure the mean of the pairs' when every pair has
// one, else 0.
struct MeanPartner {
  thermometry::PartnerInputs sum;
  double P = 0;
  int n = 0;
  bool every_pressure = true;
  void add(const thermometry::PartnerInputs& one, PartnerMineral m, double pressure) {
    ++n;
    if (std::isnan(pressure))
      every_pressure = false;
    else
      P += pressure;
    if (m == PartnerMineral::biotite && one.biotite) {
      auto& s = sum.biotite ? *sum.biotite : sum.biotite.emplace();
      s.AlVI += one.biotite->AlVI, s.Ti += one.biotite->Ti, s.Fe2 += one.biotite->Fe2,
          s.Mg += one.biotite->Mg;
    } else if (m == PartnerMineral::clinopyroxene && one.clinopyroxene) {
      auto& s = sum.clinopyroxene ? *sum.clinopyroxene : sum.clinopyroxene.emplace();
      s.AlTot += one.clinopyroxene->AlTot, s.FeTot += one.clinopyroxene->FeTot;
      s.Fe2 += one.clinopyroxene->Fe2, s.Mg += one.clinopyroxene->Mg;
    } else if (m == PartnerMineral::orthopyroxene && one.orthopyroxene) {
      auto& s = sum.orthopyroxene ? *sum.orthopyroxene : sum.orthopyroxene.emplace();
      s.AlTot += one.orthopyroxene->AlTot, s.Fe2 += one.orthopyroxene->Fe2, s.Mg += one.orthopyroxene->Mg;
    }
  }
  void into(thermometry::PartnerInputs& row, PartnerMineral m) const {
    const double k = n, pressure = every_pressure && n > 0 ? P / k : 0;
    switch (m) {
      case PartnerMineral::biotite:
        row.biotite = sum.biotite;
        if (row.biotite) {
          auto& s = *row.biotite;
          s.AlVI /= k, s.Ti /= k, s.Fe2 /= k, s.Mg /= k, s.P = pressure;
        }
        break;
      case PartnerMineral::clinopyroxene:
        row.clinopyroxene = sum.clinopyroxene;
        if (row.clinopyroxene) {
          auto& s = *row.clinopyroxene;
          s.AlTot /= k, s.FeTot /= k, s.Fe2 /= k, s.Mg /= k, s.P = pressure;
        }
        break;
      case PartnerMineral::orthopyroxene:
        row.orthopyroxene = sum.orthopyroxene;
        if (row.orthopyroxene) {
          auto& s = *row.orthopyroxene;
          s.AlTot /= k, s.Fe2 /= k, s.Mg /= k, s.P = pressure;
        }
        break;
    }
  }
};

// ---------------------------------------------------------------------------------------------------------
// One unit's draws.

// A value drawn from N(mean, sigma^2) truncated at 0: a negative draw is drawn again, at most max_redraws
// times, then 0.
struct DrawCounts {
  long long redrawn = 0, zeroed = 0;
};
double draw_positive(Xoshiro256& g, double mean, double sigma, DrawCounts& counts) {
  for (int i = 0; i <= max_redraws; ++i) {
    const double x = mean + sigma * g.normal();
    if (x >= 0) return x;
    if (i < max_redraws) ++counts.redrawn;
  }
  ++counts.zeroed;
  return 0;
}

struct DrawnOxide {
  double engine::GarnetOxides::*field;
  double mean, sigma;
};
struct DrawnPartnerOxide {
  double thermometry::PartnerOxides::*field;
  double mean, sigma;
};

double pressure_sigma(const Sigma& own, const SigmaTable& table, double P) {
  if (std::isnan(P) || P <= 0) return 0;
  if (own.given()) return own.of(P);
  if (table.pressure.given()) return table.pressure.of(P);
  return 0;
}

// The layout of a unit's values and the calculation of one draw.
class UnitDraws {
 public:
  UnitDraws(const UncertaintyUnit& unit, const UncertaintyOptions& options) : unit_(unit), options_(options) {
    const SigmaTable& table = options.sigma;
    for (std::size_t i = 0; i < engine::oxide_columns.size(); ++i) {
      const engine::AnalysisColumn& column =
          engine::analysis_columns[static_cast<std::size_t>(engine::oxide_columns[i])];
      const auto field = static_cast<double engine::GarnetOxides::*>(column.number);
      const double x = unit.input.oxides.*field;
      if (!(x > 0)) continue;  // 0 or blank: not analysed, no uncertainty
      const double s = unit.sigma[i].given() ? unit.sigma[i].of(x) : table.absolute(column.heading, x);
      if (s > 0) garnet_.push_back({field, x, s});
    }
    for (const UncertaintyPair& pair : unit.pairs) {
      std::vector<DrawnPartnerOxide>& drawn = partners_.emplace_back();
      for (std::size_t i = 0; i < thermometry::partner_oxide_count; ++i) {
        const auto field = thermometry::partner_oxide_field(i);
        const double x = pair.partner.oxides.*field;
        if (!(x > 0)) continue;
        const double s = pair.partner.sigma[i].given()
                             ? pair.partner.sigma[i].of(x)
                             : table.absolute(thermometry::partner_oxide_name(i), x);
        if (s > 0) drawn.push_back({field, x, s});
      }
      pair_P_sigma_.push_back(pressure_sigma(pair.P_sigma, table, pair.P));
    }
    for (const PartnerMineral m : minerals) {
      const bool averaged = (unit.from_pairs >> index_of(m)) & 1u;
      row_P_sigma_[index_of(m)] =
          averaged ? 0 : pressure_sigma(unit.P_sigma, table, PartnerInputsP(unit.input.partners, m));
      if (averaged || has_partner(unit.input.partners, m)) row_minerals_.push_back(m);
    }
    count_ = garnet_quantity_count + (row_minerals_.size() + unit.pairs.size()) * pair_quantity_count;
    twin_.assign(count_, -1);
    pair_row_.assign(unit.pairs.size(), false);
    for (std::size_t r = 0; r < row_minerals_.size(); ++r) {
      const PartnerMineral m = row_minerals_[r];
      if (!((unit.from_pairs >> index_of(m)) & 1u)) continue;
      std::ptrdiff_t found = -1;
      int n = 0;
      for (std::size_t p = 0; p < unit.pairs.size(); ++p)
        if (unit.pairs[p].mineral == m) {
          ++n;
          found = static_cast<std::ptrdiff_t>(garnet_quantity_count +
                                              (row_minerals_.size() + p) * pair_quantity_count);
        }
      if (n != 1) continue;
      pair_row_[static_cast<std::size_t>(found - static_cast<std::ptrdiff_t>(garnet_quantity_count)) /
                    pair_quantity_count -
                row_minerals_.size()] = true;
      for (std::size_t k = 0; k < pair_quantity_count; ++k)
        twin_[garnet_quantity_count + r * pair_quantity_count + k] = found + static_cast<std::ptrdiff_t>(k);
    }
    input_ = unit.input;
    for (const UncertaintyPair& pair : unit.pairs) {
      thermometry::PartnerAnalysis& partner = partner_work_.emplace_back(pair.partner);
      partner.mineral = pair.mineral;  // drawn compositions are not identified anew
    }
    pair_amounts_.resize(unit.pairs.size());
    pair_ok_.resize(unit.pairs.size());
  }

  // Values per draw: the garnet quantities, then of each mineral of the results row and of each pair ln KD
  // and the ten temperatures.
  std::size_t count() const { return count_; }
  const std::vector<PartnerMineral>& row_minerals() const { return row_minerals_; }

  // One draw (`g` nullptr: the measured values, undrawn) into `values` (count() of them), `outside` (a
  // flag per value, set for a temperature outside its calibration's range) and the name.
  void calculate(Xoshiro256* g, double* values, bool* outside, engine::SpeciesName& name,
                 DrawCounts& counts) {
    AnalysisInput& input = input_;  // the sample's text is kept from the unit, not copied each draw
    input.oxides = unit_.input.oxides;
    input.partners = unit_.input.partners;
    const double z_P = g ? g->normal() : 0;  // one pressure deviate shared by every pressure of the unit
    if (g)
      for (const DrawnOxide& o : garnet_) input.oxides.*o.field = draw_positive(*g, o.mean, o.sigma, counts);
    // The pairs' partners, drawn and recalculated.
    std::array<MeanPartner, 3> means{};
    for (std::size_t p = 0; p < unit_.pairs.size(); ++p) {
      const UncertaintyPair& pair = unit_.pairs[p];
      thermometry::PartnerAnalysis& partner = partner_work_[p];
      if (g)
        for (const DrawnPartnerOxide& o : partners_[p])
          partner.oxides.*o.field = draw_positive(*g, o.mean, o.sigma, counts);
      const thermometry::RecalculatedPartner r = thermometry::recalculate_partner(partner, pair.iron);
      pair_ok_[p] = r.usable();
      pair_amounts_[p] = r.amounts;
      double P = pair.P;
      if (!std::isnan(P) && pair_P_sigma_[p] > 0) P = std::max(P + z_P * pair_P_sigma_[p], 0.0);
      if (pair_ok_[p]) {
        means[index_of(pair.mineral)].add(r.amounts, pair.mineral, P);
        set_pressure(pair_amounts_[p], pair.mineral, std::isnan(P) ? 0 : P);
      }
    }
    for (const PartnerMineral m : minerals) {
      const std::size_t i = index_of(m);
      if ((unit_.from_pairs >> i) & 1u) {
        if (means[i].n > 0)
          means[i].into(input.partners, m);
        else
          set_pressure(input.partners, m, 0);  // no drawn partner could serve: not calculated
      } else if (row_P_sigma_[i] > 0) {
        set_pressure(input.partners, m,
                     std::max(PartnerInputsP(input.partners, m) + z_P * row_P_sigma_[i], 0.0));
      }
    }

    result_ = AnalysisResult::no_value();
    calculate_into(input, options_.run, result_);
    name = result_.name;
    for (std::size_t q = 0; q < garnet_quantity_count; ++q) {
      values[q] = garnet_quantities[q].value(result_);
      outside[q] = false;
    }
    std::size_t at = garnet_quantity_count;
    for (const PartnerMineral m : row_minerals_) {
      const thermometry::PairTemperatures& t = temperatures_of(result_.exchange, m);
      const bool shown = t.inputs_shown;
      values[at] = shown ? t.lnKD : nan;
      for (std::size_t k = 0; k < per_pair; ++k) values[at + 1 + k] = shown ? t.celsius[k] : nan;
      std::fill(outside + at, outside + at + pair_quantity_count, false);
      at += pair_quantity_count;
    }
    const bool garnet_failed =
        result_.failed.has(Step::recalculation) || result_.failed.has(Step::garnet_fractions);
    for (std::size_t p = 0; p < unit_.pairs.size(); ++p, at += pair_quantity_count) {
      const PartnerMineral m = unit_.pairs[p].mineral;
      std::fill(values + at, values + at + pair_quantity_count, nan);
      std::fill(outside + at, outside + at + pair_quantity_count, false);
      if (garnet_failed || !pair_ok_[p] || std::isnan(unit_.pairs[p].P)) continue;
      // A results row whose partner of this mineral is this pair's alone, at its pressure, has already
      // calculated the pair: the same amounts through the same thermometers.
      if (pair_row_[p] && same_partner(input.partners, pair_amounts_[p], m) &&
          !result_.failed.has(step_of(m))) {
        const thermometry::PairTemperatures& row = temperatures_of(result_.exchange, m);
        if (row.inputs_shown) {
          const CalibrationFlags flags = temperature_flags(m, result_.exchange, input.partners);
          values[at] = row.lnKD;
          for (std::size_t k = 0; k < per_pair; ++k) {
            values[at + 1 + k] = row.celsius[k];
            outside[at + 1 + k] = is_outside(flags[k]);
          }
          continue;
        }
      }
      thermometry::ExchangeThermometry t = AnalysisResult::no_value().exchange;
      const thermometry::ThermometrySteps steps = thermometry::estimate_temperatures(
          pair_amounts_[p], result_.formula, result_.name, options_.run, t);
      const thermometry::PairTemperatures& temperatures = temperatures_of(t, m);
      const bool failed = m == PartnerMineral::biotite         ? !steps.biotite
                          : m == PartnerMineral::clinopyroxene ? !steps.clinopyroxene
                                                               : !steps.orthopyroxene;
      if (!temperatures.inputs_shown || failed || !steps.garnet_fractions) continue;
      values[at] = temperatures.lnKD;
      const CalibrationFlags flags = temperature_flags(m, t, pair_amounts_[p]);
      for (int i = 0; i < per_pair; ++i) {
        const auto k = static_cast<std::size_t>(i);
        values[at + 1 + k] = temperatures.celsius[k];
        outside[at + 1 + k] = is_outside(flags[k]);
      }
    }
    // The results row's range flags; a row partner that is its one pair's has that pair's flags.
    at = garnet_quantity_count;
    for (const PartnerMineral m : row_minerals_) {
      const std::ptrdiff_t twin = twin_[at];
      if (twin >= 0 && std::memcmp(values + at, values + twin, pair_quantity_count * sizeof(double)) == 0) {
        std::copy(outside + twin, outside + twin + pair_quantity_count, outside + at);
      } else if (temperatures_of(result_.exchange, m).inputs_shown) {
        const CalibrationFlags flags = temperature_flags(m, result_.exchange, input.partners);
        for (std::size_t k = 0; k < per_pair; ++k) outside[at + 1 + k] = is_outside(flags[k]);
      }
      at += pair_quantity_count;
    }
  }

  // Of a value of the results row whose partner is the mean of one pair: that pair's value, which it
  // equals unless the calculation differs; else -1.
  std::ptrdiff_t twin(std::size_t q) const { return twin_[q]; }

  // The pair column of each value's row, its quantity and kind, and for a temperature its mineral and
  // calibration index.
  struct Slot {
    std::string pair, quantity;
    UncertainQuantity kind;
    std::optional<PartnerMineral> mineral;
    int calibration = -1;
  };
  std::vector<Slot> slots() const {
    std::vector<Slot> out;
    for (const GarnetQuantity& q : garnet_quantities)
      out.push_back({"", std::string(q.name), q.kind, {}, -1});
    const auto add_pair = [&out](const std::string& pair, PartnerMineral m) {
      out.push_back({pair, lnKD_name(m), UncertainQuantity::lnKD, m, -1});
      for (int i = 0; i < per_pair; ++i)
        out.push_back(
            {pair, std::string(calibration_range(m, i).code), UncertainQuantity::temperature, m, i});
    };
    for (const PartnerMineral m : row_minerals_) add_pair("", m);
    std::vector<std::string> used;
    for (const UncertaintyPair& pair : unit_.pairs) {
      std::string name = abbreviation(pair.mineral) + " " + pair.label;
      const auto same = static_cast<int>(std::count(used.begin(), used.end(), name));
      used.push_back(name);
      if (same > 0) name += " #" + std::to_string(same + 1);
      add_pair(name, pair.mineral);
    }
    return out;
  }

 private:
  const UncertaintyUnit& unit_;
  const UncertaintyOptions& options_;
  std::vector<DrawnOxide> garnet_;
  std::vector<std::vector<DrawnPartnerOxide>> partners_;
  std::vector<double> pair_P_sigma_;
  std::array<double, 3> row_P_sigma_{};
  std::vector<PartnerMineral> row_minerals_;
  std::size_t count_ = 0;
  std::vector<std::ptrdiff_t> twin_;
  std::vector<char> pair_row_;  // of each pair: the results row's partner of its mineral is it alone
  // Work space, kept between draws.
  AnalysisInput input_;
  std::vector<thermometry::PartnerAnalysis> partner_work_;  // each pair's partner, its oxides drawn
  std::vector<thermometry::PartnerInputs> pair_amounts_;
  std::vector<char> pair_ok_;
  AnalysisResult result_;
};

// The median and the 2.5 % and 97.5 % points of `v` (reordered), each linearly interpolated between the
// order statistics around (n - 1) q (Hyndman & Fan 1996, definition 7, R's and NumPy's default).
struct Points {
  double median, low, high;
};
std::pair<std::size_t, double> rank_of(std::size_t n, double q) {
  const double h = (static_cast<double>(n) - 1) * q;
  const auto lo = static_cast<std::size_t>(std::floor(h));
  return {lo, h - static_cast<double>(lo)};
}

// By selection: the median partitions the values, each tail is searched on its side.
Points points_by_selection(std::vector<double>& v) {
  const std::size_t n = v.size();
  const auto it = [&v](std::size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
  const auto [mid, mid_fraction] = rank_of(n, 0.5);
  std::nth_element(v.begin(), it(mid), v.end());
  const double at_mid = v[mid];
  const double after_mid = mid + 1 < n ? *std::min_element(it(mid + 1), v.end()) : at_mid;
  Points p{};
  p.median = at_mid + mid_fraction * (after_mid - at_mid);
  const auto [lo, lo_fraction] = rank_of(n, 0.025);
  double a = at_mid, b = after_mid;  // lo == mid (very few values)
  if (lo < mid) {
    std::nth_element(v.begin(), it(lo), it(mid));
    a = v[lo];
    b = lo + 1 < mid ? *std::min_element(it(lo + 1), it(mid)) : at_mid;
  }
  p.low = a + lo_fraction * (b - a);
  const auto [hi, hi_fraction] = rank_of(n, 0.975);
  a = at_mid, b = after_mid;  // hi == mid
  if (hi > mid) {
    std::nth_element(it(mid + 1), it(hi), v.end());
    a = v[hi];
    b = hi + 1 < n ? *std::min_element(it(hi + 1), v.end()) : a;
  }
  p.high = a + hi_fraction * (b - a);
  return p;
}

// By a histogram of the values' range (`least` to `most`): the values counted into equal bins (each bin's
// values below the next bin's, the binning being monotonic), then only the few bins holding the wanted
// ranks gathered and sorted. About three times faster than selection on a thousand draws; the same numbers.
Points points(std::vector<double>& v, double least, double most) {
  constexpr std::size_t bins = 512;
  const double scale = static_cast<double>(bins) / (most - least);
  if (!std::isfinite(least) || !std::isfinite(most) || !std::isfinite(scale) || !(scale > 0))
    return points_by_selection(v);
  const std::size_t n = v.size();
  const auto bin = [&](double x) {
    return std::min(bins - 1, static_cast<std::size_t>((x - least) * scale));
  };
  std::array<std::size_t, bins + 1> start{};
  for (const double x : v) ++start[bin(x) + 1];
  for (std::size_t b = 0; b < bins; ++b) start[b + 1] += start[b];
  const auto [lo, lo_fraction] = rank_of(n, 0.025);
  const auto [mid, mid_fraction] = rank_of(n, 0.5);
  const auto [hi, hi_fraction] = rank_of(n, 0.975);
  const std::array<std::size_t, 6> ranks = {lo, std::min(lo + 1, n - 1), mid, std::min(mid + 1, n - 1),
                                            hi, std::min(hi + 1, n - 1)};
  std::array<int, bins> slot;
  slot.fill(-1);
  std::array<std::size_t, 6> bin_of{};
  int used = 0;
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    bin_of[i] =
        static_cast<std::size_t>(std::upper_bound(start.begin(), start.end(), ranks[i]) - start.begin()) - 1;
    if (slot[bin_of[i]] < 0) slot[bin_of[i]] = used++;
  }
  std::array<std::vector<double>, 6> parts;
  for (const double x : v)
    if (const int s = slot[bin(x)]; s >= 0) parts[static_cast<std::size_t>(s)].push_back(x);
  for (std::vector<double>& part : parts) std::sort(part.begin(), part.end());
  std::array<double, 6> r{};
  for (std::size_t i = 0; i < ranks.size(); ++i)
    r[i] = parts[static_cast<std::size_t>(slot[bin_of[i]])][ranks[i] - start[bin_of[i]]];
  Points p{};
  p.low = r[0] + lo_fraction * (r[1] - r[0]);
  p.median = r[2] + mid_fraction * (r[3] - r[2]);
  p.high = r[4] + hi_fraction * (r[5] - r[4]);
  return p;
}

// Reused from one unit to the next on a thread, so that memory does not come and go with each analysis.
struct Buffers {
  std::vector<double> values, v, det, one;
  std::vector<int> outside;
  std::vector<char> outside_one;
};

// The valid draws' count, median, 2.5 % and 97.5 % points and SD into `row` (`v` reordered).
void fill_statistics(std::vector<double>& v, UncertaintyRow& row) {
  row.valid = static_cast<int>(v.size());
  if (v.empty()) return;
  const auto [least, most] = std::minmax_element(v.begin(), v.end());
  if (*least == *most) {
    row.median = row.p2_5 = row.p97_5 = *least;
  } else {
    const Points p = points(v, *least, *most);
    row.median = p.median, row.p2_5 = p.low, row.p97_5 = p.high;
  }
  // About the median, so that equal draws give exactly 0 whatever the rounding of their sum.
  double mean = 0;
  for (const double x : v) mean += x - row.median;
  mean /= static_cast<double>(v.size());
  double ss = 0;
  for (const double x : v) ss += (x - row.median - mean) * (x - row.median - mean);
  row.sd = v.size() > 1 ? std::sqrt(ss / static_cast<double>(v.size() - 1)) : nan;
}

// A temperature's share of valid draws outside its calibration's range and its publication's scatter.
void add_range(const UnitDraws::Slot& slot, int outside, UncertaintyRow& row) {
  if (slot.kind != UncertainQuantity::temperature) return;
  const thermometry::CalibrationRange& range = calibration_range(*slot.mineral, slot.calibration);
  if (thermometry::has_published_range(range) && row.valid > 0)
    row.share = static_cast<double>(outside) / static_cast<double>(row.valid);
  row.scatter_minus = range.scatter_minus, row.scatter_plus = range.scatter_plus;
}

struct UnitOutcome {
  std::vector<UncertaintyRow> rows;
  DrawCounts counts;
};

UnitOutcome run_unit(const UncertaintyUnit& unit, const UncertaintyOptions& options, Buffers& b) {
  UnitOutcome out;
  UnitDraws draws(unit, options);
  const std::size_t K = draws.count();
  const auto N = static_cast<std::size_t>(options.draws);
  std::vector<double>&det = b.det, &one = b.one, &values = b.values, &v = b.v;
  det.resize(K), one.resize(K), b.outside_one.resize(K);
  bool* outside_one = reinterpret_cast<bool*>(b.outside_one.data());
  engine::SpeciesName det_name, name;
  DrawCounts unused;
  draws.calculate(nullptr, det.data(), outside_one, det_name, unused);

  // Values by quantity, draw after draw; the outside counts of temperatures; the names.
  values.resize(K * N);
  std::vector<int>& outside = b.outside;
  outside.assign(K, 0);
  std::array<int, engine::species_count> species{};
  std::array<int, group_count> groups{};
  const std::uint64_t hash = unit.hash();
  for (std::size_t d = 0; d < N; ++d) {
    Xoshiro256 g = substream(options.seed, hash, d);
    draws.calculate(&g, one.data(), outside_one, name, out.counts);
    for (std::size_t q = 0; q < K; ++q) {
      values[q * N + d] = one[q];
      outside[q] += outside_one[q] && !std::isnan(one[q]);
    }
    ++species[static_cast<std::size_t>(name.species)];
    ++groups[static_cast<std::size_t>(name.group)];
  }

  const std::vector<UnitDraws::Slot> slots = draws.slots();
  std::vector<std::optional<UncertaintyRow>> twins(K);  // statistics made once for a value and its twin
  for (std::size_t q = 0; q < K; ++q) {
    const std::ptrdiff_t twin = draws.twin(q);
    if (twin >= 0 &&
        std::memcmp(&values[q * N], &values[static_cast<std::size_t>(twin) * N], N * sizeof(double)) == 0)
      twins[static_cast<std::size_t>(twin)].emplace();
  }
  for (std::size_t q = 0; q < K; ++q) {
    const std::ptrdiff_t twin = draws.twin(q);
    if (twin >= 0 && twins[static_cast<std::size_t>(twin)]) {
      // Compute the twin's statistics now, keep them for its own row.
      UncertaintyRow& t = *twins[static_cast<std::size_t>(twin)];
      v.clear();
      for (std::size_t d = 0; d < N; ++d)
        if (const double x = values[static_cast<std::size_t>(twin) * N + d]; !std::isnan(x)) v.push_back(x);
      fill_statistics(v, t);
      if (v.empty() && std::isnan(det[q])) continue;
      UncertaintyRow& row = out.rows.emplace_back(t);
      row.row = unit.row, row.analysis = unit.label, row.pair = slots[q].pair;
      row.kind = slots[q].kind, row.quantity = slots[q].quantity;
      row.deterministic = det[q];
      add_range(slots[q], outside[q], row);
      continue;
    }
    v.clear();
    bool all_zero = det[q] == 0;
    for (std::size_t d = 0; d < N; ++d) {
      const double x = values[q * N + d];
      if (std::isnan(x)) continue;
      v.push_back(x);
      all_zero = all_zero && x == 0;
    }
    const UnitDraws::Slot& slot = slots[q];
    if (v.empty() && std::isnan(det[q])) continue;
    if (all_zero && slot.kind == UncertainQuantity::formula) continue;  // an element not in the analysis
    UncertaintyRow& row = out.rows.emplace_back();
    row.row = unit.row, row.analysis = unit.label, row.pair = slot.pair;
    row.kind = slot.kind, row.quantity = slot.quantity;
    row.deterministic = det[q];
    if (twins[q] && twins[q]->valid == static_cast<int>(v.size()) && !v.empty()) {
      const UncertaintyRow& t = *twins[q];
      row.valid = t.valid, row.median = t.median, row.p2_5 = t.p2_5, row.p97_5 = t.p97_5, row.sd = t.sd;
    } else {
      fill_statistics(v, row);
    }
    add_range(slot, outside[q], row);
  }
  // The names: groups then species, each by share (most first), then in the order of the rules.
  const auto add_names = [&](UncertainQuantity kind, const auto& counts, auto named, auto text) {
    std::vector<std::size_t> order;
    for (std::size_t i = 1; i < counts.size(); ++i)
      if (counts[i] > 0 || named == i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
    for (const std::size_t i : order) {
      UncertaintyRow& row = out.rows.emplace_back();
      row.row = unit.row, row.analysis = unit.label, row.kind = kind;
      row.quantity = std::string(text(i));
      row.deterministic = named == i ? 1 : 0;
      row.valid = static_cast<int>(N);
      row.share = static_cast<double>(counts[i]) / static_cast<double>(N);
    }
  };
  add_names(UncertainQuantity::group, groups, static_cast<std::size_t>(det_name.group),
            [](std::size_t i) { return engine::group_name(static_cast<engine::Group>(i)); });
  add_names(UncertainQuantity::species, species, static_cast<std::size_t>(det_name.species),
            [](std::size_t i) { return engine::species_name(static_cast<engine::Species>(i)); });
  return out;
}

// ---------------------------------------------------------------------------------------------------------
// The sigma file.

std::string trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '"'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '"'))
    s.remove_suffix(1);
  return std::string(s);
}
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
bool known_oxide(std::string_view name) {
  for (const int c : engine::oxide_columns)
    if (engine::analysis_columns[static_cast<std::size_t>(c)].heading == name) return true;
  for (std::size_t i = 0; i < thermometry::partner_oxide_count; ++i)
    if (thermometry::partner_oxide_name(i) == name) return true;
  return false;
}

}  // namespace

std::vector<SigmaBand> SigmaTable::default_bands() {
  return {{">10", 10, nan, {1, true}}, {"1-10", 1, 10, {3, true}}, {"<1", nan, 1, {10, true}}};
}

double SigmaTable::absolute(std::string_view oxide, double wt) const {
  if (!(wt > 0)) return 0;
  for (const OxideSigma& o : oxides)
    if (o.oxide == oxide) return o.sigma.given() ? o.sigma.of(wt) : 0;
  for (const SigmaBand& b : bands)
    if ((std::isnan(b.min_wt) || wt >= b.min_wt) && (std::isnan(b.max_wt) || wt < b.max_wt))
      return b.sigma.given() ? b.sigma.of(wt) : 0;
  return 0;
}

std::optional<SigmaTable> read_sigma_csv(std::istream& in, std::string& error) {
  SigmaTable table;
  table.source = "sigma table";
  std::vector<SigmaBand> bands = SigmaTable::default_bands();
  for (SigmaBand& b : bands) b.sigma = {};
  bool any_band = false, any_pressure = false;
  std::string line;
  int number = 0;
  bool heading_seen = false;
  const auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);  // a byte-order mark
    const std::string stripped = trim(line);
    if (stripped.empty() || stripped.front() == '#') continue;
    const char separator = line.find('\t') != std::string::npos  ? '\t'
                           : line.find(';') != std::string::npos ? ';'
                                                                 : ',';
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = line.find(separator, start);
      fields.push_back(
          trim(std::string_view(line).substr(start, end == std::string::npos ? end : end - start)));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    if (!heading_seen && !fields.empty() && lower(fields[0]) == "quantity") {
      heading_seen = true;
      continue;
    }
    heading_seen = true;
    if (fields.size() != 3)
      return fail("expected quantity, sigma and unit, found " + std::to_string(fields.size()) + " fields");
    // Y2O3 alone is the table's Y2O3 with the rare earths lumped in, as an import reads it.
    const std::string quantity = fields[0] == "Y2O3" ? std::string("Y2O3+REE2O3") : fields[0];
    double value = 0;
    const auto [end, ec] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), value);
    if (ec != std::errc() || end != fields[1].data() + fields[1].size() || !std::isfinite(value) || value < 0)
      return fail("the sigma \"" + fields[1] + "\" is no number of 0 or more");
    const std::string unit = lower(fields[2]);
    const bool relative = unit == "%" || unit == "rel" || unit == "relative";
    const bool absolute_wt = unit == "wt%" || unit == "abs" || unit == "absolute";
    if (quantity == "P") {
      if (!(relative || unit == "kbar")) return fail("the unit of P is kbar or %, not \"" + fields[2] + "\"");
      if (any_pressure) return fail("P given twice");
      any_pressure = true;
      table.pressure = {value, relative};
      continue;
    }
    if (!relative && !absolute_wt) return fail("the unit \"" + fields[2] + "\" is none of wt%, abs, %, rel");
    const auto band =
        std::find_if(bands.begin(), bands.end(), [&](const SigmaBand& b) { return b.name == quantity; });
    if (band != bands.end()) {
      if (band->sigma.given()) return fail("band " + quantity + " given twice");
      band->sigma = {value, relative};
      any_band = true;
      continue;
    }
    if (!known_oxide(quantity)) return fail("\"" + quantity + "\" is no oxide, band (>10, 1-10, <1) or P");
    if (std::any_of(table.oxides.begin(), table.oxides.end(),
                    [&](const OxideSigma& o) { return o.oxide == quantity; }))
      return fail(quantity + " given twice");
    table.oxides.push_back({quantity, {value, relative}});
  }
  if (any_band) table.bands = bands;
  return table;
}

std::optional<SigmaTable> read_sigma_file(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return std::nullopt;
  }
  std::optional<SigmaTable> table = read_sigma_csv(in, error);
  if (table) table->source = "sigma file " + path;
  return table;
}

std::uint64_t UncertaintyUnit::hash() const {
  StableHash h;
  h.add(label).add(std::string_view(input.cubic ? "cubic" : ""));
  for (const int c : engine::oxide_columns)
    h.add(input.oxides.*static_cast<double engine::GarnetOxides::*>(
                            engine::analysis_columns[static_cast<std::size_t>(c)].number));
  const auto& p = input.partners;
  if (p.biotite)
    h.add(p.biotite->P).add(p.biotite->AlVI).add(p.biotite->Ti).add(p.biotite->Fe2).add(p.biotite->Mg);
  if (p.clinopyroxene)
    h.add(p.clinopyroxene->P)
        .add(p.clinopyroxene->AlTot)
        .add(p.clinopyroxene->FeTot)
        .add(p.clinopyroxene->Fe2)
        .add(p.clinopyroxene->Mg);
  if (p.orthopyroxene)
    h.add(p.orthopyroxene->P).add(p.orthopyroxene->AlTot).add(p.orthopyroxene->Fe2).add(p.orthopyroxene->Mg);
  for (const UncertaintyPair& pair : pairs) {
    h.add(pair.label).add(static_cast<std::uint64_t>(pair.mineral)).add(pair.P);
    for (std::size_t i = 0; i < thermometry::partner_oxide_count; ++i)
      h.add(pair.partner.oxides.*thermometry::partner_oxide_field(i));
  }
  return h.value();
}

UncertaintyUnit uncertainty_unit(const CalculatedAnalysis& analysis,
                                 const thermometry::GarnetContext* context, const Pairing* pairing,
                                 std::size_t g, const std::vector<thermometry::PartnerAnalysis>* partners,
                                 thermometry::PyroxeneIron iron) {
  UncertaintyUnit unit;
  unit.row = analysis.row;
  unit.label = analysis.input.sample;
  unit.input = analysis.input;
  if (context) {
    for (const thermometry::ColumnSigma& s : context->sigmas) {
      const auto at = std::find(engine::oxide_columns.begin(), engine::oxide_columns.end(), s.column);
      if (at != engine::oxide_columns.end())
        unit.sigma[static_cast<std::size_t>(at - engine::oxide_columns.begin())] = s.sigma;
    }
    unit.P_sigma = context->P_sigma;
  }
  if (!pairing || !partners || g + 1 >= pairing->first_pair.size()) return unit;
  for (std::size_t i = pairing->pairs_begin(g); i < pairing->pairs_end(g); ++i) {
    const Pair& pair = pairing->pairs[i];
    if (pair.partner >= partners->size()) continue;
    UncertaintyPair& u = unit.pairs.emplace_back();
    u.label = pairing->partner_labels[pair.partner];
    u.partner = (*partners)[pair.partner];
    u.mineral = pair.mineral;
    u.iron = iron;
    u.P = pair.source == PressureSource::none ? thermometry::no_pressure : pair.P;
    if (pair.source == PressureSource::partner)
      u.P_sigma = u.partner.P_sigma;
    else if (pair.source == PressureSource::garnet && context)
      u.P_sigma = context->P_sigma;
    const std::size_t m = index_of(pair.mineral);
    if (!((analysis.typed_over_pairing >> m) & 1u) && has_partner(analysis.input.partners, pair.mineral))
      unit.from_pairs |= 1u << m;
  }
  return unit;
}

std::vector<UncertaintyUnit> uncertainty_units(const std::vector<CalculatedAnalysis>& analyses,
                                               const std::vector<PairingGarnet>& garnets,
                                               const Pairing& pairing,
                                               const std::vector<thermometry::PartnerAnalysis>& partners,
                                               thermometry::PyroxeneIron iron) {
  std::vector<UncertaintyUnit> units;
  units.reserve(analyses.size());
  std::size_t g = 0;
  for (const CalculatedAnalysis& a : analyses) {
    while (g < garnets.size() && garnets[g].row < a.row) ++g;
    const bool found = g < garnets.size() && garnets[g].row == a.row;
    units.push_back(uncertainty_unit(a, found ? &garnets[g].context : nullptr, found ? &pairing : nullptr, g,
                                     &partners, iron));
  }
  return units;
}

std::string check_options(const UncertaintyOptions& options) {
  if (options.draws < min_draws || options.draws > max_draws)
    return "the draws per analysis must be " + std::to_string(min_draws) + " to " + std::to_string(max_draws);
  if (options.threads < 1 || options.threads > max_threads)
    return "the threads must be 1 to " + std::to_string(max_threads);
  return {};
}

UncertaintyReport run_uncertainty(const std::vector<UncertaintyUnit>& units,
                                  const UncertaintyOptions& options, const UncertaintyProgress& progress,
                                  const std::atomic<bool>* cancel) {
  UncertaintyReport report;
  report.seed = options.seed;
  report.draws = options.draws;
  std::size_t own = 0;
  for (const UncertaintyUnit& u : units)
    own += std::any_of(u.sigma.begin(), u.sigma.end(), [](const Sigma& s) { return s.given(); }) ||
           u.P_sigma.given() || std::any_of(u.pairs.begin(), u.pairs.end(), [](const UncertaintyPair& p) {
             return p.P_sigma.given() || std::any_of(p.partner.sigma.begin(), p.partner.sigma.end(),
                                                     [](const Sigma& s) { return s.given(); });
           });
  report.sigma_source = options.sigma.source;
  if (own > 0)
    report.sigma_source = "the analyses' own sigma columns (" + std::to_string(own) + " of " +
                          std::to_string(units.size()) + " analyses), else " + options.sigma.source;
  if (!check_options(options).empty()) return report;

  std::vector<UnitOutcome> outcomes(units.size());
  std::vector<char> done_flags(units.size(), 0);
  std::atomic<std::size_t> next{0}, done{0};
  std::atomic<bool> stopped{false};
  const auto work = [&] {
    Buffers buffers;
    for (;;) {
      if (cancel && cancel->load()) {
        stopped = true;
        return;
      }
      const std::size_t i = next.fetch_add(1);
      if (i >= units.size()) return;
      outcomes[i] = run_unit(units[i], options, buffers);
      done_flags[i] = 1;
      done.fetch_add(1);
    }
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < options.threads; ++t) helpers.emplace_back(work);
  // The calling thread works too, and tells the progress between its analyses.
  Buffers buffers;
  for (;;) {
    if (cancel && cancel->load()) {
      stopped = true;
      break;
    }
    const std::size_t i = next.fetch_add(1);
    if (i >= units.size()) break;
    outcomes[i] = run_unit(units[i], options, buffers);
    done_flags[i] = 1;
    const std::size_t n = done.fetch_add(1) + 1;
    if (progress) progress(n, units.size());
  }
  for (std::thread& t : helpers) t.join();
  if (progress) progress(done.load(), units.size());
  report.cancelled = stopped.load();
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!done_flags[i]) continue;
    report.redrawn += outcomes[i].counts.redrawn;
    report.zeroed += outcomes[i].counts.zeroed;
    for (UncertaintyRow& row : outcomes[i].rows) report.rows.push_back(std::move(row));
  }
  return report;
}

std::vector<double> draw_values(const UncertaintyUnit& unit, const UncertaintyOptions& options,
                                std::string_view pair, std::string_view quantity) {
  if (!check_options(options).empty()) return {};
  UnitDraws draws(unit, options);
  const std::vector<UnitDraws::Slot> slots = draws.slots();
  std::optional<std::size_t> slot;
  for (std::size_t q = 0; q < slots.size() && !slot; ++q)
    if (slots[q].pair == pair && slots[q].quantity == quantity) slot = q;
  std::optional<engine::Species> species;
  std::optional<engine::Group> group;
  if (!slot && pair.empty()) {
    for (int i = 1; i < engine::species_count; ++i)
      if (engine::species_name(static_cast<engine::Species>(i)) == quantity)
        species = static_cast<engine::Species>(i);
    for (std::size_t i = 1; i < group_count; ++i)
      if (engine::group_name(static_cast<engine::Group>(i)) == quantity)
        group = static_cast<engine::Group>(i);
  }
  if (!slot && !species && !group) return {};
  const std::size_t K = draws.count();
  std::vector<double> one(K);
  std::unique_ptr<bool[]> outside(new bool[K]);
  engine::SpeciesName name;
  DrawCounts counts;
  std::vector<double> out(static_cast<std::size_t>(options.draws));
  const std::uint64_t hash = unit.hash();
  for (std::size_t d = 0; d < out.size(); ++d) {
    Xoshiro256 g = substream(options.seed, hash, d);
    draws.calculate(&g, one.data(), outside.get(), name, counts);
    out[d] = slot      ? one[*slot]
             : species ? (name.species == *species ? 1.0 : 0.0)
                       : (name.group == *group ? 1.0 : 0.0);
  }
  return out;
}

std::vector<std::string> uncertainty_caption(const UncertaintyReport& report) {
  std::vector<std::string> lines;
  lines.push_back("Monte Carlo uncertainty: " + std::to_string(report.draws) + " draws per analysis, seed " +
                  std::to_string(report.seed) +
                  (report.cancelled ? " (cancelled: the analyses finished only)" : ""));
  lines.push_back("sigma: " + report.sigma_source);
  lines.push_back("negative oxide draws drawn again: " + std::to_string(report.redrawn) +
                  "; set to 0 after " + std::to_string(max_redraws) +
                  " tries: " + std::to_string(report.zeroed));
  return lines;
}

// A statistic as shown: decimals by what it is (apfu and fractions 4, mol % 2, degrees 1, shares 3),
// "." the decimal point whatever the locale, no grouping; the cell keeps the full value.
int decimals_of(UncertainQuantity kind) {
  switch (kind) {
    case UncertainQuantity::end_member: return 2;
    case UncertainQuantity::temperature: return 1;
    case UncertainQuantity::group:
    case UncertainQuantity::species: return 3;
    default: return 4;
  }
}
PlainCell make_cell(std::string text, double value = nan) {
  PlainCell c;
  c.text = std::move(text);
  c.value = value;
  return c;
}
PlainCell fixed_cell(double x, int decimals) {
  if (std::isnan(x)) return {};
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  std::string text = ec == std::errc() ? std::string(buffer, end) : shell::general(x);
  if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-')
    text.erase(0, 1);  // no "-0.0"
  return make_cell(std::move(text), x);
}

PlainTable uncertainty_table(const UncertaintyReport& report) {
  PlainTable t;
  t.headings = {"Row",       "Analysis", "Pair",   "Quantity",    "Value", "Median",
                "SD",        "2.5 %",    "97.5 %", "Valid draws", "Share", "Scatter −",
                "Scatter +", "Seed",     "Draws",  "Sigma source"};
  const auto text = [](std::string s) { return make_cell(std::move(s)); };
  const auto count = [](long long n) { return make_cell(std::to_string(n), static_cast<double>(n)); };
  for (const UncertaintyRow& r : report.rows) {
    const int decimals = decimals_of(r.kind);
    const auto number = [decimals](double x) { return fixed_cell(x, decimals); };
    std::vector<PlainCell> c;
    c.push_back(count(r.row));
    c.push_back(text(r.analysis));
    c.push_back(text(r.pair));
    c.push_back(text(r.quantity));
    c.push_back(number(r.deterministic));
    c.push_back(number(r.median));
    c.push_back(number(r.sd));
    c.push_back(number(r.p2_5));
    c.push_back(number(r.p97_5));
    c.push_back(count(r.valid));
    c.push_back(fixed_cell(r.share, 3));
    c.push_back(fixed_cell(r.scatter_minus, 0));
    c.push_back(fixed_cell(r.scatter_plus, 0));
    c.push_back(make_cell(std::to_string(report.seed), static_cast<double>(report.seed)));
    c.push_back(count(report.draws));
    c.push_back(text(report.sigma_source));
    t.rows.push_back(std::move(c));
  }
  return t;
}

std::string uncertainty_text(const UncertaintyReport& report) {
  return table_text(uncertainty_table(report));
}

}  // namespace kolbex::results
