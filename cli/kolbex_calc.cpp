// kolbex-calc: the Calculate command without the windows. Each INPUT is one run over an analysis table;
// the runs append to one results table, written as TAB-separated UTF-8 text. Every run rewrites the
// thirteen diagram data files, so they hold the analyses of the last INPUT.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "entry/analysis_source.h"
#include "entry/partner_import.h"
#include "results/calculation_run.h"
#include "results/paired_run.h"
#include "results/pairs.h"
#include "results/profile.h"
#include "results/results_stream.h"
#include "results/results_table.h"
#include "results/tidy.h"
#include "results/uncertainty.h"
#include "results/workbook_writer.h"
#include "shell/file_io.h"
#include "shell/program_folders.h"
#include "shell/version.h"
#include "thermometry/run_options.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view usage =
    "usage: kolbex-calc [--input-pressure] [--ganguly] [--no-headings] [--total-range MIN:MAX]\n"
    "                   [--partners FILE]... [--pressure KBAR] [--sample-rule RULE] [--pyroxene-fe2]\n"
    "                   [--pairs FILE] [--pair-summary FILE] [--format table|tidy]\n"
    "                   [--monte-carlo N] [--seed S] [--sigma FILE] [--threads T] [--uncertainty FILE]\n"
    "                   [--results FILE] [--workbook FILE] [--diagrams DIR] [--plots DIR]\n"
    "                   [--profiles DIR] INPUT...\n"
    "       kolbex-calc --help | --version\n"
    "\n"
    "Recalculates garnet analyses into formulas, allocates the sites, classifies them (Grew et al. 2013),\n"
    "estimates Fe2+-Mg exchange temperatures with thirty garnet-biotite, garnet-clinopyroxene and\n"
    "garnet-orthopyroxene calibrations, and writes the results table: two header rows, then one row of 188\n"
    "TAB-separated fields per analysis. Each run also writes the thirteen diagram data files (.dat); with\n"
    "several INPUTs they hold the analyses of the last one.\n"
    "\n"
    "  INPUT              a file of analyses, any number of them; each INPUT is one run. Its content "
    "decides\n"
    "                     how it is read, not its name: a data set (.gsg); a workbook (.xlsx, .xls), its\n"
    "                     shown sheet whole; or a text whose fields are separated by commas, semicolons or\n"
    "                     TABs. A text or sheet whose first 20 rows hold a heading row (at least three "
    "oxide\n"
    "                     names) is imported by its headings, in any column order, units rows below the\n"
    "                     headings skipped; without one its fields are columns 1 to 64 of the analysis\n"
    "                     table (a sheet laid out as the input template: from row 2, column B). What was\n"
    "                     read, skipped, refused or converted is said on standard error. An INPUT without\n"
    "                     any analysis is refused\n"
    "  --results FILE     write the results table to FILE (default: standard output)\n"
    "  --format FORMAT    table (the default): the results table as above; tidy: one CSV heading row of\n"
    "                     names such as sample, SiO2_wt, Si_apfu, Z_Si, species, T_TFS78, Alm, flags,\n"
    "                     then one row per analysis, numbers at full precision (the shortest text that\n"
    "                     reads back to the same number), empty where a step failed or nothing applies;\n"
    "                     --pairs, --pair-summary and --uncertainty are written as CSV too\n"
    "  --workbook FILE    also write the results table as a workbook (.xlsx), numbers as numbers\n"
    "  --diagrams DIR     the folder for the diagram data files (default: the current folder; created\n"
    "                     when missing)\n"
    "  --plots DIR        draw the seventeen diagrams of the last run into DIR as SVG and PNG files\n"
    "                     (created when missing), each rock sample in its colour and marker\n"
    "  --profiles DIR     draw the zoning profile (end-members and Fe/(Fe+Mg) against the distance, the\n"
    "                     running distance along X/Y, or the order) of each traverse, or else rock\n"
    "                     sample, with at least three analyses into DIR as profile_NAME.svg and .png,\n"
    "                     their numbers in DIR/profiles.tsv (created when missing)\n"
    "  --no-headings      read every text INPUT as columns 1 to 64, heading row or not\n"
    "  --total-range MIN:MAX\n"
    "                     an analysis total outside MIN to MAX wt% is flagged (default 98:102); the\n"
    "                     flagged analyses (total, cations on 12 O outside 7.9-8.1, all iron made Fe3+,\n"
    "                     oxides above 100 wt%, cells that are not plain numbers) are named on standard\n"
    "                     error\n"
    "  --partners FILE    partner analyses (biotite, clinopyroxene, orthopyroxene) as the probe measured\n"
    "                     them, read by their headings from any file an INPUT can be; may be repeated.\n"
    "                     An INPUT may hold partner rows itself (a Mineral column: Grt, Bt, Cpx, Opx ...;\n"
    "                     or wide columns such as \"Bt SiO2\"), and a data set's companion file\n"
    "                     (NAME.kolbex.csv beside NAME.gsg) is read with it. Without a mineral, a partner\n"
    "                     is found by its composition. Each garnet is paired within its sample: by a pair\n"
    "                     key in both rows, else by position (garnet rim with matrix, rim or contact;\n"
    "                     core with inclusions), else with every partner of its sample. A results row's\n"
    "                     empty partner columns get the mean of its partners; typed values are kept\n"
    "  --pressure KBAR    the pressure of every pair that has none of its own (partner or garnet row);\n"
    "                     a pair without any pressure gets no temperatures\n"
    "  --sample-rule RULE how a Sample No names its rock sample when no rock sample column does:\n"
    "                     upto:CHARS (the start up to the first of CHARS; default upto:_ and blank),\n"
    "                     prefix:N (its first N characters) or whole\n"
    "  --pyroxene-fe2     a pyroxene without Fe2O3 keeps all Fe as Fe2+ (default: Fe3+ by charge balance\n"
    "                     to 4 cations, Droop 1987)\n"
    "  --pairs FILE       write the pairs table: one row per garnet-partner pair, the partner's formula,\n"
    "                     ln KD and the temperatures, each with its calibration's range flag\n"
    "  --pair-summary FILE\n"
    "                     write the median, least and greatest temperature of each calibration per\n"
    "                     sample, and how many pairs lacked a pressure\n"
    "  --monte-carlo N    Monte Carlo uncertainty with N draws per analysis (100 to 100000; 1000 when only\n"
    "                     --uncertainty is given): each draw takes every oxide of the garnet and its\n"
    "                     partners from a normal distribution about its value (1 sigma from the analysis's\n"
    "                     own sigma columns, else the --sigma table), a negative draw drawn again, and the\n"
    "                     pressure of its pairs; and runs the whole calculation\n"
    "  --uncertainty FILE write the uncertainty table: per analysis (and pair) and quantity the value, the\n"
    "                     median, SD, 2.5 % and 97.5 % points of the draws and the valid draws; the share\n"
    "                     of draws naming each species and group, of temperatures outside their\n"
    "                     calibration's range, and the scatter the calibration quotes (never added); the\n"
    "                     seed, draws and sigma source on every row. Also a sheet of --workbook\n"
    "  --seed S           the seed of the draws (default 1): the same seed, the same numbers\n"
    "  --sigma FILE       1 sigma per oxide or concentration band and of the pressure, a CSV of rows\n"
    "                     quantity,sigma,unit (SiO2,0.2,wt% ; >10,1,% ; 1-10,3,% ; <1,10,% ; P,1,kbar).\n"
    "                     Without it: 1 % above 10 wt%, 3 % for 1-10 wt%, 10 % below 1 wt%, which are\n"
    "                     defaults, not measurements; an oxide 0 or blank is not drawn\n"
    "  --threads T        draw on 1 or 2 threads (default 2); the numbers are the same\n"
    "  --input-pressure   TT76 and TFS78 use the entered garnet-biotite pressure\n"
    "  --ganguly          use Ganguly's (1979) garnet-clinopyroxene form of TG79 (T =< 1060 oC)\n"
    "  --version          show the version\n"
    "  --help             show this text\n"
    "\n"
    "Exit status: 0 when every INPUT was calculated; 2 when an INPUT cannot be read or holds no analysis,\n"
    "or an option is wrong (nothing is written then); 1 when an output cannot be written.\n";

