#include "results/uncertainty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "results/random.h"

#include "tests/support/pet_example.h"

namespace kolbex::results {
namespace {

using thermometry::PartnerAnalysis;
using thermometry::PartnerMineral;
using thermometry::PartnerOxides;
using thermometry::Sigma;

const UncertaintyRow* find_row(const UncertaintyReport& report, std::string_view analysis,
                               std::string_view pair, std::string_view quantity) {
  for (const UncertaintyRow& r : report.rows)
    if (r.analysis == analysis && r.pair == pair && r.quantity == quantity) return &r;
  return nullptr;
}

// A sigma table with no default: only the oxides named get a sigma.
SigmaTable only(std::vector<OxideSigma> oxides) {
  SigmaTable t;
  t.oxides = std::move(oxides);
  for (SigmaBand& b : t.bands) b.sigma = {0, true};
  t.source = "test";
  return t;
}

UncertaintyUnit garnet_unit(std::string label, const engine::GarnetOxides& oxides) {
  UncertaintyUnit u;
  u.row = 1;
  u.label = label;
  u.input.sample = std::move(label);
  u.input.oxides = oxides;
  return u;
}

// An almandine-pyrope garnet with a little too much silica: 7.9 cations on 12 oxygens, so the charge
// balance leaves all iron ferrous whatever the draw, and garnet Mg/Fe2+ is (MgO/40.3044)/(FeO/71.8444).
engine::GarnetOxides ferrous_garnet(double MgO, double FeO) {
  engine::GarnetOxides g;
  g.SiO2 = 40.0, g.Al2O3 = 22.0, g.FeO = FeO, g.MgO = MgO, g.MnO = 0.5, g.CaO = 2.0;
  return g;
}

// --- the generator -----------------------------------------------------------------------------------------

TEST(UncertaintyRandom, XoshiroMatchesItsReferenceAndTheNormalIsStandard) {
  // xoshiro256starstar.c (Blackman & Vigna) from the state {1, 2, 3, 4}: the first output is
  // rotl(2 * 5, 7) * 9 = 1280 * 9 = 11520; the second, after one step of the state (s = {7, 0, 262146,
  // 211106232532992}), rotl(0 * 5, 7) * 9 = 0; the third, from s[1] = 262149 after the next step,
  // rotl(1310745, 7) * 9 = 167775360 * 9 = 1509978240.
  Xoshiro256 g({1, 2, 3, 4});
  EXPECT_EQ(g.next(), 11520u);
  EXPECT_EQ(g.next(), 0u);
  EXPECT_EQ(g.next(), 1509978240u);
  // SplitMix64 seeded with 0: its first output, from Vigna's splitmix64.c, is 0xe220a8397b1dcdaf.
  std::uint64_t state = 0;
  EXPECT_EQ(splitmix64(state), 0xe220a8397b1dcdafull);

  // 200000 standard normal deviates: mean within 4 standard errors (4 / sqrt(200000) = 0.009) of 0, SD
  // within 0.01 of 1, and 95.45 % within 2 SD.
  Xoshiro256 n = Xoshiro256::seeded(7);
  const int count = 200000;
  double sum = 0, squares = 0;
  int within = 0;
  for (int i = 0; i < count; ++i) {
    const double x = n.normal();
    sum += x, squares += x * x, within += std::abs(x) < 2;
  }
  const double mean = sum / count;
  EXPECT_NEAR(mean, 0, 0.009);
  EXPECT_NEAR(std::sqrt(squares / count - mean * mean), 1, 0.01);
  EXPECT_NEAR(within / double(count), 0.9545, 0.003);
  // Substreams of neighbouring draws differ; the same key gives the same numbers.
  EXPECT_NE(substream(1, 42, 0).next(), substream(1, 42, 1).next());
  EXPECT_EQ(substream(1, 42, 5).next(), substream(1, 42, 5).next());
  EXPECT_EQ(StableHash().add(-0.0).value(), StableHash().add(0.0).value());
  EXPECT_NE(StableHash().add("ab").add("c").value(), StableHash().add("a").add("bc").value());
}

// --- the sigma table and file ------------------------------------------------------------------------------

TEST(UncertaintySigma, DefaultBandsAndSigmaFile) {
  const SigmaTable defaults;
  // 1 % from 10 wt%, 3 % from 1 to 10 wt%, 10 % below 1 wt%; nothing for an oxide not analysed.
  EXPECT_DOUBLE_EQ(defaults.absolute("SiO2", 40), 0.4);
  EXPECT_DOUBLE_EQ(defaults.absolute("MgO", 5), 0.15);
  EXPECT_DOUBLE_EQ(defaults.absolute("TiO2", 0.5), 0.05);
  EXPECT_EQ(defaults.absolute("TiO2", 0), 0);

  std::string error;
  std::istringstream good(
      "quantity,sigma,unit\n# comment\nSiO2,0.2,wt%\nK2O;5;%\n>10,2,rel\nP,0.5,kbar\nY2O3,0.01,wt%\n");
  const std::optional<SigmaTable> t = read_sigma_csv(good, error);
  ASSERT_TRUE(t) << error;
  EXPECT_DOUBLE_EQ(t->absolute("SiO2", 40), 0.2);  // its own row, absolute
  EXPECT_DOUBLE_EQ(t->absolute("K2O", 8), 0.4);    // a partner's oxide, relative
  EXPECT_DOUBLE_EQ(t->absolute("FeO", 20), 0.4);   // the band given, 2 %
  EXPECT_EQ(t->absolute("MgO", 5), 0);             // a band not given has no sigma once any band is
  EXPECT_DOUBLE_EQ(t->pressure.of(8), 0.5);
  EXPECT_DOUBLE_EQ(t->absolute("Y2O3+REE2O3", 0.3), 0.01);  // Y2O3 alone is the table's Y2O3 column

  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"quantity,sigma,unit\nSiO2,x,wt%\n", "line 2: "},
      {"SiO2,-1,wt%\n", "line 1: "},
      {"quantity,sigma,unit\n\nQuartz,1,%\n", "line 3: "},
      {"SiO2,1,kbar\n", "line 1: "},
      {"P,1,wt%\n", "line 1: "},
      {"SiO2,1,%\nSiO2,2,%\n", "line 2: "},
      {"SiO2,1\n", "line 1: "},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    std::istringstream in(c.text);
    error.clear();
    EXPECT_FALSE(read_sigma_csv(in, error));
    EXPECT_TRUE(error.starts_with(c.error)) << error;
  }
}

