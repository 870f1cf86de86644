#include "entry/heading_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "engine/analysis_columns.h"
#include "engine/cell_value.h"
#include "engine/oxide_catalogue.h"
#include "thermometry/partner_analysis.h"

namespace kolbex::entry {
namespace {

constexpr int oxides_for_a_heading_row = 3;

// A heading as a key: ASCII letters and digits only, lower case, with unit decorations ("wt%", "wt.%",
// "(wt%)", "mass%", "oxide") taken off either end.
std::string key_of(std::string_view heading) {
  std::string key;
  for (const char ch : heading) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80 && std::isalnum(c)) key += static_cast<char>(std::tolower(c));
  }
  static constexpr std::string_view decorations[] = {"wtpct", "wt",      "masspct", "mass",
                                                     "pct",   "percent", "oxides",  "oxide"};
  for (bool changed = true; changed;) {
    changed = false;
    for (const std::string_view d : decorations) {
      if (key.size() > d.size() && key.starts_with(d)) key.erase(0, d.size()), changed = true;
      if (key.size() > d.size() && key.ends_with(d)) key.erase(key.size() - d.size()), changed = true;
    }
  }
  return key;
}

// A heading that marks a total: "FeO*", "ΣFeO", "FeOt", "FeO(t)", "FeOtot", "FeO total".
bool marks_total(std::string_view heading) {
  return heading.find('*') != std::string_view::npos || heading.find("\xCE\xA3") != std::string_view::npos;
}

struct Place {
  ColumnRole role;
  int target;
};

// Every oxide of the analysis table by its formula, and the analysis table's own unambiguous headings.
const std::map<std::string, int>& oxide_keys() {
  static const std::map<std::string, int> keys = [] {
    std::map<std::string, int> k;
    for (const int c : engine::oxide_columns)
      k[key_of(engine::analysis_headings[static_cast<std::size_t>(c)])] = c;
    // Y2O3 alone goes where Y2O3 with the rare earths lumped in goes.
    k["y2o3"] = k[key_of("Y2O3+REE2O3")];
    return k;
  }();
  return keys;
}

// The table's own headings from the cubic flag on: the rare earths, and the partner-mineral values.
const std::map<std::string, int>& own_heading_keys() {
  static const std::map<std::string, int> keys = [] {
    std::map<std::string, int> count;
    for (int c = engine::cubic_flag_column; c < engine::analysis_column_count; ++c)
      ++count[key_of(engine::analysis_headings[static_cast<std::size_t>(c)])];
    std::map<std::string, int> k;
    for (int c = engine::cubic_flag_column; c < engine::analysis_column_count; ++c) {
      const std::string key = key_of(engine::analysis_headings[static_cast<std::size_t>(c)]);
      // "Ti", "Fe2+" and "[Al(total)" are ambiguous (or an element's name): only by position.
      if (!key.empty() && count[key] == 1 && key != "ti" && !oxide_keys().contains(key)) k[key] = c;
    }
    return k;
  }();
  return keys;
}

constexpr std::string_view sample_keys[] = {"sample", "sampleno", "samplename", "name",     "comment",
                                            "label",  "id",       "point",      "analysis", "spot"};

// The headings of what the analysis table has no column for, as keys.
struct ContextKeys {
  ColumnRole role;
  std::array<std::string_view, 7> keys;
};
constexpr ContextKeys context_keys[] = {
    {ColumnRole::mineral, {"mineral", "phase", "min", "mineralname", "mineralphase"}},
    {ColumnRole::rock_sample,
     {"rock", "rocksample", "specimen", "thinsection", "section", "samplerock", "rockname"}},
    {ColumnRole::position, {"position", "pos", "location", "setting", "texture", "texturalposition"}},
    {ColumnRole::pair_key, {"pairkey", "pair", "pairid", "key"}},
    {ColumnRole::pressure, {"p", "pkbar", "pressure", "pressurekbar"}},
};

