#include "thermometry/exchange_thermometry.h"

#include <algorithm>

#include <cmath>

#include "engine/checked.h"
#include "thermometry/garnet_biotite.h"
#include "thermometry/garnet_clinopyroxene.h"
#include "thermometry/garnet_orthopyroxene.h"

namespace kolbex::thermometry {
namespace {

namespace cation = engine::cation;

// Runs a family's calibrations in their order when the pair is computed and reported, leaving every
// temperature that does not evaluate empty; ln KD is kept where the pair is computed. True when the
// pair's fractions and ln KD could be formed.
template <class Pair>
bool evaluate(const CalibrationTable<Pair>& table, const Pair& pair, double lnKD, bool fractions,
              const RunOptions& options, bool computed, bool reported, PairTemperatures& out) {
  out.inputs_shown = computed;
  out.celsius.fill(engine::failed);
  if (!computed) return true;
  const bool stored = engine::store(out.lnKD, lnKD);
  if (reported)
    for (const Calibration<Pair>& c : table) {
      const double celsius = c.celsius(pair, options);
      if (std::isfinite(celsius)) out.celsius[static_cast<std::size_t>(c.column)] = celsius;
    }
  return fractions && stored;
}

}  // namespace

bool receives_temperatures(const engine::SpeciesName& name) {
  return std::find(thermometer_species.begin(), thermometer_species.end(), name.species) !=
         thermometer_species.end();
}

ThermometrySteps estimate_temperatures(const PartnerInputs& partners,
                                       const engine::RecalculatedFormula& formula,
                                       const engine::SpeciesName& name, const RunOptions& options,
                                       ExchangeThermometry& t) {
  ThermometrySteps steps;
  steps.garnet_fractions = compute_garnet_fractions(formula, t.garnet);
  const GarnetExchange garnet{formula.apfu[cation::Mg], formula.apfu[cation::Fe2], t.garnet};
  const bool reported = receives_temperatures(name);

  const BiotiteInput bi = partners.biotite.value_or(BiotiteInput{});
  const bool biotite = bi.P > 0 && bi.Mg > 0 && bi.Fe2 > 0 && bi.AlVI > 0 && bi.Ti > 0;
  const bool bt_fractions = !biotite || compute_biotite_fractions(bi, t.biotite_fractions);
  const BiotitePair bt{garnet, bi.P, bi.AlVI, bi.Ti, bi.Fe2, bi.Mg, t.biotite_fractions};
  steps.biotite =
      evaluate(garnet_biotite, bt, ln_kbt(bt), bt_fractions, options, biotite, reported, t.biotite);

  const ClinopyroxeneInput ci = partners.clinopyroxene.value_or(ClinopyroxeneInput{});
  const bool clinopyroxene = ci.P > 0 && ci.Mg > 0 && ci.Fe2 > 0 && ci.FeTot > 0 && ci.AlTot > 0;
  const bool cpx_fractions = !clinopyroxene || compute_clinopyroxene_fractions(ci, t.clinopyroxene_fractions);
  const ClinopyroxenePair cpx{garnet, ci.P, ci.AlTot, ci.FeTot, ci.Fe2, ci.Mg, t.clinopyroxene_fractions};
  steps.clinopyroxene = evaluate(garnet_clinopyroxene, cpx, ln_kcpx(cpx), cpx_fractions, options,
                                 clinopyroxene, reported, t.clinopyroxene);

  const OrthopyroxeneInput oi = partners.orthopyroxene.value_or(OrthopyroxeneInput{});
  const bool orthopyroxene = oi.P > 0 && oi.Mg > 0 && oi.Fe2 > 0 && oi.AlTot > 0;
  const bool opx_fractions = !orthopyroxene || compute_orthopyroxene_fractions(oi, t.orthopyroxene_fractions);
  const OrthopyroxenePair opx{garnet, oi.P, oi.AlTot, oi.Fe2, oi.Mg, t.orthopyroxene_fractions};
  steps.orthopyroxene = evaluate(garnet_orthopyroxene, opx, ln_kopx(opx), opx_fractions, options,
                                 orthopyroxene, reported, t.orthopyroxene);
  return steps;
}

}  // namespace kolbex::thermometry
