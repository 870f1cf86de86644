#include "results/profile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/formula_recalculation.h"
#include "results/end_members.h"
#include "results/pairing.h"
#include "shell/number_format.h"
#include "thermometry/garnet_biotite.h"
#include "thermometry/garnet_clinopyroxene.h"
#include "thermometry/garnet_orthopyroxene.h"

namespace kolbex::results {
namespace {

using thermometry::PartnerMineral;
constexpr double none = std::numeric_limits<double>::quiet_NaN();

constexpr std::array<std::string_view, profile_value_count> value_names = {"Alm", "Prp",        "Sps", "Grs",
                                                                           "Adr", "Fe/(Fe+Mg)", "T"};
constexpr std::array<std::string_view, 3> axis_names = {"distance", "xy", "order"};
constexpr std::array<std::string_view, 3> axis_captions = {"Distance (µm)", "Distance along X/Y (µm)",
                                                           "Analysis order"};

template <class Table>
std::string_view code_in(const Table& table, int column) {
  for (const auto& c : table)
    if (c.column == column) return c.code;
  return {};
}

const thermometry::PairTemperatures& pair_of(const thermometry::ExchangeThermometry& t, PartnerMineral m) {
  return m == PartnerMineral::biotite         ? t.biotite
         : m == PartnerMineral::clinopyroxene ? t.clinopyroxene
                                              : t.orthopyroxene;
}

std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i)
    if (i == line.size() || line[i] == '\t') {
      items.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  return items;
}

// A name as one field: TABs and line ends become blanks.
void append_field(std::string& out, std::string_view text) {
  for (const char c : text) out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

void append_number(std::string& out, double x) {
  if (std::isfinite(x)) out += shell::general(x);
}

constexpr std::string_view header_start = "Profile\tKind\tAxis\tRow\tSampleNo\tPosition";

}  // namespace

std::vector<TemperatureChoice> temperature_choices() {
  std::vector<TemperatureChoice> out;
  for (const PartnerMineral m :
       {PartnerMineral::biotite, PartnerMineral::clinopyroxene, PartnerMineral::orthopyroxene})
    for (int c = 0; c < thermometry::calibrations_per_pair; ++c) out.push_back({m, c});
  return out;
}

std::string_view temperature_code(TemperatureChoice choice) {
  switch (choice.pair) {
    case PartnerMineral::biotite: return code_in(thermometry::garnet_biotite, choice.column);
    case PartnerMineral::clinopyroxene: return code_in(thermometry::garnet_clinopyroxene, choice.column);
    case PartnerMineral::orthopyroxene: return code_in(thermometry::garnet_orthopyroxene, choice.column);
  }
  return {};
}

std::string temperature_name(TemperatureChoice choice) {
  const std::string_view pair = choice.pair == PartnerMineral::biotite         ? "Bt"
                                : choice.pair == PartnerMineral::clinopyroxene ? "Cpx"
                                                                               : "Opx";
  return std::string(temperature_code(choice)) + " (Grt-" + std::string(pair) + ")";
}

std::string_view profile_value_name(ProfileValue value) {
  return value_names[static_cast<std::size_t>(value)];
}

std::string_view axis_caption(ProfileAxis axis) { return axis_captions[static_cast<std::size_t>(axis)]; }

void place_entry(ProfileEntry& e, const thermometry::GarnetContext& context,
                 const thermometry::SampleRule& rule) {
  e.traverse = !context.traverse.empty();
  e.group = e.traverse ? context.traverse : sample_of(context.sample, e.sample_no, rule);
  e.distance = context.distance;
  e.x = context.x;
  e.y = context.y;
}

ProfileEntry profile_entry(const CalculatedAnalysis& analysis, const thermometry::GarnetContext& context,
                           const thermometry::SampleRule& rule,
                           std::optional<TemperatureChoice> temperature) {
  ProfileEntry e;
  e.row = analysis.row;
  e.sample_no = analysis.input.sample;
  place_entry(e, context, rule);
  // The species rule of almandine keeps every end-member, so the shares are those of the diagrams.
  EndMembers shares{};
  compute_end_members(analysis.result.formula, {engine::Group::garnet, engine::Species::almandine},
                      analysis.result.charge.type, shares);
  e.Alm = shares.Alm;
  e.Prp = shares.Prp;
  e.Sps = shares.Sps;
  e.Ca = shares.Grs;
  e.Adr = shares.Adr4;
  const double Fe2 = analysis.result.formula.apfu[engine::cation::Fe2];
  const double Mg = analysis.result.formula.apfu[engine::cation::Mg];
  e.XFe = Fe2 + Mg > 0 ? Fe2 / (Fe2 + Mg) : none;
  e.T = none;
  if (temperature && temperature->column >= 0 && temperature->column < thermometry::calibrations_per_pair)
    e.T = pair_of(analysis.result.exchange, temperature->pair)
              .celsius[static_cast<std::size_t>(temperature->column)];
  return e;
}

bool Profile::shows(ProfileValue value) const {
  return value == ProfileValue::Adr ? andradite : value == ProfileValue::T ? temperature : true;
}

std::vector<Profile> build_profiles(const std::vector<ProfileEntry>& entries) {
  std::vector<Profile> profiles;
  std::vector<std::vector<const ProfileEntry*>> members;
  for (const ProfileEntry& e : entries) {
    const auto found = std::find_if(profiles.begin(), profiles.end(), [&e](const Profile& p) {
      return p.traverse == e.traverse && p.name == e.group;
    });
    const auto at = static_cast<std::size_t>(found - profiles.begin());
    if (found == profiles.end()) {
      profiles.push_back({e.group, e.traverse, ProfileAxis::order, false, false, {}});
      members.emplace_back();
    }
    members[at].push_back(&e);
  }
  for (std::size_t p = 0; p < profiles.size(); ++p) {
    Profile& profile = profiles[p];
    std::vector<const ProfileEntry*>& list = members[p];
    const auto all = [&list](auto given) { return std::all_of(list.begin(), list.end(), given); };
    if (all([](const ProfileEntry* e) { return std::isfinite(e->distance); })) {
      profile.axis = ProfileAxis::distance;
      std::stable_sort(list.begin(), list.end(), [](const ProfileEntry* a, const ProfileEntry* b) {
        return a->distance < b->distance;
      });
    } else if (all([](const ProfileEntry* e) { return std::isfinite(e->x) && std::isfinite(e->y); })) {
      profile.axis = ProfileAxis::xy_distance;
    }
    profile.andradite =
        std::any_of(list.begin(), list.end(), [](const ProfileEntry* e) { return e->Adr > 0; });
    profile.temperature =
        std::any_of(list.begin(), list.end(), [](const ProfileEntry* e) { return std::isfinite(e->T); });
    double along = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const ProfileEntry& e = *list[i];
      ProfilePoint point{e.row, e.sample_no, 0, {}};
      switch (profile.axis) {
        case ProfileAxis::distance: point.position = e.distance; break;
        case ProfileAxis::xy_distance:
          if (i > 0) along += std::hypot(e.x - list[i - 1]->x, e.y - list[i - 1]->y);
          point.position = along;
          break;
        case ProfileAxis::order: point.position = static_cast<double>(i + 1); break;
      }
      const bool adr = profile.andradite && std::isfinite(e.Adr);
      point.values = {e.Alm, e.Prp, e.Sps, adr ? e.Ca - e.Adr : e.Ca, profile.andradite ? e.Adr : none,
                      e.XFe, e.T};
      profile.points.push_back(std::move(point));
    }
  }
  return profiles;
}