constexpr int exit_bad_input = 2;
constexpr int exit_write_failed = 1;

struct Input {
  fs::path path;
  std::unique_ptr<kolbex::entry::AnalysisSource> source;
};

struct Arguments {
  kolbex::thermometry::RunOptions options;
  fs::path results;   // empty: standard output
  fs::path workbook;  // empty: none
  fs::path plots;     // empty: no diagrams drawn
  fs::path profiles;  // empty: no zoning profiles drawn
  fs::path drawer;    // kolbex-draw, which draws them (with --plots only)
  fs::path diagrams = ".";
  bool no_headings = false;  // read every text input in the fixed layout
  kolbex::results::QualityLimits limits;
  std::vector<Input> inputs;
  // Pairing: the partner files, read, with what their reading said; the options; the pairs outputs.
  std::vector<fs::path> partner_files;
  std::vector<kolbex::thermometry::PartnerAnalysis> partners;
  std::vector<std::string> partner_lines;
  kolbex::results::PairingOptions pairing;
  struct {
    bool pressure = false, rule = false, iron = false;
  } given;  // which pairing options the command line gave: they win over a companion's
  fs::path pairs, pair_summary;
  // Monte Carlo uncertainty: draws per analysis (0: none), its options and the table's file.
  int monte_carlo = 0;
  kolbex::results::UncertaintyOptions uncertainty;  // on both threads unless --threads says otherwise
  fs::path uncertainty_file, sigma_file;
  bool uncertainty_options = false;  // --seed, --sigma or --threads given
  bool uncertainty_threads = false;  // --threads given
  bool tidy = false;                 // --format tidy
};

