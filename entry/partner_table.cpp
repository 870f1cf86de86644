#include "entry/partner_table.h"

#include <cmath>

#include "engine/cell_value.h"
#include "shell/number_format.h"

namespace kolbex::entry {
namespace {

using thermometry::PartnerAnalysis;

constexpr std::array<std::string_view, partner_first_oxide> text_headings = {
    "Row No", "Sample", "Label", "Mineral", "Position", "Pair key", "P (kbar)"};
constexpr std::array<int, partner_first_oxide> text_widths = {700, 1500, 1800, 900, 900, 900, 800};

std::string number_text(double x) { return std::isnan(x) ? std::string() : shell::general(x); }

// "SiO2 \xCF\x83", "P \xCF\x83 (kbar)": the sigma columns' headings.
const std::array<std::string, thermometry::partner_oxide_count + 1>& sigma_headings() {
  static const auto headings = [] {
    std::array<std::string, thermometry::partner_oxide_count + 1> h;
    for (std::size_t i = 0; i < thermometry::partner_oxide_count; ++i)
      h[i] = std::string(thermometry::partner_oxide_name(i)) + " \xCF\x83";
    h.back() = "P \xCF\x83 (kbar)";
    return h;
  }();
  return headings;
}

}  // namespace

std::string sigma_text(const thermometry::Sigma& sigma) {
  if (!sigma.given()) return {};
  return number_text(sigma.value) + (sigma.relative ? "%" : "");
}

thermometry::Sigma sigma_of_text(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  thermometry::Sigma sigma;
  if (text.ends_with('%')) sigma.relative = true, text.remove_suffix(1);
  if (text.empty()) return {};
  if (const double v = engine::cell_value(text); v >= 0 && std::isfinite(v)) sigma.value = v;
  return sigma;
}

std::string_view partner_heading(int column) {
  if (column < 0 || column >= partner_column_count) return {};
  if (column < partner_first_oxide) return text_headings[static_cast<std::size_t>(column)];
  if (column >= partner_first_sigma)
    return sigma_headings()[static_cast<std::size_t>(column - partner_first_sigma)];
  return thermometry::partner_oxide_name(static_cast<std::size_t>(column - partner_first_oxide));
}

int partner_column_width(int column) {
  if (column >= 0 && column < partner_first_oxide) return text_widths[static_cast<std::size_t>(column)];
  return 800;
}

PartnerTable::PartnerTable(int analysis_rows)
    : TextTable(std::max(analysis_rows, 1) + 1, partner_column_count) {
  lay_out();
  current_ = {1, 1};
  selection_end_ = current_;
}

void PartnerTable::lay_out() {
  for (int c = 0; c < C(); ++c) at(0, c) = std::string(partner_heading(c));
  for (int r = 1; r < R(); ++r) at(r, 0) = std::to_string(r);
}

void PartnerTable::ensure_rows(int analysis_rows) {
  if (analysis_rows + 1 <= R()) return;
  const int before = R();
  resize(analysis_rows + 1, partner_column_count);
  for (int r = before; r < R(); ++r) at(r, 0) = std::to_string(r);
}

PartnerAnalysis partner_analysis(const PartnerCells& cells) {
  PartnerAnalysis a;
  a.sample = cells[partner_sample];
  a.label = cells[partner_label];
  if (const auto m = thermometry::mineral_named(cells[partner_mineral]))
    a.mineral = thermometry::partner_of(*m);
  a.position = thermometry::position_named(cells[partner_position]);
  a.pair_key = cells[partner_pair_key];
  if (!cells[partner_pressure].empty()) a.P = engine::cell_value(cells[partner_pressure]);
  for (std::size_t i = 0; i < thermometry::partner_oxide_count; ++i)
    a.oxides.*thermometry::partner_oxide_field(i) = engine::cell_value(cells[partner_first_oxide + i]);
  for (std::size_t i = 0; i < thermometry::partner_oxide_count; ++i)
    a.sigma[i] = sigma_of_text(cells[partner_first_sigma + i]);
  a.P_sigma = sigma_of_text(cells[partner_pressure_sigma]);
  return a;
}

PartnerCells partner_cells(const PartnerAnalysis& a) {
  PartnerCells cells;
  cells[partner_sample] = a.sample;
  cells[partner_label] = a.label;
  if (a.mineral)
    cells[partner_mineral] = thermometry::mineral_abbreviation(thermometry::mineral_of(*a.mineral));
  cells[partner_position] = thermometry::position_name(a.position);
  cells[partner_pair_key] = a.pair_key;
  cells[partner_pressure] = number_text(a.P);
  for (std::size_t k = 0; k < thermometry::partner_oxide_count; ++k)
    if (const double wt = a.oxides.*thermometry::partner_oxide_field(k); wt != 0)
      cells[partner_first_oxide + k] = number_text(wt);
  for (std::size_t k = 0; k < thermometry::partner_oxide_count; ++k)
    cells[partner_first_sigma + k] = sigma_text(a.sigma[k]);
  cells[partner_pressure_sigma] = sigma_text(a.P_sigma);
  return cells;
}

PartnerCells PartnerTable::cells(int row) const {
  PartnerCells cells;
  for (int c = 1; c < partner_column_count; ++c) cells[static_cast<std::size_t>(c)] = text(row, c);
  return cells;
}

bool PartnerTable::holds_anything(int row) const {
  for (int c = 1; c < C(); ++c)
    if (!text(row, c).empty()) return true;
  return false;
}

int PartnerTable::last_used_row() const {
  int row = R() - 1;
  while (row >= 1 && !holds_anything(row)) --row;
  return row;
}

std::vector<std::pair<int, PartnerAnalysis>> PartnerTable::analyses() const {
  std::vector<std::pair<int, PartnerAnalysis>> out;
  for (int r = 1; r <= last_used_row(); ++r)
    if (holds_anything(r)) out.emplace_back(r, analysis(r));
  return out;
}

void PartnerTable::place(const std::vector<PartnerAnalysis>& analyses) {
  std::vector<PartnerCells> rows;
  rows.reserve(analyses.size());
  for (const PartnerAnalysis& a : analyses) rows.push_back(partner_cells(a));
  place(rows);
}

void PartnerTable::place(const std::vector<PartnerCells>& rows) {
  shape_changing();
  resize(std::max(static_cast<int>(rows.size()), initial_rows) + 1, partner_column_count);
  clear();
  lay_out();
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (int c = 1; c < partner_column_count; ++c)
      at(static_cast<int>(i) + 1, c) = rows[i][static_cast<std::size_t>(c)];
}

}  // namespace kolbex::entry