std::optional<ColumnRole> context_role(std::string_view heading) {
  const std::string key = key_of(heading);
  for (const ContextKeys& c : context_keys)
    for (const std::string_view k : c.keys)
      if (!k.empty() && k == key) return c.role;
  return std::nullopt;
}

// The partner oxide a heading names, by its formula ("K2O", "FeO*" as FeO), -1 for none; and whether it is
// total iron given as Fe2O3, to be converted to FeO.
std::pair<int, bool> partner_oxide_of(std::string_view heading) {
  std::string key = key_of(heading);
  bool total = marks_total(heading);
  for (const std::string_view suffix : {"total", "tot", "t"})
    if (key.ends_with(suffix) && (key.starts_with("feo") || key.starts_with("fe2o3")) &&
        key.size() > suffix.size()) {
      key.erase(key.size() - suffix.size());
      total = true;
      break;
    }
  const bool fe2o3_total = total && key == "fe2o3";
  if (fe2o3_total) key = "feo";
  for (std::size_t i = 0; i < thermometry::partner_oxide_count; ++i)
    if (key_of(thermometry::partner_oxide_name(i)) == key) return {static_cast<int>(i), fe2o3_total};
  return {-1, false};
}

// A wide row's heading named for its mineral, first or last: "Bt SiO2", "SiO2 (Bt)", "Bt_SiO2". The rest of
// the heading, and the mineral's abbreviation; the heading itself and no mineral otherwise.
std::pair<std::string, std::string> qualified(std::string_view heading) {
  std::vector<std::pair<std::size_t, std::size_t>> tokens;  // [start, end) of the letters and digits
  for (std::size_t i = 0; i < heading.size();) {
    if (!std::isalnum(static_cast<unsigned char>(heading[i]))) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < heading.size() && std::isalnum(static_cast<unsigned char>(heading[j]))) ++j;
    tokens.emplace_back(i, j);
    i = j;
  }
  const auto mineral_token =
      [&](std::pair<std::size_t, std::size_t> t) -> std::optional<thermometry::Mineral> {
    const std::string_view word = heading.substr(t.first, t.second - t.first);
    if (!std::all_of(word.begin(), word.end(),
                     [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
      return std::nullopt;
    return thermometry::mineral_named(word);
  };
  if (tokens.size() >= 2) {
    if (const auto m = mineral_token(tokens.front()))
      return {std::string(heading.substr(tokens[1].first)),
              std::string(thermometry::mineral_abbreviation(*m))};
    if (const auto m = mineral_token(tokens.back()))
      return {std::string(heading.substr(0, tokens[tokens.size() - 2].second)),
              std::string(thermometry::mineral_abbreviation(*m))};
  }
  return {std::string(heading), {}};
}

// A heading's words: ASCII letters and digits in lower case, every other character a break; the Greek
// sigma (U+03C3) and the plus-minus sign are the word "sigma", the micro sign and the Greek mu the letter u.
std::vector<std::string> words_of(std::string_view heading) {
  std::string text;
  for (std::size_t i = 0; i < heading.size(); ++i) {
    const auto c = static_cast<unsigned char>(heading[i]);
    const auto next = i + 1 < heading.size() ? static_cast<unsigned char>(heading[i + 1]) : 0;
    if ((c == 0xCF && next == 0x83) || (c == 0xC2 && next == 0xB1)) {
      text += " sigma ", ++i;
    } else if ((c == 0xC2 && next == 0xB5) || (c == 0xCE && next == 0xBC)) {
      text += 'u', ++i;
    } else {
      text += c < 0x80 && std::isalnum(c) ? static_cast<char>(std::tolower(c)) : ' ';
    }
  }
  std::vector<std::string> words;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = text.find_first_not_of(' ', i);
    if (start == std::string::npos) break;
    const std::size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
    i = end;
  }
  return words;
}

// A sigma heading: "SiO2 σ", "SiO2 SD", "SiO2 1σ", "SiO2_err", "SiO2 %ERR", "S.D.(%)", "P σ (kbar)",
// "Bt SiO2 SD". What is left of it once its sigma, unit and relative words are taken off (empty when the
// heading names no value: then it is the sigma of the column before it), whether it is relative, and 0.5
// for a 2 sigma.
struct SigmaHeading {
  std::string base;
  bool relative = false;
  double scale = 1;
};
std::optional<SigmaHeading> sigma_heading(std::string_view heading) {
  const std::vector<std::string> words = words_of(heading);
  SigmaHeading out;
  out.relative = heading.find('%') != std::string_view::npos;
  bool marked = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    const std::string next = i + 1 < words.size() ? words[i + 1] : std::string();
    if ((w == "1" || w == "2") && (next == "sigma" || next == "sd" || next == "s")) {
      if (w == "2") out.scale = 0.5;
      continue;
    }
    if (w == "s" && next == "d") {  // "S.D."
      marked = true, ++i;
      continue;
    }
    // Not "std" alone: probe exports name the standard of an element so.
    if (w == "sigma" || w == "1sigma" || w == "sd" || w == "1sd" || w == "stdev" || w == "stddev" ||
        w == "esd" || w == "err" || w == "error" || w == "uncertainty" || w == "unc") {
      marked = true;
      continue;
    }
    if (w == "2sigma" || w == "2sd") {
      marked = true, out.scale = 0.5;
      continue;
    }
    if (w == "rel" || w == "relative" || w == "pct" || w == "percent") {
      out.relative = true;
      continue;
    }
    if (w == "abs" || w == "absolute" || w == "wt" || w == "kbar") continue;
    out.base += (out.base.empty() ? "" : " ") + w;
  }
  if (!marked) return std::nullopt;
  return out;
}

