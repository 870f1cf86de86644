// Speed of the Monte Carlo uncertainty: the example data set's 300 analyses, each paired with a biotite, a
// clinopyroxene and an orthopyroxene analysis (PET's example partners, Dachs 1998), so that every draw runs
// the formula, the sites, the name, the end-members and all thirty thermometers of the results row and of
// each pair; 1000 draws each, on one and two threads; and kolbex-calc doing the same from process start to
// exit.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/spawn.h"
#include "engine/analysis_columns.h"
#include "entry/analysis_table.h"
#include "entry/data_set_file.h"
#include "results/calculation.h"
#include "results/uncertainty.h"
#include "shell/file_io.h"
#include "tests/support/pet_example.h"

namespace {

using kolbex::thermometry::PartnerMineral;
using kolbex::thermometry::PartnerOxides;

// PET's example partners (its file Work/GTB).
constexpr const PartnerOxides& biotite = kolbex::test::pet_biotite;
constexpr const PartnerOxides& clinopyroxene = kolbex::test::pet_clinopyroxene;
constexpr const PartnerOxides& orthopyroxene = kolbex::test::pet_orthopyroxene;
constexpr double kbar = 6;

// The example data set's analyses repeated to 300.
std::vector<kolbex::engine::AnalysisRecord> records() {
  std::string bytes, error;
  if (!kolbex::shell::read_file_bytes(KOLBEX_EXAMPLE, bytes, error)) throw std::runtime_error(error);
  kolbex::entry::AnalysisTable example;
  kolbex::entry::place_data_set(example, bytes);
  const int analyses = example.last_analysis_row();
  std::vector<kolbex::engine::AnalysisRecord> out(300);
  for (int r = 1; r <= 300; ++r)
    kolbex::engine::read_analysis_record(example, (r - 1) % analyses + 1, out[r - 1]);
  for (int r = 1; r <= 300; ++r) out[r - 1].SampleNo = "G" + std::to_string(r);
  return out;
}

// Each analysis with its three pairs; the results row's partners the pairs' (means of one).
std::vector<kolbex::results::UncertaintyUnit> units(bool with_partners) {
  std::vector<kolbex::results::UncertaintyUnit> out;
  for (const kolbex::engine::AnalysisRecord& r : records()) {
    kolbex::results::UncertaintyUnit& u = out.emplace_back();
    u.row = static_cast<int>(out.size());
    u.label = r.SampleNo;
    u.input = kolbex::results::analysis_input(r);
    if (!with_partners) continue;
    const std::pair<PartnerMineral, PartnerOxides> partners[] = {
        {PartnerMineral::biotite, biotite},
        {PartnerMineral::clinopyroxene, clinopyroxene},
        {PartnerMineral::orthopyroxene, orthopyroxene}};
    for (const auto& [mineral, oxides] : partners) {
      kolbex::results::UncertaintyPair& p = u.pairs.emplace_back();
      p.label = u.label + "-" + std::to_string(static_cast<int>(mineral));
      p.partner.oxides = oxides;
      p.partner.mineral = mineral;
      p.mineral = mineral;
      p.P = kbar;
      const kolbex::thermometry::RecalculatedPartner recalculated =
          kolbex::thermometry::recalculate_partner(p.partner);
      if (recalculated.amounts.biotite) u.input.partners.biotite = recalculated.amounts.biotite;
      if (recalculated.amounts.clinopyroxene)
        u.input.partners.clinopyroxene = recalculated.amounts.clinopyroxene;
      if (recalculated.amounts.orthopyroxene)
        u.input.partners.orthopyroxene = recalculated.amounts.orthopyroxene;
      u.from_pairs |= 1u << static_cast<unsigned>(mineral);
    }
    if (u.input.partners.biotite) u.input.partners.biotite->P = kbar;
    if (u.input.partners.clinopyroxene) u.input.partners.clinopyroxene->P = kbar;
    if (u.input.partners.orthopyroxene) u.input.partners.orthopyroxene->P = kbar;
  }
  return out;
}

// 300 analyses x 1000 draws with the default sigma bands; argument 0: the garnets alone (the calculation
// of the draws, no partner), 1: with their three pairs. Second argument: threads. The counter is the draws
// (one analysis with all its pairs) per second and per thread, in real time.
void BM_Uncertainty300x1000(benchmark::State& state) {
  const std::vector<kolbex::results::UncertaintyUnit> all = units(state.range(0) == 1);
  kolbex::results::UncertaintyOptions options;
  options.threads = static_cast<int>(state.range(1));
  std::size_t rows = 0;
  for (auto _ : state) {
    const kolbex::results::UncertaintyReport report = kolbex::results::run_uncertainty(all, options);
    rows = report.rows.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["draws_per_s_per_core"] = benchmark::Counter(300.0 * options.draws / options.threads,
                                                              benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Uncertainty300x1000)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// kolbex-calc --monte-carlo 1000 over a CSV of the same 300 garnets, each with its three partner analyses
// keyed to it, at 6 kbar: process start to exit, the results and the uncertainty table written.
void BM_KolbexCalcMonteCarlo300(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "kolbex-bench-uncertainty";
  fs::create_directories(folder);
  const std::string input = (folder / "300.csv").string(), results = (folder / "results.tsv").string(),
                    table = (folder / "uncertainty.tsv").string();
  {
    std::ofstream out(input);
    out << "Point,Mineral,Pair key";
    for (const int c : kolbex::engine::oxide_columns)
      out << ',' << kolbex::engine::analysis_columns[static_cast<std::size_t>(c)].heading;
    out << ",K2O\n";
    for (const kolbex::engine::AnalysisRecord& r : records()) {
      out << r.SampleNo << "_grt,Grt," << r.SampleNo;
      for (const int c : kolbex::engine::oxide_columns)
        out << ',' << r.*kolbex::engine::analysis_columns[static_cast<std::size_t>(c)].number;
      out << ",0\n";
      const std::pair<const char*, PartnerOxides> partners[] = {
          {"Bt", biotite}, {"Cpx", clinopyroxene}, {"Opx", orthopyroxene}};
      for (const auto& [mineral, o] : partners) {
        out << r.SampleNo << '_' << mineral << ',' << mineral << ',' << r.SampleNo;
        for (const int c : kolbex::engine::oxide_columns) {
          const std::string_view h = kolbex::engine::analysis_columns[static_cast<std::size_t>(c)].heading;
          const auto field = kolbex::thermometry::partner_oxide(h);
          out << ',' << (field ? o.*field : 0);
        }
        out << ',' << o.K2O << '\n';
      }
    }
  }
  for (auto _ : state)
    if (const std::string failure = kolbex::bench::run_program(
            {KOLBEX_CALC, "--pressure", "6", "--monte-carlo", "1000", "--uncertainty", table, "--results",
             results, "--diagrams", folder.string(), input});
        !failure.empty()) {
      state.SkipWithError(failure.c_str());
      break;
    }
  fs::remove_all(folder);
}
BENCHMARK(BM_KolbexCalcMonteCarlo300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
