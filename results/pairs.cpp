#include "results/pairs.h"

#include <algorithm>
#include <map>

#include "results/results_columns.h"
#include "shell/number_format.h"
#include "thermometry/exchange_thermometry.h"

namespace kolbex::results {
namespace {

using thermometry::PartnerMineral;
constexpr int per_pair = thermometry::calibrations_per_pair;

constexpr std::array<PartnerMineral, 3> minerals = {PartnerMineral::biotite, PartnerMineral::clinopyroxene,
                                                    PartnerMineral::orthopyroxene};

std::string_view code_of(PartnerMineral pair, int index) {
  return temperature_column(first_temperature_column[static_cast<int>(pair)] + index)->code;
}

const thermometry::PairTemperatures& temperatures_of(const thermometry::ExchangeThermometry& t,
                                                     PartnerMineral pair) {
  switch (pair) {
    case PartnerMineral::biotite: return t.biotite;
    case PartnerMineral::clinopyroxene: return t.clinopyroxene;
    case PartnerMineral::orthopyroxene: break;
  }
  return t.orthopyroxene;
}

double pressure_of(const thermometry::PartnerInputs& partners, PartnerMineral pair) {
  switch (pair) {
    case PartnerMineral::biotite: return partners.biotite ? partners.biotite->P : 0;
    case PartnerMineral::clinopyroxene: return partners.clinopyroxene ? partners.clinopyroxene->P : 0;
    case PartnerMineral::orthopyroxene: break;
  }
  return partners.orthopyroxene ? partners.orthopyroxene->P : 0;
}

std::string abbreviation(PartnerMineral m) {
  return std::string(thermometry::mineral_abbreviation(thermometry::mineral_of(m)));
}

// The heading of a temperature column, qualified by its partner: TP85 heads a clinopyroxene and an
// orthopyroxene calibration.
std::string temperature_heading(PartnerMineral m, int index) {
  return std::string(code_of(m, index)) + " (" + abbreviation(m) + ")";
}

PlainCell cell(std::string text, double value) {
  PlainCell c;
  c.text = std::move(text), c.value = value;
  return c;
}
PlainCell text_cell(std::string text) {
  return cell(std::move(text), std::numeric_limits<double>::quiet_NaN());
}
PlainCell number_cell(double x, int decimals) {
  if (std::isnan(x)) return {};
  return cell(decimals < 0 ? shell::general(x) : shell::grouped_fixed(x, decimals), x);
}
PlainCell count_cell(int n) { return cell(std::to_string(n), n); }
PlainCell whole_cell(double x) {
  if (std::isnan(x)) return {};
  return cell(shell::whole(x), x);
}

double median_of(std::vector<double>& values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

const thermometry::CalibrationRange& calibration_range(PartnerMineral pair, int index) {
  static const auto ranges = [] {
    std::array<std::array<const thermometry::CalibrationRange*, per_pair>, 3> r{};
    for (const PartnerMineral m : minerals)
      for (int i = 0; i < per_pair; ++i)
        r[static_cast<std::size_t>(m)][static_cast<std::size_t>(i)] =
            thermometry::find_calibration_range(m, code_of(m, i));
    return r;
  }();
  return *ranges[static_cast<std::size_t>(pair)][static_cast<std::size_t>(index)];
}

CalibrationFlags temperature_flags(PartnerMineral pair, const thermometry::ExchangeThermometry& t,
                                   const thermometry::PartnerInputs& partners) {
  CalibrationFlags flags;
  const thermometry::PairTemperatures& temperatures = temperatures_of(t, pair);
  if (!temperatures.inputs_shown) return flags;
  thermometry::RangeComposition composition = thermometry::garnet_composition(t.garnet);
  if (pair == PartnerMineral::biotite && partners.biotite) {
    composition.AlTi_bt = t.biotite_fractions.XAlbt + t.biotite_fractions.XTibt;
    const double MgFe = partners.biotite->Mg + partners.biotite->Fe2;
    if (MgFe > 0) composition.MgNumber_bt = partners.biotite->Mg / MgFe;
  }
  const double P = pressure_of(partners, pair);
  for (int i = 0; i < per_pair; ++i)
    flags[static_cast<std::size_t>(i)] = thermometry::range_flag(
        calibration_range(pair, i), temperatures.celsius[static_cast<std::size_t>(i)], P, composition);
  return flags;
}

std::array<CalibrationFlags, 3> temperature_flags(const CalculatedAnalysis& analysis) {
  std::array<CalibrationFlags, 3> flags;
  for (const PartnerMineral m : minerals)
    flags[static_cast<std::size_t>(m)] =
        temperature_flags(m, analysis.result.exchange, analysis.input.partners);
  return flags;
}

void add_pair_rows(const CalculatedAnalysis& garnet, std::size_t g, const Pairing& pairing,
                   const std::vector<PairingGarnet>& garnets, const thermometry::RunOptions& options,
                   std::vector<PairRow>& rows) {
  for (std::size_t i = pairing.pairs_begin(g); i < pairing.pairs_end(g); ++i) {
    const Pair& pair = pairing.pairs[i];
    PairRow& row = rows.emplace_back();
    row.garnet_row = garnets[g].row;
    row.sample_no = garnets[g].sample_no;
    row.sample = pairing.garnet_samples[g];
    row.partner_label = pairing.partner_labels[pair.partner];
    row.mineral = pair.mineral;
    row.rule = pair.rule;
    row.averaged = pairing.averaged[g][static_cast<std::size_t>(pair.mineral)];
    row.P = pair.P;
    row.source = pair.source;
    row.partner = pairing.partners[pair.partner];
    row.celsius.fill(std::numeric_limits<double>::quiet_NaN());
    // The one partner at the pair's pressure; without one the pair is not calculated (P 0).
    row.amounts = row.partner.amounts;
    const double P = pair.source == PressureSource::none ? 0 : pair.P;
    if (row.amounts.biotite) row.amounts.biotite->P = P;
    if (row.amounts.clinopyroxene) row.amounts.clinopyroxene->P = P;
    if (row.amounts.orthopyroxene) row.amounts.orthopyroxene->P = P;
    const auto note = [&row](std::string text) { row.note += (row.note.empty() ? "" : "; ") + text; };
    if ((garnet.typed_over_pairing >> static_cast<unsigned>(pair.mineral)) & 1u)
      note("the garnet's results row keeps the " + abbreviation(pair.mineral) +
           " values typed in its row; this pair is the partner's own");
    if (pair.source == PressureSource::none) {
      note("no pressure: give one for the pair, the garnet or the run");
      continue;
    }
    if (garnet.result.failed.has(Step::recalculation) || garnet.result.failed.has(Step::garnet_fractions)) {
      note("the garnet's calculation failed: " + garnet.result.failed.names());
      continue;
    }
    thermometry::ExchangeThermometry t = AnalysisResult::no_value().exchange;
    const thermometry::ThermometrySteps steps = thermometry::estimate_temperatures(
        row.amounts, garnet.result.formula, garnet.result.name, options, t);
    const thermometry::PairTemperatures& temperatures = temperatures_of(t, pair.mineral);
    const bool failed = pair.mineral == PartnerMineral::biotite         ? !steps.biotite
                        : pair.mineral == PartnerMineral::clinopyroxene ? !steps.clinopyroxene
                                                                        : !steps.orthopyroxene;
    if (!temperatures.inputs_shown || failed || !steps.garnet_fractions) {
      note("not calculated: a partner amount is not above 0, or a step failed");
      continue;
    }
    row.lnKD = temperatures.lnKD;
    row.celsius = temperatures.celsius;
    row.flags = temperature_flags(pair.mineral, t, row.amounts);
    if (!thermometry::receives_temperatures(garnet.result.name))
      note("no temperatures for " +
           (garnet.result.name.species == engine::Species::none
                ? std::string("an unnamed garnet")
                : std::string(engine::species_name(garnet.result.name.species))) +
           ": the calibrations were made on pyrope, grossular, spessartine and almandine");
  }
}

std::vector<PairSummaryRow> summarise_pairs(const std::vector<PairRow>& rows) {
  std::vector<std::string> samples;
  std::map<std::string, std::size_t> order;
  for (const PairRow& r : rows)
    if (order.emplace(r.sample, samples.size()).second) samples.push_back(r.sample);
  std::vector<PairSummaryRow> out;
  std::vector<double> values;
  for (const std::string& sample : samples)
    for (const PartnerMineral m : minerals) {
      int pairs = 0, without_pressure = 0;
      for (const PairRow& r : rows)
        if (r.sample == sample && r.mineral == m) {
          ++pairs;
          without_pressure += r.source == PressureSource::none;
        }
      if (pairs == 0) continue;
      for (int i = 0; i < per_pair; ++i) {
        PairSummaryRow s;
        s.sample = sample, s.mineral = m, s.code = code_of(m, i);
        s.pairs = pairs, s.without_pressure = without_pressure;
        values.clear();
        for (const PairRow& r : rows)
          if (r.sample == sample && r.mineral == m && !std::isnan(r.celsius[static_cast<std::size_t>(i)]))
            values.push_back(r.celsius[static_cast<std::size_t>(i)]);
        s.with_temperature = static_cast<int>(values.size());
        if (!values.empty()) {
          s.median = median_of(values);
          s.min = values.front(), s.max = values.back();
        }
        out.push_back(std::move(s));
      }
    }
  return out;
}

PlainTable pairs_table(const std::vector<PairRow>& rows) {
  PlainTable t;
  t.headings = {"Garnet row", "Sample No", "Sample",      "Partner",    "Mineral", "Rule",
                "Averaged",   "P (kbar)",  "P from",      "Si",         "Al(IV)",  "Al(VI)",
                "Al(total)",  "Ti",        "Fe3+",        "Fe2+",       "Mg",      "Ca",
                "Na",         "K",         "Fe3+ method", "Identified", "ln KD",   "Note"};
  for (const PartnerMineral m : minerals)
    for (int i = 0; i < per_pair; ++i) {
      t.headings.push_back(temperature_heading(m, i));
      t.headings.push_back(temperature_heading(m, i) + " range");
    }
  for (const PairRow& r : rows) {
    std::vector<PlainCell>& c = t.rows.emplace_back();
    c.push_back(count_cell(r.garnet_row));
    c.push_back(text_cell(r.sample_no));
    c.push_back(text_cell(r.sample));
    c.push_back(text_cell(r.partner_label));
    c.push_back(text_cell(abbreviation(r.mineral)));
    c.push_back(text_cell(std::string(pair_rule_name(r.rule))));
    c.push_back(count_cell(r.averaged));
    c.push_back(r.source == PressureSource::none ? PlainCell{} : number_cell(r.P, -1));
    c.push_back(text_cell(std::string(pressure_source_name(r.source))));
    const thermometry::PartnerCations* x = r.partner.biotite    ? &r.partner.biotite->apfu
                                           : r.partner.pyroxene ? &r.partner.pyroxene->apfu
                                                                : nullptr;
    const auto apfu = [&c](double v) { c.push_back(number_cell(v, 4)); };
    if (x) {
      apfu(x->Si);
      if (r.partner.biotite) {
        apfu(r.partner.biotite->AlIV), apfu(r.partner.biotite->AlVI);
      } else {
        c.emplace_back(), c.emplace_back();
      }
      apfu(x->Al), apfu(x->Ti), apfu(x->Fe3), apfu(x->Fe2), apfu(x->Mg), apfu(x->Ca), apfu(x->Na), apfu(x->K);
      c.push_back(text_cell(std::string(thermometry::ferric_iron_method_text(r.partner.method))));
    } else {
      c.resize(c.size() + 12);
    }
    c.push_back(text_cell(r.partner.identified ? r.partner.note : std::string()));
    c.push_back(number_cell(r.lnKD, 5));
    c.push_back(text_cell(r.note));
    for (const PartnerMineral m : minerals)
      for (int i = 0; i < per_pair; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (m != r.mineral || std::isnan(r.celsius[k]) || !r.flags[k]) {
          c.emplace_back(), c.emplace_back();
          continue;
        }
        const thermometry::RangeFlag& flag = *r.flags[k];
        PlainCell T = whole_cell(r.celsius[k]);
        T.flagged = flag.kind < thermometry::RangeFlagKind::inside;
        T.tip = thermometry::range_tooltip(calibration_range(m, i), flag);
        PlainCell said = text_cell(thermometry::range_flag_text(flag));
        said.tip = T.tip;
        c.push_back(std::move(T));
        c.push_back(std::move(said));
      }
  }
  return t;
}

PlainTable pair_summary_table(const std::vector<PairSummaryRow>& rows) {
  PlainTable t;
  t.headings = {"Sample",
                "Mineral",
                "Calibration",
                "Pairs",
                "Pairs with T",
                "Pairs without pressure",
                "Median T (\u00B0C)",
                "Minimum T (\u00B0C)",
                "Maximum T (\u00B0C)"};
  for (const PairSummaryRow& r : rows)
    t.rows.push_back({text_cell(r.sample), text_cell(abbreviation(r.mineral)), text_cell(std::string(r.code)),
                      count_cell(r.pairs), count_cell(r.with_temperature), count_cell(r.without_pressure),
                      whole_cell(r.median), whole_cell(r.min), whole_cell(r.max)});
  return t;
}

std::string table_text(const PlainTable& table) {
  std::string out;
  const auto line = [&out](const auto& cells, auto text_of) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) out += '\t';
      // A TAB or line end inside a text would break the row: written as a blank.
      for (const char ch : text_of(cells[i])) out += ch == '\t' || ch == '\n' || ch == '\r' ? ' ' : ch;
    }
    out += '\n';
  };
  line(table.headings, [](const std::string& s) -> const std::string& { return s; });
  for (const auto& row : table.rows)
    line(row, [](const PlainCell& c) -> const std::string& { return c.text; });
  return out;
}

}  // namespace kolbex::results