// A heading of where an analysis lies: a traverse's name, a distance along it ("Distance", "Dist",
// "d (µm)"), a stage coordinate ("X", "Y (mm)"); with micrometres per unit of the heading (um by default).
struct WhereHeading {
  ColumnRole role;
  double scale = 1;
};
std::optional<WhereHeading> where_heading(std::string_view heading) {
  std::string base;
  double scale = 1;
  for (const std::string& w : words_of(heading)) {
    if (w == "um" || w == "micron" || w == "microns" || w == "micrometre" || w == "micrometres" ||
        w == "micrometer" || w == "micrometers")
      continue;
    if (w == "mm") {
      scale = 1000;
      continue;
    }
    base += w;
  }
  static const std::map<std::string, ColumnRole> names = {
      {"traverse", ColumnRole::traverse},
      {"profile", ColumnRole::traverse},
      {"transect", ColumnRole::traverse},
      {"traverseid", ColumnRole::traverse},
      {"profileid", ColumnRole::traverse},
      {"distance", ColumnRole::distance},
      {"dist", ColumnRole::distance},
      {"d", ColumnRole::distance},
      {"distancefromrim", ColumnRole::distance},
      {"distancefromcore", ColumnRole::distance},
      {"x", ColumnRole::x_coordinate},
      {"xpos", ColumnRole::x_coordinate},
      {"xposition", ColumnRole::x_coordinate},
      {"stagex", ColumnRole::x_coordinate},
      {"xstage", ColumnRole::x_coordinate},
      {"xcoord", ColumnRole::x_coordinate},
      {"xcoordinate", ColumnRole::x_coordinate},
      {"y", ColumnRole::y_coordinate},
      {"ypos", ColumnRole::y_coordinate},
      {"yposition", ColumnRole::y_coordinate},
      {"stagey", ColumnRole::y_coordinate},
      {"ystage", ColumnRole::y_coordinate},
      {"ycoord", ColumnRole::y_coordinate},
      {"ycoordinate", ColumnRole::y_coordinate},
  };
  const auto found = names.find(base);
  if (found == names.end()) return std::nullopt;
  return WhereHeading{found->second, found->second == ColumnRole::traverse ? 1 : scale};
}