std::string profile_table_text(const std::vector<Profile>& profiles, std::string_view temperature) {
  std::string out(header_start);
  for (int v = 0; v < profile_value_count - 1; ++v) {
    out += '\t';
    out += value_names[static_cast<std::size_t>(v)];
  }
  out += '\t';
  out += temperature.empty() ? std::string_view("T") : temperature;
  out += '\n';
  for (const Profile& p : profiles)
    for (const ProfilePoint& point : p.points) {
      append_field(out, p.name);
      out += p.traverse ? "\ttraverse\t" : "\tsample\t";
      out += axis_names[static_cast<std::size_t>(p.axis)];
      out += '\t';
      out += std::to_string(point.row);
      out += '\t';
      append_field(out, point.sample_no);
      out += '\t';
      append_number(out, point.position);
      for (std::size_t v = 0; v < point.values.size(); ++v) {
        out += '\t';
        if (p.shows(static_cast<ProfileValue>(v))) append_number(out, point.values[v]);
      }
      out += '\n';
    }
  return out;
}

bool read_profile_table(std::string_view text, std::vector<Profile>& profiles, std::string& temperature,
                        std::string& error) {
  profiles.clear();
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  if (lines.empty() || !lines.front().starts_with(header_start)) {
    error = "not a profile table: its first line does not begin with the profile table's headings";
    return false;
  }
  const std::vector<std::string_view> header = split(lines.front());
  constexpr std::size_t fields = 6 + profile_value_count;
  if (header.size() != fields) {
    error = "not a profile table: its heading line has " + std::to_string(header.size()) + " fields, not " +
            std::to_string(fields);
    return false;
  }
  temperature = header.back() == "T" ? std::string() : std::string(header.back());
  for (std::size_t l = 1; l < lines.size(); ++l) {
    if (lines[l].empty()) continue;
    const std::vector<std::string_view> f = split(lines[l]);
    const auto axis = std::find(axis_names.begin(), axis_names.end(), f.size() > 2 ? f[2] : "");
    const auto row = f.size() > 3 ? shell::formatted_number(f[3]) : std::nullopt;
    const auto position = f.size() > 5 ? shell::formatted_number(f[5]) : std::nullopt;
    if (f.size() != fields || (f[1] != "traverse" && f[1] != "sample") || axis == axis_names.end() || !row ||
        !position) {
      error = "line " + std::to_string(l + 1) + " is no profile point";
      return false;
    }
    const bool traverse = f[1] == "traverse";
    auto p = std::find_if(profiles.begin(), profiles.end(),
                          [&](const Profile& q) { return q.traverse == traverse && q.name == f[0]; });
    if (p == profiles.end()) {
      profiles.push_back({std::string(f[0]),
                          traverse,
                          static_cast<ProfileAxis>(axis - axis_names.begin()),
                          false,
                          false,
                          {}});
      p = profiles.end() - 1;
    }
    ProfilePoint point{static_cast<int>(*row), std::string(f[4]), *position, {}};
    for (std::size_t v = 0; v < point.values.size(); ++v)
      point.values[v] = shell::formatted_number(f[6 + v]).value_or(none);
    p->andradite = p->andradite || std::isfinite(point.values[static_cast<std::size_t>(ProfileValue::Adr)]);
    p->temperature = p->temperature || std::isfinite(point.values[static_cast<std::size_t>(ProfileValue::T)]);
    p->points.push_back(std::move(point));
  }
  return true;
}

std::string profile_file_stem(const Profile& profile) {
  std::string stem;
  for (const char c : profile.name) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.';
    stem += kept ? c : '_';
  }
  if (stem.empty() || stem.front() == '.') stem.insert(0, "profile");
  return stem;
}

}  // namespace kolbex::results