// --format: "table" or "tidy"; false for any other value.
bool parse_format(std::string_view value, Arguments& args) {
  if (value != "table" && value != "tidy") return false;
  args.tidy = value == "tidy";
  return true;
}

// "98:102": the range of an analysis total, wt%.
bool parse_range(std::string_view text, double& min, double& max) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  const auto number = [](std::string_view part, double& x) {
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), x);
    return ec == std::errc() && end == part.data() + part.size() && std::isfinite(x);
  };
  double a = 0, b = 0;
  if (!number(text.substr(0, colon), a) || !number(text.substr(colon + 1), b) || !(a <= b)) return false;
  min = a, max = b;
  return true;
}

int fail(std::string_view message) {
  std::cerr << "kolbex-calc: " << message << '\n';
  return exit_bad_input;
}

bool writable_folder(const fs::path& path, std::string& why) {
  std::error_code ec;
  if (!fs::is_directory(path, ec))
    why = "does not exist or is not a folder";
  else if (::access(path.c_str(), W_OK | X_OK) != 0)
    why = "cannot be written (no permission)";
  else
    return true;
  return false;
}

// An output folder: an existing one that can be written to, or a missing one, which `make_folder` creates
// once every other check has passed. A path that exists and is not a folder is refused.
bool usable_folder(const fs::path& path, std::string& why) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  if (!fs::is_directory(path, ec)) {
    why = "exists and is not a folder";
    return false;
  }
  return writable_folder(path, why);
}

bool make_folder(const fs::path& path, std::string& why) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  fs::create_directories(path, ec);
  if (!ec) return true;
  why = "cannot be created (" + ec.message() + ")";
  return false;
}

// A file that can be created or replaced: an existing one that is writable and not a folder, or a new
// name in a writable folder.
bool writable_file(const fs::path& path, std::string& why) {
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    if (writable_folder(path.has_parent_path() ? path.parent_path() : fs::path("."), why)) return true;
    why = "its folder " + why;
    return false;
  }
  if (fs::is_directory(path, ec))
    why = "is a folder, not a file";
  else if (::access(path.c_str(), W_OK) != 0)
    why = "cannot be written (no permission)";
  else
    return true;
  return false;
}

// Opens an INPUT through the front door, which reads it far enough to know it can be calculated; refuses
// it now if it cannot be.
int open_input(Input& input, bool no_headings) {
  input.source = std::make_unique<kolbex::entry::AnalysisSource>();
  kolbex::entry::OpenOptions options;
  options.no_headings = no_headings;
  if (input.source->open(input.path, options)) return 0;
  return fail(input.path.string() + ": " + input.source->reason());
}

// Draws the diagrams of the last run's data files into the --plots folder with kolbex-draw, which alone
// loads the toolkit; the helper says what failed.
bool draw(const Arguments& args) {
  std::string program = args.drawer.string(), data = args.diagrams.string(), out = args.plots.string();
  // Each rock sample in its own colour, the sample read from Sample No as the pairing reads it.
  std::string rule_option = "--sample-rule", rule = kolbex::thermometry::sample_rule_text(args.pairing.rule);
  char* argv[] = {program.data(), rule_option.data(), rule.data(), data.data(), out.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    std::cerr << "kolbex-calc: --plots " << program << " could not be started\n";
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (!WIFEXITED(status)) std::cerr << "kolbex-calc: --plots " << program << " did not finish\n";
    return false;
  }
  return true;
}

// --profiles: where each analysis of an input lies, from its row's context, and its sample by the pairing's
// rule (the command line's, else a data set's companion's).
void place_profile_entries(const Input& input, const Arguments& args,
                           const std::map<int, kolbex::thermometry::GarnetContext>& contexts,
                           std::vector<kolbex::results::ProfileEntry>& entries) {
  kolbex::thermometry::SampleRule rule = args.pairing.rule;
  if (const auto& companion = input.source->summary().companion;
      !args.given.rule && companion && companion->pairing)
    rule = companion->pairing->rule;
  for (kolbex::results::ProfileEntry& e : entries) {
    const auto c = contexts.find(e.row);
    kolbex::results::place_entry(e, c == contexts.end() ? kolbex::thermometry::GarnetContext() : c->second,
                                 rule);
  }
}