std::optional<Place> oxide_place(std::string_view heading) {
  const std::string key = key_of(heading);
  // Total iron: as FeO it goes to FeO, as Fe2O3 it is converted there.
  bool total = marks_total(heading);
  std::string_view base = key;
  for (const std::string_view suffix : {"total", "tot", "t"})
    if (base.ends_with(suffix) && (base.starts_with("feo") || base.starts_with("fe2o3"))) {
      base.remove_suffix(suffix.size());
      total = true;
      break;
    }
  if (total && base == "feo") return Place{ColumnRole::oxide, engine::feo_column};
  if (total && base == "fe2o3") return Place{ColumnRole::total_fe2o3, engine::feo_column};
  const auto found = oxide_keys().find(key);
  if (found == oxide_keys().end()) return std::nullopt;
  return Place{ColumnRole::oxide, found->second};
}

int element_names(const Fields& row) {
  static const std::set<std::string> elements = {"si", "ti", "al", "fe", "mg", "mn", "ca", "na", "k", "cr"};
  int n = 0;
  for (const std::string& cell : row) n += elements.contains(key_of(cell));
  return n;
}

// The analysis table's own heading row (an input template, a copied grid): most of its cells stand where
// the table has them, with or without the row-number column.
bool is_own_heading_row(const Fields& row) {
  for (const std::size_t shift : {std::size_t{0}, std::size_t{1}}) {
    int same = 0;
    for (std::size_t i = 0; i < row.size() && i + shift < engine::analysis_headings.size(); ++i)
      same += !row[i].empty() && row[i] == engine::analysis_headings[i + shift];
    if (same >= 10) return true;
  }
  return false;
}

std::string_view trimmed_view(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string joined(const Fields& cells) {
  std::string out;
  for (const std::string& c : cells) {
    const std::string_view cell = trimmed_view(c);
    if (cell.empty()) continue;
    if (!out.empty()) out += " | ";
    out += cell;
  }
  return out;
}

// The first of the first 20 rows that names at least three oxides.
std::optional<std::size_t> heading_row_of(const FieldRows& rows) {
  for (std::size_t r = 0; r < rows.size() && r < heading_search_rows; ++r)
    if (oxide_names(rows[r]) >= oxides_for_a_heading_row) return r;
  return std::nullopt;
}

// Whether a field reads as a number other than 0, a decimal comma read as a point.
bool nonzero(std::string_view field) {
  field = trimmed_view(field);
  if (!comma_decimal(field)) return engine::cell_value(field) != 0;
  std::string point(field);
  std::replace(point.begin(), point.end(), ',', '.');
  return engine::cell_value(point) != 0;
}

// Why two columns cannot both be imported: they go to the same analysis-table column.
std::string shared_place(const ImportPlan& plan) {
  std::map<int, std::string> taken;  // analysis-table column -> the heading that goes there
  for (const SourceColumn& column : plan.columns) {
    if (column.target == 0) continue;
    const auto [at, fresh] = taken.emplace(column.target, column.heading);
    if (!fresh)
      return "the columns \"" + at->second + "\" and \"" + column.heading + "\" both go to " +
             std::string(engine::analysis_headings[static_cast<std::size_t>(column.target)]) +
             ": keep one of them";
  }
  return {};
}

bool is_oxide_role(ColumnRole role) { return role == ColumnRole::oxide || role == ColumnRole::total_fe2o3; }

// Gives a sigma heading's column its value: the one its heading names, or else the value column before it
// (sigma columns between them skipped: "SiO2 | S.D. | S.D.(%)"). False when it is the sigma of nothing
// Kolbex reads.
bool place_sigma(const std::vector<SourceColumn>& before, const SigmaHeading& sigma, SourceColumn& column) {
  column.relative = sigma.relative;
  column.scale = sigma.scale;
  bool total_fe2o3 = false;
  if (sigma.base.empty()) {
    auto c = before.rbegin();
    while (c != before.rend() && c->role == ColumnRole::sigma) ++c;
    if (c == before.rend()) return false;
    if (is_oxide_role(c->role)) column.sigma_target = c->target;
    column.sigma_partner_oxide = c->partner_oxide;
    column.sigma_pressure = c->role == ColumnRole::pressure;
    column.mineral = c->mineral;
    total_fe2o3 = c->role == ColumnRole::total_fe2o3 || c->partner_fe2o3_total;
  } else {
    auto [rest, mineral] = qualified(sigma.base);
    if (mineral == thermometry::mineral_abbreviation(thermometry::Mineral::garnet)) mineral.clear();
    const auto place = oxide_place(rest);
    const auto [partner, partner_total] = partner_oxide_of(rest);
    if (place && mineral.empty()) column.sigma_target = place->target;
    column.sigma_partner_oxide = partner;
    column.sigma_pressure = context_role(rest) == ColumnRole::pressure;
    column.mineral = mineral;
    total_fe2o3 = (place && place->role == ColumnRole::total_fe2o3) || partner_total;
  }
  if (column.sigma_target == 0 && column.sigma_partner_oxide < 0 && !column.sigma_pressure) return false;
  if (total_fe2o3 && !column.relative) column.scale *= feo_per_fe2o3();
  column.role = ColumnRole::sigma;
  return true;
}

}  // namespace

