#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/analysis_record.h"
#include "results/calculation_run.h"
#include "results/pairs.h"

namespace kolbex::results {

// A table's run with its partner analyses: the garnets of rows 1 to the last analysis paired with them,
// each results row's empty partner blocks filled from its pairing, and a pairs row for every pair.

// What pairing needs beside the table: the partner analyses, what each table row says beyond the table's
// columns (its rock sample, position, pair key, pressure), and the pairing's options.
struct PairingInput {
  std::vector<thermometry::PartnerAnalysis> partners;
  std::map<int, thermometry::GarnetContext> contexts;  // by table row; a row without one says nothing
  PairingOptions options;
  // The cells "Pair with Garnets" filled, by row and column, with the text it wrote: a block holding only
  // those is pairing's, not typed.
  std::map<int, std::map<int, std::string>> filled;
};

// The garnets of a table: every row from 1 to `row_limit` that holds an analysis, with its Sample No and
// context.
std::vector<PairingGarnet> table_garnets(const engine::CellSource& table, int row_limit,
                                         const std::map<int, thermometry::GarnetContext>& contexts);

// The partner blocks of a table row (bit 0 biotite, 1 clinopyroxene, 2 orthopyroxene) that hold something,
// all of it what pairing wrote there (`filled`: that row's cells by column, with their texts).
unsigned pairing_blocks(const engine::CellSource& table, int row, const std::map<int, std::string>& filled);

struct PairedRun {
  RunSummary summary;
  std::vector<PairingGarnet> garnets;
  Pairing pairing;
  std::vector<PairRow> pairs;
};
PairedRun run_paired_calculation(const engine::CellSource& table, int row_limit,
                                 const thermometry::RunOptions& options, ResultsTable& results,
                                 const PairingInput& input,
                                 const std::optional<std::filesystem::path>& diagram_folder = std::nullopt,
                                 const QualityLimits& limits = {});

// What "Pair with Garnets" writes into the analysis table's partner blocks (pressure and amounts): of each
// garnet and partner mineral, the pairing's amounts (the mean of its partners) to 4 decimals, the pressure
// as given and blank where the pair has none. (A run takes pairing's own amounts for such a block, not the
// rounded texts.) A block the user typed in is
// kept; a cell counts as pairing's while its text is still what pairing wrote there (`filled`, by row and
// column), so editing one makes it the user's. Cells pairing filled before and has nothing for now are
// emptied.
struct PartnerCellFill {
  struct Cell {
    int row, column;
    std::string text;
  };
  std::vector<Cell> cells;                           // the cells to set
  std::map<int, std::map<int, std::string>> filled;  // afterwards: by row, the cells pairing filled
  int typed_blocks = 0;                              // blocks with a partner kept as the user typed them
  std::vector<int> typed_rows;                       // their rows
};
PartnerCellFill partner_cell_fill(const engine::CellSource& table, const std::vector<PairingGarnet>& garnets,
                                  const Pairing& pairing,
                                  const std::map<int, std::map<int, std::string>>& filled);

}  // namespace kolbex::results
