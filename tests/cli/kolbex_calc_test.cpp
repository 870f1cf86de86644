// kolbex-calc end to end: the built program on small fixtures.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "entry/analysis_table.h"
#include "entry/data_set_file.h"
#include "results/calculation_run.h"
#include "results/results_table.h"
#include "shell/line_reader.h"
#include "shell/text_encoding.h"
#include "tests/support/probe_exports.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xlsx_sheet.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

class KolbexCalc : public testing::Test {
 protected:
  // Runs kolbex-calc with the arguments (each single-quoted for the shell) in the test's folder.
  int run(const std::vector<std::string>& args) {
    std::string command = "cd '" + folder_.string() + "' && '" KOLBEX_CALC "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    out_ = slurp(folder_ / "out.txt");
    err_ = slurp(folder_ / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The results table as rows of fields; every row ends with LF.
  std::vector<std::vector<std::string>> table() const {
    EXPECT_FALSE(out_.empty());
    EXPECT_EQ(out_.back(), '\n');
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : split(out_.substr(0, out_.size() - 1), '\n'))
      rows.push_back(split(line, '\t'));
    return rows;
  }

  kolbex::test::TempFolder temp_{"kolbex-calc"};
  const fs::path folder_ = temp_.path();
  std::string out_, err_;
};

const std::string fixtures = KOLBEX_FIXTURES;

using Table = std::vector<std::vector<std::string>>;

// Two results tables, field by field: a mismatch names its row, sample and heading; a missing or extra
// row fails.
void expect_same_rows(const Table& got, const Table& expected) {
  ASSERT_GE(expected.size(), 2u);
  const std::vector<std::string>& headings = expected[1];
  for (std::size_t r = 0; r < std::max(got.size(), expected.size()); ++r) {
    ASSERT_LT(r, got.size()) << "row " << r << " (" << expected[r][0] << ") is missing";
    ASSERT_LT(r, expected.size()) << "row " << r << " (" << got[r][0] << ") is extra";
    ASSERT_EQ(got[r].size(), expected[r].size()) << "row " << r;
    for (std::size_t c = 0; c < expected[r].size(); ++c)
      EXPECT_EQ(got[r][c], expected[r][c])
          << "row " << r << " (" << expected[r][0] << "), column " << c + 1 << " (" << headings[c] << ")";
  }
}

// The example data set's analyses as lines of TAB-separated fields, columns 1 to 64.
std::vector<std::string> example_lines() {
  kolbex::entry::AnalysisTable table;
  kolbex::entry::place_data_set(table, slurp(KOLBEX_EXAMPLE));
  std::vector<std::string> lines;
  for (int r = 1; r <= table.last_analysis_row(); ++r) {
    std::string line;
    for (int c = 1; c < table.C(); ++c) line += (c > 1 ? "\t" : "") + table.text(r, c);
    lines.push_back(line);
  }
  return lines;
}

// The results file of a text pasted into an analysis table of as many rows as it has lines, calculated
// over all of them.
std::string table_route_results(const std::string& bytes, const fs::path& diagrams) {
  const std::string text = kolbex::shell::to_utf8(bytes);
  int lines = 0;
  std::string_view line;
  for (std::size_t start = 0; kolbex::shell::next_line(text, start, line);) ++lines;
  kolbex::entry::AnalysisTable table(lines);
  table.select_block({1, 1}, {lines, table.C() - 1});
  table.write_clip_text(text);
  fs::create_directories(diagrams);
  kolbex::results::ResultsTable results;
  kolbex::results::run_calculation(table, lines, {}, results, diagrams);
  std::string out;
  for (std::size_t r = 0; r < results.row_count(); ++r) out += std::string(results.row_text(r)) + '\n';
  return out;
}

TEST_F(KolbexCalc, CalculatesADataSet) {
  ASSERT_EQ(run({fixtures + "/three_garnets.gsg"}), 0) << err_;
  const auto rows = table();
  ASSERT_EQ(rows.size(), 5u);  // two header rows and three analyses
  for (const auto& row : rows) ASSERT_EQ(row.size(), 188u);
  EXPECT_EQ(rows[0][0], "K o l b e x");
  EXPECT_EQ(rows[1][140], "[Garnet Species]");
  const std::string species[] = {"pyrope", "almandine", "andradite"};
  for (int i = 0; i < 3; ++i) {
    const auto& r = rows[2 + i];
    EXPECT_EQ(r[139], "Garnet");
    EXPECT_EQ(r[140], species[i]);
    EXPECT_EQ(r[138], "tetravalent Z garnet");
    EXPECT_EQ(r[137], "{X2+3}[Y3+2](Z4+3)A2-12");
  }
  // DHZ almandine: 36.7 + 0.75 + 21.4 + 29.9 + 0.9 + 1.14 + 9.02 = 99.81 wt%.
  EXPECT_EQ(rows[3][0], "DHZ-almandine");
  EXPECT_EQ(rows[3][1], "36.7");
  EXPECT_EQ(rows[3][31], "99.810");
  // On 12 oxygens its cations sum to 7.9923 (Si 2.949, Al 2.027, Fe 2.009, Ca 0.777, ...): with no cation
  // excess no iron becomes ferric.
  EXPECT_EQ(rows[3][38], "2.949");
  EXPECT_EQ(rows[3][47], "0.000");
  EXPECT_EQ(rows[3][68], "7.992");
}

TEST_F(KolbexCalc, TabTextAndSeveralRunsAppendToOneTable) {
  const std::string results = (folder_ / "results.tsv").string();
  ASSERT_EQ(run({"--results", results, fixtures + "/three_garnets.tsv", fixtures + "/three_garnets.gsg"}), 0)
      << err_;
  EXPECT_TRUE(out_.empty());
  out_ = slurp(results);
  const auto rows = table();
  ASSERT_EQ(rows.size(), 8u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[2 + i], rows[5 + i]) << "row " << i;
}

// A .tsv runs through its last line that holds an analysis: a blank line inside is an all-zero analysis,
// and a silica-free garnet on the last line is not dropped.
TEST_F(KolbexCalc, TabTextRunsThroughTheLastAnalysis) {
  std::string almandine = "alm\t36.7\t0.75";
  for (int c = 4; c <= 7; ++c) almandine += '\t';
  almandine += "\t21.4";  // column 8, Al2O3
  std::string arsenate = "ars";
  for (int c = 2; c <= 24; ++c) arsenate += '\t';
  arsenate += "\t50.1";  // column 25, As2O5
  std::ofstream(folder_ / "gaps.tsv", std::ios::binary) << almandine << "\n\n" << arsenate << "\n";
  ASSERT_EQ(run({"gaps.tsv"}), 0) << err_;
  const auto rows = table();
  ASSERT_EQ(rows.size(), 2u + 3u);
  EXPECT_EQ(rows[2][0], "alm");
  EXPECT_EQ(rows[3][0], "");
  EXPECT_EQ(rows[4][0], "ars");
}

// A tab-separated text is read line by line, never held: the results are those of the same text pasted
// into an analysis table and calculated there. Windows-1252 names, CR, LF and CR LF endings, a line with
// more than 64 fields, blank lines inside and after the analyses.
TEST_F(KolbexCalc, StreamedTabTextMatchesTheTableRoute) {
  std::string text;
  const std::vector<std::string> lines = example_lines();
  const char* endings[] = {"\r\n", "\n", "\r"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += (i == 3 ? std::string("Gr\xFCn ") : std::string()) + lines[i];  // not UTF-8: Windows-1252
    if (i == 5) text += std::string(70, '\t') + "beyond column 64";
    text += endings[i % 3];
    if (i == 7) text += "\n\n";
  }
  text += "\r\n\r\n";
  std::ofstream(folder_ / "stream.tsv", std::ios::binary) << text;
  ASSERT_EQ(run({"--no-headings", "stream.tsv"}), 0) << err_;
  EXPECT_EQ(out_, table_route_results(text, (folder_ / "table").string()));
}

// The 386 published analyses of real-garnets.csv (copied from the shared data; its columns include source,
// sample, NiO, K2O, P2O5 and notes) imported by their headings give the same results, row for row, as the
// same analyses typed into the fixed layout (real_garnets_fixed.tsv, written by make_fixed_layout.py).
TEST_F(KolbexCalc, ImportByHeadingsMatchesTheFixedLayout) {
  const std::string folder = fixtures + "/import";
  ASSERT_EQ(run({folder + "/real-garnets.csv"}), 0) << err_;
  const auto imported = table();
  EXPECT_NE(err_.find("386 analyses, 18 columns recognised, 11 ignored: source, NiO, K2O, total_as_given"),
            std::string::npos)
      << err_;
  EXPECT_NE(err_.find("ignored column: NiO\n"), std::string::npos);
  ASSERT_EQ(run({folder + "/real_garnets_fixed.tsv"}), 0) << err_;
  const auto typed = table();
  ASSERT_EQ(imported.size(), 2u + 386u);
  EXPECT_EQ(imported, typed);
  int almandine = 0, pyrope = 0;
  for (std::size_t r = 2; r < imported.size(); ++r) {
    almandine += imported[r][140] == "almandine";
    pyrope += imported[r][140] == "pyrope";
  }
  EXPECT_EQ(almandine, 160);
  EXPECT_EQ(pyrope, 82);
}

// A CSV in probe order, the heading row under a title; --no-headings reads the same file by position;
// files that cannot be imported say why and write nothing.
TEST_F(KolbexCalc, CsvByHeadingsByPositionAndRefused) {
  std::ofstream(folder_ / "probe.csv", std::ios::binary)
      << "Run 7\nSample,SiO2,TiO2,Al2O3,Cr2O3,FeO,MnO,MgO,CaO,Na2O,K2O,Total\n"
         "DHZ-almandine,36.7,0.75,21.4,,29.9,1.14,0.9,9.02,,,99.81\n";
  ASSERT_EQ(run({"probe.csv"}), 0) << err_;
  const auto rows = table();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2][0], "DHZ-almandine");
  EXPECT_EQ(rows[2][1], "36.7");  // SiO2 where SiO2 belongs
  EXPECT_EQ(rows[2][140], "almandine");
  EXPECT_NE(err_.find("probe.csv: skipped above the headings: Run 7"), std::string::npos) << err_;
  ASSERT_EQ(run({"--no-headings", "probe.csv"}), 0) << err_;
  EXPECT_EQ(table().size(), 2u + 3u);  // the title, the heading row and the analysis, by position
  const std::string results = (folder_ / "results.tsv").string();
  std::ofstream(folder_ / "empty.csv") << "";
  std::ofstream(folder_ / "twice.csv") << "SiO2,Al2O3,FeO,FeOT\n37,21,30,31\n";
  std::ofstream(folder_ / "elements.csv") << "Sample,Si,Al,Fe,Mg\na,17.5,11.2,23.1,2.0\n";
  for (const auto& [file, reason] :
       std::vector<std::pair<std::string, std::string>>{{"empty.csv", "empty"},
                                                        {"twice.csv", "both go to FeO"},
                                                        {"elements.csv", "element percentages"}}) {
    EXPECT_EQ(run({"--results", results, file}), 2) << file;
    EXPECT_NE(err_.find(file + ": "), std::string::npos) << err_;
    EXPECT_NE(err_.find(reason), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(results));
  }
}

