#include "results/calculation_run.h"

#include <memory>

#include "results/diagram_files.h"

namespace kolbex::results {

AnalysisRun::AnalysisRun(const thermometry::RunOptions& options,
                         std::function<void(const CalculatedAnalysis&)> on_result,
                         const std::optional<std::filesystem::path>& diagram_folder,
                         const QualityLimits& limits)
    : options_(options),
      limits_(limits),
      on_result_(std::move(on_result)),
      // Every number starts at 0 and every text empty; the rows then overwrite what they compute.
      analysis_(std::make_unique<CalculatedAnalysis>()) {
  if (diagram_folder) diagrams_ = std::make_unique<DiagramFiles>(*diagram_folder);
}

AnalysisRun::~AnalysisRun() = default;

void AnalysisRun::read(const engine::CellSource& cells, int row, Row& into) {
  into.row = row;
  engine::read_analysis_record(cells, row, into.record);
  mark_cells(cells, row, into.marked);
}

void AnalysisRun::calculate(Row& row) {
  CalculatedAnalysis& a = *analysis_;
  a.row = row.row;
  a.input = analysis_input(row.record);
  a.typed_over_pairing = 0;
  if (row.paired) {
    thermometry::PartnerInputs& p = a.input.partners;
    const unsigned pairings = row.pairings;
    const auto fill = [&a, pairings](auto& typed, const auto& paired, int bit) {
      if ((pairings >> bit) & 1u) {
        typed = paired;  // an earlier pairing's cells: this pairing's amounts replace them
        return;
      }
      if (!paired) return;
      if (typed)
        a.typed_over_pairing |= 1u << bit;
      else
        typed = paired;
    };
    fill(p.biotite, row.paired->biotite, 0);
    fill(p.clinopyroxene, row.paired->clinopyroxene, 1);
    fill(p.orthopyroxene, row.paired->orthopyroxene, 2);
  }
  calculate_into(a.input, options_, a.result);
  std::swap(a.marked, row.marked);
  a.quality = assess_quality(a.input, a.result, a.marked, limits_);
  on_result_(a);
  if (diagrams_) diagrams_->write_rows(*analysis_);
}

void AnalysisRun::add(const engine::CellSource& cells, int row) {
  add(cells, row, engine::holds_analysis(cells, row));
}

void AnalysisRun::add(const engine::CellSource& cells, int row, bool holds_analysis) {
  add(cells, row, holds_analysis, nullptr);
}

void AnalysisRun::add(const engine::CellSource& cells, int row, bool holds_analysis,
                      const thermometry::PartnerInputs* paired, unsigned pairings) {
  ++rows_;
  if (!holds_analysis) {
    // Kept back, in a record reused from earlier held rows where there is one.
    if (held_count_ == held_.size()) held_.emplace_back();
    read(cells, row, held_[held_count_++]);
    return;
  }
  for (std::size_t i = 0; i < held_count_; ++i) calculate(held_[i]);
  summary_.blank_row_count += static_cast<int>(held_count_);
  held_count_ = 0;
  read(cells, row, row_);
  row_.paired = paired;
  row_.pairings = paired ? pairings : 0;
  calculate(row_);
  summary_.row_count = rows_;
}

RunSummary AnalysisRun::finish() {
  if (diagrams_) summary_.unwritten_diagram_files = diagrams_->close();
  return summary_;
}

RunSummary run_calculation(const engine::CellSource& table, int row_limit,
                           const thermometry::RunOptions& options, ResultsTable& results,
                           const std::optional<std::filesystem::path>& diagram_folder,
                           const QualityLimits& limits) {
  AnalysisRun run(
      options, [&results](const CalculatedAnalysis& analysis) { results.append(analysis); }, diagram_folder,
      limits);
  for (int r = 1; r <= row_limit; ++r) run.add(table, r);
  return run.finish();
}

}  // namespace kolbex::results