// --- the run -----------------------------------------------------------------------------------------------

// The garnet and biotite of PET's worked example (Dachs 1998, Computers & Geosciences 24, 219-235; its
// file Work/GTB), paired; garnet-biotite ln KD -2.08361 by PET. Thompson (1976) without the pressure term:
// T = 2740 / (1.56 + 2.08361) - 273 = 479.0 degrees C.
struct PetPair {
  std::vector<PairingGarnet> garnets;
  std::vector<PartnerAnalysis> partners;
  Pairing pairing;
  std::vector<CalculatedAnalysis> analyses;
};
PetPair pet_pair(const std::string& label) {
  PetPair p;
  thermometry::GarnetContext context;
  context.sample = "gtb";
  context.P = 3;
  p.garnets.push_back({1, label, context});
  PartnerAnalysis bt;
  bt.sample = "gtb", bt.label = "bt1", bt.mineral = PartnerMineral::biotite;
  bt.oxides = test::pet_biotite;
  p.partners.push_back(bt);
  p.pairing = pair_analyses(p.garnets, p.partners, {});
  CalculatedAnalysis& a = p.analyses.emplace_back();
  a.row = 1;
  a.input.sample = label;
  a.input.oxides = test::pet_garnet;
  a.input.partners = p.pairing.inputs[0];
  a.result = calculate(a.input, {}, AnalysisResult::no_value());
  return p;
}