// --profiles: the profiles with at least three analyses, their numbers written to DIR/profiles.tsv and
// drawn there by kolbex-draw; says how many.
bool draw_profiles(const Arguments& args, const std::vector<kolbex::results::ProfileEntry>& entries) {
  std::vector<kolbex::results::Profile> profiles = kolbex::results::build_profiles(entries);
  const auto fewer =
      std::erase_if(profiles, [](const kolbex::results::Profile& p) { return p.points.size() < 3; });
  const fs::path table = args.profiles / "profiles.tsv";
  std::string error;
  if (!kolbex::shell::write_file_replacing(table, kolbex::results::profile_table_text(profiles, ""), error)) {
    std::cerr << "kolbex-calc: --profiles " << error << '\n';
    return false;
  }
  std::string program = args.drawer.string(), option = "--profiles", data = table.string(),
              out = args.profiles.string();
  char* argv[] = {program.data(), option.data(), data.data(), out.data(), nullptr};
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    std::cerr << "kolbex-calc: --profiles " << program << " could not be started\n";
    return false;
  }
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (!WIFEXITED(status)) std::cerr << "kolbex-calc: --profiles " << program << " did not finish\n";
    return false;
  }
  std::cerr << "kolbex-calc: --profiles: " << profiles.size() << " zoning profile"
            << (profiles.size() == 1 ? "" : "s") << " drawn in " << args.profiles.string();
  if (fewer > 0) std::cerr << "; " << fewer << " with fewer than three analyses left out";
  std::cerr << '\n';
  return true;
}

