#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/analysis_record.h"
#include "results/quality.h"
#include "results/results_table.h"
#include "thermometry/run_options.h"

namespace kolbex::results {

// What a run calculated: rows 1 to the last that held an analysis (engine::holds_analysis), none skipped.
struct RunSummary {
  int row_count = 0;        // the last row added that holds an analysis; 0 when none does
  int blank_row_count = 0;  // rows among 1 to row_count without an analysis, calculated as all zeros
  // Diagram data files that could not be created or completely written; the run went on without them.
  std::vector<std::filesystem::path> unwritten_diagram_files;
};

class DiagramFiles;

// The run of the results table over analysis rows that arrive one at a time, in order (rows 1, 2, ... of
// an analysis table, or the rows of a file). A row that holds no analysis is kept back until a later row
// does, then calculated in its place as an all-zero analysis; rows after the last analysis are never
// calculated. It is the one place where a failed step keeps the previous row's value: each analysis is
// calculated with the previous one's result as its fallback (the first with every number 0 and every
// text empty). Each calculated analysis, with its marked cells and quality flags (by `limits`), goes to
// `on_result` and, given a folder, its lines to the thirteen diagram data files there.
class AnalysisRun {
 public:
  AnalysisRun(const thermometry::RunOptions& options,
              std::function<void(const CalculatedAnalysis&)> on_result,
              const std::optional<std::filesystem::path>& diagram_folder = std::nullopt,
              const QualityLimits& limits = {});
  ~AnalysisRun();
  AnalysisRun(const AnalysisRun&) = delete;
  AnalysisRun& operator=(const AnalysisRun&) = delete;

  // Row `row` of `cells` is the next analysis row of the run; `holds_analysis` is what
  // engine::holds_analysis says of it, where the caller knows already.
  void add(const engine::CellSource& cells, int row);
  void add(const engine::CellSource& cells, int row, bool holds_analysis);
  // The same for an analysis paired with partner analyses: `paired` gives each partner block of the row
  // that holds no value its pairing's amounts; a block the user typed keeps what was typed. The blocks of
  // `pairings` (bit 0 biotite, 1 clinopyroxene, 2 orthopyroxene) hold what an earlier pairing wrote: they
  // take this pairing's amounts, or none, whatever their cells hold.
  void add(const engine::CellSource& cells, int row, bool holds_analysis,
           const thermometry::PartnerInputs* paired, unsigned pairings = 0);
  // Closes the diagram files; the summary counts the rows added up to the last that held an analysis.
  RunSummary finish();

 private:
  struct Row {
    int row = 0;
    engine::AnalysisRecord record;
    std::vector<MarkedCell> marked;
    const thermometry::PartnerInputs* paired = nullptr;
    unsigned pairings = 0;
  };
  void read(const engine::CellSource& cells, int row, Row& into);
  void calculate(Row& row);

  thermometry::RunOptions options_;
  QualityLimits limits_;
  std::function<void(const CalculatedAnalysis&)> on_result_;
  std::unique_ptr<CalculatedAnalysis> analysis_;  // the last one calculated: the next one's fallback
  std::unique_ptr<DiagramFiles> diagrams_;
  Row row_;
  std::vector<Row> held_;  // rows without an analysis since the last one that had
  std::size_t held_count_ = 0;
  int rows_ = 0;
  RunSummary summary_;
};

// One Calculate run over rows 1 to `row_limit` of a table: rows 1 to the last that holds an analysis are
// calculated in order, none skipped (a blank row among them is an all-zero analysis); each appends one
// results row to `results`, and, given a folder, its lines to the thirteen diagram data files there.
RunSummary run_calculation(const engine::CellSource& table, int row_limit,
                           const thermometry::RunOptions& options, ResultsTable& results,
                           const std::optional<std::filesystem::path>& diagram_folder = std::nullopt,
                           const QualityLimits& limits = {});

}  // namespace kolbex::results