TEST(Uncertainty, ZeroSigmaGivesTheDeterministicValues) {
  PetPair pet = pet_pair("gtb_1");
  const std::vector<UncertaintyUnit> units =
      uncertainty_units(pet.analyses, pet.garnets, pet.pairing, pet.partners);
  ASSERT_EQ(units.size(), 1u);
  ASSERT_EQ(units[0].pairs.size(), 1u);
  EXPECT_EQ(units[0].from_pairs, 1u);  // the results row's biotite is the pairing's
  UncertaintyOptions options;
  options.draws = 100;
  options.sigma = only({});
  const UncertaintyReport report = run_uncertainty(units, options);
  ASSERT_FALSE(report.rows.empty());
  for (const UncertaintyRow& r : report.rows) {
    SCOPED_TRACE(r.pair + " " + r.quantity);
    if (r.kind == UncertainQuantity::species || r.kind == UncertainQuantity::group) {
      EXPECT_EQ(r.share, r.deterministic);
      continue;
    }
    EXPECT_EQ(r.valid, 100);
    EXPECT_EQ(r.sd, 0);
    EXPECT_EQ(r.median, r.deterministic);
    EXPECT_EQ(r.p2_5, r.deterministic);
  }
  for (const std::string pair : {"", "Bt bt1"}) {
    const UncertaintyRow* t = find_row(report, "gtb_1", pair, "TT76");
    ASSERT_TRUE(t) << pair;
    EXPECT_NEAR(t->deterministic, 479.0, 0.15);
    EXPECT_TRUE(std::isnan(t->share));  // Thompson (1976): no published range
  }
  const UncertaintyRow* tfs = find_row(report, "gtb_1", "Bt bt1", "TFS78");
  ASSERT_TRUE(tfs);
  EXPECT_EQ(tfs->scatter_minus, 50);  // Ferry & Spear (1978) quote +-50 degrees
  EXPECT_EQ(tfs->share, 1);           // 476 degrees C is below their 550-800 degrees C
  const UncertaintyRow* alm = find_row(report, "gtb_1", "", "almandine");
  ASSERT_TRUE(alm);
  EXPECT_EQ(alm->share, 1);
}

TEST(Uncertainty, SameSeedSameNumbersWhateverThreadsAndOrder) {
  PetPair pet = pet_pair("gtb_1");
  std::vector<UncertaintyUnit> units =
      uncertainty_units(pet.analyses, pet.garnets, pet.pairing, pet.partners);
  units.push_back(garnet_unit("boundary", ferrous_garnet(10, 17.83)));
  units.push_back(garnet_unit("plain", ferrous_garnet(4, 30)));
  UncertaintyOptions options;
  options.draws = 300;
  options.seed = 11;
  const UncertaintyReport one = run_uncertainty(units, options);
  options.threads = 2;
  const UncertaintyReport two = run_uncertainty(units, options);
  std::vector<UncertaintyUnit> reversed(units.rbegin(), units.rend());
  const UncertaintyReport backwards = run_uncertainty(reversed, options);
  EXPECT_EQ(uncertainty_text(one), uncertainty_text(two));
  ASSERT_EQ(one.rows.size(), backwards.rows.size());
  for (const UncertaintyRow& r : one.rows) {
    const UncertaintyRow* b = find_row(backwards, r.analysis, r.pair, r.quantity);
    ASSERT_TRUE(b) << r.analysis << " " << r.quantity;
    EXPECT_TRUE(r.median == b->median || (std::isnan(r.median) && std::isnan(b->median)));
    EXPECT_TRUE(r.sd == b->sd || (std::isnan(r.sd) && std::isnan(b->sd)));
    EXPECT_EQ(r.valid, b->valid);
  }
  // Another seed moves the numbers; the seed is written on every row.
  options.seed = 12;
  EXPECT_NE(uncertainty_text(run_uncertainty(units, options)), uncertainty_text(two));
  const PlainTable table = uncertainty_table(one);
  EXPECT_EQ(table.rows.front()[13].text, "11");
  EXPECT_EQ(table.rows.front()[14].text, "300");
  // The histogram's values are the report's, and its points lie between the order statistics of those
  // values: (300 - 1) 0.5 = 149.5, (300 - 1) 0.025 = 7.475, (300 - 1) 0.975 = 291.525. A temperature, and
  // a formula amount (whose values repeat: the formula is given to 3 decimals).
  const UncertaintyReport report = run_uncertainty(units, options);
  for (const auto& [pair, quantity] : {std::pair{"Bt bt1", "TT76"}, std::pair{"", "Mg"}}) {
    SCOPED_TRACE(quantity);
    std::vector<double> sorted = draw_values(units[0], options, pair, quantity);
    ASSERT_EQ(sorted.size(), 300u);
    std::sort(sorted.begin(), sorted.end());
    const UncertaintyRow* row = find_row(report, "gtb_1", pair, quantity);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->valid, 300);
    EXPECT_EQ(row->median, (sorted[149] + sorted[150]) / 2);
    EXPECT_DOUBLE_EQ(row->p2_5, sorted[7] + 0.475 * (sorted[8] - sorted[7]));
    EXPECT_DOUBLE_EQ(row->p97_5, sorted[291] + 0.525 * (sorted[292] - sorted[291]));
  }
}