// Parses the command line and checks every input and output before anything is written.
int parse(int argc, char** argv, Arguments& args) {
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (!options_end && a == "--") {
      options_end = true;
    } else if (!options_end && a == "--version") {
      std::cout << "kolbex-calc " << kolbex::shell::version << '\n';
      return -1;
    } else if (!options_end && (a == "--help" || a == "-h")) {
      std::cout << usage;
      return -1;
    } else if (!options_end && a == "--input-pressure") {
      args.options.input_pressure = true;
    } else if (!options_end && a == "--ganguly") {
      args.options.ganguly_1979 = true;
    } else if (!options_end && a == "--no-headings") {
      args.no_headings = true;
    } else if (!options_end && a == "--total-range") {
      if (i + 1 >= argc || !parse_range(argv[i + 1], args.limits.total_min, args.limits.total_max))
        return fail("--total-range needs MIN:MAX in wt%, MIN not above MAX (for example 98:102)");
      ++i;
    } else if (!options_end && a == "--pressure") {
      double& P = args.pairing.pressure;
      const std::string_view v = i + 1 < argc ? std::string_view(argv[i + 1]) : std::string_view();
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), P);
      if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(P) || P <= 0)
        return fail("--pressure needs a pressure in kbar above 0 (for example 6.5)");
      args.given.pressure = true;
      ++i;
    } else if (!options_end && a == "--sample-rule") {
      const auto rule = i + 1 < argc ? kolbex::thermometry::sample_rule_named(argv[i + 1]) : std::nullopt;
      if (!rule) return fail("--sample-rule needs upto:CHARS, prefix:N or whole");
      args.pairing.rule = *rule;
      args.given.rule = true;
      ++i;
    } else if (!options_end && a == "--pyroxene-fe2") {
      args.pairing.iron = kolbex::thermometry::PyroxeneIron::all_ferrous;
      args.given.iron = true;
    } else if (!options_end && (a == "--monte-carlo" || a == "--seed" || a == "--threads")) {
      const std::string_view v = i + 1 < argc ? std::string_view(argv[i + 1]) : std::string_view();
      std::uint64_t n = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        return fail(std::string(a) + " needs a whole number");
      if (a == "--seed") {
        args.uncertainty.seed = n;
      } else if (a == "--threads") {
        if (n < 1 || n > kolbex::results::max_threads) return fail("--threads needs 1 or 2");
        args.uncertainty.threads = static_cast<int>(n);
        args.uncertainty_threads = true;
      } else {
        if (n < kolbex::results::min_draws || n > kolbex::results::max_draws)
          return fail("--monte-carlo needs 100 to 100000 draws");
        args.monte_carlo = static_cast<int>(n);
      }
      args.uncertainty_options = args.uncertainty_options || a != "--monte-carlo";
      ++i;
    } else if (!options_end && (a == "--uncertainty" || a == "--sigma")) {
      if (i + 1 >= argc) return fail(std::string(a) + " needs a value\n" + std::string(usage));
      (a == "--sigma" ? args.sigma_file : args.uncertainty_file) = argv[++i];
      args.uncertainty_options = args.uncertainty_options || a == "--sigma";
    } else if (!options_end && a == "--format") {
      if (i + 1 >= argc || !parse_format(argv[i + 1], args)) return fail("--format needs table or tidy");
      ++i;
    } else if (!options_end && a == "--profiles") {
      if (i + 1 >= argc) return fail("--profiles needs a value\n" + std::string(usage));
      args.profiles = argv[++i];
    } else if (!options_end && a == "--partners") {
      if (i + 1 >= argc) return fail("--partners needs a value\n" + std::string(usage));
      args.partner_files.emplace_back(argv[++i]);
    } else if (!options_end && (a == "--results" || a == "--diagrams" || a == "--workbook" ||
                                a == "--plots" || a == "--pairs" || a == "--pair-summary")) {
      if (i + 1 >= argc) return fail(std::string(a) + " needs a value\n" + std::string(usage));
      (a == "--results"        ? args.results
       : a == "--workbook"     ? args.workbook
       : a == "--plots"        ? args.plots
       : a == "--pairs"        ? args.pairs
       : a == "--pair-summary" ? args.pair_summary
                               : args.diagrams) = argv[++i];
    } else if (!options_end && a.starts_with("-") && a != "-") {
      return fail("unknown option " + std::string(a) + "\n" + std::string(usage));
    } else {
      args.inputs.push_back(Input{argv[i], nullptr});
    }
  }
  if (args.inputs.empty()) return fail("no INPUT given\n" + std::string(usage));

  for (Input& input : args.inputs)
    if (const int status = open_input(input, args.no_headings); status != 0) return status;
  for (const fs::path& file : args.partner_files) {
    kolbex::entry::PartnerImport read = kolbex::entry::import_partners(file);
    if (read.failure != 0) return fail("--partners " + file.string() + ": " + read.reason);
    for (const std::string& line : read.summary) args.partner_lines.push_back(file.string() + ": " + line);
    args.partners.insert(args.partners.end(), read.partners.begin(), read.partners.end());
  }
  std::string why;
  if (!args.results.empty() && !writable_file(args.results, why))
    return fail("--results " + args.results.string() + ": " + why);
  if (!args.workbook.empty() && !writable_file(args.workbook, why))
    return fail("--workbook " + args.workbook.string() + ": " + why);
  if (!args.pairs.empty() && !writable_file(args.pairs, why))
    return fail("--pairs " + args.pairs.string() + ": " + why);
  if (!args.pair_summary.empty() && !writable_file(args.pair_summary, why))
    return fail("--pair-summary " + args.pair_summary.string() + ": " + why);
  if (!args.uncertainty_file.empty() && args.monte_carlo == 0)
    args.monte_carlo = kolbex::results::default_draws;
  if (args.monte_carlo > 0 && args.uncertainty_file.empty() && args.workbook.empty())
    return fail("--monte-carlo needs --uncertainty FILE (or --workbook FILE) to write its table to");
  if (args.monte_carlo == 0 && args.uncertainty_options)
    return fail("--seed, --sigma and --threads go with --monte-carlo N or --uncertainty FILE");
  args.uncertainty.draws = args.monte_carlo;
  args.uncertainty.run = args.options;
  if (!args.uncertainty_threads) args.uncertainty.threads = kolbex::results::max_threads;
  if (!args.sigma_file.empty()) {
    std::optional<kolbex::results::SigmaTable> sigma =
        kolbex::results::read_sigma_file(args.sigma_file.string(), why);
    if (!sigma) return fail("--sigma " + args.sigma_file.string() + ": " + why);
    args.uncertainty.sigma = std::move(*sigma);
  }
  if (!args.uncertainty_file.empty() && !writable_file(args.uncertainty_file, why))
    return fail("--uncertainty " + args.uncertainty_file.string() + ": " + why);
  if (!usable_folder(args.diagrams, why)) return fail("--diagrams " + args.diagrams.string() + ": " + why);
  if (!args.plots.empty()) {
    std::error_code ec;
    args.drawer = kolbex::shell::helper_path(kolbex::shell::running_program_folder(), "kolbex-draw");
    if (!fs::exists(args.drawer, ec))
      return fail("--plots " + args.plots.string() + ": this kolbex-calc cannot draw: " +
                  args.drawer.string() + " is missing (built without Qt)");
    if (!usable_folder(args.plots, why)) return fail("--plots " + args.plots.string() + ": " + why);
  }
  if (!args.profiles.empty()) {
    std::error_code ec;
    args.drawer = kolbex::shell::helper_path(kolbex::shell::running_program_folder(), "kolbex-draw");
    if (!fs::exists(args.drawer, ec))
      return fail("--profiles " + args.profiles.string() + ": this kolbex-calc cannot draw: " +
                  args.drawer.string() + " is missing (built without Qt)");
    if (!usable_folder(args.profiles, why)) return fail("--profiles " + args.profiles.string() + ": " + why);
  }
  if (!make_folder(args.diagrams, why)) return fail("--diagrams " + args.diagrams.string() + ": " + why);
  if (!args.plots.empty() && !make_folder(args.plots, why))
    return fail("--plots " + args.plots.string() + ": " + why);
  if (!args.profiles.empty() && !make_folder(args.profiles, why))
    return fail("--profiles " + args.profiles.string() + ": " + why);
  return 0;
}