int oxide_names(const Fields& row) {
  int n = 0;
  for (const std::string& cell : row) {
    if (oxide_place(cell)) {
      ++n;
      continue;
    }
    // A wide row's heading named for its mineral: "Grt SiO2", "SiO2 (Bt)".
    const auto [base, mineral] = qualified(cell);
    n += !mineral.empty() && (oxide_place(base) || partner_oxide_of(base).first >= 0);
  }
  return n;
}

bool is_units_row(const Fields& row) {
  static const std::set<std::string> units = {"wt",      "wt%",  "wtpct", "%",      "ppm",
                                              "ppb",     "apfu", "oxide", "oxides", "mass%",
                                              "weight%", "mol%", "at%",   "unit",   "units"};
  bool any = false;
  for (const std::string& cell : row) {
    std::string key;
    for (const char ch : cell) {
      const auto c = static_cast<unsigned char>(ch);
      if (c < 0x80 && (std::isalnum(c) || c == '%')) key += static_cast<char>(std::tolower(c));
    }
    if (key.empty()) {
      if (!trimmed_view(cell).empty()) return false;  // punctuation alone ("-") is a value marker
      continue;
    }
    if (!units.contains(key)) return false;
    any = true;
  }
  return any;
}

double feo_per_fe2o3() {
  return 2 * engine::OxideCatalogue[engine::oxide::FeO].M / engine::OxideCatalogue[engine::oxide::Fe2O3].M;
}

void place_column(ImportPlan& plan, std::size_t column, int target) {
  SourceColumn& c = plan.columns.at(column);
  const auto named = oxide_place(c.heading);
  const bool converts = named && named->role == ColumnRole::total_fe2o3;
  c.target = target;
  if (target <= 0 || target >= engine::analysis_column_count)
    c.role = ColumnRole::ignored, c.target = 0;
  else if (target == engine::sample_column)
    c.role = ColumnRole::sample;
  else if (target == engine::feo_column && converts)
    c.role = ColumnRole::total_fe2o3;
  else if (engine::is_oxide_column(target))
    c.role = ColumnRole::oxide;
  else
    c.role = ColumnRole::table_column;
  // A refusal of a shared place is lifted once the columns no longer share one.
  plan.refusal = shared_place(plan);
}

void set_column_role(ImportPlan& plan, std::size_t column, ColumnRole role) {
  SourceColumn& c = plan.columns.at(column);
  c.target = 0;
  c.role = role == ColumnRole::partner_oxide && c.partner_oxide < 0 ? ColumnRole::ignored : role;
  plan.partners =
      plan.partner_file || std::any_of(plan.columns.begin(), plan.columns.end(), [](const SourceColumn& s) {
        return s.role == ColumnRole::mineral || !s.mineral.empty();
      });
  plan.refusal = shared_place(plan);
}

