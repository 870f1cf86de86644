#include "entry/import_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "entry/analysis_table.h"

namespace kolbex::entry {
namespace {

std::string_view trimmed_view(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool below_detection(std::string_view value) {
  if (value.starts_with('<')) return true;
  // A number is never a marker: most values leave here.
  const auto first = static_cast<unsigned char>(value.front());
  if (std::isdigit(first) || (value.size() > 1 && (first == '-' || first == '.') &&
                              std::isdigit(static_cast<unsigned char>(value[1]))))
    return false;
  std::string key;
  for (const char c : value)
    if (c != '.' && c != ' ') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key == "bdl" || key == "nd" || key == "na" || key == "n/a" || key == "-" || key == "\xE2\x80\x94" ||
         key == "\xE2\x80\x93";
}

std::string shortest(double v) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// One analysis row read as the run reads the analysis table.
class RowCells : public engine::CellSource {
 public:
  explicit RowCells(const AnalysisRow& row) : row_(row) {}
  std::string_view cell(int, int column) const override {
    return column >= 1 && column < engine::analysis_column_count ? row_[static_cast<std::size_t>(column)]
                                                                 : std::string_view();
  }

 private:
  const AnalysisRow& row_;
};

std::string row_name(std::size_t index) { return "row " + std::to_string(index + 1); }

std::string joined(const Fields& fields) {
  std::string out;
  for (const std::string& field : fields) {
    const std::string_view f = trimmed_view(field);
    if (f.empty()) continue;
    if (!out.empty()) out += " | ";
    out += f;
  }
  return out;
}

}  // namespace

namespace {

// A cleaned number of a partner's oxide: markers below detection and (unless kept) negatives are 0, a
// decimal comma a point; NaN for a text, which leaves the partner without a formula.
double partner_value(std::string_view field, const ImportPlan& plan, bool keep_negatives) {
  field = trimmed_view(field);
  if (field.empty() || below_detection(field)) return 0;
  std::string value(field);
  if (plan.decimal_comma && comma_decimal(value)) std::replace(value.begin(), value.end(), ',', '.');
  const std::optional<double> v = decimal_number(value);
  if (!v) return std::numeric_limits<double>::quiet_NaN();
  return *v < 0 && !keep_negatives ? 0 : *v;
}

// A pressure as given, kbar: a number above 0, else none.
double pressure_value(std::string_view field, const ImportPlan& plan) {
  std::string value(trimmed_view(field));
  if (plan.decimal_comma && comma_decimal(value)) std::replace(value.begin(), value.end(), ',', '.');
  const std::optional<double> v = decimal_number(value);
  return v && *v > 0 && std::isfinite(*v) ? *v : thermometry::no_pressure;
}

// A number of a column, a decimal comma a point; nothing for a text or a blank.
std::optional<double> number_value(std::string_view field, const ImportPlan& plan) {
  std::string value(trimmed_view(field));
  if (plan.decimal_comma && comma_decimal(value)) std::replace(value.begin(), value.end(), ',', '.');
  const std::optional<double> v = decimal_number(value);
  return v && std::isfinite(*v) ? v : std::nullopt;
}

// A sigma as given by a sigma column: a number not below 0, relative when the column is or the cell ends in
// "%"; not given otherwise.
thermometry::Sigma sigma_value(std::string_view field, const SourceColumn& column, const ImportPlan& plan) {
  field = trimmed_view(field);
  thermometry::Sigma sigma;
  sigma.relative = column.relative;
  if (field.ends_with('%')) sigma.relative = true, field.remove_suffix(1);
  if (const std::optional<double> v = number_value(field, plan); v && *v >= 0)
    sigma.value = *v * (sigma.relative ? column.scale == 0.5 ? 0.5 : 1.0 : column.scale);
  return sigma;
}

std::string_view field_of(const Fields& fields, std::size_t i) {
  return i < fields.size() ? trimmed_view(fields[i]) : std::string_view();
}

// The first column of a role (for `mineral`, the one of that mineral's wide columns; empty for the row's
// own), or the number of columns.
std::size_t column_of(const ImportPlan& plan, ColumnRole role, std::string_view mineral = {}) {
  for (std::size_t i = 0; i < plan.columns.size(); ++i)
    if (plan.columns[i].role == role && plan.columns[i].mineral == mineral) return i;
  return plan.columns.size();
}

// What the row's mineral column says: nothing (no such column, or an empty cell), a mineral, or a name
// that is none of Kolbex's.
struct RowMineral {
  std::optional<thermometry::Mineral> mineral;
  std::string_view unknown;
};
RowMineral row_mineral(const Fields& fields, const ImportPlan& plan) {
  const std::string_view name = field_of(fields, column_of(plan, ColumnRole::mineral));
  if (name.empty()) return {};
  if (const auto m = thermometry::mineral_named(name)) return {m, {}};
  return {std::nullopt, name};
}

// The analysis of one partner in a row: the row's own columns (`mineral` empty) or one mineral's wide
// columns.
thermometry::PartnerAnalysis partner_of_row(const Fields& fields, const ImportPlan& plan, bool keep_negatives,
                                            std::string_view mineral) {
  thermometry::PartnerAnalysis p;
  p.label = std::string(field_of(fields, column_of(plan, ColumnRole::sample)));
  p.sample = std::string(field_of(fields, column_of(plan, ColumnRole::rock_sample)));
  p.pair_key = std::string(field_of(fields, column_of(plan, ColumnRole::pair_key)));
  for (const std::string_view m : {mineral, std::string_view()}) {
    if (p.position == thermometry::Position::none)
      p.position = thermometry::position_named(field_of(fields, column_of(plan, ColumnRole::position, m)));
    if (std::isnan(p.P))
      p.P = pressure_value(field_of(fields, column_of(plan, ColumnRole::pressure, m)), plan);
    if (mineral.empty()) break;
  }
  for (std::size_t i = 0; i < plan.columns.size() && i < fields.size(); ++i) {
    const SourceColumn& c = plan.columns[i];
    if (c.partner_oxide < 0 || c.mineral != mineral || c.role == ColumnRole::ignored) continue;
    double v = partner_value(fields[i], plan, keep_negatives);
    if (c.partner_fe2o3_total) v *= feo_per_fe2o3();
    p.oxides.*thermometry::partner_oxide_field(static_cast<std::size_t>(c.partner_oxide)) = v;
  }
  // The sigmas of its oxides and pressure: the mineral's own columns, else the row's.
  for (const std::string_view m : {mineral, std::string_view()}) {
    for (std::size_t i = 0; i < plan.columns.size() && i < fields.size(); ++i) {
      const SourceColumn& c = plan.columns[i];
      if (c.role != ColumnRole::sigma || c.mineral != m) continue;
      const thermometry::Sigma sigma = sigma_value(fields[i], c, plan);
      if (!sigma.given()) continue;
      if (c.sigma_partner_oxide >= 0 && !p.sigma[static_cast<std::size_t>(c.sigma_partner_oxide)].given())
        p.sigma[static_cast<std::size_t>(c.sigma_partner_oxide)] = sigma;
      if (c.sigma_pressure && !p.P_sigma.given()) p.P_sigma = sigma;
    }
    if (mineral.empty()) break;
  }
  return p;
}

bool any_oxide(const thermometry::PartnerOxides& oxides) {
  for (std::size_t i = 0; i < thermometry::partner_oxide_count; ++i)
    if (const double v = oxides.*thermometry::partner_oxide_field(i); v > 0 || std::isnan(v)) return true;
  return false;
}

// The minerals of a plan's wide columns, in their order.
std::vector<std::string_view> wide_minerals(const ImportPlan& plan) {
  std::vector<std::string_view> minerals;
  for (const SourceColumn& c : plan.columns)
    if (!c.mineral.empty() && std::find(minerals.begin(), minerals.end(), c.mineral) == minerals.end())
      minerals.push_back(c.mineral);
  return minerals;
}

// The key that pairs a wide row's garnet with its partners when the row gives none.
std::string row_key(std::size_t index) { return "row " + std::to_string(index + 1); }

}  // namespace

RowOutcome import_row(const Fields& fields, std::size_t index, const ImportPlan& plan, bool keep_negatives,
                      ImportedAnalyses& counts, AnalysisRow& analysis) {
  analysis.fill({});
  if (std::find(plan.units_rows.begin(), plan.units_rows.end(), index) != plan.units_rows.end()) {
    ++counts.units_rows;
    return RowOutcome::units;
  }
  bool any = false;
  for (std::size_t i = 0; i < fields.size() && i < plan.columns.size() && !any; ++i)
    any = plan.columns[i].role != ColumnRole::ignored && !trimmed_view(fields[i]).empty();
  if (!any) {
    ++counts.blank_rows;
    return RowOutcome::blank;
  }
  // A row of a partner mineral, or of a mineral Kolbex has no use for.
  if (plan.partners) {
    const RowMineral mineral = row_mineral(fields, plan);
    if (!mineral.unknown.empty()) {
      counts.refused.push_back(row_name(index) + ": the mineral \"" + std::string(mineral.unknown) +
                               "\" is neither a garnet nor a partner (Grt, Bt, Cpx, Opx)");
      return RowOutcome::refused;
    }
    const bool garnet = mineral.mineral == thermometry::Mineral::garnet;
    if (plan.partner_file && garnet) {
      ++counts.garnets_in_partner_file;
      return RowOutcome::blank;
    }
    // A row whose mineral cell is blank is a garnet unless its composition is a partner's: a pyroxene
    // left unnamed in a probe session must not be calculated as a garnet.
    const bool unnamed_partner =
        !mineral.mineral && column_of(plan, ColumnRole::mineral) < plan.columns.size() &&
        thermometry::identify_partner(partner_of_row(fields, plan, keep_negatives, {}).oxides)
            .mineral.has_value();
    if (plan.partner_file || (mineral.mineral && !garnet) || unnamed_partner) {
      thermometry::PartnerAnalysis p = partner_of_row(fields, plan, keep_negatives, {});
      if (mineral.mineral) p.mineral = thermometry::partner_of(*mineral.mineral);
      if (!any_oxide(p.oxides)) {
        counts.refused.push_back(row_name(index) + ": no oxide above 0: " + joined(fields));
        return RowOutcome::refused;
      }
      counts.partners.push_back(std::move(p));
      return RowOutcome::partner;
    }
  }
  std::vector<std::string> below, negatives;
  const std::size_t texts = counts.texts.size();
  for (std::size_t i = 0; i < fields.size() && i < plan.columns.size(); ++i) {
    const SourceColumn& column = plan.columns[i];
    if (column.target == 0) continue;  // ignored, or what the table has no column for
    const std::string_view field = trimmed_view(fields[i]);
    if (field.empty()) continue;
    std::string value(field);
    auto& cell = analysis[static_cast<std::size_t>(column.target)];
    if (column.role == ColumnRole::sample || column.target == engine::cubic_flag_column) {
      cell = value;
      continue;
    }
    if (below_detection(value)) {
      cell = "0";
      below.push_back(row_name(index) + ", " + column.heading + ": " + value);
      continue;
    }
    if (plan.decimal_comma && comma_decimal(value)) std::replace(value.begin(), value.end(), ',', '.');
    const std::optional<double> v = decimal_number(value);
    if (!v) {
      cell = value;
      counts.texts.push_back(row_name(index) + ", " + column.heading + ": " + value);
      continue;
    }
    if (*v < 0 && !keep_negatives) {
      cell = "0";
      negatives.push_back(row_name(index) + ", " + column.heading + ": " + value);
      continue;
    }
    cell = column.role == ColumnRole::total_fe2o3 ? shortest(*v * feo_per_fe2o3()) : value;
  }
  if (!engine::holds_analysis(RowCells(analysis), 1)) {
    counts.texts.resize(texts);
    counts.refused.push_back(row_name(index) + ": no oxide above 0: " + joined(fields));
    return RowOutcome::refused;
  }
  // Named as far as the lists go, counted all.
  const auto keep = [](std::vector<std::string>& named, std::vector<std::string>& found, int& count) {
    count += static_cast<int>(found.size());
    for (std::string& value : found)
      if (named.size() < listed_values) named.push_back(std::move(value));
  };
  keep(counts.below, below, counts.below_detection);
  keep(counts.negative, negatives, counts.negatives);
  // The partners of a wide row, paired with this garnet by the row's key.
  for (const std::string_view mineral : wide_minerals(plan)) {
    thermometry::PartnerAnalysis p = partner_of_row(fields, plan, keep_negatives, mineral);
    if (!any_oxide(p.oxides)) continue;
    p.mineral = thermometry::partner_of(*thermometry::mineral_named(mineral));
    // Its label is the garnet's Sample No, so that a sample found from it is the garnet's.
    if (p.pair_key.empty()) p.pair_key = row_key(index);
    counts.partners.push_back(std::move(p));
  }
  return RowOutcome::analysis;
}

thermometry::GarnetContext garnet_context(const Fields& fields, std::size_t index, const ImportPlan& plan) {
  thermometry::GarnetContext g;
  if (!says_more(plan)) return g;
  g.sample = std::string(field_of(fields, column_of(plan, ColumnRole::rock_sample)));
  g.position = thermometry::position_named(field_of(fields, column_of(plan, ColumnRole::position)));
  g.pair_key = std::string(field_of(fields, column_of(plan, ColumnRole::pair_key)));
  g.P = pressure_value(field_of(fields, column_of(plan, ColumnRole::pressure)), plan);
  if (g.pair_key.empty() && !wide_minerals(plan).empty()) g.pair_key = row_key(index);
  g.traverse = std::string(field_of(fields, column_of(plan, ColumnRole::traverse)));
  const auto micrometres = [&](ColumnRole role) {
    const std::size_t i = column_of(plan, role);
    const std::optional<double> v =
        i < plan.columns.size() ? number_value(field_of(fields, i), plan) : std::nullopt;
    return v ? *v * plan.columns[i].scale : std::numeric_limits<double>::quiet_NaN();
  };
  g.distance = micrometres(ColumnRole::distance);
  g.x = micrometres(ColumnRole::x_coordinate);
  g.y = micrometres(ColumnRole::y_coordinate);
  // The garnet's sigmas: its own columns (a wide row's partners have theirs); the first of a column wins.
  for (std::size_t i = 0; i < plan.columns.size() && i < fields.size(); ++i) {
    const SourceColumn& c = plan.columns[i];
    if (c.role != ColumnRole::sigma || !c.mineral.empty()) continue;
    const thermometry::Sigma sigma = sigma_value(fields[i], c, plan);
    if (!sigma.given()) continue;
    if (c.sigma_target > 0 &&
        std::none_of(g.sigmas.begin(), g.sigmas.end(),
                     [&c](const thermometry::ColumnSigma& s) { return s.column == c.sigma_target; }))
      g.sigmas.push_back({c.sigma_target, sigma});
    if (c.sigma_pressure && !g.P_sigma.given()) g.P_sigma = sigma;
  }
  std::sort(g.sigmas.begin(), g.sigmas.end(),
            [](const thermometry::ColumnSigma& a, const thermometry::ColumnSigma& b) {
              return a.column < b.column;
            });
  return g;
}

ImportedAnalyses import_analyses(const FieldRows& rows, const ImportPlan& plan, bool keep_negatives) {
  ImportedAnalyses out;
  if (!plan.refusal.empty() || plan.by_position) return out;
  out.rows.reserve(rows.size() - plan.heading_row - 1);
  AnalysisRow analysis;
  for (std::size_t r = plan.heading_row + 1; r < rows.size(); ++r)
    if (import_row(rows[r], r, plan, keep_negatives, out, analysis) == RowOutcome::analysis) {
      out.rows.push_back(std::move(analysis));
      out.source_rows.push_back(r);
      out.contexts.push_back(garnet_context(rows[r], r, plan));
    }
  return out;
}

std::size_t place_analyses(const ImportedAnalyses& analyses, AnalysisTable& table, std::size_t limit,
                           std::size_t first) {
  const std::size_t available = first < analyses.rows.size() ? analyses.rows.size() - first : 0;
  const std::size_t placed = std::min(available, limit);
  for (std::size_t r = 0; r < placed; ++r)
    for (int c = 1; c < engine::analysis_column_count; ++c)
      if (const std::string& text = analyses.rows[first + r][static_cast<std::size_t>(c)]; !text.empty())
        table.set_text(static_cast<int>(r) + 1, c, text);
  return placed;
}

std::size_t positional_skip(const FieldRows& rows, const ImportPlan* plan) {
  return plan && !rows[plan->heading_row].empty() &&
         rows[plan->heading_row][0] == engine::analysis_headings[0];
}

void positional_row(const Fields& fields, std::size_t skip, AnalysisRow& analysis) {
  analysis.fill({});
  for (std::size_t i = skip; i < fields.size() && i - skip + 1 < engine::analysis_column_count; ++i)
    analysis[i - skip + 1] = fields[i];
}

std::vector<std::string> import_summary(const ImportPlan& plan, const ImportedAnalyses& analyses) {
  return import_summary(plan, analyses, analyses.rows.size());
}

std::vector<std::string> import_summary(const ImportPlan& plan, const ImportedAnalyses& analyses,
                                        std::size_t count) {
  std::vector<std::string> lines;
  int recognised = 0;
  std::vector<std::string> ignored;
  for (const SourceColumn& c : plan.columns)
    if (c.role == ColumnRole::ignored) {
      if (!c.heading.empty()) ignored.push_back(c.heading);
    } else {
      ++recognised;
    }
  const std::size_t partners = analyses.partners.size();
  std::string first =
      plan.partner_file
          ? std::to_string(partners) + (partners == 1 ? " partner analysis, " : " partner analyses, ")
          : std::to_string(count) + (count == 1 ? " analysis, " : " analyses, ");
  first += std::to_string(recognised) + " columns recognised, " + std::to_string(ignored.size()) + " ignored";
  for (std::size_t i = 0; i < ignored.size(); ++i) first += (i == 0 ? ": " : ", ") + ignored[i];
  const auto counted = [&first](std::size_t n, const char* one, const char* many) {
    if (n > 0) first += "; " + std::to_string(n) + (n == 1 ? one : many);
  };
  if (!plan.partner_file && partners > 0) {
    // By mineral: "; 14 partner analyses (12 Bt, 2 Cpx)"; those to be found by composition as "by
    // composition".
    std::size_t by[3] = {0, 0, 0}, unnamed = 0;
    for (const thermometry::PartnerAnalysis& p : analyses.partners)
      p.mineral ? ++by[static_cast<int>(*p.mineral)] : ++unnamed;
    first +=
        "; " + std::to_string(partners) + (partners == 1 ? " partner analysis (" : " partner analyses (");
    std::string parts;
    for (int m = 0; m < 3; ++m)
      if (by[m] > 0)
        parts += (parts.empty() ? "" : ", ") + std::to_string(by[m]) + " " +
                 std::string(thermometry::mineral_abbreviation(
                     thermometry::mineral_of(static_cast<thermometry::PartnerMineral>(m))));
    if (unnamed > 0) parts += (parts.empty() ? "" : ", ") + std::to_string(unnamed) + " by composition";
    first += parts + ")";
  }
  counted(static_cast<std::size_t>(analyses.garnets_in_partner_file), " garnet row left out",
          " garnet rows left out");
  counted(static_cast<std::size_t>(analyses.below_detection), " value below detection set to 0",
          " values below detection set to 0");
  counted(static_cast<std::size_t>(analyses.negatives), " negative value set to 0",
          " negative values set to 0");
  counted(analyses.texts.size(), " value kept as text", " values kept as text");
  counted(plan.heading_row, " row above the headings skipped", " rows above the headings skipped");
  counted(static_cast<std::size_t>(analyses.units_rows), " units row skipped", " units rows skipped");
  counted(static_cast<std::size_t>(analyses.blank_rows), " blank row skipped", " blank rows skipped");
  counted(analyses.refused.size(), " row without an oxide value refused",
          " rows without an oxide value refused");
  lines.push_back(first);
  for (const std::string& row : plan.skipped) lines.push_back("skipped above the headings: " + row);
  for (const SourceColumn& c : plan.columns)
    if (c.role == ColumnRole::total_fe2o3)
      lines.push_back("converted: " + c.heading + " (total iron as Fe2O3) to FeO, x " +
                      shortest(feo_per_fe2o3()));
  for (const SourceColumn& c : plan.columns)
    if (const std::string kept = role_text(c); !kept.empty())
      lines.push_back("kept: " + c.heading + ", " + kept);
  for (const std::string& name : ignored) lines.push_back("ignored column: " + name);
  for (const std::string& row : analyses.refused) lines.push_back("refused " + row);
  for (const std::string& value : analyses.negative) lines.push_back("set to 0: " + value);
  if (const auto unnamed = static_cast<std::size_t>(analyses.negatives) - analyses.negative.size();
      unnamed > 0)
    lines.push_back("set to 0: " + std::to_string(unnamed) + " more negative values");
  for (const std::string& text : analyses.texts) lines.push_back("kept as text: " + text);
  return lines;
}

}  // namespace kolbex::entry