// A workbook exported by a probe, its headings on row 3 under a title and a units line, is imported by
// its headings like a CSV.
TEST_F(KolbexCalc, WorkbookWithHeadingsOnRowThree) {
  const int status = run({std::string(KOLBEX_WORKBOOKS) + "/probe_export.xlsx"});
  ASSERT_EQ(status, 0) << err_;
  const auto rows = table();
  ASSERT_EQ(rows.size(), 2u + 2u);
  EXPECT_EQ(rows[2][0], "DHZ-almandine");
  EXPECT_EQ(rows[2][1], "36.7");
  EXPECT_EQ(rows[2][140], "almandine");
  EXPECT_EQ(rows[3][140], "pyrope");
  EXPECT_NE(err_.find("2 analyses, 8 columns recognised, 2 ignored: K2O, Total"), std::string::npos) << err_;
  EXPECT_NE(err_.find("skipped above the headings: Microprobe run 2026-11-03"), std::string::npos);
}

// The whole output of the example data set against the golden files: every field of every results row
// (a mismatch names its row, sample and heading; a missing or extra row fails), and the thirteen diagram
// data files byte for byte.
TEST_F(KolbexCalc, ExampleMatchesTheGoldenOutput) {
  const fs::path golden = fs::path(fixtures) / "golden";
  ASSERT_EQ(run({"--diagrams", "out", KOLBEX_EXAMPLE}), 0) << err_;
  const auto got = table();
  out_ = slurp(golden / "garnets_results.tsv");
  const auto expected = table();
  ASSERT_GE(expected.size(), 3u);
  expect_same_rows(got, expected);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(golden)) {
    if (entry.path().extension() != ".dat") continue;
    ++files;
    EXPECT_EQ(slurp(folder_ / "out" / entry.path().filename()), slurp(entry.path()))
        << entry.path().filename();
  }
  EXPECT_EQ(files, 13);
}