// Thompson (1976) as a function of the garnet's oxides alone, the biotite typed (held fixed):
//   T = 2740 / (1.56 - ln K) - 273,   ln K = ln(Mg_grt / Fe_grt) + ln(Fe_bt / Mg_bt)
// With all iron ferrous, Mg_grt / Fe_grt = (MgO / 40.3044) / (FeO / 71.8444): the normalisation cancels,
// so  d ln K / d MgO = 1 / MgO,  d ln K / d FeO = -1 / FeO,  dT / d ln K = 2740 / (1.56 - ln K)^2.
// First order: SD(T) = 2740 / (1.56 - ln K)^2 * sqrt((s_MgO / MgO)^2 + (s_FeO / FeO)^2).
// MgO 5 +- 0.05 and FeO 30 +- 0.3 wt% (1 % each, absolute), biotite Fe 1.2, Mg 1.3 apfu:
//   ln K = ln(0.124056 / 0.417567) + ln(1.2 / 1.3) = -1.21371 - 0.08004 = -1.29375
//   SD(T) = 2740 / 2.85375^2 * 0.0141421 = 336.45 * 0.0141421 = 4.758 degrees C (T = 687.1 degrees C).
TEST(Uncertainty, NearlyLinearTemperatureAgreesWithFirstOrderPropagation) {
  UncertaintyUnit unit = garnet_unit("linear", ferrous_garnet(5, 30));
  unit.input.partners.biotite = thermometry::BiotiteInput{5, 0.3, 0.1, 1.2, 1.3};
  UncertaintyOptions options;
  options.draws = 10000;
  options.sigma = only({{"MgO", {0.05, false}}, {"FeO", {0.3, false}}});
  const UncertaintyReport report = run_uncertainty({unit}, options);
  const UncertaintyRow* ferric = find_row(report, "linear", "", "Fe3+");
  EXPECT_TRUE(!ferric);  // no ferric iron in any draw: the row of an element never present is left out
  const UncertaintyRow* t = find_row(report, "linear", "", "TT76");
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->deterministic, 687.1, 0.1);
  EXPECT_EQ(t->valid, 10000);
  EXPECT_NEAR(t->sd, 4.758, 0.05 * 4.758);
  EXPECT_NEAR(t->median, 687.1, 0.3);
}

TEST(Uncertainty, BoundaryGarnetNamesEachSideAboutHalfTheTime) {
  // Fe2+ = Mg on the X site: FeO / MgO = 71.8444 / 40.3044, MgO 10, FeO 17.826 wt%; 1 % sigma each (the
  // default band), nothing else drawn.
  const UncertaintyUnit unit = garnet_unit("boundary", ferrous_garnet(10, 17.826));
  UncertaintyOptions options;
  options.draws = 2000;
  options.sigma = only({{"MgO", {1, true}}, {"FeO", {1, true}}});
  const UncertaintyReport report = run_uncertainty({unit}, options);
  const UncertaintyRow* alm = find_row(report, "boundary", "", "almandine");
  const UncertaintyRow* prp = find_row(report, "boundary", "", "pyrope");
  ASSERT_TRUE(alm && prp);
  EXPECT_NEAR(alm->share, 0.5, 0.05);
  EXPECT_NEAR(prp->share, 0.5, 0.05);
  EXPECT_NEAR(alm->share + prp->share, 1, 1e-12);
  EXPECT_EQ(uncertainty_table(report).rows.size(), report.rows.size());
}