struct InputRun {
  kolbex::results::RunSummary summary;
  std::vector<std::string> import_lines;   // what the reading found and did
  std::vector<std::string> pairing_lines;  // what the pairing did and could not do
  std::vector<std::string> quality_lines;  // the analyses flagged, the cells that are not plain numbers
  std::string read_error;                  // a file that could not be read again
  std::vector<kolbex::results::UncertaintyUnit> units;  // with --monte-carlo: each analysis to draw
  // With --profiles: each analysis as a profile sees it.
  std::vector<kolbex::results::ProfileEntry> profile_entries;
};

// The flagged analyses named on standard error, up to this many per INPUT; the rest are counted.
constexpr std::size_t flags_listed = 20;

// The garnets of an input and the partners it and the partner files hold, paired. Nothing when there are
// no partners anywhere, so that a plain input is read once.
struct InputPairing {
  std::vector<kolbex::results::PairingGarnet> garnets;
  kolbex::results::Pairing pairing;
  std::vector<kolbex::thermometry::PartnerAnalysis> partners;  // those paired
  kolbex::thermometry::PyroxeneIron iron{};
};
std::optional<InputPairing> pair_input(const Input& input, const Arguments& args, std::string& read_error) {
  const kolbex::entry::InputSummary& s = input.source->summary();
  if (args.partners.empty() && !s.plan.partners && !s.companion) return std::nullopt;
  InputPairing out;
  const auto add = [&out](const kolbex::entry::SourceRow& row) {
    if (!row.holds_analysis) return;
    out.garnets.push_back({static_cast<int>(row.index) + 1,
                           std::string(row.cells.cell(0, kolbex::engine::sample_column)),
                           row.context ? *row.context : kolbex::thermometry::GarnetContext()});
  };
  if (!input.source->read(add)) {
    read_error = input.path.string() + ": " + input.source->reason();
    return std::nullopt;
  }
  std::vector<kolbex::thermometry::PartnerAnalysis> partners = s.values.partners;
  partners.insert(partners.end(), args.partners.begin(), args.partners.end());
  // A data set's companion keeps the pairing options its window used; the command line's win.
  kolbex::results::PairingOptions options = args.pairing;
  if (s.companion && s.companion->pairing) {
    const kolbex::entry::CompanionPairing& kept = *s.companion->pairing;
    if (!args.given.pressure) options.pressure = kept.pressure;
    if (!args.given.rule) options.rule = kept.rule;
    if (!args.given.iron) options.iron = kept.iron;
  }
  out.pairing = kolbex::results::pair_analyses(out.garnets, partners, options);
  out.partners = std::move(partners);  // kept for the uncertainty's draws of each partner
  out.iron = options.iron;
  return out;
}