// Rows 24 to 28 of the example data set hold garnets whose oxides were recomputed (to 0.01 wt%) from the
// cations published with batchRCLC (Horton, Holder & Swindle 2021), Fe3+ entered as Fe2O3. The
// recalculation on 12 anions must give those cations back.
TEST_F(KolbexCalc, ExampleReproducesPublishedCations) {
  ASSERT_EQ(run({KOLBEX_EXAMPLE}), 0) << err_;
  const auto rows = table();
  ASSERT_EQ(rows.size(), 2u + 30u);
  // Columns of Si, Ti, Al, Cr, Fe3+, Fe2+, Mn, Mg, Ca in the cation block.
  const int columns[] = {38, 39, 44, 45, 47, 51, 53, 52, 55};
  const double published[5][9] = {
      {2.947, 0.003, 2.017, 0.004, 0.079, 1.508, 0.017, 1.304, 0.121},
      {2.952, 0.003, 1.988, 0.001, 0.100, 1.517, 0.017, 1.301, 0.120},
      {2.953, 0.002, 2.003, 0.001, 0.087, 1.510, 0.017, 1.304, 0.122},
      {2.947, 0.003, 1.995, 0.002, 0.103, 1.506, 0.016, 1.305, 0.124},
      {2.962, 0.005, 2.008, 0.001, 0.057, 1.529, 0.017, 1.300, 0.120},
  };
  for (int p = 0; p < 5; ++p) {
    const auto& row = rows[2 + 23 + p];
    EXPECT_EQ(row[0], "batchRCLC-" + std::to_string(p + 1));
    for (int i = 0; i < 9; ++i)
      EXPECT_NEAR(std::stod(row[columns[i]]), published[p][i], 0.003) << row[0] << " " << rows[1][columns[i]];
  }
}

// The example has a garnet with each partner mineral: every column but the eleven separators shows a
// value in some row, and the run leaves the thirteen diagram data files in the current folder.
TEST_F(KolbexCalc, ExampleFillsEveryColumnAndWritesTheDiagramFiles) {
  ASSERT_EQ(run({KOLBEX_EXAMPLE}), 0) << err_;
  // Standard error says what was read and which analyses are flagged (five of the GEOROC garnets, with
  // ferric iron, hold more than 8.1 cations before the Fe3+ estimate), and nothing else.
  const std::vector<std::string> said = split(err_, '\n');
  const std::string prefix = "kolbex-calc: " KOLBEX_EXAMPLE ": ";
  ASSERT_GE(said.size(), 4u) << err_;
  EXPECT_EQ(said[0], prefix + "30 analyses; 270 rows after the last analysis skipped");
  EXPECT_EQ(said[1], prefix + "read as a data set file");
  EXPECT_EQ(said[2], prefix + "5 of 30 analyses flagged");
  for (std::size_t i = 3; i + 1 < said.size(); ++i)
    EXPECT_EQ(said[i].rfind(prefix + "flagged: row ", 0), 0u) << said[i];
  const auto rows = table();
  const std::set<int> separators = {32, 37, 69, 83, 103, 112, 117, 136, 141, 157, 173};
  for (int c = 0; c < 188; ++c) {
    const bool filled =
        std::any_of(rows.begin() + 2, rows.end(), [c](const auto& r) { return !r[c].empty(); });
    EXPECT_EQ(filled, separators.count(c) == 0) << "column " << c << " " << rows[1][c];
  }
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder_))
    if (entry.path().extension() == ".dat") ++files;
  EXPECT_EQ(files, 13);
  // Header and the 28 analyses named pyrope, almandine, spessartine, grossular, andradite or uvarovite.
  const std::string xagasp = slurp(folder_ / "XAGASP.dat");
  EXPECT_TRUE(xagasp.starts_with("SampleNo\tAlm\tGrsAdrShr\tPrp\tSps\r\n"));
  EXPECT_NE(xagasp.find("\r\nDHZ-pyrope\t"), std::string::npos);
}

// A diagram data file that cannot be written costs its lines and a warning, not the run.
TEST_F(KolbexCalc, UnwritableDiagramFileWarnsAndSucceeds) {
  fs::create_directory(folder_ / "PrpAlmGrs.dat");
  const std::string results = (folder_ / "results.tsv").string();
  ASSERT_EQ(run({"--results", results, fixtures + "/three_garnets.gsg"}), 0) << err_;
  const std::size_t warning = err_.find("kolbex-calc: warning: ");
  ASSERT_NE(warning, std::string::npos) << err_;
  EXPECT_EQ(err_.find("warning", warning + 20), std::string::npos) << err_;  // one warning
  EXPECT_NE(err_.find("PrpAlmGrs.dat", warning), std::string::npos) << err_;
  EXPECT_TRUE(fs::exists(results));
  EXPECT_NE(slurp(folder_ / "PrpAlmSps.dat").find("DHZ-almandine"), std::string::npos);
}

