#include "results/results_stream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "entry/analysis_table.h"
#include "entry/data_set_file.h"
#include "results/calculation_run.h"
#include "shell/file_io.h"

namespace kolbex::results {
namespace {

// 1,000 analyses (the example data set's 30, over and over) through the stream, whose second thread
// formats and writes them through a ring of 64 slots, give exactly the text of the same run formatted on
// one thread: the two header rows and every row in order, kept rows included. Run under ThreadSanitizer
// by the tsan preset.
TEST(ResultsStream, GivesWhatOneThreadGives) {
  std::string bytes, error;
  ASSERT_TRUE(shell::read_file_bytes(KOLBEX_EXAMPLE, bytes, error)) << error;
  entry::AnalysisTable example;
  entry::place_data_set(example, bytes);
  const int analyses = example.last_analysis_row();
  entry::AnalysisTable table(1000);
  for (int r = 1; r <= 1000; ++r)
    for (int c = 1; c < table.C(); ++c) table.set_text(r, c, example.text((r - 1) % analyses + 1, c));

  ResultsTable one_thread;
  run_calculation(table, 1000, {}, one_thread);
  std::string expected;
  for (std::size_t r = 0; r < one_thread.row_count(); ++r)
    expected += std::string(one_thread.row_text(r)) + '\n';

  std::ostringstream out;
  ResultsTable kept(false);
  {
    ResultsStream stream(out, &kept);
    AnalysisRun run({}, [&stream](const CalculatedAnalysis& a) { stream.add(a); });
    for (int r = 1; r <= 1000; ++r) run.add(table, r);
    run.finish();
    EXPECT_TRUE(stream.finish());
  }
  EXPECT_EQ(out.str(), expected);
  ASSERT_EQ(kept.row_count(), one_thread.row_count());
  for (std::size_t r = 0; r < kept.row_count(); ++r) EXPECT_EQ(kept.row_text(r), one_thread.row_text(r)) << r;
  EXPECT_EQ(kept.calculated(2), nullptr);  // a text-only table keeps no calculation
  EXPECT_NE(one_thread.calculated(2), nullptr);
}

}  // namespace
}  // namespace kolbex::results