bool says_more(const ImportPlan& plan) {
  return plan.partners || std::any_of(plan.columns.begin(), plan.columns.end(), [](const SourceColumn& c) {
           switch (c.role) {
             case ColumnRole::rock_sample:
             case ColumnRole::position:
             case ColumnRole::pair_key:
             case ColumnRole::pressure:
             case ColumnRole::sigma:
             case ColumnRole::traverse:
             case ColumnRole::distance:
             case ColumnRole::x_coordinate:
             case ColumnRole::y_coordinate: return true;
             default: return false;
           }
         });
}

std::string role_text(const SourceColumn& column) {
  const auto unit = [&column] {
    return column.scale == 1000 ? std::string(", mm as \xC2\xB5m") : std::string(", \xC2\xB5m");
  };
  switch (column.role) {
    case ColumnRole::sigma: {
      std::string of =
          column.sigma_pressure ? "the pressure"
          : column.sigma_target > 0
              ? std::string(engine::analysis_headings[static_cast<std::size_t>(column.sigma_target)])
              : std::string(
                    thermometry::partner_oxide_name(static_cast<std::size_t>(column.sigma_partner_oxide)));
      if (!column.mineral.empty()) of = column.mineral + " " + of;
      std::string text = (column.scale == 0.5 ? "2 sigma of " : "1 sigma of ") + of;
      text += column.relative ? ", % of the value" : column.sigma_pressure ? ", kbar" : ", wt%";
      return text + " (for uncertainty)";
    }
    case ColumnRole::traverse: return "traverse (for profiles)";
    case ColumnRole::distance: return "distance along the traverse" + unit() + " (for profiles)";
    case ColumnRole::x_coordinate: return "stage X" + unit() + " (for profiles)";
    case ColumnRole::y_coordinate: return "stage Y" + unit() + " (for profiles)";
    default: return {};
  }
}

bool has_heading_row(const FieldRows& rows) { return heading_row_of(rows).has_value(); }

bool has_element_heading_row(const FieldRows& rows) {
  if (has_heading_row(rows)) return false;
  for (std::size_t r = 0; r < rows.size() && r < heading_search_rows; ++r)
    if (element_names(rows[r]) >= oxides_for_a_heading_row) return true;
  return false;
}