// --workbook writes the same table as a workbook, numbers as numbers.
TEST_F(KolbexCalc, WritesTheResultsWorkbook) {
  const auto workbook = folder_ / "Output.xlsx";
  ASSERT_EQ(run({"--workbook", workbook.string(), fixtures + "/three_garnets.gsg"}), 0) << err_;
  const auto cells = kolbex::test::read_first_sheet(workbook);
  const auto rows = table();
  EXPECT_EQ(cells.at("A1").value, "K o l b e x");
  EXPECT_EQ(cells.at("A4").value, rows[3][0]);
  EXPECT_EQ(cells.at("AF4").type, "n");  // the analysis total
  EXPECT_EQ(std::stod(cells.at("AF4").value), 99.81);
  EXPECT_EQ(cells.at("EK4").value, "almandine");
  EXPECT_FALSE(cells.count("A6"));  // two header rows and three analyses
}

// A workbook laid out as the analysis table is one run over its rows, as the load command gives them.
TEST_F(KolbexCalc, CalculatesAWorkbook) {
  const int status = run({std::string(KOLBEX_WORKBOOKS) + "/basic.xlsx"});
  ASSERT_EQ(status, 0) << err_;
  const auto rows = table();
  ASSERT_EQ(rows.size(), 4u);  // the two header rows, S1 and S2
  EXPECT_EQ(rows[2][0], "S1");
  EXPECT_EQ(rows[2][1], "40.1");
  EXPECT_EQ(rows[3][0], "S2");
  EXPECT_EQ(run({std::string(KOLBEX_WORKBOOKS) + "/truncated.xlsx"}), 2);
  EXPECT_NE(err_.find("truncated.xlsx"), std::string::npos);
}

// --plots draws the seventeen diagrams of the run as SVG and PNG, without a display.
TEST_F(KolbexCalc, DrawsTheDiagrams) {
  // Both folders are created when missing, as in `--diagrams out --plots out/plots`.
  const int status = run({"--diagrams", "out", "--plots", "out/plots", KOLBEX_EXAMPLE});
  if (err_.find("built without Qt") != std::string::npos) GTEST_SKIP() << "built without Qt";
  ASSERT_EQ(status, 0) << err_;
  int svg = 0, png = 0;
  for (const auto& entry : fs::directory_iterator(folder_ / "out" / "plots")) {
    svg += entry.path().extension() == ".svg";
    png += entry.path().extension() == ".png";
  }
  EXPECT_EQ(svg, 17);
  EXPECT_EQ(png, 17);
  EXPECT_NE(slurp(folder_ / "out" / "plots" / "XMgFeMnCa.svg").find("<circle"), std::string::npos);
}

TEST_F(KolbexCalc, BadInputWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // in the one line on standard error
  };
  const std::string good = fixtures + "/three_garnets.gsg";
  const std::string results = (folder_ / "results.tsv").string();
  fs::create_directory(folder_ / "a-folder.gsg");
  std::ofstream(folder_ / "a-file") << "not a folder";
  const Case cases[] = {
      {{"--results", results, good, "missing.gsg"}, "missing.gsg"},
      {{"--results", results, good, "a-folder.gsg"}, "a-folder.gsg"},
      {{"--results", results, "notes.docx"}, "notes.docx"},
      {{"--results", results}, "no INPUT"},
      {{"--results", (folder_ / "no-such-folder" / "r.tsv").string(), good}, "r.tsv"},
      {{"--results", results, "--diagrams", "a-file", good}, "a-file"},
      {{"--results", results, "--plots", (folder_ / "a-file").string(), good}, "a-file"},
      {{"--results", results, "--profiles", (folder_ / "a-file").string(), good}, "--profiles"},
      {{"--results", results, "--profiles"}, "--profiles needs a value"},
      {{"--results", results, "--frobnicate", good}, "--frobnicate"},
      {{"--results", results, "--workbook", (folder_ / "none" / "Output.xlsx").string(), good},
       "Output.xlsx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    EXPECT_EQ(run(c.args), 2);
    EXPECT_NE(err_.find(c.named), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(results));
    EXPECT_TRUE(out_.empty());
  }
}

// Whatever an INPUT holds, kolbex-calc says what it could not read and writes nothing: binary bytes (a data
// set never holds a NUL byte), an empty data set, text without any analysis, headings without analyses.
TEST_F(KolbexCalc, InputsWithoutAnalysesAreRefused) {
  std::string noise;
  for (int i = 0; i < 20000; ++i) noise += static_cast<char>((i * 131 + 7) % 256);
  std::string text_noise = noise;
  for (char& c : text_noise)
    if (c == '\0') c = 'x';
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"noise.gsg", noise, "never holds a NUL byte"},
      {"noise.tsv", noise, "binary bytes"},
      {"noise.txt", text_noise, "no analyses found"},
      {"empty.gsg", "", "the data set file is empty"},
      {"blank.gsg", " \r\n\r\n", "the data set file is empty"},
      {"names.gsg", "\"a\t\t\rb\"\r\n", "no row of the data set has an oxide value"},
      {"empty.csv", "", "the file is empty"},
      {"blank.tsv", "\n\n\t\t\n", "the file is empty"},
      {"blank-rows.csv", "Sample,SiO2,Al2O3,FeO\n,,,\n\n", "no analyses found below its heading row"},
      {"headings.csv", "Sample,SiO2,Al2O3,FeO\n", "no analyses found below its heading row (row 1)"},
      {"units.csv", "Sample,SiO2,Al2O3,FeO\n,wt%,wt%,wt%\n", "no analyses found below its heading row"},
      {"zeros.csv", "Sample,SiO2,Al2O3,FeO\nx,0,0,0\n", "no analyses found"},
  };
  const std::string results = (folder_ / "results.tsv").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(folder_ / c.file, std::ios::binary) << c.bytes;
    EXPECT_EQ(run({"--results", results, c.file}), 2);
    EXPECT_NE(err_.find(std::string(c.file) + ": "), std::string::npos) << err_;
    EXPECT_NE(err_.find(c.reason), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(results));
  }
}