InputRun run(const Input& input, const Arguments& args,
             const std::function<void(const kolbex::results::CalculatedAnalysis&)>& output,
             std::vector<kolbex::results::PairRow>& pairs) {
  InputRun result;
  const std::optional<InputPairing> paired = pair_input(input, args, result.read_error);
  if (!result.read_error.empty()) return result;
  std::size_t next_garnet = 0;  // the garnet whose results come next
  // With --monte-carlo, of an input without pairing: each row's context (its oxides' sigma columns).
  std::map<int, kolbex::thermometry::GarnetContext> contexts;
  kolbex::results::QualitySummary quality;
  kolbex::results::AnalysisRun run(
      args.options,
      [&](const kolbex::results::CalculatedAnalysis& a) {
        output(a);
        if (!args.profiles.empty())
          result.profile_entries.push_back(kolbex::results::profile_entry(a, {}, {}));
        if (args.monte_carlo > 0) {
          const bool is_paired =
              paired && next_garnet < paired->garnets.size() && paired->garnets[next_garnet].row == a.row;
          const auto context = contexts.find(a.row);
          result.units.push_back(kolbex::results::uncertainty_unit(
              a,
              is_paired                   ? &paired->garnets[next_garnet].context
              : context != contexts.end() ? &context->second
                                          : nullptr,
              is_paired ? &paired->pairing : nullptr, next_garnet, paired ? &paired->partners : nullptr,
              paired ? paired->iron : kolbex::thermometry::PyroxeneIron::charge_balance));
        }
        if (paired && next_garnet < paired->garnets.size() && paired->garnets[next_garnet].row == a.row)
          kolbex::results::add_pair_rows(a, next_garnet++, paired->pairing, paired->garnets, args.options,
                                         pairs);
        if (!a.quality.empty() && quality.flagged_analyses() < flags_listed)
          result.quality_lines.push_back("flagged: " +
                                         kolbex::results::quality_line(a.row, a.input.sample, a.quality));
        quality.add(a.row, a.input.sample, a.marked, a.quality);
      },
      args.diagrams, args.limits);
  // The file's rows are numbered from 1, as a spreadsheet shows them.
  std::size_t garnet = 0;
  // The cells a data set's companion says pairing filled, of rows still holding their analysis: such a block
  // takes this pairing's amounts, as the window's Calculate gives it.
  std::map<int, std::vector<int>> filled;
  if (const auto& companion = input.source->summary().companion)
    for (const kolbex::entry::CompanionGarnet& g : companion->garnets)
      if (!g.filled.empty()) filled[g.row] = g.filled;
  std::map<int, std::string> texts;
  std::map<int, kolbex::thermometry::GarnetContext> profile_contexts;  // with --profiles
  const auto add = [&](const kolbex::entry::SourceRow& row) {
    const int r = static_cast<int>(row.index) + 1;
    if (args.monte_carlo > 0 && row.context && !paired) contexts[r] = *row.context;
    if (!args.profiles.empty() && row.context) profile_contexts[r] = *row.context;
    const kolbex::thermometry::PartnerInputs* partners =
        paired && row.holds_analysis && garnet < paired->pairing.inputs.size()
            ? &paired->pairing.inputs[garnet++]
            : nullptr;
    unsigned pairings = 0;
    if (const auto f = filled.find(r); partners && row.context && f != filled.end()) {
      texts.clear();
      for (const int c : f->second) texts[c] = std::string(row.cells.cell(r, c));
      pairings = kolbex::results::pairing_blocks(row.cells, r, texts);
    }
    run.add(row.cells, r, row.holds_analysis, partners, pairings);
  };
  if (!input.source->read(add))
    result.read_error = input.path.string() + ": " + input.source->reason();
  else if (input.source->summary().analyses == 0)
    result.read_error = input.path.string() + ": no analyses found when it was read again";
  result.summary = run.finish();
  place_profile_entries(input, args, profile_contexts, result.profile_entries);
  result.import_lines = input.source->summary_lines();
  if (paired) {
    result.pairing_lines.push_back(kolbex::results::pairing_line(paired->pairing));
    for (const std::string& note : paired->pairing.notes) result.pairing_lines.push_back(note);
  }
  if (quality.flagged_analyses() > 0)
    result.quality_lines.insert(
        result.quality_lines.begin(),
        std::to_string(quality.flagged_analyses()) + " of " +
            std::to_string(input.source->summary().analyses + input.source->summary().rows_without_analysis) +
            " analyses flagged" +
            (quality.flagged_analyses() > flags_listed
                 ? ", the first " + std::to_string(flags_listed) + " named below"
                 : ""));
  if (const std::string cells = quality.cells_line(); !cells.empty()) result.quality_lines.push_back(cells);
  return result;
}

// Every run, its results into `out`; the import summaries and the warnings on standard error. False when
// the results could not be written; `read_failed` when an INPUT could not be read a second time.
bool run_all(const Arguments& args, std::ostream& out, kolbex::results::ResultsTable* kept,
             std::vector<kolbex::results::PairRow>& pairs, bool& read_failed,
             std::vector<kolbex::results::UncertaintyUnit>& units,
             std::vector<kolbex::results::ProfileEntry>& profile_entries) {
  std::optional<kolbex::results::ResultsStream> table;
  std::optional<kolbex::results::TidyStream> tidy;
  if (args.tidy)
    tidy.emplace(out, args.options, args.limits);
  else
    table.emplace(out, kept);
  const auto output = [&](const kolbex::results::CalculatedAnalysis& a) {
    if (!tidy) return table->add(a);
    tidy->add(a);
    if (kept) kept->append(a);
  };
  for (const std::string& line : args.partner_lines) std::cerr << "kolbex-calc: --partners " << line << '\n';
  for (const Input& input : args.inputs) {
    InputRun result = run(input, args, output, pairs);
    units.insert(units.end(), std::make_move_iterator(result.units.begin()),
                 std::make_move_iterator(result.units.end()));
    profile_entries.insert(profile_entries.end(), result.profile_entries.begin(),
                           result.profile_entries.end());
    for (const auto* lines : {&result.import_lines, &result.pairing_lines, &result.quality_lines})
      for (const std::string& line : *lines)
        std::cerr << "kolbex-calc: " << input.path.string() << ": " << line << '\n';
    // A diagram file that fails loses its lines but not the run; say so, since no window will.
    for (const fs::path& file : result.summary.unwritten_diagram_files)
      std::cerr << "kolbex-calc: warning: " << input.path.string() << ": the diagram data file "
                << file.string() << " could not be written\n";
    if (!result.read_error.empty()) {
      std::cerr << "kolbex-calc: " << result.read_error << '\n';
      read_failed = true;
    }
  }
  return tidy ? tidy->finish() : table->finish();
}

