#include "results/tidy.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/analysis_columns.h"
#include "results/results_columns.h"
#include "tests/support/record_builder.h"

namespace kolbex::results {
namespace {

namespace oxide = engine::oxide;

bool is_identifier(std::string_view name) {
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (const char ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
  return true;
}

// Every name is one a data frame takes as it is, and no two are the same; every column of the results table
// but its separators has exactly one tidy column, and a temperature's name is its calibration's code after
// "T_" (the pair's too for TP85, the code of Powell 1985 and of Perchuk et al. 1985).
TEST(Tidy, EveryResultsColumnHasOneUniqueName) {
  std::set<std::string_view> names;
  std::multiset<int> shown;
  for (const TidyColumn& c : tidy_columns()) {
    EXPECT_TRUE(is_identifier(c.name)) << c.name;
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_FALSE(c.meaning.empty()) << c.name;
    if (c.results_column >= 0) shown.insert(c.results_column);
    if (const auto t = temperature_column(c.results_column)) {
      const std::string name = "T_" + std::string(t->code);
      EXPECT_TRUE(c.name == name || (t->code == "TP85" && c.name.starts_with(name + "_"))) << c.name;
      EXPECT_EQ(c.unit, "\u00B0C");
    }
  }
  for (int column = 0; column < results_column_count; ++column)
    EXPECT_EQ(shown.count(column), results_columns[column].format == Format::none ? 0u : 1u) << column;
  EXPECT_EQ(
      tidy_column_index("T_TFS78"),
      static_cast<int>(std::distance(tidy_columns().begin(),
                                     std::find_if(tidy_columns().begin(), tidy_columns().end(),
                                                  [](const TidyColumn& c) { return c.name == "T_TFS78"; }))));
  EXPECT_EQ(tidy_column_index("no such column"), -1);
}

// The input names read back to their column; an oxide's is its heading and "_wt" (the table's
// "Y2O3+REE2O3" cell holds Y2O3 as entered).
TEST(Tidy, InputNamesNameTheAnalysisColumns) {
  std::set<std::string_view> names;
  for (int c = 1; c < engine::analysis_column_count; ++c) {
    const std::string_view name = tidy_input_name(c);
    if (name.empty()) continue;
    EXPECT_TRUE(is_identifier(name)) << name;
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(analysis_column_of_tidy_name(name), c) << name;
    if (engine::is_oxide_column(c) && c != 14) {
      EXPECT_EQ(name, std::string(engine::analysis_headings[static_cast<std::size_t>(c)]) + "_wt");
    }
  }
  EXPECT_EQ(tidy_input_name(14), "Y2O3_wt");
  EXPECT_EQ(analysis_column_of_tidy_name("SiO2"), 0);
  EXPECT_EQ(analysis_column_of_tidy_name(""), 0);
}

// A number is written as the shortest text that reads back to the same double; no value as nothing.
TEST(Tidy, ShortestNumbersReadBackToTheSameDouble) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {37.44, "37.44"},
      {2, "2"},
      {1e-7, "1e-07"},
      {-0.0, "-0"},
      {1.0 / 3, "0.3333333333333333"},
      {5e-324, "5e-324"},
      {1e308, "1e+308"},
      {100.7851, "100.7851"},
      {100.78510000000001, "100.78510000000001"},  // the next double after 100.7851 needs 17 digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    append_shortest(out, c.x);
    EXPECT_EQ(out, c.text);
    EXPECT_EQ(std::strtod(out.c_str(), nullptr), c.x);
  }
  std::string out;
  append_shortest(out, std::nan(""));
  EXPECT_EQ(out, "");
}

// RFC 4180: a field with a comma, a quote or a line end is quoted, its quotes doubled; UTF-8 passes as it is.
TEST(Tidy, CsvFieldsAreQuotedWhereTheyMustBe) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"Gr\xC3\xBCn 1", "Gr\xC3\xBCn 1"},
      {"a,b", "\"a,b\""},
      {"say \"x\"", "\"say \"\"x\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    append_csv_field(out, c.text);
    EXPECT_EQ(out, c.field);
  }
}