TEST(Uncertainty, InvalidDrawsAreCountedNotZero) {
  // A typed biotite at 0.2 +- 0.2 kbar: a pressure drawn at or below 0 (z <= -1, 15.9 % of draws) leaves
  // the pair uncalculated, an invalid draw. Thompson (1976) without the pressure term does not depend on P,
  // so every valid draw has the same temperature.
  UncertaintyUnit unit = garnet_unit("low P", ferrous_garnet(5, 30));
  unit.input.partners.biotite = thermometry::BiotiteInput{0.2, 0.3, 0.1, 1.2, 1.3};
  unit.P_sigma = {0.2, false};
  UncertaintyOptions options;
  options.draws = 2000;
  options.sigma = only({});
  const UncertaintyReport report = run_uncertainty({unit}, options);
  const UncertaintyRow* t = find_row(report, "low P", "", "TT76");
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->valid / 2000.0, 0.841, 0.03);
  EXPECT_EQ(t->p2_5, t->deterministic);  // a draw taken as 0 would pull this to -273
  EXPECT_EQ(t->sd, 0);
}

TEST(Uncertainty, SigmaFormsAndNegativeDraws) {
  // MgO 5 wt% with an absolute 0.25 wt% or a relative 5 %: the same draws; the default bands (3 %) differ.
  UncertaintyUnit absolute = garnet_unit("g", ferrous_garnet(5, 30));
  UncertaintyUnit relative = absolute, banded = absolute;
  const std::size_t mgo =
      static_cast<std::size_t>(std::find(engine::oxide_columns.begin(), engine::oxide_columns.end(), 16) -
                               engine::oxide_columns.begin());
  ASSERT_EQ(engine::analysis_columns[16].heading, "MgO");
  absolute.sigma[mgo] = {0.25, false};
  relative.sigma[mgo] = {5, true};
  UncertaintyOptions options;
  options.draws = 200;
  options.sigma = only({});
  const UncertaintyReport a = run_uncertainty({absolute}, options);
  EXPECT_EQ(uncertainty_text(a), uncertainty_text(run_uncertainty({relative}, options)));
  EXPECT_GT(find_row(a, "g", "", "Mg")->sd, 0);
  EXPECT_NE(a.sigma_source.find("own sigma"), std::string::npos);
  options.sigma = {};
  EXPECT_NE(uncertainty_text(a), uncertainty_text(run_uncertainty({banded}, options)));

  // TiO2 0.01 +- 100 %: 15.9 % of draws fall below 0 and are drawn again; none stays negative.
  engine::GarnetOxides tiny = ferrous_garnet(5, 30);
  tiny.TiO2 = 0.01;
  options.sigma = only({{"TiO2", {100, true}}});
  options.draws = 1000;
  const UncertaintyReport t = run_uncertainty({garnet_unit("tiny", tiny)}, options);
  EXPECT_GT(t.redrawn, 100);
  EXPECT_LT(t.redrawn, 300);
  EXPECT_EQ(t.zeroed, 0);
  const std::vector<double> ti = draw_values(garnet_unit("tiny", tiny), options, "", "Ti");
  ASSERT_EQ(ti.size(), 1000u);
  EXPECT_GE(*std::min_element(ti.begin(), ti.end()), 0);
}

TEST(Uncertainty, OptionsRefusedAndCancel) {
  UncertaintyOptions options;
  options.draws = 99;
  EXPECT_FALSE(check_options(options).empty());
  options.draws = 100;
  options.threads = 3;
  EXPECT_FALSE(check_options(options).empty());
  options.threads = 2;
  EXPECT_TRUE(check_options(options).empty());
  std::atomic<bool> cancel{true};
  const UncertaintyReport r =
      run_uncertainty({garnet_unit("g", ferrous_garnet(5, 30))}, options, {}, &cancel);
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(r.rows.empty());
}

}  // namespace
}  // namespace kolbex::results
