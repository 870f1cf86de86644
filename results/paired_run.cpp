#include "results/paired_run.h"

#include <charconv>

#include "engine/analysis_columns.h"

namespace kolbex::results {
namespace {

using thermometry::PartnerMineral;

// The analysis-table columns of each partner block, pressure first, and the amounts pairing gives them.
struct BlockColumns {
  PartnerMineral mineral;
  std::vector<int> columns;
};
const std::vector<BlockColumns>& block_columns() {
  static const std::vector<BlockColumns> blocks = [] {
    std::vector<BlockColumns> b = {{PartnerMineral::biotite, {}},
                                   {PartnerMineral::clinopyroxene, {}},
                                   {PartnerMineral::orthopyroxene, {}}};
    for (int c = 1; c < engine::analysis_column_count; ++c)
      switch (engine::analysis_columns[static_cast<std::size_t>(c)].block) {
        case engine::Block::biotite: b[0].columns.push_back(c); break;
        case engine::Block::clinopyroxene: b[1].columns.push_back(c); break;
        case engine::Block::orthopyroxene: b[2].columns.push_back(c); break;
        default: break;
      }
    return b;
  }();
  return blocks;
}

// The block's values in its columns' order: P, then the amounts as the table lays them out.
std::optional<std::vector<double>> block_values(const thermometry::PartnerInputs& in, PartnerMineral m) {
  switch (m) {
    case PartnerMineral::biotite:
      if (!in.biotite) return std::nullopt;
      return std::vector<double>{in.biotite->P, in.biotite->AlVI, in.biotite->Ti, in.biotite->Fe2,
                                 in.biotite->Mg};
    case PartnerMineral::clinopyroxene:
      if (!in.clinopyroxene) return std::nullopt;
      return std::vector<double>{in.clinopyroxene->P, in.clinopyroxene->AlTot, in.clinopyroxene->FeTot,
                                 in.clinopyroxene->Fe2, in.clinopyroxene->Mg};
    case PartnerMineral::orthopyroxene:
      if (!in.orthopyroxene) return std::nullopt;
      return std::vector<double>{in.orthopyroxene->P, in.orthopyroxene->AlTot, in.orthopyroxene->Fe2,
                                 in.orthopyroxene->Mg};
  }
  return std::nullopt;
}

// Whether a row's block holds something, all of it what pairing wrote there.
bool pairings_block(const engine::CellSource& table, int row, const BlockColumns& block,
                    const std::map<int, std::string>& filled) {
  bool any = false;
  for (const int c : block.columns) {
    const std::string_view text = table.cell(row, c);
    if (text.empty()) continue;
    const auto cell = filled.find(c);
    if (cell == filled.end() || cell->second != text) return false;
    any = true;
  }
  return any;
}

// An amount as pairing writes it: 4 decimals, as the pairs table shows the partners' apfu.
std::string amount_text(double x) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 4).ptr;
  return std::string(buffer, end);
}

// A pressure as given: the shortest text that reads back as it.
std::string pressure_text(double x) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  return std::string(buffer, end);
}

}  // namespace

std::vector<PairingGarnet> table_garnets(const engine::CellSource& table, int row_limit,
                                         const std::map<int, thermometry::GarnetContext>& contexts) {
  std::vector<PairingGarnet> garnets;
  for (int r = 1; r <= row_limit; ++r) {
    if (!engine::holds_analysis(table, r)) continue;
    const auto context = contexts.find(r);
    garnets.push_back({r, std::string(table.cell(r, engine::sample_column)),
                       context == contexts.end() ? thermometry::GarnetContext() : context->second});
  }
  return garnets;
}

unsigned pairing_blocks(const engine::CellSource& table, int row, const std::map<int, std::string>& filled) {
  unsigned blocks = 0;
  for (const BlockColumns& block : block_columns())
    if (pairings_block(table, row, block, filled)) blocks |= 1u << static_cast<unsigned>(block.mineral);
  return blocks;
}

PairedRun run_paired_calculation(const engine::CellSource& table, int row_limit,
                                 const thermometry::RunOptions& options, ResultsTable& results,
                                 const PairingInput& input,
                                 const std::optional<std::filesystem::path>& diagram_folder,
                                 const QualityLimits& limits) {
  PairedRun out;
  out.garnets = table_garnets(table, row_limit, input.contexts);
  out.pairing = pair_analyses(out.garnets, input.partners, input.options);
  std::size_t next = 0;
  AnalysisRun run(
      options,
      [&](const CalculatedAnalysis& a) {
        results.append(a);
        if (next < out.garnets.size() && out.garnets[next].row == a.row)
          add_pair_rows(a, next++, out.pairing, out.garnets, options, out.pairs);
      },
      diagram_folder, limits);
  std::size_t g = 0;
  for (int r = 1; r <= row_limit; ++r) {
    const bool analysis = g < out.garnets.size() && out.garnets[g].row == r;
    if (!analysis) {
      run.add(table, r, false, nullptr);
      continue;
    }
    // A block an earlier pairing filled is no typed block: this pairing's amounts replace what it wrote.
    const auto filled = input.filled.find(r);
    const unsigned pairings = filled == input.filled.end() ? 0 : pairing_blocks(table, r, filled->second);
    run.add(table, r, true, &out.pairing.inputs[g++], pairings);
  }
  out.summary = run.finish();
  return out;
}

PartnerCellFill partner_cell_fill(const engine::CellSource& table, const std::vector<PairingGarnet>& garnets,
                                  const Pairing& pairing,
                                  const std::map<int, std::map<int, std::string>>& filled) {
  PartnerCellFill out;
  for (std::size_t g = 0; g < garnets.size(); ++g) {
    const int row = garnets[g].row;
    const auto before = filled.find(row);
    const auto pairing_wrote = [&](int column) {
      if (before == filled.end()) return false;
      const auto cell = before->second.find(column);
      return cell != before->second.end() && cell->second == table.cell(row, column);
    };
    bool typed_row = false;
    for (const BlockColumns& block : block_columns()) {
      bool typed = false;
      for (const int c : block.columns) typed = typed || (!table.cell(row, c).empty() && !pairing_wrote(c));
      const std::optional<std::vector<double>> values = block_values(pairing.inputs[g], block.mineral);
      if (typed) {
        // The user's block: kept whole, and its cells pairing once wrote are the user's from now on.
        if (values) ++out.typed_blocks, typed_row = true;
        continue;
      }
      for (std::size_t i = 0; i < block.columns.size(); ++i) {
        const int c = block.columns[i];
        std::string text;
        // No pressure is a blank, never a 0 that would read as one.
        if (values && i == 0 && (*values)[0] > 0) text = pressure_text((*values)[0]);
        if (values && i > 0) text = amount_text((*values)[i]);
        if (text != table.cell(row, c)) out.cells.push_back({row, c, text});
        if (!text.empty()) out.filled[row][c] = text;
      }
    }
    if (typed_row) out.typed_rows.push_back(row);
  }
  return out;
}

}  // namespace kolbex::results
