#include "results/quality.h"

#include <cmath>

#include "engine/analysis_columns.h"
#include "engine/oxide_catalogue.h"
#include "results/calculation.h"
#include "results/results_columns.h"
#include "shell/number_format.h"
#include "thermometry/partner_formula.h"

namespace kolbex::results {
namespace {

constexpr int total_column = 31;    // "Total]wt%"
constexpr int cations_column = 68;  // "Total](apfu)"
constexpr int fe2o3_c_column = 34;  // "Fe2O3(c)"
constexpr int sample_column = 0;
constexpr int biotite_alvi_column = 50;  // "[Al(VI)" of the analysis table

std::string number(double x) { return shell::general(x); }

std::string range(double min, double max) { return number(min) + "-" + number(max); }

}  // namespace

void mark_cells(const engine::CellSource& cells, int row, std::vector<MarkedCell>& marked) {
  marked.clear();
  for (int c = 1; c < engine::analysis_column_count; ++c) {
    if (!engine::analysis_columns[static_cast<std::size_t>(c)].number) continue;
    const std::string_view text = cells.cell(row, c);
    if (text.empty()) continue;
    const engine::CellReading reading = engine::cell_reading(text);
    if (reading == engine::CellReading::plain) continue;
    marked.push_back(
        {c, std::string(text), engine::cell_value(text), reading == engine::CellReading::marker});
  }
}

std::string_view quality_name(Quality kind) {
  switch (kind) {
    case Quality::total: return "total";
    case Quality::cell: return "cell not a plain number";
    case Quality::cations: return "cations";
    case Quality::iron_estimate: return "Fe3+ estimate";
    case Quality::not_normalised: return "not normalised";
    case Quality::absurd_value: return "absurd value";
    case Quality::biotite_basis: return "biotite basis";
  }
  return {};
}

std::string marked_cell_text(int row, const MarkedCell& cell) {
  return "row " + std::to_string(row) + " " +
         std::string(engine::analysis_headings[static_cast<std::size_t>(cell.column)]) + " '" + cell.text +
         "' read as " + number(cell.read);
}

std::string quality_line(int row, std::string_view sample, const std::vector<QualityFlag>& flags) {
  std::string line = "row " + std::to_string(row);
  if (!sample.empty()) line += " (" + std::string(sample) + ")";
  for (std::size_t i = 0; i < flags.size(); ++i) line += (i == 0 ? ": " : "; ") + flags[i].note;
  return line;
}

void QualitySummary::add(int row, std::string_view sample, const std::vector<MarkedCell>& marked,
                         const std::vector<QualityFlag>& flags) {
  for (const MarkedCell& cell : marked) {
    if (cell.marker) continue;
    if (first_cells_.size() < named) first_cells_.push_back(marked_cell_text(row, cell));
    ++cells_;
  }
  if (flags.empty()) return;
  if (first_flags_.size() < named) first_flags_.push_back(quality_line(row, sample, flags));
  ++flagged_;
}

namespace {

std::string listed(std::size_t count, const std::vector<std::string>& first, std::string_view separator) {
  std::string line;
  for (std::size_t i = 0; i < first.size(); ++i) line += (i == 0 ? ": " : std::string(separator)) + first[i];
  if (count > first.size()) line += std::string(separator) + "...";
  return line;
}

}  // namespace

std::string QualitySummary::cells_line() const {
  if (cells_ == 0) return {};
  return std::to_string(cells_) +
         (cells_ == 1 ? " cell is not a plain number" : " cells are not plain numbers") +
         listed(cells_, first_cells_, ", ");
}

std::string QualitySummary::flags_line() const {
  if (flagged_ == 0) return {};
  return std::to_string(flagged_) + (flagged_ == 1 ? " analysis" : " analyses") + " flagged" +
         listed(flagged_, first_flags_, " | ");
}

std::vector<QualityFlag> assess_quality(const AnalysisInput& input, const AnalysisResult& result,
                                        const std::vector<MarkedCell>& marked, const QualityLimits& limits) {
  std::vector<QualityFlag> flags;
  for (const MarkedCell& cell : marked)
    if (!cell.marker)
      flags.push_back({Quality::cell, entered_results_column(cell.column),
                       std::string(engine::analysis_headings[static_cast<std::size_t>(cell.column)]) + " '" +
                           cell.text + "' is not one plain number: read as " + number(cell.read)});

  bool absurd = false;
  for (int c = 1; c < engine::analysis_column_count; ++c) {
    if (!engine::is_oxide_column(c)) continue;
    // Every oxide cell fills a field of the garnet's oxides.
    const auto field = static_cast<double engine::GarnetOxides::*>(
        engine::analysis_columns[static_cast<std::size_t>(c)].number);
    const double wt = input.oxides.*field;
    if (std::isfinite(wt) && wt <= limits.oxide_max) continue;
    absurd = true;
    flags.push_back({Quality::absurd_value, entered_results_column(c),
                     std::string(engine::analysis_headings[static_cast<std::size_t>(c)]) + " " + number(wt) +
                         " wt%: no oxide of an analysis exceeds " + number(limits.oxide_max) + " wt%"});
  }

  // A biotite typed on 22 oxygens would double its Al(VI) and Ti in the Indares & Martignole forms.
  if (input.partners.biotite)
    if (const auto warning = thermometry::biotite_on_22_oxygens_warning(*input.partners.biotite))
      flags.push_back({Quality::biotite_basis, entered_results_column(biotite_alvi_column), *warning});

  if (result.failed.has(Step::recalculation)) {
    flags.push_back({Quality::not_normalised, sample_column,
                     "the cations could not be normalised: the analysis holds no oxygen to count them on"});
    return flags;
  }
  const double total = result.formula.TotalWt;
  if (!absurd && !(total >= limits.total_min && total <= limits.total_max))
    flags.push_back({Quality::total, total_column,
                     "total " + shell::grouped_fixed(total, 2) + " wt%, outside " +
                         range(limits.total_min, limits.total_max) + " wt%"});
  const double cations = result.formula.CationSum1;
  if (!absurd && !(cations >= limits.cations_min && cations <= limits.cations_max))
    flags.push_back({Quality::cations, cations_column,
                     shell::grouped_fixed(cations, 3) +
                         " cations on 12 oxygens before the Fe3+ estimate, outside " +
                         range(limits.cations_min, limits.cations_max) +
                         (cations > limits.cations_max
                              ? ": the Fe3+ and Mn3+ estimates rest on this excess"
                              : ": a cation deficit (elements not analysed, or a poor analysis)")});
  // Total iron entered as FeO, and the charge balance for 8 cations took all of it as Fe3+: the estimate
  // was capped, and the analysis holds more cations than its iron can balance.
  const double Fe2 = result.formula.apfu[engine::cation::Fe2], Fe3 = result.formula.apfu[engine::cation::Fe3];
  if (input.oxides.FeO > 0 && input.oxides.Fe2O3 == 0 && Fe3 > 0 && Fe2 == 0)
    flags.push_back(
        {Quality::iron_estimate, fe2o3_c_column,
         "the Fe3+ estimate took all iron as Fe3+: the charge balance for 8 cations asked for more"});
  return flags;
}

}  // namespace kolbex::results