// Every analysis in, exactly once, whatever the shape of the export: the 386 published analyses of
// real_garnets_fixed.tsv written as a workbook with its headings on row 3 (far more rows than the input
// template's 100), a semicolon-separated .txt with decimal commas under a title, a .tsv with a units row
// under its headings and a plain .csv each give, field by field, the results of the same analyses typed
// into the fixed layout; standard error says how each was read.
TEST_F(KolbexCalc, EveryShapeOfExportGivesEveryAnalysisOnce) {
  const kolbex::test::ProbeExports exports(fixtures + "/import/real_garnets_fixed.tsv");
  ASSERT_EQ(exports.size(), 386u);
  exports.write_xlsx(folder_ / "probe.xlsx");
  exports.write_text(folder_ / "semicolons.txt", ';', true, false, "Garnet session 12");
  exports.write_text(folder_ / "units.tsv", '\t', false, true);
  exports.write_text(folder_ / "plain.csv", ',', false, false);
  ASSERT_EQ(run({fixtures + "/import/real_garnets_fixed.tsv"}), 0) << err_;
  const Table typed = table();
  ASSERT_EQ(typed.size(), 2u + 386u);
  EXPECT_NE(err_.find(": 386 analyses\n"), std::string::npos) << err_;
  const struct {
    const char* file;
    std::vector<std::string> said;
  } cases[] = {
      {"probe.xlsx",
       {": 386 analyses, ", "2 rows above the headings skipped",
        "read by its headings (row 3) from the shown sheet of a workbook"}},
      {"semicolons.txt", {": 386 analyses, ", "separated by semicolons, UTF-8, decimal comma"}},
      {"units.tsv", {": 386 analyses, ", "1 units row skipped", "separated by TABs"}},
      {"plain.csv", {": 386 analyses, ", "separated by commas"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(run({c.file}), 0) << err_;
    for (const std::string& said : c.said)
      EXPECT_NE(err_.find(said), std::string::npos) << said << "\n" << err_;
    expect_same_rows(table(), typed);
  }
}

// Doubtful analyses are named on standard error, the results written all the same: a total outside the
// range (adjustable), a cell that is not one plain number, an oxide above 100 wt%, a cation deficit.
TEST_F(KolbexCalc, FlagsDoubtfulAnalyses) {
  // The DHZ almandine (99.81 wt%, 7.992 cations on 12 O) and three spoilt copies of it.
  std::ofstream(folder_ / "doubtful.txt", std::ios::binary)
      << "Sample\tSiO2\tTiO2\tAl2O3\tFeO\tMnO\tMgO\tCaO\n"
         "good\t36.7\t0.75\t21.4\t29.9\t1.14\t0.9\t9.02\n"
         "comma\t36,7\t0.75\t21.4\t29.9\t1.14\t0.9\t9.02\n"
         "low\t18.35\t0.375\t10.7\t14.95\t0.57\t0.45\t4.51\n"
         "huge\t1e308\t0.75\t21.4\t29.9\t1.14\t0.9\t9.02\n";
  ASSERT_EQ(run({"doubtful.txt"}), 0) << err_;
  EXPECT_EQ(table().size(), 2u + 4u);
  for (const char* said :
       {"doubtful.txt: 3 of 4 analyses flagged\n",
        "flagged: row 3 (comma): SiO2 '36,7' is not one plain number: read as 36\n",
        "flagged: row 4 (low): total 49.91 wt%, outside 98-102 wt%\n",  // 99.81 / 2
        "flagged: row 5 (huge): SiO2 1E+308 wt%: no oxide of an analysis exceeds 100 wt%\n",
        "1 cell is not a plain number: row 3 SiO2 '36,7' read as 36\n"})
    EXPECT_NE(err_.find(said), std::string::npos) << said << "\n" << err_;
  EXPECT_EQ(err_.find("row 2 (good)"), std::string::npos) << err_;
  ASSERT_EQ(run({"--total-range", "40:102", "doubtful.txt"}), 0) << err_;
  EXPECT_EQ(err_.find("total 49.91"), std::string::npos) << err_;
  EXPECT_EQ(run({"--total-range", "102:98", "doubtful.txt"}), 2);
  EXPECT_NE(err_.find("--total-range"), std::string::npos);
}

// Garnets and partners as a probe exports them: in one file with a mineral column, or as a garnet file and
// a partner file, give the same pairs table; a data set gives the same with its companion beside it. The
// workbook gains the pairs and their summary as sheets.
TEST_F(KolbexCalc, PairsFromOneFileOrTwo) {
  const std::string heading = "Point,Mineral,Position,SiO2,TiO2,Al2O3,FeO,MnO,MgO,CaO,Na2O,K2O\n";
  const std::string garnets =
      "G083-12_grt1_rim,Grt,rim,38.53,0,21.85,33.77,4.86,2.3,0.87,0,0\n"
      "G083-12_grt1_core,Grt,core,38.40,0,21.80,33.10,5.50,2.1,1.10,0,0\n"
      "G099_grt,Grt,,38.53,0,21.85,33.77,4.86,2.3,0.87,0,0\n";
  const std::string partners =
      "G083-12_bt_m1,Bt,matrix,36.31,1.43,19.74,18.35,0.12,10.04,0.11,0.28,7.9\n"
      "G083-12_bt_m2,Bt,matrix,36.10,1.50,19.60,18.60,0.10,9.90,0.05,0.25,8.1\n"
      "G083-12_bt_i1,Bt,inclusion,36.00,1.20,19.90,17.90,0.11,10.40,0.09,0.22,8.0\n"
      "G099_px,,,53.14,.08,2.06,9.48,.11,11.3,22.57,1.33,0\n";
  std::ofstream(folder_ / "one.csv", std::ios::binary) << heading << garnets << partners;
  std::ofstream(folder_ / "garnets.csv", std::ios::binary) << heading << garnets;
  std::ofstream(folder_ / "partners.csv", std::ios::binary) << heading << partners;

  ASSERT_EQ(run({"--pressure", "6", "--pairs", "one.tsv", "--pair-summary", "one-summary.tsv", "--workbook",
                 "one.xlsx", "--results", "one-results.tsv", "one.csv"}),
            0)
      << err_;
  EXPECT_NE(err_.find("3 garnets paired: 2 with biotite, mean of 1\u20132 analyses; 1 with clinopyroxene, 1 "
                      "analysis each"),
            std::string::npos)
      << err_;
  ASSERT_EQ(run({"--pressure", "6", "--partners", "partners.csv", "--pairs", "two.tsv", "--results",
                 "two-results.tsv", "garnets.csv"}),
            0)
      << err_;
  const std::string pairs = slurp(folder_ / "one.tsv");
  EXPECT_EQ(slurp(folder_ / "two.tsv"), pairs);
  // The garnet rows differ between the two files (the partners stand among them in one): the pairs name
  // them, so compare all but that column.
  const std::vector<std::string> lines = split(pairs, '\n');
  ASSERT_EQ(lines.size(), 1u + 4u + 1u);  // headings, four pairs, the end
  const std::vector<std::string> headings = split(lines[0], '\t');
  const auto field = [&](std::size_t line, std::string_view heading) {
    const auto at = std::find(headings.begin(), headings.end(), heading);
    return split(lines[line], '\t').at(static_cast<std::size_t>(at - headings.begin()));
  };
  EXPECT_EQ(field(1, "Partner"), "G083-12_bt_m1");
  EXPECT_EQ(field(1, "Rule"), "position");
  EXPECT_EQ(field(1, "Averaged"), "2");
  EXPECT_EQ(field(3, "Partner"), "G083-12_bt_i1");
  EXPECT_EQ(field(4, "Mineral"), "Cpx");
  EXPECT_EQ(field(4, "Identified").rfind("taken for Cpx by its composition", 0), 0u)
      << field(4, "Identified");
  EXPECT_EQ(field(1, "ln KD"), "-2.08361");  // PET's example biotite and garnet
  EXPECT_EQ(field(1, "TFS78 (Bt) range"), "outside calibration: T");
  EXPECT_EQ(slurp(folder_ / "one-results.tsv"), slurp(folder_ / "two-results.tsv"));
  const std::string summary = slurp(folder_ / "one-summary.tsv");
  EXPECT_NE(summary.find("G083-12\tBt\tTT76\t3\t3\t0\t"), std::string::npos) << summary;
  const std::string workbook = slurp(folder_ / "one.xlsx");
  for (const char* sheet : {"xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml"})
    EXPECT_NE(workbook.find(sheet), std::string::npos) << sheet;

  // Without a pressure no pair has temperatures, and the summary says how many lacked one.
  ASSERT_EQ(run({"--pair-summary", "none.tsv", "one.csv"}), 0) << err_;
  EXPECT_NE(slurp(folder_ / "none.tsv").find("G083-12\tBt\tTT76\t3\t0\t3\t"), std::string::npos);
  EXPECT_EQ(run({"--pressure", "-1", "one.csv"}), 2);
  EXPECT_EQ(run({"--partners", "missing.csv", "garnets.csv"}), 2);
  EXPECT_NE(err_.find("--partners missing.csv"), std::string::npos) << err_;
}

// A CSV line split by RFC 4180: commas between fields, a quoted field's doubled quotes one.
std::vector<std::string> csv_fields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted && ch == '"' && i + 1 < line.size() && line[i + 1] == '"')
      fields.back() += '"', ++i;
    else if (ch == '"')
      quoted = !quoted;
    else if (ch == ',' && !quoted)
      fields.emplace_back();
    else
      fields.back() += ch;
  }
  return fields;
}