// The analysis of the results table's run keeps the previous row's values where a step fails (here an
// all-zero row after an almandine); its tidy calculation has no value there, and says which steps failed.
TEST(Tidy, AFailedStepLeavesNoValueNeverThePreviousRows) {
  const thermometry::RunOptions options;
  CalculatedAnalysis run_analysis;
  AnalysisInput almandine;
  almandine.oxides = test::record_with_cations(
      {{oxide::FeO, 2.4}, {oxide::MgO, 0.4}, {oxide::CaO, 0.2}, {oxide::Al2O3, 2}, {oxide::SiO2, 3}});
  run_analysis.result = calculate(almandine, options, AnalysisResult::no_value());
  ASSERT_FALSE(run_analysis.result.failed.any());
  run_analysis.row = 2;
  calculate_into(run_analysis.input, options, run_analysis.result);  // all zero, the almandine's kept
  ASSERT_TRUE(run_analysis.result.failed.has(Step::recalculation));
  ASSERT_FALSE(std::isnan(run_analysis.result.formula.apfu[engine::cation::Si]));

  CalculatedAnalysis tidy;
  tidy_calculation(run_analysis, options, {}, tidy);
  TidyRow row;
  tidy_row(tidy, {}, row);
  for (const char* name : {"Si_apfu", "Z_Si", "X_Fe2", "total_apfu", "Alm"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::isnan(row.numbers[static_cast<std::size_t>(tidy_column_index(name))]));
  }
  EXPECT_EQ(row.numbers[static_cast<std::size_t>(tidy_column_index("row"))], 2);
  EXPECT_EQ(row.numbers[static_cast<std::size_t>(tidy_column_index("SiO2_wt"))], 0);  // as entered
  EXPECT_EQ(row.texts[static_cast<std::size_t>(tidy_column_index("species"))], "");
  EXPECT_EQ(row.texts[static_cast<std::size_t>(tidy_column_index("failed"))].rfind(
                "recalculation;site_allocation;charge_classes", 0),
            0u);
  EXPECT_EQ(row.texts[static_cast<std::size_t>(tidy_column_index("flags"))], "not_normalised");
  std::string line;
  append_tidy_line(row, line);
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), static_cast<long>(tidy_columns().size()) - 1);
  EXPECT_EQ(line.back(), '\n');
}

// The quality flags as names: a total or cation sum low or high by the limits, the column of a cell that
// is not a plain number or holds an absurd value; several with ";" between them.
TEST(Tidy, QualityFlagsAreNamed) {
  struct Case {
    const char* what;
    std::vector<QualityFlag> flags;
    double total, cations;
    const char* said;
  };
  const Case cases[] = {
      {"low total", {{Quality::total, 31, ""}}, 49.9, 8, "total_low"},
      {"high total", {{Quality::total, 31, ""}}, 102.5, 8, "total_high"},
      {"cations", {{Quality::cations, 68, ""}}, 100, 8.2, "cations_high"},
      {"cell", {{Quality::cell, 1, ""}}, 100, 8, "SiO2_wt:not_plain"},
      {"absurd",
       {{Quality::absurd_value, 15, ""}, {Quality::cations, 68, ""}},
       100,
       7.5,
       "MgO_wt:absurd;cations_low"},
      {"iron", {{Quality::iron_estimate, 34, ""}}, 100, 8, "fe3_all_iron"},
      {"biotite", {{Quality::biotite_basis, 143, ""}}, 100, 8, "biotite_basis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalculatedAnalysis a;
    a.result = AnalysisResult::no_value();
    a.result.formula.TotalWt = c.total;
    a.result.formula.CationSum1 = c.cations;
    a.quality = c.flags;
    EXPECT_EQ(tidy_flags(a, QualityLimits{}), c.said);
  }
}

}  // namespace
}  // namespace kolbex::results