ImportPlan plan_import(const FieldRows& rows, const LaterRows& later, char separator, bool partner_file) {
  ImportPlan plan;
  const std::optional<std::size_t> heading = heading_row_of(rows);
  if (!heading) {
    if (has_element_heading_row(rows)) {
      plan.refusal = element_percent_refusal;
      return plan;
    }
    plan.refusal = rows.empty() ? "the file is empty"
                                : "no heading row naming at least three oxides (SiO2, Al2O3, FeO ...) in its "
                                  "first 20 rows";
    return plan;
  }
  plan.heading_row = *heading;
  for (std::size_t r = 0; r < plan.heading_row; ++r)
    if (std::string row = joined(rows[r]); !row.empty()) plan.skipped.push_back(std::move(row));
  for (std::size_t r = plan.heading_row + 1; r < rows.size() && is_units_row(rows[r]); ++r)
    plan.units_rows.push_back(r);
  const std::size_t first_below = plan.heading_row + 1 + plan.units_rows.size();
  const Fields& names = rows[plan.heading_row];
  if (is_own_heading_row(names)) {
    plan.by_position = true;
    return plan;
  }

  // The sample name: the first of the sample headings that the file has.
  std::optional<std::size_t> sample_column;
  std::size_t sample_rank = std::size(sample_keys);
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t k = 0; k < sample_rank; ++k)
      if (key_of(names[i]) == sample_keys[k]) sample_column = i, sample_rank = k;

  for (std::size_t i = 0; i < names.size(); ++i) {
    SourceColumn column;
    column.heading = std::string(trimmed_view(names[i]));
    // The table's own headings ("P(kbar)Grt-Bt") are never a mineral's wide column.
    const bool own_heading = own_heading_keys().contains(key_of(column.heading));
    if (const auto sigma = own_heading ? std::nullopt : sigma_heading(column.heading);
        sigma && place_sigma(plan.columns, *sigma, column)) {
      plan.columns.push_back(std::move(column));
      continue;
    }
    column = SourceColumn();
    column.heading = std::string(trimmed_view(names[i]));
    auto [base, mineral] = own_heading ? std::pair(column.heading, std::string()) : qualified(column.heading);
    if (mineral == thermometry::mineral_abbreviation(thermometry::Mineral::garnet)) mineral.clear();
    std::tie(column.partner_oxide, column.partner_fe2o3_total) = partner_oxide_of(base);
    const std::optional<ColumnRole> context = context_role(base);
    if (!mineral.empty()) {
      // A partner's value in a wide row: its oxides and its pressure, never the garnet's.
      column.mineral = mineral;
      if (column.partner_oxide >= 0)
        column.role = ColumnRole::partner_oxide;
      else if (context == ColumnRole::pressure || context == ColumnRole::position)
        column.role = *context;
      else
        column.mineral.clear();
    } else if (sample_column == i) {
      column.role = ColumnRole::sample, column.target = engine::sample_column;
    } else if (const auto where = where_heading(base)) {
      column.role = where->role, column.scale = where->scale;
    } else if (const auto place = oxide_place(base)) {
      column.role = place->role, column.target = place->target;
    } else if (const auto own = own_heading_keys().find(key_of(base)); own != own_heading_keys().end()) {
      column.role = ColumnRole::table_column, column.target = own->second;
    } else if (context) {
      column.role = *context;
    } else if (column.partner_oxide >= 0) {
      column.role = ColumnRole::partner_oxide;
    }
    plan.columns.push_back(std::move(column));
  }
  plan.partner_file = partner_file;
  plan.partners =
      partner_file || std::any_of(plan.columns.begin(), plan.columns.end(), [](const SourceColumn& c) {
        return c.role == ColumnRole::mineral || !c.mineral.empty();
      });
  // Without partners in the file an oxide only partners hold (K2O in a garnet export) has no place.
  if (!plan.partners)
    for (SourceColumn& c : plan.columns)
      if (c.role == ColumnRole::partner_oxide) c.role = ColumnRole::ignored;
  plan.refusal = shared_place(plan);

  // An analysis below the headings: an oxide above 0 in a row there, or in a later row.
  bool analysis = false;
  for (std::size_t i = 0; i < plan.columns.size() && !analysis; ++i) {
    if (!is_oxide_role(plan.columns[i].role)) continue;
    analysis = i < later.nonzero.size() && later.nonzero[i];
    for (std::size_t r = first_below; r < rows.size() && !analysis; ++r)
      analysis = i < rows[r].size() && nonzero(rows[r][i]);
  }
  if (!analysis && plan.refusal.empty())
    plan.refusal = "no analyses found below its heading row (row " + std::to_string(plan.heading_row + 1) +
                   "): no row there has an oxide value above 0";

  // A decimal comma: the file is not comma-separated and its numbers are written "37,44".
  if (separator != ',') {
    LaterRows below = later;
    for (std::size_t r = first_below; r < rows.size(); ++r) below.add(rows[r], true);
    int commas = 0, points = 0;
    for (std::size_t i = 0; i < below.commas.size() && i < plan.columns.size(); ++i)
      if (plan.columns[i].role == ColumnRole::oxide) commas += below.commas[i], points += below.points[i];
    plan.decimal_comma = commas > points;
  }
  return plan;
}

ImportPlan plan_import(const FieldRows& rows, char separator, bool partner_file) {
  const std::size_t first = std::min(rows.size(), first_rows_kept);
  LaterRows later;
  for (std::size_t r = first; r < rows.size(); ++r) later.add(rows[r], separator != ',');
  return plan_import(FieldRows(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(first)), later,
                     separator, partner_file);
}

}  // namespace kolbex::entry