// --format tidy: one heading row of unique names a data frame takes as they are, then one row per row of
// the run; a step that failed leaves its quantities empty where the results table shows the previous
// row's; the flags name what was doubtful. The pairs table comes as CSV too; a wrong format is refused.
TEST_F(KolbexCalc, TidyFormat) {
  std::string almandine = "alm\t36.7\t0.75";
  for (int c = 4; c <= 7; ++c) almandine += '\t';
  almandine += "\t21.4\t\t\t\t\t\t\t29.9\t0.9\t1.14\t\t9.02";  // columns 8 and 15 to 19
  std::ofstream(folder_ / "gaps.tsv", std::ios::binary) << almandine << "\n\n" << almandine << "\n";
  ASSERT_EQ(run({"gaps.tsv"}), 0) << err_;
  const Table results = table();
  ASSERT_EQ(run({"--format", "tidy", "gaps.tsv"}), 0) << err_;
  ASSERT_FALSE(out_.empty());
  EXPECT_EQ(out_.back(), '\n');
  EXPECT_EQ(out_.find('\r'), std::string::npos);
  EXPECT_NE(out_.rfind("row,sample,SiO2_wt,", 0), std::string::npos);  // no byte order mark before it
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : split(out_.substr(0, out_.size() - 1), '\n'))
    rows.push_back(csv_fields(line));
  ASSERT_EQ(rows.size(), 1u + 3u);  // the blank row between the analyses is calculated, as in the table
  const std::vector<std::string>& names = rows[0];
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  for (const std::string& name : names)
    EXPECT_TRUE(
        std::isalpha(static_cast<unsigned char>(name[0])) &&
        std::all_of(name.begin(), name.end(),
                    [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; }))
        << name;
  for (const auto& row : rows) ASSERT_EQ(row.size(), names.size());
  const auto at = [&](std::size_t row, std::string_view name) {
    return rows[row].at(
        static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin()));
  };
  EXPECT_EQ(at(1, "sample"), "alm");
  EXPECT_EQ(at(1, "SiO2_wt"), "36.7");
  EXPECT_EQ(at(1, "species"), "almandine");
  EXPECT_NEAR(std::stod(at(1, "Si_apfu")), 2.949, 0.0005);  // the table's "2.949"
  EXPECT_EQ(results[2][38], "2.949");
  // The blank row: the table repeats the almandine's cations, the tidy table has none.
  EXPECT_EQ(results[3][38], "2.949");
  EXPECT_EQ(at(2, "Si_apfu"), "");
  EXPECT_EQ(at(2, "Z_Si"), "");
  EXPECT_EQ(at(2, "species"), "");
  EXPECT_EQ(at(2, "failed").rfind("recalculation;site_allocation", 0), 0u) << at(2, "failed");
  EXPECT_EQ(at(2, "flags"), "not_normalised");
  EXPECT_EQ(at(3, "Si_apfu"), at(1, "Si_apfu"));

  std::ofstream(folder_ / "doubtful.txt", std::ios::binary)
      << "Sample\tSiO2\tTiO2\tAl2O3\tFeO\tMnO\tMgO\tCaO\n"
         "comma\t36,7\t0.75\t21.4\t29.9\t1.14\t0.9\t9.02\n"
         "low\t18.35\t0.375\t10.7\t14.95\t0.57\t0.45\t4.51\n";
  ASSERT_EQ(run({"--format", "tidy", "doubtful.txt"}), 0) << err_;
  const std::vector<std::string> lines = split(out_, '\n');
  ASSERT_EQ(lines.size(), 1u + 2u + 1u);
  EXPECT_EQ(csv_fields(lines[1]).back(), "SiO2_wt:not_plain");
  EXPECT_EQ(csv_fields(lines[2]).back(), "total_low");

  // PET's example biotite and garnet: ln KD -2.08361, TFS78 below its 550 deg C.
  std::ofstream(folder_ / "pair.csv", std::ios::binary)
      << "Point,Mineral,Position,SiO2,TiO2,Al2O3,FeO,MnO,MgO,CaO,Na2O,K2O\n"
         "G083-12_grt1_rim,Grt,rim,38.53,0,21.85,33.77,4.86,2.3,0.87,0,0\n"
         "G083-12_bt_m1,Bt,matrix,36.31,1.43,19.74,18.35,0.12,10.04,0.11,0.28,7.9\n";
  ASSERT_EQ(run({"--format", "tidy", "--pressure", "6", "--pairs", "pairs.csv", "pair.csv"}), 0) << err_;
  const std::vector<std::string> pairs = split(slurp(folder_ / "pairs.csv"), '\n');
  ASSERT_EQ(pairs.size(), 1u + 1u + 1u);
  const std::vector<std::string> pair_names = csv_fields(pairs[0]), pair = csv_fields(pairs[1]);
  ASSERT_EQ(pair.size(), pair_names.size());
  const auto pair_at = [&](std::string_view name) {
    return pair.at(
        static_cast<std::size_t>(std::find(pair_names.begin(), pair_names.end(), name) - pair_names.begin()));
  };
  EXPECT_NEAR(std::stod(pair_at("lnKD")), -2.08361, 5e-6);
  EXPECT_EQ(pair_at("mineral"), "Bt");
  EXPECT_NE(pair_at("flags").find("T_TFS78:outside_T"), std::string::npos) << pair_at("flags");
  EXPECT_EQ(pair_at("T_TRG74"), "");  // another mineral's calibration

  EXPECT_EQ(run({"--format", "wide", "gaps.tsv"}), 2);
  EXPECT_NE(err_.find("--format"), std::string::npos);
}