// A pairs table's file: as text (the default) or, with --format tidy, as CSV (`pair_rows` its rows).
std::string table_file_text(const kolbex::results::PlainTable& table, const Arguments& args, bool pair_rows,
                            const std::vector<kolbex::results::PairRow>& pairs) {
  if (!args.tidy) return kolbex::results::table_text(table);
  return kolbex::results::csv_text(
      pair_rows ? kolbex::results::tidy_pairs(pairs)
                : kolbex::results::tidy_pair_summary(kolbex::results::summarise_pairs(pairs)));
}

// The uncertainty table's file: as text (the default) or, with --format tidy, as CSV.
std::string uncertainty_file_text(const kolbex::results::UncertaintyReport& report,
                                  const kolbex::results::PlainTable& table, const Arguments& args) {
  return args.tidy ? kolbex::results::csv_text(kolbex::results::tidy_uncertainty(report))
                   : kolbex::results::table_text(table);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (const int status = parse(argc, argv, args); status != 0) return status < 0 ? 0 : status;

  // The results stream to their file (through a temporary file renamed into place) or to standard output;
  // only --workbook keeps them all.
  std::optional<kolbex::results::ResultsTable> kept;
  if (!args.workbook.empty()) kept.emplace(false);  // the text only: every row is kept for the workbook
  kolbex::results::ResultsTable* keep = kept ? &*kept : nullptr;
  bool read_failed = false;
  std::vector<kolbex::results::PairRow> pairs;
  std::vector<kolbex::results::UncertaintyUnit> units;
  std::vector<kolbex::results::ProfileEntry> profile_entries;
  if (args.results.empty()) {
    std::ios::sync_with_stdio(false);
    if (!run_all(args, std::cout, keep, pairs, read_failed, units, profile_entries) || !std::cout.flush()) {
      std::cerr << "kolbex-calc: the results could not be written to standard output\n";
      return exit_write_failed;
    }
  } else {
    std::string error;
    const auto write = [&](const fs::path& file, std::string& reason, int& error_number) {
      errno = 0;
      std::ofstream out(file, std::ios::binary | std::ios::out);
      if (!out) {
        error_number = errno;
        return false;
      }
      const bool written = run_all(args, out, keep, pairs, read_failed, units, profile_entries);
      out.close();
      if (!written || !out) {
        error_number = errno;
        reason = "the file could not be written";
        return false;
      }
      return true;
    };
    if (!kolbex::shell::write_file_replacing(args.results, write, error)) {
      std::cerr << "kolbex-calc: --results " << error << '\n';
      return exit_write_failed;
    }
  }

  // The pairs and their summary, as text files and as sheets of the workbook when there are pairs.
  const kolbex::results::PlainTable pairs_table = kolbex::results::pairs_table(pairs);
  const kolbex::results::PlainTable summary_table =
      kolbex::results::pair_summary_table(kolbex::results::summarise_pairs(pairs));
  for (const auto& [option, path, table] :
       {std::tuple{"--pairs", &args.pairs, &pairs_table},
        std::tuple{"--pair-summary", &args.pair_summary, &summary_table}}) {
    if (path->empty()) continue;
    std::string error;
    if (!kolbex::shell::write_file_replacing(*path, table_file_text(*table, args, path == &args.pairs, pairs),
                                             error)) {
      std::cerr << "kolbex-calc: " << option << ' ' << error << '\n';
      return exit_write_failed;
    }
  }
  // The Monte Carlo uncertainty, once every input is read: its table to its file and the workbook.
  std::optional<kolbex::results::PlainTable> uncertainty_table;
  if (args.monte_carlo > 0) {
    const kolbex::results::UncertaintyReport report =
        kolbex::results::run_uncertainty(units, args.uncertainty);
    for (const std::string& line : kolbex::results::uncertainty_caption(report))
      std::cerr << "kolbex-calc: " << line << '\n';
    uncertainty_table = kolbex::results::uncertainty_table(report);
    std::string error;
    if (!args.uncertainty_file.empty() &&
        !kolbex::shell::write_file_replacing(
            args.uncertainty_file, uncertainty_file_text(report, *uncertainty_table, args), error)) {
      std::cerr << "kolbex-calc: --uncertainty " << error << '\n';
      return exit_write_failed;
    }
  }
  if (kept) {
    std::string error;
    std::vector<kolbex::results::WorkbookSheet> sheets;
    if (!pairs.empty()) sheets = {{"Pairs", &pairs_table}, {"Pair summary", &summary_table}};
    if (uncertainty_table) sheets.push_back({"Uncertainty", &*uncertainty_table});
    if (!kolbex::results::write_results_workbook(*kept, args.workbook, error, nullptr, {}, sheets)) {
      std::cerr << "kolbex-calc: --workbook " << error << '\n';
      return exit_write_failed;
    }
  }

  if (!args.plots.empty() && !draw(args)) return exit_write_failed;
  if (!args.profiles.empty() && !draw_profiles(args, profile_entries)) return exit_write_failed;
  return read_failed ? exit_bad_input : 0;
}
