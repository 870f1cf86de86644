#include "results/calculation.h"

#include <array>
#include <cstring>
#include <type_traits>

#include "engine/checked.h"

namespace kolbex::results {
namespace {

// Fills a structure that holds numbers only (doubles, and arrays of them) with NaN.
template <class Numbers>
void fill_no_value(Numbers& numbers) {
  static_assert(std::is_trivially_copyable_v<Numbers> && sizeof(Numbers) % sizeof(double) == 0 &&
                alignof(Numbers) == alignof(double));
  std::array<double, sizeof(Numbers) / sizeof(double)> nan;
  nan.fill(engine::failed);
  std::memcpy(static_cast<void*>(&numbers), nan.data(), sizeof(Numbers));  // trivially copyable: well defined
}

AnalysisResult make_no_value() {
  AnalysisResult r;
  fill_no_value(r.work);
  fill_no_value(r.formula);
  fill_no_value(r.sites);
  r.charge.totals.fill(engine::failed);
  r.charge.percentage.fill(engine::failed);
  fill_no_value(r.anions);
  fill_no_value(r.exchange.garnet);
  fill_no_value(r.exchange.biotite_fractions);
  fill_no_value(r.exchange.clinopyroxene_fractions);
  fill_no_value(r.exchange.orthopyroxene_fractions);
  for (thermometry::PairTemperatures* pair :
       {&r.exchange.biotite, &r.exchange.clinopyroxene, &r.exchange.orthopyroxene}) {
    pair->lnKD = engine::failed;
    pair->celsius.fill(engine::failed);
  }
  fill_no_value(r.end_members);
  return r;
}

constexpr std::array<std::string_view, step_count> step_names = {
    "recalculation",    "site allocation", "charge classes",     "charge formula",     "anion site",
    "garnet fractions", "biotite pair",    "clinopyroxene pair", "orthopyroxene pair",
};

}  // namespace

std::string_view step_name(Step step) { return step_names[static_cast<std::size_t>(step)]; }

std::string FailedSteps::names() const {
  std::string out;
  for (int s = 0; s < step_count; ++s)
    if (has(static_cast<Step>(s))) {
      if (!out.empty()) out += ", ";
      out += step_names[static_cast<std::size_t>(s)];
    }
  return out;
}

const AnalysisResult& AnalysisResult::no_value() {
  static const AnalysisResult no_value = make_no_value();
  return no_value;
}

AnalysisInput analysis_input(const engine::AnalysisRecord& r) {
  AnalysisInput in;
  in.sample = r.SampleNo;
  in.oxides = r;
  in.cubic = engine::reads_cubic(r.CubicFlag);
  if (r.PGrtBt != 0 || r.BtAlVI != 0 || r.BtTi != 0 || r.BtFe2 != 0 || r.BtMg != 0)
    in.partners.biotite = thermometry::BiotiteInput{r.PGrtBt, r.BtAlVI, r.BtTi, r.BtFe2, r.BtMg};
  if (r.PGrtCpx != 0 || r.CpxAlTot != 0 || r.CpxFeTot != 0 || r.CpxFe2 != 0 || r.CpxMg != 0)
    in.partners.clinopyroxene =
        thermometry::ClinopyroxeneInput{r.PGrtCpx, r.CpxAlTot, r.CpxFeTot, r.CpxFe2, r.CpxMg};
  if (r.PGrtOpx != 0 || r.OpxAlTot != 0 || r.OpxFe2 != 0 || r.OpxMg != 0)
    in.partners.orthopyroxene = thermometry::OrthopyroxeneInput{r.PGrtOpx, r.OpxAlTot, r.OpxFe2, r.OpxMg};
  return in;
}

void calculate_into(const AnalysisInput& input, const thermometry::RunOptions& options, AnalysisResult& r) {
  FailedSteps& failed = r.failed;
  failed = {};
  failed.set(Step::recalculation, !engine::recalculate_formula(input.oxides, r.work, r.formula));
  failed.set(Step::site_allocation, !engine::allocate_sites(r.formula, r.sites));
  failed.set(Step::charge_classes, !engine::charge_class_totals(r.sites, r.formula, r.charge.totals));
  failed.set(Step::charge_formula, !engine::dominant_charge_formula(input.cubic, r.charge));
  engine::name_species(r.sites, r.charge.type, r.name);
  failed.set(Step::anion_site, !engine::split_anion_site(r.charge.totals, r.anions));
  const thermometry::ThermometrySteps t =
      thermometry::estimate_temperatures(input.partners, r.formula, r.name, options, r.exchange);
  failed.set(Step::garnet_fractions, !t.garnet_fractions);
  failed.set(Step::biotite_pair, !t.biotite);
  failed.set(Step::clinopyroxene_pair, !t.clinopyroxene);
  failed.set(Step::orthopyroxene_pair, !t.orthopyroxene);
  compute_end_members(r.formula, r.name, r.charge.type, r.end_members);
}

AnalysisResult calculate(const AnalysisInput& input, const thermometry::RunOptions& options,
                         const AnalysisResult& fallback) {
  AnalysisResult result = fallback;
  calculate_into(input, options, result);
  return result;
}

}  // namespace kolbex::results
