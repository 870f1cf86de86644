#include "results/calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "entry/analysis_table.h"
#include "entry/data_set_file.h"
#include "results/calculation_run.h"
#include "results/results_table.h"
#include "shell/file_io.h"
#include "tests/support/record_builder.h"
#include "tests/support/temp_folder.h"

namespace kolbex::results {
namespace {

namespace oxide = engine::oxide;
namespace cation = engine::cation;
using thermometry::BiotiteInput;
using thermometry::ClinopyroxeneInput;
using thermometry::OrthopyroxeneInput;

// An ideal garnet given by its cations, with the three partners of PET's example (apfu on 11 and 6
// oxygens) at 6 kbar.
AnalysisInput garnet(std::initializer_list<std::pair<oxide::Index, double>> cations) {
  AnalysisInput in;
  in.sample = "g";
  in.oxides = test::record_with_cations(cations);
  in.partners.biotite = BiotiteInput{6, 0.50356, 0.081326, 1.160101, 1.131446};
  in.partners.clinopyroxene = ClinopyroxeneInput{6, 0.090544, 0.295674, 0.258123, 0.628237};
  in.partners.orthopyroxene = OrthopyroxeneInput{6, 0.088720, 0.691493, 1.208317};
  return in;
}

// An almandine with some Mg: every step succeeds, every pair has its ln KD.
AnalysisInput complete() {
  return garnet(
      {{oxide::FeO, 2.4}, {oxide::MgO, 0.4}, {oxide::CaO, 0.2}, {oxide::Al2O3, 2}, {oxide::SiO2, 3}});
}

// A step that fails keeps what the fallback held: nothing (NaN) with the no-value fallback, the previous
// analysis's value with the previous-row fallback of the results table; and it is reported. One case per
// way a step fails.
TEST(Calculation, AFailedStepKeepsItsFallbackAndIsReported) {
  const thermometry::RunOptions options;
  const AnalysisResult previous = calculate(complete(), options, AnalysisResult::no_value());
  ASSERT_FALSE(previous.failed.any()) << previous.failed.names();
  ASSERT_EQ(previous.name.species, engine::Species::almandine);
  struct Case {
    const char* what;
    AnalysisInput input;
    Step step;
    double (*of)(const AnalysisResult&);  // a quantity of the step
  };
  const Case cases[] = {
      // All oxides 0: no oxygen, so 12 / A divides by zero and nothing of the formula can be formed.
      {"no oxygen", garnet({}), Step::recalculation,
       [](const AnalysisResult& r) { return r.formula.apfu[cation::Si]; }},
      // A pyrope without Fe2+: the garnet-biotite KD divides by the garnet's Fe.
      {"no Fe2+", garnet({{oxide::MgO, 3}, {oxide::Al2O3, 2}, {oxide::SiO2, 3}}), Step::biotite_pair,
       [](const AnalysisResult& r) { return r.exchange.biotite.lnKD; }},
      // An almandine without Mg: the garnet-clinopyroxene KD divides the garnet's Fe by its Mg.
      {"no Mg", garnet({{oxide::FeO, 3}, {oxide::Al2O3, 2}, {oxide::SiO2, 3}}), Step::clinopyroxene_pair,
       [](const AnalysisResult& r) { return r.exchange.clinopyroxene.lnKD; }},
      // The same pyrope with orthopyroxene: (Fe/Mg of garnet) is 0, and ln 0 is not a number.
      {"a logarithm of zero", garnet({{oxide::MgO, 3}, {oxide::Al2O3, 2}, {oxide::SiO2, 3}}),
       Step::orthopyroxene_pair, [](const AnalysisResult& r) { return r.exchange.orthopyroxene.lnKD; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AnalysisResult no_value = calculate(c.input, options, AnalysisResult::no_value());
    const AnalysisResult kept = calculate(c.input, options, previous);
    EXPECT_TRUE(no_value.failed.has(c.step)) << no_value.failed.names();
    EXPECT_TRUE(kept.failed.has(c.step)) << kept.failed.names();
    EXPECT_NE(no_value.failed.names().find(step_name(c.step)), std::string::npos);
    EXPECT_TRUE(std::isnan(c.of(no_value)));
    EXPECT_EQ(c.of(kept), c.of(previous));
    EXPECT_TRUE(std::isfinite(c.of(previous)));
    // The temperatures start empty for every analysis, whatever the fallback: none is left from before.
    for (const double t : kept.exchange.orthopyroxene.celsius) EXPECT_TRUE(std::isnan(t));
  }
}

// Only the steps that fail are reported: the pyrope without Fe2+ fails the pairs that divide by its Fe or
// take the logarithm of its Fe/Mg, and only where it has a partner; an all-zero analysis fails from the
// recalculation on.
TEST(Calculation, OnlyTheStepsThatFailAreReported) {
  AnalysisInput pyrope = garnet({{oxide::MgO, 3}, {oxide::Al2O3, 2}, {oxide::SiO2, 3}});
  EXPECT_EQ(calculate(pyrope, {}, AnalysisResult::no_value()).failed.names(),
            "biotite pair, clinopyroxene pair, orthopyroxene pair");
  pyrope.partners.clinopyroxene.reset();
  pyrope.partners.orthopyroxene.reset();
  EXPECT_EQ(calculate(pyrope, {}, AnalysisResult::no_value()).failed.names(), "biotite pair");
  pyrope.partners.biotite.reset();
  EXPECT_FALSE(calculate(pyrope, {}, AnalysisResult::no_value()).failed.any());
  EXPECT_FALSE(calculate(complete(), {}, AnalysisResult::no_value()).failed.any());
  const FailedSteps zeros = calculate(garnet({}), {}, AnalysisResult::no_value()).failed;
  EXPECT_TRUE(zeros.has(Step::recalculation) && zeros.has(Step::site_allocation) &&
              zeros.has(Step::garnet_fractions));
}

// The example data set through the run of the results table (as the window's Calculate runs it) and
// through the one calculation with the no-value fallback give the same rows: where no step fails, what a
// failed step would keep makes no difference.
TEST(Calculation, TheRunAndTheCallGiveTheSameNumbers) {
  std::string bytes, error;
  ASSERT_TRUE(shell::read_file_bytes(KOLBEX_EXAMPLE, bytes, error)) << error;
  entry::AnalysisTable table;
  entry::place_data_set(table, bytes);
  ResultsTable results;
  run_calculation(table, entry::AnalysisTable::analysis_rows, {}, results);
  ASSERT_EQ(results.result_count(), 30u);
  int compared = 0;
  for (int r = 1; r <= table.last_analysis_row(); ++r) {
    engine::AnalysisRecord record;
    engine::read_analysis_record(table, r, record);
    CalculatedAnalysis called;
    called.input = analysis_input(record);
    called.result = calculate(called.input, {}, AnalysisResult::no_value());
    const CalculatedAnalysis* run = results.calculated(r + 1);
    ASSERT_NE(run, nullptr);
    SCOPED_TRACE(called.input.sample);
    ASSERT_FALSE(called.result.failed.any()) << called.result.failed.names();
    EXPECT_EQ(called.result.formula.apfu, run->result.formula.apfu);
    EXPECT_EQ(called.result.name.species, run->result.name.species);
    for (int p = 0; p < 3; ++p) {
      const auto& a = p == 0   ? called.result.exchange.biotite
                      : p == 1 ? called.result.exchange.clinopyroxene
                               : called.result.exchange.orthopyroxene;
      const auto& b = p == 0   ? run->result.exchange.biotite
                      : p == 1 ? run->result.exchange.clinopyroxene
                               : run->result.exchange.orthopyroxene;
      for (std::size_t i = 0; i < a.celsius.size(); ++i)
        EXPECT_TRUE(a.celsius[i] == b.celsius[i] || (std::isnan(a.celsius[i]) && std::isnan(b.celsius[i])));
    }
    std::string row;
    format_results_row(called, row);
    EXPECT_EQ(row, results.row_text(static_cast<std::size_t>(r) + 1));
    ++compared;
  }
  EXPECT_EQ(compared, 30);
}

// A run without a diagram folder calculates and writes no file at all.
TEST(Calculation, ARunWritesNoFileUnlessAsked) {
  const test::TempFolder folder("kolbex-no-files");
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  entry::AnalysisTable table;
  table.set_text(1, 1, "alm");
  table.set_text(1, engine::sio2_column, "36.7");
  table.set_text(1, engine::feo_column, "29.9");
  ResultsTable results;
  const RunSummary summary = run_calculation(table, entry::AnalysisTable::analysis_rows, {}, results);
  std::filesystem::current_path(before);
  EXPECT_EQ(summary.row_count, 1);
  EXPECT_EQ(results.result_count(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace kolbex::results
