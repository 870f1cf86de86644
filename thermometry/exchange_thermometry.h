#pragma once

#include <array>

#include "engine/formula_recalculation.h"
#include "engine/species_naming.h"
#include "thermometry/calibration.h"
#include "thermometry/exchange_inputs.h"
#include "thermometry/run_options.h"

namespace kolbex::thermometry {

// What one exchange pair shows for an analysis.
struct PairTemperatures {
  // The pair's inputs (pressure and partner amounts) were all above 0: the pair was calculated, and its
  // inputs are shown as entered.
  bool inputs_shown = false;
  // ln KD of the pair: the Fe/Mg of garnet over the partner's (Mg/Fe ratio for biotite, as its
  // calibrations write it), where the pair was calculated.
  double lnKD = 0;
  // Degrees Celsius in the order of the pair's results columns; NaN where the temperature is empty.
  std::array<double, calibrations_per_pair> celsius{};
};

// The thermometry of one analysis. The fractions and lnKD keep what the caller's fallback held where
// they cannot be formed; the temperatures start empty for every analysis.
struct ExchangeThermometry {
  GarnetFractions garnet;
  BiotiteFractions biotite_fractions;
  ClinopyroxeneFractions clinopyroxene_fractions;
  OrthopyroxeneFractions orthopyroxene_fractions;
  PairTemperatures biotite, clinopyroxene, orthopyroxene;
};

// Only these species receive temperatures; the others still show a complete pair's inputs.
bool receives_temperatures(const engine::SpeciesName& name);
// The species that do: the garnets the Fe2+-Mg exchange calibrations were made on.
inline constexpr std::array<engine::Species, 4> thermometer_species = {
    engine::Species::pyrope, engine::Species::grossular, engine::Species::spessartine,
    engine::Species::almandine};

// Which parts of the thermometry had an assignment that failed.
struct ThermometrySteps {
  bool garnet_fractions = true, biotite = true, clinopyroxene = true, orthopyroxene = true;
};

// The garnet fractions, then the garnet-biotite, garnet-clinopyroxene and garnet-orthopyroxene pairs.
// A pair is computed only when its partner is given and its pressure and amounts are all above 0.
ThermometrySteps estimate_temperatures(const PartnerInputs& partners,
                                       const engine::RecalculatedFormula& formula,
                                       const engine::SpeciesName& name, const RunOptions& options,
                                       ExchangeThermometry& t);

}  // namespace kolbex::thermometry