// The synopsis names every option the list under it explains, and the list every option the synopsis names.
TEST_F(KolbexCalc, HelpListsEveryOption) {
  EXPECT_EQ(run({"--help"}), 0);
  const std::size_t blank = out_.find("\n\n");
  ASSERT_EQ(out_.rfind("usage: kolbex-calc", 0), 0u);
  ASSERT_NE(blank, std::string::npos);
  const std::string synopsis = out_.substr(0, blank);
  std::vector<std::string> listed;
  for (const std::string& line : split(out_.substr(blank), '\n'))
    if (line.rfind("  --", 0) == 0) listed.push_back(line.substr(2, line.find(' ', 2) - 2));
  ASSERT_GE(listed.size(), 2u);
  for (const std::string& option : listed) EXPECT_NE(synopsis.find(option), std::string::npos) << option;
  for (std::size_t at = synopsis.find("--"); at != std::string::npos; at = synopsis.find("--", at + 2)) {
    const std::string option = synopsis.substr(at, synopsis.find_first_of(" ]\n", at) - at);
    EXPECT_NE(std::find(listed.begin(), listed.end(), option), listed.end()) << option;
  }
}

// --monte-carlo: the uncertainty table of PET's garnet-biotite pair (Dachs 1998; ln KD -2.08361, so Thompson
// 1976 gives 2740 / (1.56 + 2.08361) - 273 = 479.0 degrees C), the seed, draws and sigma source on every row;
// the same seed gives the same file on one thread or two, another seed another; wrong options are refused.
TEST_F(KolbexCalc, MonteCarloUncertainty) {
  std::ofstream(folder_ / "pair.csv", std::ios::binary)
      << "Point,Mineral,Pair key,SiO2,TiO2,Al2O3,FeO,MnO,MgO,CaO,Na2O,K2O\n"
         "gtb_grt,Grt,k1,38.53,0,21.85,33.77,4.86,2.3,0.87,0,0\n"
         "gtb_bt,Bt,k1,36.31,1.43,19.74,18.35,0.12,10.04,0.11,0.28,7.9\n";
  std::ofstream(folder_ / "sigma.csv", std::ios::binary)
      << "quantity,sigma,unit\n>10,1,%\n1-10,3,%\n<1,10,%\n";
  std::ofstream(folder_ / "bad.csv", std::ios::binary) << "quantity,sigma,unit\nSiO2,abc,%\n";
  const auto mc = [&](const std::string& threads, const std::string& seed, const std::string& file) {
    return run({"--pressure", "6", "--monte-carlo", "200", "--seed", seed, "--threads", threads, "--sigma",
                "sigma.csv", "--uncertainty", file, "--workbook", file + ".xlsx", "--results", "r.tsv",
                "pair.csv"});
  };
  ASSERT_EQ(mc("1", "7", "one.tsv"), 0) << err_;
  EXPECT_NE(err_.find("Monte Carlo uncertainty: 200 draws per analysis, seed 7"), std::string::npos) << err_;
  ASSERT_EQ(mc("2", "7", "two.tsv"), 0) << err_;
  ASSERT_EQ(mc("2", "8", "other.tsv"), 0) << err_;
  const std::string table = slurp(folder_ / "one.tsv");
  EXPECT_EQ(slurp(folder_ / "two.tsv"), table);
  EXPECT_NE(slurp(folder_ / "other.tsv"), table);
  EXPECT_NE(slurp(folder_ / "one.tsv.xlsx").find("xl/worksheets/sheet4.xml"), std::string::npos);  // results,
  // pairs, pair summary, uncertainty

  std::vector<std::vector<std::string>> rows;
  for (std::string line : split(table, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) rows.push_back(split(line, '\t'));
  }
  ASSERT_GT(rows.size(), 40u);
  const std::vector<std::string>& headings = rows[0];
  const auto column = [&](std::string_view heading) {
    return static_cast<std::size_t>(std::find(headings.begin(), headings.end(), heading) - headings.begin());
  };
  const auto find = [&](std::string_view pair, std::string_view quantity) -> const std::vector<std::string>* {
    for (const auto& r : rows)
      if (r.size() == headings.size() && r[column("Pair")] == pair && r[column("Quantity")] == quantity)
        return &r;
    return nullptr;
  };
  const std::vector<std::string>* tt76 = find("Bt gtb_bt", "TT76");
  ASSERT_TRUE(tt76);
  EXPECT_EQ((*tt76)[column("Value")], "479.0");
  EXPECT_EQ((*tt76)[column("Valid draws")], "200");
  EXPECT_GT(std::stod((*tt76)[column("SD")]), 0);
  EXPECT_EQ((*tt76)[column("Seed")], "7");
  EXPECT_EQ((*tt76)[column("Draws")], "200");
  EXPECT_EQ((*tt76)[column("Sigma source")], "sigma file sigma.csv");
  const std::vector<std::string>* tfs78 = find("Bt gtb_bt", "TFS78");
  ASSERT_TRUE(tfs78);
  EXPECT_EQ((*tfs78)[column("Share")], "1.000");  // every draw below Ferry & Spear's 550 degrees C
  EXPECT_EQ((*tfs78)[column("Scatter +")], "50");
  const std::vector<std::string>* almandine = find("", "almandine");
  ASSERT_TRUE(almandine);
  EXPECT_EQ((*almandine)[column("Share")], "1.000");

  EXPECT_EQ(run({"--monte-carlo", "200", "--sigma", "bad.csv", "--uncertainty", "u.tsv", "pair.csv"}), 2);
  EXPECT_NE(err_.find("--sigma bad.csv: line 2: "), std::string::npos) << err_;
  EXPECT_EQ(run({"--monte-carlo", "99", "--uncertainty", "u.tsv", "pair.csv"}), 2);
  EXPECT_EQ(run({"--seed", "3", "pair.csv"}), 2);
  EXPECT_EQ(run({"--monte-carlo", "100", "pair.csv"}), 2);  // nowhere to write the table
  EXPECT_FALSE(fs::exists(folder_ / "u.tsv"));
}

