#include "entry/companion_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/analysis_columns.h"
#include "entry/delimited_text.h"
#include "shell/file_io.h"

namespace kolbex::entry {
namespace {

namespace th = thermometry;

enum Column { mineral, table_row, sample_no, rock_sample, position, pair_key, pressure, filled, first_oxide };
constexpr std::string_view headings[] = {"Mineral",  "Table row", "Sample No", "Rock sample",
                                         "Position", "Pair key",  "P (kbar)",  "Filled"};

// A field as CSV writes it: quoted when it holds a comma, a quote or a line end.
void append_field(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The shortest text that reads back as the same double; empty for NaN (a value not given).
std::string number_text(double x) {
  if (std::isnan(x)) return {};
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  return std::string(buffer, end);
}

void append_row(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    append_field(out, fields[i]);
  }
  out += "\r\n";
}

std::string lower(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The columns a companion writes only when some row uses them: where a garnet lies along a traverse, the
// pressure's sigma, and the 1 sigma of each oxide ("SiO2 \xCF\x83": of the garnet's SiO2 in a garnet's row,
// of the partner's in a partner's; "0.25" wt%, "1.5%" relative).
enum class Extra { traverse, distance, x, y, pressure_sigma, sigma };
struct ExtraColumn {
  Extra kind;
  std::string heading;
  int table_column = 0;  // of a sigma: the garnet's analysis-table column, 0 for none
  int partner = -1;      // and the partner's oxide, -1 for none
};
const std::vector<ExtraColumn>& extra_columns() {
  static const std::vector<ExtraColumn> columns = [] {
    std::vector<ExtraColumn> c = {{Extra::traverse, "Traverse"},
                                  {Extra::distance, "Distance (\xC2\xB5m)"},
                                  {Extra::x, "X (\xC2\xB5m)"},
                                  {Extra::y, "Y (\xC2\xB5m)"},
                                  {Extra::pressure_sigma, "P \xCF\x83 (kbar)"}};
    for (const int column : engine::oxide_columns) {
      const std::string_view name = engine::analysis_headings[static_cast<std::size_t>(column)];
      int partner = -1;
      for (std::size_t i = 0; i < th::partner_oxide_count; ++i)
        if (th::partner_oxide_name(i) == name) partner = static_cast<int>(i);
      c.push_back({Extra::sigma, std::string(name) + " \xCF\x83", column, partner});
    }
    for (std::size_t i = 0; i < th::partner_oxide_count; ++i)
      if (std::none_of(c.begin(), c.end(),
                       [i](const ExtraColumn& e) { return e.partner == static_cast<int>(i); }))
        c.push_back(
            {Extra::sigma, std::string(th::partner_oxide_name(i)) + " \xCF\x83", 0, static_cast<int>(i)});
    return c;
  }();
  return columns;
}

// The text of an extra column in a garnet's row, and in a partner's.
std::string garnet_extra(const ExtraColumn& e, const th::GarnetContext& g) {
  switch (e.kind) {
    case Extra::traverse: return g.traverse;
    case Extra::distance: return number_text(g.distance);
    case Extra::x: return number_text(g.x);
    case Extra::y: return number_text(g.y);
    case Extra::pressure_sigma: return sigma_text(g.P_sigma);
    case Extra::sigma:
      for (const th::ColumnSigma& s : g.sigmas)
        if (s.column == e.table_column) return sigma_text(s.sigma);
      return {};
  }
  return {};
}
std::string partner_extra(const ExtraColumn& e, const PartnerCells& p) {
  if (e.kind == Extra::pressure_sigma) return p[partner_pressure_sigma];
  if (e.kind == Extra::sigma && e.partner >= 0)
    return p[static_cast<std::size_t>(partner_first_sigma + e.partner)];
  return {};
}

std::optional<double> number_of(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  if (field.empty()) return std::nullopt;
  return decimal_number(field);
}

}  // namespace

std::filesystem::path companion_path(const std::filesystem::path& data_set) {
  std::filesystem::path p = data_set;
  p.replace_extension(".kolbex.csv");
  return p;
}

std::string companion_text(const Companion& companion) {
  std::string out;
  if (const auto& p = companion.pairing)
    append_row(out,
               {"Pairing", "P (kbar)", number_text(p->pressure), "Sample rule", th::sample_rule_text(p->rule),
                "Pyroxene iron", p->iron == th::PyroxeneIron::all_ferrous ? "all Fe2+" : "charge balance"});
  std::vector<std::string> fields(std::begin(headings), std::end(headings));
  for (std::size_t i = 0; i < th::partner_oxide_count; ++i) fields.emplace_back(th::partner_oxide_name(i));
  std::vector<const ExtraColumn*> extras;
  for (const ExtraColumn& e : extra_columns()) {
    const bool used =
        std::any_of(companion.garnets.begin(), companion.garnets.end(),
                    [&e](const CompanionGarnet& g) { return !garnet_extra(e, g.context).empty(); }) ||
        std::any_of(companion.partners.begin(), companion.partners.end(),
                    [&e](const PartnerCells& p) { return !partner_extra(e, p).empty(); });
    if (used) extras.push_back(&e), fields.push_back(e.heading);
  }
  append_row(out, fields);
  for (const CompanionGarnet& g : companion.garnets) {
    std::fill(fields.begin(), fields.end(), std::string());
    fields[mineral] = th::mineral_abbreviation(th::Mineral::garnet);
    fields[table_row] = std::to_string(g.row);
    fields[sample_no] = g.sample_no;
    fields[rock_sample] = g.context.sample;
    fields[position] = th::position_name(g.context.position);
    fields[pair_key] = g.context.pair_key;
    fields[pressure] = number_text(g.context.P);
    for (const int c : g.filled) fields[filled] += (fields[filled].empty() ? "" : " ") + std::to_string(c);
    for (std::size_t k = 0; k < extras.size(); ++k)
      fields[first_oxide + th::partner_oxide_count + k] = garnet_extra(*extras[k], g.context);
    append_row(out, fields);
  }
  for (const PartnerCells& p : companion.partners) {
    std::fill(fields.begin(), fields.end(), std::string());
    fields[mineral] = p[partner_mineral];
    fields[sample_no] = p[partner_label];
    fields[rock_sample] = p[partner_sample];
    fields[position] = p[partner_position];
    fields[pair_key] = p[partner_pair_key];
    fields[pressure] = p[partner_pressure];
    for (std::size_t i = 0; i < th::partner_oxide_count; ++i)
      fields[first_oxide + i] = p[partner_first_oxide + i];
    for (std::size_t k = 0; k < extras.size(); ++k)
      fields[first_oxide + th::partner_oxide_count + k] = partner_extra(*extras[k], p);
    append_row(out, fields);
  }
  return out;
}

bool write_companion(const std::filesystem::path& data_set, const Companion& companion, std::string& error) {
  const std::filesystem::path path = companion_path(data_set);
  if (companion.empty()) {
    std::error_code ec;
    if (std::filesystem::remove(path, ec) || !ec) return true;
    error =
        path.string() + ": the companion file left from before could not be removed (" + ec.message() + ")";
    return false;
  }
  return shell::write_file_replacing(path, companion_text(companion), error);
}

bool parse_companion(std::string_view text, Companion& companion, std::string& error) {
  companion = Companion();
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  FieldRows rows;
  char used = 0;
  if (!split_fields(text, ',', rows, used, error)) return false;
  if (rows.empty()) return true;
  // The pairing's options, in a row above the headings.
  std::size_t heading = 0;
  for (; heading < rows.size() && !rows[heading].empty() && lower(rows[heading][0]) == "pairing"; ++heading) {
    const Fields& row = rows[heading];
    CompanionPairing p;
    for (std::size_t i = 1; i + 1 < row.size(); i += 2) {
      const std::string key = lower(row[i]);
      if (key == "p (kbar)") {
        p.pressure = number_of(row[i + 1]).value_or(th::no_pressure);
        if (!(p.pressure > 0)) p.pressure = th::no_pressure;
      } else if (key == "sample rule") {
        if (const auto rule = th::sample_rule_named(row[i + 1])) p.rule = *rule;
      } else if (key == "pyroxene iron") {
        p.iron = lower(row[i + 1]) == "all fe2+" ? th::PyroxeneIron::all_ferrous
                                                 : th::PyroxeneIron::charge_balance;
      }
    }
    companion.pairing = p;
  }
  if (heading == rows.size()) return true;
  rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(heading));
  // The columns by their headings, in any order.
  std::vector<int> where(first_oxide + th::partner_oxide_count, -1);
  for (std::size_t i = 0; i < rows[0].size(); ++i) {
    const std::string h = lower(rows[0][i]);
    for (int c = 0; c < first_oxide; ++c)
      if (h == lower(headings[c])) where[static_cast<std::size_t>(c)] = static_cast<int>(i);
    for (std::size_t o = 0; o < th::partner_oxide_count; ++o)
      if (h == lower(th::partner_oxide_name(o))) where[first_oxide + o] = static_cast<int>(i);
  }
  std::vector<std::pair<const ExtraColumn*, std::size_t>> extras;  // each extra column there, and where
  for (std::size_t i = 0; i < rows[0].size(); ++i)
    for (const ExtraColumn& e : extra_columns())
      if (lower(rows[0][i]) == lower(e.heading)) extras.emplace_back(&e, i);
  if (where[mineral] < 0 || where[table_row] < 0) {
    error = "its heading row has no \"Mineral\" and \"Table row\" columns: it is no companion of a data set";
    return false;
  }
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const Fields& row = rows[r];
    const auto field = [&](std::size_t c) -> std::string_view {
      const int i = where[c];
      return i >= 0 && static_cast<std::size_t>(i) < row.size()
                 ? std::string_view(row[static_cast<std::size_t>(i)])
                 : std::string_view();
    };
    if (std::all_of(row.begin(), row.end(), [](const std::string& f) { return f.empty(); })) continue;
    const std::string line = "line " + std::to_string(r + 1 + heading) + ": ";
    const std::string_view name = field(mineral);
    if (th::mineral_named(name) == th::Mineral::garnet) {
      CompanionGarnet g;
      const std::optional<double> at = number_of(field(table_row));
      if (!at || *at < 1 || *at != std::floor(*at) || *at > 1e6) {
        error = line + "a garnet row without a table row";
        return false;
      }
      g.row = static_cast<int>(*at);
      g.sample_no = field(sample_no);
      g.context.sample = field(rock_sample);
      g.context.position = th::position_named(field(position));
      g.context.pair_key = field(pair_key);
      g.context.P = number_of(field(pressure)).value_or(th::no_pressure);
      if (!(g.context.P > 0)) g.context.P = th::no_pressure;
      const std::string_view cells = field(filled);
      for (std::size_t i = 0; i < cells.size();) {
        int c = 0;
        const auto [end, ec] = std::from_chars(cells.data() + i, cells.data() + cells.size(), c);
        if (ec != std::errc() || c < 1 || c > 64) {
          error = line + "the filled cells \"" + std::string(cells) + "\" are not columns 1 to 64";
          return false;
        }
        g.filled.push_back(c);
        i = static_cast<std::size_t>(end - cells.data());
        while (i < cells.size() && cells[i] == ' ') ++i;
      }
      std::sort(g.filled.begin(), g.filled.end());
      for (const auto& [e, i] : extras) {
        const std::string_view text = i < row.size() ? std::string_view(row[i]) : std::string_view();
        if (text.empty()) continue;
        const auto micrometres = [&text] { return number_of(text).value_or(th::no_pressure); };
        switch (e->kind) {
          case Extra::traverse: g.context.traverse = text; break;
          case Extra::distance: g.context.distance = micrometres(); break;
          case Extra::x: g.context.x = micrometres(); break;
          case Extra::y: g.context.y = micrometres(); break;
          case Extra::pressure_sigma: g.context.P_sigma = sigma_of_text(text); break;
          case Extra::sigma:
            if (e->table_column > 0)
              if (const th::Sigma sigma = sigma_of_text(text); sigma.given())
                g.context.sigmas.push_back({e->table_column, sigma});
            break;
        }
      }
      std::sort(g.context.sigmas.begin(), g.context.sigmas.end(),
                [](const th::ColumnSigma& a, const th::ColumnSigma& b) { return a.column < b.column; });
      companion.garnets.push_back(std::move(g));
      continue;
    }
    // A partner row, its texts kept as they were typed.
    PartnerCells& p = companion.partners.emplace_back();
    p[partner_mineral] = name;
    p[partner_label] = field(sample_no);
    p[partner_sample] = field(rock_sample);
    p[partner_position] = field(position);
    p[partner_pair_key] = field(pair_key);
    p[partner_pressure] = field(pressure);
    for (std::size_t o = 0; o < th::partner_oxide_count; ++o)
      p[partner_first_oxide + o] = field(first_oxide + o);
    for (const auto& [e, i] : extras) {
      const std::string_view text = i < row.size() ? std::string_view(row[i]) : std::string_view();
      if (e->kind == Extra::pressure_sigma) p[partner_pressure_sigma] = text;
      if (e->kind == Extra::sigma && e->partner >= 0)
        p[static_cast<std::size_t>(partner_first_sigma + e->partner)] = text;
    }
  }
  std::stable_sort(companion.garnets.begin(), companion.garnets.end(),
                   [](const CompanionGarnet& a, const CompanionGarnet& b) { return a.row < b.row; });
  return true;
}

bool read_companion(const std::filesystem::path& data_set, Companion& companion, bool& found,
                    std::string& error) {
  companion = Companion();
  const std::filesystem::path path = companion_path(data_set);
  std::error_code ec;
  found = std::filesystem::exists(path, ec);
  if (!found) return true;
  std::string bytes;
  if (!shell::read_file_bytes(path, bytes, error)) return false;
  if (!parse_companion(bytes, companion, error)) {
    error = path.string() + ": " + error;
    return false;
  }
  return true;
}

}  // namespace kolbex::entry
