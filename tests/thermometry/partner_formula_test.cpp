#include "thermometry/partner_formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "results/calculation.h"

namespace kolbex::thermometry {
namespace {

using enum FerricIronMethod;
using enum PartnerMineral;

// The example analyses of PET (E. Dachs, "PET: Petrological Elementary Tools for Mathematica",
// Computers & Geosciences 24 (1998) 219-235), file "gtb", as tests/results/published_temperatures_test.cpp
// transcribes them, wt%.
// clang-format off
constexpr PartnerOxides pet_biotite{.SiO2 = 36.31, .TiO2 = 1.43, .Al2O3 = 19.74, .FeO = 18.35, .MnO = 0.12,
                                    .MgO = 10.04, .CaO = 0.11, .Na2O = 0.28, .K2O = 7.9};
constexpr PartnerOxides pet_clinopyroxene{.SiO2 = 53.14, .TiO2 = .08, .Al2O3 = 2.06, .FeO = 9.48, .MnO = .11,
                                          .MgO = 11.3, .CaO = 22.57, .Na2O = 1.33};
constexpr PartnerOxides pet_orthopyroxene{.SiO2 = 51.83, .TiO2 = .1, .Al2O3 = 2.02, .FeO = 23.58, .MnO = .25,
                                          .MgO = 21.75, .CaO = .63, .Na2O = .01};
constexpr PartnerOxides pet_garnet{.SiO2 = 38.53, .Al2O3 = 21.85, .FeO = 33.77, .MnO = 4.86, .MgO = 2.3,
                                   .CaO = 0.87};
// clang-format on

// A jadeite with more cations than 4 on 6 oxygens and little iron; Ca 0.018, Na 1.032, S 4.038.
constexpr PartnerOxides jadeite{
    .SiO2 = 58.0, .Al2O3 = 24.0, .FeO = 0.3, .MgO = 0.3, .CaO = 0.5, .Na2O = 15.5};
// An orthopyroxene with S 3.985 <= 4 on 6 oxygens, Ca 0.015.
constexpr PartnerOxides enstatite{
    .SiO2 = 57.0, .Al2O3 = 1.5, .FeO = 8.0, .MnO = 0.2, .MgO = 32.5, .CaO = 0.4};

// PET's garnet through the engine's recalculation on 12 anions, as the run forms it. Its 7.95 cations
// need no Fe3+ for 8, so all its iron is Fe2+, as in PET.
struct GarnetMgFe {
  double Mg, Fe;
};
GarnetMgFe pet_garnet_mg_fe() {
  results::AnalysisInput in;
  const PartnerOxides& g = pet_garnet;
  in.oxides.SiO2 = g.SiO2, in.oxides.Al2O3 = g.Al2O3, in.oxides.MgO = g.MgO, in.oxides.FeO = g.FeO;
  in.oxides.MnO = g.MnO, in.oxides.CaO = g.CaO;
  const results::AnalysisResult c = results::calculate(in, RunOptions{}, results::AnalysisResult::no_value());
  EXPECT_EQ(c.formula.apfu[engine::cation::Fe3], 0);
  return {c.formula.apfu[engine::cation::Mg], c.formula.apfu[engine::cation::Fe2]};
}

// PET's biotite on 11 oxygens: Al(VI) 0.50358, Ti 0.0813, Fe 1.1601, Mg 1.1315. The garnet catalogue's
// molar masses give 0.503556, 0.081326, 1.160101, 1.131446; the largest residual, 5e-5 in Mg, is PET's
// rounding of its molar masses.
TEST(PartnerFormula, PetBiotiteOn11Oxygens) {
  const std::optional<BiotiteFormula> bt = recalculate_biotite(pet_biotite);
  ASSERT_TRUE(bt);
  const BiotiteInput in = biotite_input(*bt, 1);
  EXPECT_NEAR(in.AlVI, 0.50358, 1e-4);
  EXPECT_NEAR(in.Ti, 0.0813, 1e-4);
  EXPECT_NEAR(in.Fe2, 1.1601, 1e-4);
  EXPECT_NEAR(in.Mg, 1.1315, 1e-4);
  EXPECT_EQ(bt->method, all_ferrous);
  EXPECT_EQ(bt->apfu.Fe3, 0);
  EXPECT_NEAR(bt->AlIV + bt->apfu.Si, 4, 1e-12);  // Si 2.7448 leaves Al(IV) 1.2552 of Al 1.7587
  // Sum of Si 2.744845, Al 1.758711, Ti 0.081326, Fe 1.160101, Mn 0.007683, Mg 1.131446, Ca 0.008910,
  // Na 0.041039, K 0.761864.
  EXPECT_NEAR(bt->cation_sum, 7.695925, 1e-6);
}

// The distribution coefficients PET prints for its example pairs: biotite lnKD = ln[(Mg/Fe)Grt /
// (Mg/Fe)Bt]; pyroxene lnKD = ln[(Fe/Mg)Grt / (Fe2+/Mg)Px]. PET states five decimals; with the garnet
// catalogue's molar masses the largest residual is 3.8e-5 (orthopyroxene, Droop).
TEST(PartnerFormula, PetDistributionCoefficients) {
  const GarnetMgFe grt = pet_garnet_mg_fe();
  struct Case {
    const char* name;
    PartnerMineral mineral;
    PyroxeneIron iron;
    FerricIronMethod method;
    double pet_lnKD;
  } cases[] = {
      {"biotite", biotite, PyroxeneIron::charge_balance, all_ferrous, -2.08361},
      {"clinopyroxene, Droop", clinopyroxene, PyroxeneIron::charge_balance, charge_balance, 2.99809},
      {"orthopyroxene, Droop", orthopyroxene, PyroxeneIron::charge_balance, charge_balance, 2.66679},
      {"clinopyroxene, all Fe2+", clinopyroxene, PyroxeneIron::all_ferrous, all_ferrous, 2.86228},
      {"orthopyroxene, all Fe2+", orthopyroxene, PyroxeneIron::all_ferrous, all_ferrous, 2.60588},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double lnKD = NAN;
    FerricIronMethod method{};
    if (c.mineral == biotite) {
      const std::optional<BiotiteFormula> f = recalculate_biotite(pet_biotite);
      ASSERT_TRUE(f);
      const BiotiteInput bt = biotite_input(*f, 1);
      lnKD = std::log((grt.Mg / grt.Fe) / (bt.Mg / bt.Fe2));
      method = f->method;
    } else if (c.mineral == clinopyroxene) {
      const std::optional<PyroxeneFormula> f = recalculate_pyroxene(pet_clinopyroxene, c.iron);
      ASSERT_TRUE(f);
      const ClinopyroxeneInput cpx = clinopyroxene_input(*f, 1);
      lnKD = std::log((grt.Fe / grt.Mg) / (cpx.Fe2 / cpx.Mg));
      method = f->method;
    } else {
      const std::optional<PyroxeneFormula> f = recalculate_pyroxene(pet_orthopyroxene, c.iron);
      ASSERT_TRUE(f);
      const OrthopyroxeneInput opx = orthopyroxene_input(*f, 1);
      lnKD = std::log((grt.Fe / grt.Mg) / (opx.Fe2 / opx.Mg));
      method = f->method;
    }
    EXPECT_NEAR(lnKD, c.pet_lnKD, 4e-5);
    EXPECT_EQ(method, c.method);
  }
}

// The pyroxenes' Fe3+ by hand. S is the cation sum on 6 oxygens, Fe the iron on 6 oxygens; charge
// balance scales by 4 / S and gives Fe3+ = min(Fe 4 / S, 12 (1 - 4 / S)).
TEST(PartnerFormula, PyroxeneFerricIron) {
  PartnerOxides measured = pet_clinopyroxene;
  measured.FeO = 8.0, measured.Fe2O3 = 1.60;
  PartnerOxides below_detection = pet_clinopyroxene;  // Fe2O3 read as -0.02: not measured
  below_detection.Fe2O3 = -0.02;
  struct Case {
    const char* name;
    PartnerOxides oxides;
    PyroxeneIron iron;
    FerricIronMethod method;
    double Fe3, Fe2, cation_sum;
  } cases[] = {
      // S 4.012556, Fe 0.296602: 12 (1 - 4 / S) = 0.037551 of Fe 0.295674.
      {"PET clinopyroxene", pet_clinopyroxene, PyroxeneIron::charge_balance, charge_balance, 0.037551,
       0.258123, 4},
      {"Fe2O3 below detection", below_detection, PyroxeneIron::charge_balance, charge_balance, 0.037551,
       0.258123, 4},
      {"PET clinopyroxene, all Fe2+", pet_clinopyroxene, PyroxeneIron::all_ferrous, all_ferrous, 0, 0.296602,
       4.012556},
      // O equivalents 2.678728, factor 6 / 2.678728 = 2.239869: Fe3+ 2 x 1.60 / 159.6882 x 2.239869,
      // Fe2+ 8.0 / 71.8444 x 2.239869; no scaling, whichever choice for unmeasured iron.
      {"measured Fe2O3", measured, PyroxeneIron::charge_balance, FerricIronMethod::measured, 0.044885,
       0.249413, 3.997132},
      {"measured Fe2O3, all Fe2+ chosen", measured, PyroxeneIron::all_ferrous, FerricIronMethod::measured,
       0.044885, 0.249413, 3.997132},
      // S 3.985362 <= 4: the formula stays on 6 oxygens, Fe 0.232861 all Fe2+.
      {"enstatite, S below 4", enstatite, PyroxeneIron::charge_balance, charge_balance, 0, 0.232861,
       3.985362},
      // S 4.038223: 12 (1 - 4 / S) = 0.113584 exceeds Fe 0.008617 x 4 / S = 0.008536, all of it Fe3+.
      {"jadeite, Fe3+ capped", jadeite, PyroxeneIron::charge_balance, charge_balance, 0.008536, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PyroxeneFormula> f = recalculate_pyroxene(c.oxides, c.iron);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->method, c.method);
    EXPECT_NEAR(f->apfu.Fe3, c.Fe3, 1e-6);
    EXPECT_NEAR(f->apfu.Fe2, c.Fe2, 1e-6);
    EXPECT_NEAR(f->cation_sum, c.cation_sum, 1e-6);
  }
}

// Totals of the thermometer inputs, PET's pyroxenes by charge balance: scaled by 4 / S, the
// clinopyroxene has Al 0.090544, Fe 0.295674 (Fe2+ 0.258123), Mg 0.628237; the orthopyroxene (S 4.014520,
// Fe 0.737562 on 6 oxygens, Fe3+ 0.043401) Al 0.088720, Fe2+ 0.691493, Mg 1.208317.
TEST(PartnerFormula, PyroxeneThermometerInputs) {
  const std::optional<PyroxeneFormula> cpx = recalculate_pyroxene(pet_clinopyroxene);
  const std::optional<PyroxeneFormula> opx = recalculate_pyroxene(pet_orthopyroxene);
  ASSERT_TRUE(cpx && opx);
  const ClinopyroxeneInput c = clinopyroxene_input(*cpx, 6.5);
  EXPECT_EQ(c.P, 6.5);
  EXPECT_NEAR(c.AlTot, 0.090544, 1e-6);
  EXPECT_NEAR(c.FeTot, 0.295674, 1e-6);
  EXPECT_NEAR(c.Fe2, 0.258123, 1e-6);
  EXPECT_NEAR(c.Mg, 0.628237, 1e-6);
  const OrthopyroxeneInput o = orthopyroxene_input(*opx, 6.5);
  EXPECT_NEAR(o.AlTot, 0.088720, 1e-6);
  EXPECT_NEAR(o.Fe2, 0.691493, 1e-6);
  EXPECT_NEAR(o.Mg, 1.208317, 1e-6);
}

// Biotite by hand, on 11 oxygens.
TEST(PartnerFormula, BiotiteSitesHalogensAndFerricIron) {
  // F and Cl replace OH, not O: the cations stay PET's, and the halogens are on the same factor,
  // 11 / 2.421810 = 4.542057: F 1.5 / 18.998403 x 4.542057, Cl 0.2 / 35.453 x 4.542057.
  PartnerOxides halogens = pet_biotite;
  halogens.F = 1.5, halogens.Cl = 0.2;
  // O equivalents 2.437946, factor 4.511996: Fe3+ 2 x 2.6 / 159.6882 x 4.511996, Fe2+ 16.0 / 71.8444 x
  // 4.511996, Si 36.31 / 60.0843 x 4.511996, Al 2 x 19.74 / 101.96128 x 4.511996 = 1.747071.
  PartnerOxides ferric = pet_biotite;
  ferric.FeO = 16.0, ferric.Fe2O3 = 2.6;
  // Si 3.251796 leaves room for 0.748204 Al(IV), more than its Al 0.456247: no Al(VI).
  constexpr PartnerOxides phlogopite{
      .SiO2 = 42.0, .TiO2 = 0.5, .Al2O3 = 5.0, .FeO = 4.0, .MgO = 26.0, .K2O = 10.0};
  // Si 4.364748 (a mixed analysis): no room for Al(IV); all of Al 0.734881 is Al(VI).
  constexpr PartnerOxides silica_rich{.SiO2 = 70.0, .Al2O3 = 10.0, .MgO = 10.0, .K2O = 6.0};
  struct Case {
    const char* name;
    PartnerOxides oxides;
    FerricIronMethod method;
    double Si, AlIV, AlVI, Fe3, Fe2, F, Cl;
  } cases[] = {
      {"PET biotite with F and Cl", halogens, all_ferrous, 2.744845, 1.255155, 0.503556, 0, 1.160101,
       0.358614, 0.025623},
      {"measured Fe2O3", ferric, FerricIronMethod::measured, 2.726678, 1.273322, 0.473749, 0.146926, 1.004837,
       0, 0},
      {"phlogopite", phlogopite, all_ferrous, 3.251796, 0.456247, 0, 0, 0.259001, 0, 0},
      {"silica-rich", silica_rich, all_ferrous, 4.364748, 0, 0.734881, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<BiotiteFormula> f = recalculate_biotite(c.oxides);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->method, c.method);
    EXPECT_NEAR(f->apfu.Si, c.Si, 1e-6);
    EXPECT_NEAR(f->AlIV, c.AlIV, 1e-6);
    EXPECT_NEAR(f->AlVI, c.AlVI, 1e-6);
    EXPECT_NEAR(f->apfu.Fe3, c.Fe3, 1e-6);
    EXPECT_NEAR(f->apfu.Fe2, c.Fe2, 1e-6);
    EXPECT_NEAR(f->apfu.F, c.F, 1e-6);
    EXPECT_NEAR(f->apfu.Cl, c.Cl, 1e-6);
  }
}

// Identification of rows without a mineral column. Ca and Na on 6 oxygens by hand, iron as analysed.
TEST(PartnerFormula, IdentifiedByComposition) {
  constexpr PartnerOxides muscovite{
      .SiO2 = 46.0, .TiO2 = 0.5, .Al2O3 = 35.0, .FeO = 1.2, .MgO = 0.8, .Na2O = 0.6, .K2O = 10.5};
  // Ca 0.504, Na 0.491, S 4.000.
  constexpr PartnerOxides omphacite{
      .SiO2 = 55.5, .TiO2 = 0.1, .Al2O3 = 11.0, .FeO = 4.0, .MgO = 7.5, .CaO = 13.0, .Na2O = 7.0};
  // Ca 0.205, S 3.990: between the two.
  constexpr PartnerOxides pigeonite{
      .SiO2 = 52.0, .Al2O3 = 1.0, .FeO = 24.0, .MnO = 0.5, .MgO = 17.0, .CaO = 5.0};
  // S 3.753, Si 1.898, Ca + Na 0.744.
  constexpr PartnerOxides andesine{.SiO2 = 56.0, .Al2O3 = 27.5, .CaO = 9.8, .Na2O = 5.9, .K2O = 0.3};
  // A beam on both, half and half: S 4.235, Si 1.750.
  constexpr PartnerOxides olivine_and_enstatite{
      .SiO2 = 48.5, .Al2O3 = 0.75, .FeO = 10.0, .MnO = 0.2, .MgO = 39.75, .CaO = 0.2};
  // S 3.920, Si 2.069.
  constexpr PartnerOxides anthophyllite{
      .SiO2 = 57.5, .Al2O3 = 0.5, .FeO = 12.0, .MnO = 0.3, .MgO = 27.0, .CaO = 0.3};
  // FeO + MgO with the Fe2O3 as FeO (2 x 71.8444 / 159.6882 = 0.899809): 2.0 + 9.0 x 0.899809 + 0.5; the
  // FeO alone would leave 2.5.
  PartnerOxides biotite_ferric = pet_biotite;
  biotite_ferric.FeO = 2.0, biotite_ferric.Fe2O3 = 9.0, biotite_ferric.MgO = 0.5;
  struct Case {
    const char* name;
    PartnerOxides oxides;
    std::optional<PartnerMineral> mineral;
    const char* composition;  // a part of the stated composition
  } cases[] = {
      {"PET biotite", pet_biotite, biotite, "K2O 7.90 wt%, FeO + MgO 28.39 wt%"},
      {"ferric biotite", biotite_ferric, biotite, "FeO + MgO 10.60 wt%"},
      {"muscovite", muscovite, std::nullopt, "K2O 10.50 wt%, FeO + MgO 2.00 wt%"},
      {"PET clinopyroxene", pet_clinopyroxene, clinopyroxene, "Ca 0.905, Ca + Na 1.001"},
      {"omphacite", omphacite, clinopyroxene, "Ca + Na 0.995"},
      {"jadeite", jadeite, clinopyroxene, "Ca 0.018, Ca + Na 1.051"},
      {"PET orthopyroxene", pet_orthopyroxene, orthopyroxene, "Ca 0.025"},
      {"enstatite", enstatite, orthopyroxene, "Ca 0.015"},
      {"pigeonite", pigeonite, std::nullopt, "Ca 0.205"},
      {"PET garnet", pet_garnet, std::nullopt, "Si 1.52"},
      {"andesine", andesine, std::nullopt, "3.75 cations"},
      {"olivine and enstatite", olivine_and_enstatite, std::nullopt, "4.23 cations"},
      {"anthophyllite", anthophyllite, std::nullopt, "Si 2.07"},
      {"nothing", PartnerOxides{}, std::nullopt, "no formula"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PartnerIdentification id = identify_partner(c.oxides);
    EXPECT_EQ(id.mineral, c.mineral);
    EXPECT_NE(id.composition.find(c.composition), std::string::npos) << id.composition;
  }
}

// Octahedral sums: PET's biotite 0.503556 + 0.081326 + 1.160101 + 1.131446 = 2.876 on 11 oxygens; twice
// that on 22.
TEST(PartnerFormula, HandTypedBiotiteOn22OxygensWarned) {
  struct Case {
    BiotiteInput typed;
    bool warned;
  } cases[] = {
      {{5, 0.5036, 0.0813, 1.1601, 1.1314}, false},
      {{5, 1.0071, 0.1627, 2.3202, 2.2629}, true},
      {{5, 0.25, 0.2, 1.5, 1.25}, false},  // 1.25 + 1.5 + 0.25 + 0.2 is the double 3.2
      {{5, 0.25, 0.2, 1.5, 1.26}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.Mg);
    const std::optional<std::string> warning = biotite_on_22_oxygens_warning(c.typed);
    EXPECT_EQ(warning.has_value(), c.warned);
    if (warning) {
      EXPECT_NE(warning->find("22 oxygens"), std::string::npos) << *warning;
    }
  }
}

// No formula at all, never a partial one.
TEST(PartnerFormula, FailedRecalculationGivesNothing) {
  PartnerOxides halogens_only;
  halogens_only.F = 3, halogens_only.Cl = 1;
  PartnerOxides not_a_number = pet_biotite;
  not_a_number.MgO = std::numeric_limits<double>::quiet_NaN();
  PartnerOxides infinite = pet_clinopyroxene;
  infinite.SiO2 = std::numeric_limits<double>::infinity();
  PartnerOxides ferric_not_a_number = pet_clinopyroxene;
  ferric_not_a_number.Fe2O3 = std::numeric_limits<double>::quiet_NaN();
  PartnerOxides below_detection;
  below_detection.SiO2 = -0.01, below_detection.MgO = -0.02;
  PartnerOxides subnormal;  // 11 or 6 over the oxygen of 1e-320 wt% is infinite
  subnormal.SiO2 = 1e-320;
  struct Case {
    const char* name;
    PartnerOxides oxides;
  } cases[] = {
      {"all zero", PartnerOxides{}},
      {"halogens only, no oxygen", halogens_only},
      {"NaN", not_a_number},
      {"infinity", infinite},
      {"NaN Fe2O3", ferric_not_a_number},
      {"no oxide above 0", below_detection},
      {"subnormal amount, infinite factor", subnormal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(recalculate_biotite(c.oxides));
    EXPECT_FALSE(recalculate_pyroxene(c.oxides, PyroxeneIron::charge_balance));
    EXPECT_FALSE(recalculate_pyroxene(c.oxides, PyroxeneIron::all_ferrous));
    EXPECT_FALSE(identify_partner(c.oxides).mineral);
  }
}

}  // namespace
}  // namespace kolbex::thermometry