// --profiles: a traverse named in the file, with distances, drawn as one profile against the distance; a
// sample with two analyses left out and counted; the numbers behind the drawing in profiles.tsv.
TEST_F(KolbexCalc, DrawsZoningProfiles) {
  std::ofstream(folder_ / "traverse.csv", std::ios::binary)
      << "Sample,SiO2,Al2O3,FeO,MnO,MgO,CaO,Traverse,Distance (um)\n"
         "G1_rim,37.8,21.4,31.5,1.1,5.1,3.5,T1,0\n"
         "G1_core,38.5,21.8,25.0,0.5,9.0,5.0,T1,150\n"
         "G1_rim2,37.9,21.4,30.5,1.0,5.5,3.6,T1,300\n"
         "H2_1,37.8,21.4,31.5,1.1,5.1,3.5,,\n"
         "H2_2,37.9,21.4,30.5,1.0,5.5,3.6,,\n";
  const int status = run({"--results", "r.txt", "--profiles", "out/profiles", "traverse.csv"});
  if (err_.find("built without Qt") != std::string::npos) GTEST_SKIP() << "built without Qt";
  ASSERT_EQ(status, 0) << err_;
  EXPECT_NE(err_.find("--profiles: 1 zoning profile drawn in out/profiles; 1 with fewer than three analyses "
                      "left out"),
            std::string::npos)
      << err_;
  for (const char* name : {"profile_T1.png", "profile_T1.svg"})
    EXPECT_GT(fs::file_size(folder_ / "out" / "profiles" / name), 1000u) << name;
  EXPECT_FALSE(fs::exists(folder_ / "out" / "profiles" / "profile_H2.png"));
  const std::vector<std::string> lines = split(slurp(folder_ / "out" / "profiles" / "profiles.tsv"), '\n');
  ASSERT_GE(lines.size(), 4u);
  // G1_core is the file's row 3, under the headings and G1_rim.
  EXPECT_EQ(lines[2].rfind("T1\ttraverse\tdistance\t3\tG1_core\t150\t", 0), 0u) << lines[2];
}

}  // namespace
