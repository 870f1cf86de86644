#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis_record.h"
#include "engine/cell_value.h"

namespace kolbex::results {

struct AnalysisInput;
struct AnalysisResult;

// What makes an analysis doubtful before anyone trusts its numbers, checked for every analysis of a run
// and shown beside its results: the limits, and the flags raised.

// How far an analysis may stray before it is flagged.
struct QualityLimits {
  // The analysis total, wt%: a garnet is analysed whole (a partner mineral has its own range: biotite
  // carries water that the probe does not measure).
  double total_min = 98, total_max = 102;
  // Cations on 12 oxygens before the Fe3+ estimate, iron as entered: a garnet holds 8.
  double cations_min = 7.9, cations_max = 8.1;
  // No oxide of a real analysis exceeds this, wt%.
  double oxide_max = 100;
};

enum class Quality : std::uint8_t {
  total,           // the analysis total outside its range
  cell,            // a number cell whose text is not one plain number
  cations,         // the cations on 12 oxygens outside their range
  iron_estimate,   // the charge balance asked for more Fe3+ than the iron holds: all iron made ferric
  not_normalised,  // the cations could not be normalised (no oxygen)
  absurd_value,    // an oxide above 100 wt%, or a value that is not a finite number
  biotite_basis,   // a biotite typed with more octahedral cations than 11 oxygens hold: likely on 22
};

// A number cell of an analysis row whose text is not one plain number: its analysis-table column, its text,
// what it reads as, and whether it is a deliberate mark of no value ("n.d.", "<0.01"), which reads 0.
struct MarkedCell {
  int column = 0;
  std::string text;
  double read = 0;
  bool marker = false;
};

// The number cells of analysis row `row` whose text is not one plain number. Allocates only for them.
void mark_cells(const engine::CellSource& cells, int row, std::vector<MarkedCell>& marked);

// One raised flag: its kind, the results column that shows it (the total, the oxide, the cation sum ...)
// and what it says ("total 59.02 wt%, outside 98-102").
struct QualityFlag {
  Quality kind;
  int column;
  std::string note;
};

// The flags of one analysis; a marker of no value raises none.
std::vector<QualityFlag> assess_quality(const AnalysisInput& input, const AnalysisResult& result,
                                        const std::vector<MarkedCell>& marked, const QualityLimits& limits);

std::string_view quality_name(Quality kind);

// "row 3 SiO2 '36,5' read as 36": a marked cell of an analysis row, for a summary.
std::string marked_cell_text(int row, const MarkedCell& cell);

// What the analyses of a run raised, gathered as they pass: the number of flagged analyses and of cells
// that are not plain numbers, per kind, with the first few of each named.
class QualitySummary {
 public:
  static constexpr std::size_t named = 3;

  void add(int row, std::string_view sample, const std::vector<MarkedCell>& marked,
           const std::vector<QualityFlag>& flags);
  std::size_t flagged_analyses() const { return flagged_; }
  std::size_t unplain_cells() const { return cells_; }
  // "3 cells are not plain numbers: row 3 SiO2 '36,5' read as 36, row 7 MgO '0.280.9' read as 0.28, ...";
  // empty when there are none.
  std::string cells_line() const;
  // "2 analyses flagged: row 4 (G-2): total 59.02 wt%, outside 98-102 wt%; ..."; empty when none was.
  std::string flags_line() const;

 private:
  std::size_t flagged_ = 0, cells_ = 0;
  std::vector<std::string> first_cells_, first_flags_;
};

// One flagged analysis in a line: "row 4 (G-2): total 59.02 wt%, outside 98-102 wt%; ...".
std::string quality_line(int row, std::string_view sample, const std::vector<QualityFlag>& flags);

}  // namespace kolbex::results
