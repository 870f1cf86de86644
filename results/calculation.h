#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis_record.h"
#include "engine/charge_formula.h"
#include "engine/formula_recalculation.h"
#include "engine/site_allocation.h"
#include "engine/species_naming.h"
#include "results/end_members.h"
#include "results/quality.h"
#include "thermometry/exchange_inputs.h"
#include "thermometry/exchange_thermometry.h"
#include "thermometry/run_options.h"

namespace kolbex::results {

// The one calculation of Kolbex: one garnet analysis, with its partner minerals, in; its formula, sites,
// charge classes, name, anion site, exchange thermometry and end-members out, with the steps that
// failed. Every caller goes through it: the run of the results table, the pairs, the Monte Carlo draws,
// the Python module.

// One analysis as the calculation takes it.
struct AnalysisInput {
  std::string sample;           // as typed; it heads the analysis's results row and diagram lines
  engine::GarnetOxides oxides;  // wt%
  bool cubic = false;           // the cubic flag, read by engine::reads_cubic
  thermometry::PartnerInputs partners;
};

// The grid record of an analysis row as the calculation's input: its oxides, its cubic flag read, and
// each partner whose block holds any value.
AnalysisInput analysis_input(const engine::AnalysisRecord& record);

// The steps of the calculation that can fail: a step fails when one of its assignments cannot be made
// (a division by zero, the logarithm of a number that is not positive, an overflow).
enum class Step : std::uint8_t {
  recalculation,
  site_allocation,
  charge_classes,
  charge_formula,
  anion_site,
  garnet_fractions,
  biotite_pair,
  clinopyroxene_pair,
  orthopyroxene_pair,
};
inline constexpr int step_count = 9;
std::string_view step_name(Step step);

class FailedSteps {
 public:
  void set(Step step, bool failed) {
    const auto bit = static_cast<std::uint16_t>(1u << static_cast<unsigned>(step));
    bits_ = static_cast<std::uint16_t>(failed ? bits_ | bit : bits_ & ~bit);
  }
  bool has(Step step) const { return (bits_ >> static_cast<unsigned>(step)) & 1u; }
  bool any() const { return bits_ != 0; }
  // The names of the failed steps, ", " between them.
  std::string names() const;
  bool operator==(const FailedSteps&) const = default;

 private:
  std::uint16_t bits_ = 0;
};

// What the calculation gives for one analysis. A failed assignment leaves what the fallback held: the
// previous analysis in the run of the results table, "no value" (NaN) everywhere else. The dominant
// formula, the formula type, the group, the species, the temperatures and the end-members start empty for
// every analysis whatever the fallback.
struct AnalysisResult {
  engine::FormulaWork work;  // the recalculation's intermediate quantities
  engine::RecalculatedFormula formula;
  engine::SiteAllocation sites;
  engine::ChargeClassification charge;
  engine::SpeciesName name;
  engine::AnionSite anions;
  thermometry::ExchangeThermometry exchange;  // garnet fractions, each pair's partner fractions, ln KD, T
  EndMembers end_members{};
  FailedSteps failed;

  // The fallback of every calculation but the results table's run: every number NaN, nothing named.
  static const AnalysisResult& no_value();
};

// The calculation. `fallback` is what a failed step keeps. The result begins as a copy of it.
AnalysisResult calculate(const AnalysisInput& input, const thermometry::RunOptions& options,
                         const AnalysisResult& fallback);
// The same in place, for a caller that calculates many times: `result` holds the fallback and receives
// the result. Nothing is allocated, no file or text is touched.
void calculate_into(const AnalysisInput& input, const thermometry::RunOptions& options,
                    AnalysisResult& result);

// An analysis with its result: what each results row, diagram line and later product is made from; with
// the cells of its row that are not plain numbers, and the quality flags it raised.
struct CalculatedAnalysis {
  int row = 0;  // the row of the table, or of the file, the analysis came from (1 the first)
  AnalysisInput input;
  AnalysisResult result;
  std::vector<MarkedCell> marked;
  std::vector<QualityFlag> quality;
  // The partner blocks (bit 0 biotite, 1 clinopyroxene, 2 orthopyroxene) the user typed in a row that
  // pairing had partners for: what was typed was used.
  unsigned typed_over_pairing = 0;
};

}  // namespace kolbex::results
