#include "thermometry/exchange_thermometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "results/results_columns.h"
#include "tests/support/calibration_columns.h"
#include "thermometry/garnet_biotite.h"
#include "thermometry/garnet_clinopyroxene.h"
#include "thermometry/garnet_orthopyroxene.h"

namespace kolbex::thermometry {
namespace {

namespace cation = engine::cation;
using test::column_of;

constexpr engine::SpeciesName almandine{engine::Group::garnet, engine::Species::almandine};

struct Garnet {
  double Mg, Fe, Mn, Ca;
};

engine::RecalculatedFormula formula_of(Garnet g) {
  engine::RecalculatedFormula f;
  f.apfu[cation::Mg] = g.Mg;
  f.apfu[cation::Fe2] = g.Fe;
  f.apfu[cation::Mn2] = g.Mn;
  f.apfu[cation::Ca] = g.Ca;
  return f;
}

// Complete inputs for all three pairs.
PartnerInputs partners() {
  PartnerInputs r;
  r.biotite = BiotiteInput{5, 0.4, 0.2, 1.2, 1.0};
  r.clinopyroxene = ClinopyroxeneInput{20, 0.4, 0.12, 0.09, 0.6};
  r.orthopyroxene = OrthopyroxeneInput{8, 0.36, 0.56, 1.24};
  return r;
}

ExchangeThermometry estimate(const PartnerInputs& r, Garnet g, RunOptions o = {},
                             engine::SpeciesName name = almandine) {
  ExchangeThermometry t;
  estimate_temperatures(r, formula_of(g), name, o, t);
  return t;
}

// Same Mg/Fe in garnet and partner gives lnK = 0: the calibrations reduce to their constants.
TEST(ExchangeThermometry, EqualMgFeRatiosReduceToTheConstants) {
  PartnerInputs r = partners();
  r.biotite->Fe2 = r.biotite->Mg = 1.1;
  r.clinopyroxene->Fe2 = r.clinopyroxene->Mg = 0.4;
  r.orthopyroxene->Fe2 = r.orthopyroxene->Mg = 0.9;
  const ExchangeThermometry t = estimate(r, {1, 1, 0, 1});
  struct Case {
    const PairTemperatures& pair;
    int column;
    double celsius;  // NaN: empty
  } cases[] = {
      {t.biotite, column_of(garnet_biotite, "TT76"), 2740 / 1.56 - 273},
      {t.biotite, column_of(garnet_biotite, "TFS78"), 2109 / 0.782 - 273},
      {t.biotite, column_of(garnet_biotite, "TPL83"), (3890 + 9.56 * 5) / 2.868 - 273},
      {t.clinopyroxene, column_of(garnet_clinopyroxene, "TRG74"), (3686 + 28.35 * 20) / 2.33 - 273},
      {t.orthopyroxene, column_of(garnet_orthopyroxene, "TR83"), 1684 / 0.334 - 273},
      {t.orthopyroxene, column_of(garnet_orthopyroxene, "TD80"), NAN},  // no constant in its denominator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    if (std::isnan(c.celsius)) {
      EXPECT_TRUE(std::isnan(c.pair.celsius[c.column]));
      continue;
    }
    EXPECT_NEAR(c.pair.celsius[c.column], c.celsius, 1e-9);
  }
}

// All thirty against reference_temperatures.py, an independent transcription of the calibrations, for one
// garnet (Mg 0.65, Fe2+ 1.64, Mn 0.04, Ca 0.55 apfu) with the partners of `partners()`.
TEST(ExchangeThermometry, AllThirtyMatchTheReferenceTranscription) {
  struct Expected {
    std::string_view code;
    double celsius;
  };
  const Expected biotite[] = {
      {"TT76", 916.6710840153},      {"TFS78", 1109.8079133796}, {"THS82", 1197.0505907578},
      {"TPL83", 817.4536536325},     {"TGS84", 941.3155246943},  {"T1IM85", 1096.9945618098},
      {"T2IM85", 1042.4049413187},   {"TD91", 1013.2155924617},  {"TDB92HW84", 884.4584627936},
      {"TDB92GS84", 914.5717686251},
  };
  const Expected clinopyroxene[] = {
      {"TRG74", 552.4086689299}, {"TEG79", 539.5218946805}, {"TG79", 615.9153626693},
      {"TP85", 514.6192410290},  {"TK88", 471.6871028415},  {"TA94", 443.0236106937},
      {"TG96", 615.2214852177},  {"TL98", 535.6390216553},  {"TKR00", 463.0036836680},
      {"TN09", 493.0016633427},
  };
  const Expected orthopyroxene[] = {
      {"TD80", 454.1574170258},  {"TR83", 546.7004457803},  {"TH84", 506.7295367599},
      {"TSB84", 525.3160913528}, {"TLG84", 630.9147626472}, {"TP85", 555.5201340870},
      {"TLG88", 613.6869668954}, {"TPL90", 434.3397313796}, {"TB91", 593.1573685748},
      {"TL93", 569.6056646908},
  };
  const ExchangeThermometry t = estimate(partners(), {0.65, 1.64, 0.04, 0.55});
  const auto check = [](const auto& table, const PairTemperatures& pair, const auto& expected) {
    for (const Expected& e : expected)
      EXPECT_NEAR(pair.celsius[column_of(table, e.code)], e.celsius, 1e-7) << e.code;
  };
  check(garnet_biotite, t.biotite, biotite);
  check(garnet_clinopyroxene, t.clinopyroxene, clinopyroxene);
  check(garnet_orthopyroxene, t.orthopyroxene, orthopyroxene);
}

// The seven calibrations mended to their publications, each by a property the earlier forms did not have.
// Bhattacharya et al. (1992): with a Mg-rich biotite beside an ordinary metapelite garnet both forms stay
// within a few tens of degrees of Hodges & Spear (1982), as a published calibration of the same exchange
// must; the earlier forms gave 932 and 1240 oC here.
TEST(ExchangeThermometry, BhattacharyaFormsAgreeWithHodgesSpearForAMgRichBiotite) {
  PartnerInputs r = partners();
  r.biotite->P = 6, r.biotite->Fe2 = 1.0, r.biotite->Mg = 1.6;
  const ExchangeThermometry t = estimate(r, {0.7, 1.9, 0.2, 0.2});
  const double hs = t.biotite.celsius[column_of(garnet_biotite, "THS82")];
  EXPECT_NEAR(hs, 708, 1);
  for (const char* code : {"TDB92HW84", "TDB92GS84"})
    EXPECT_NEAR(t.biotite.celsius[column_of(garnet_biotite, code)], hs, 75) << code;
}

// Dasgupta et al. (1991): the biotite Al(VI) fraction enters whole, so at constant lnK, XTi and
// XMg - XFe the product T(K) (1.85 - 1.9872 lnK) changes by -3595 per unit of XAl.
TEST(ExchangeThermometry, DasguptaTakesTheBiotiteSiteFractionsWhole) {
  const double XTi = 0.05;
  const auto td91_numerator = [&](double AlVI) {
    PartnerInputs r = partners();
    r.biotite->Fe2 = r.biotite->Mg = 1.0;  // XMg - XFe = 0
    r.biotite->AlVI = AlVI;
    r.biotite->Ti = XTi * (2 + AlVI) / (1 - XTi);
    const ExchangeThermometry t = estimate(r, {0.65, 1.64, 0.04, 0.55});
    EXPECT_NEAR(t.biotite_fractions.XTibt, XTi, 1e-12);
    const double lnK = std::log(0.65 / 1.64);
    return std::pair{(t.biotite.celsius[column_of(garnet_biotite, "TD91")] + 273) * (1.85 - 1.9872 * lnK),
                     t.biotite_fractions.XAlbt};
  };
  const auto [low, xal_low] = td91_numerator(0.4);
  const auto [high, xal_high] = td91_numerator(0.8);
  EXPECT_NEAR((high - low) / (xal_high - xal_low), -3595, 1e-6);
}

// Ganguly (1979) and Lee & Ganguly (1988): garnet Mn raises the temperature at constant lnK. The garnet
// keeps its Mg and Fe (so lnK) while Mn goes from 0 to 0.3 apfu, which also dilutes XCa a little.
TEST(ExchangeThermometry, GarnetManganeseRaisesGangulyTemperatures) {
  for (const bool ganguly : {false, true}) {
    SCOPED_TRACE(ganguly);
    const RunOptions o{.ganguly_1979 = ganguly};
    const ExchangeThermometry without = estimate(partners(), {0.65, 1.64, 0, 0.55}, o);
    const ExchangeThermometry with = estimate(partners(), {0.65, 1.64, 0.3, 0.55}, o);
    const int tg79 = column_of(garnet_clinopyroxene, "TG79"),
              tlg88 = column_of(garnet_orthopyroxene, "TLG88");
    EXPECT_GT(with.clinopyroxene.celsius[tg79], without.clinopyroxene.celsius[tg79] + 5);
    EXPECT_GT(with.orthopyroxene.celsius[tlg88], without.orthopyroxene.celsius[tlg88] + 5);
  }
}

// Lal (1993) for a granulite pair (garnet Mg 0.9, Fe2+ 1.6, Mn 0.05, Ca 0.45 apfu; orthopyroxene Al 0.2,
// Fe2+ 0.7, Mg 1.1 at 8 kbar): 788.4 oC by the published form as reference_temperatures.py transcribes it,
// with H2's first term quadratic and (P - 1) 0.024 K with P in bar; the earlier form gave 851.7 oC.
TEST(ExchangeThermometry, LalGranulitePair) {
  PartnerInputs r = partners();
  r.orthopyroxene->P = 8, r.orthopyroxene->AlTot = 0.2, r.orthopyroxene->Fe2 = 0.7, r.orthopyroxene->Mg = 1.1;
  const ExchangeThermometry t = estimate(r, {0.9, 1.6, 0.05, 0.45});
  EXPECT_NEAR(t.orthopyroxene.celsius[column_of(garnet_orthopyroxene, "TL93")], 788.4128041593, 1e-6);
}

// Thompson (1976) gives 0.0234 K per bar and Ferry & Spear (1978) 0.00956 K per bar; with P in kbar the
// terms are 23.4 P and 9.56 P.
TEST(ExchangeThermometry, InputPressureFormsUsePublishedPressureTerms) {
  PartnerInputs r = partners();
  r.biotite->Fe2 = r.biotite->Mg = 1.1;
  const ExchangeThermometry t = estimate(r, {1, 1, 0, 1}, {.input_pressure = true});
  EXPECT_NEAR(t.biotite.celsius[column_of(garnet_biotite, "TT76")], (2740 + 0.0234 * 5000) / 1.56 - 273,
              1e-9);
  EXPECT_NEAR(t.biotite.celsius[column_of(garnet_biotite, "TFS78")], (2089 + 0.00956 * 5000) / 0.782 - 273,
              1e-9);
}

// Each option changes its own calibrations only; without the input-pressure option TT76 and TFS78 also
// ignore the pressure, which every other garnet-biotite calibration uses.
TEST(ExchangeThermometry, OptionsAndPressureChangeOnlyTheirCalibrations) {
  const Garnet g{0.65, 1.64, 0.04, 0.55};
  const PartnerInputs r = partners();
  PartnerInputs higher = r;
  higher.biotite->P = 9;
  const ExchangeThermometry base = estimate(r, g);
  struct Case {
    const char* what;
    ExchangeThermometry changed;
    std::vector<int> bt, cpx, opx;  // the columns that must change; all others must not
  } cases[] = {
      {"input pressure", estimate(r, g, {.input_pressure = true}), {0, 1}, {}, {}},
      {"Ganguly 1979",
       estimate(r, g, {.ganguly_1979 = true}),
       {},
       {column_of(garnet_clinopyroxene, "TG79")},
       {}},
      {"biotite pressure", estimate(higher, g), {2, 3, 4, 5, 6, 7, 8, 9}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto check = [](const PairTemperatures& a, const PairTemperatures& b,
                          const std::vector<int>& changes) {
      for (int i = 0; i < calibrations_per_pair; ++i) {
        ASSERT_FALSE(std::isnan(a.celsius[i]) || std::isnan(b.celsius[i])) << i;
        const bool changed = std::fabs(a.celsius[i] - b.celsius[i]) > 1e-6;
        EXPECT_EQ(changed, std::ranges::count(changes, i) == 1) << "column " << i;
      }
    };
    check(base.biotite, c.changed.biotite, c.bt);
    check(base.clinopyroxene, c.changed.clinopyroxene, c.cpx);
    check(base.orthopyroxene, c.changed.orthopyroxene, c.opx);
  }
}

// The clinopyroxene columns show the calibration their headings name: TL98 is Liu (1998), whose pressure
// factor is 1 at 22 kbar; TKR00 is Krogh Ravna (2000); TN09 is Nakamura (2009), which alone responds to
// the clinopyroxene's total Fe and Al. Nakamura's abstract (Journal of Metamorphic Geology 27, 495-508)
// gives the term as 462 (XMg - XFe of clinopyroxene), with XMg = Mg / (Al + Fe(total) + Mg) and
// XFe = Fe2+ / (Al + Fe(total) + Mg).
TEST(ExchangeThermometry, ClinopyroxeneColumnsShowTheirNamedCalibrations) {
  PartnerInputs r = partners();
  r.clinopyroxene->P = 22;
  const Garnet g{0.9, 1.3, 0, 0};  // no Ca, no Mn: the mixing terms of Krogh Ravna and Nakamura vanish
  const double lnK = std::log((1.3 / 0.9) / (r.clinopyroxene->Fe2 / r.clinopyroxene->Mg));
  const ExchangeThermometry t = estimate(r, g);
  const auto& cpx = t.clinopyroxene.celsius;
  EXPECT_NEAR(cpx[column_of(garnet_clinopyroxene, "TL98")], 3820 / (lnK + 1.828) - 273, 1e-9);
  const double mg = 0.9 / 2.2;
  EXPECT_NEAR(cpx[column_of(garnet_clinopyroxene, "TKR00")],
              (1939.9 + 1105 * mg - 3561 * mg * mg + 2324 * mg * mg * mg + 16.94 * 22) / (1.223 + lnK) - 273,
              1e-9);

  PartnerInputs more_iron = r;
  more_iron.clinopyroxene->FeTot = 0.30;
  more_iron.clinopyroxene->AlTot = 0.55;
  const ExchangeThermometry u = estimate(more_iron, g);
  const auto x = [](const PartnerInputs& a) {
    return (a.clinopyroxene->Mg - a.clinopyroxene->Fe2) /
           (a.clinopyroxene->Mg + a.clinopyroxene->FeTot + a.clinopyroxene->AlTot);  // XMgcpx - XFecpx
  };
  const int tn09 = column_of(garnet_clinopyroxene, "TN09");
  EXPECT_NEAR(u.clinopyroxene.celsius[tn09] - cpx[tn09], -462 * (x(more_iron) - x(r)) / (lnK + 1.431), 1e-9);
  for (int i = 0; i < calibrations_per_pair; ++i) {
    if (i == tn09) continue;
    EXPECT_DOUBLE_EQ(u.clinopyroxene.celsius[i], cpx[i]) << i;
  }
}

// Every calibration fills the results column its code heads.
TEST(ExchangeThermometry, CalibrationCodesHeadTheirResultsColumns) {
  const auto heads = [](int first_column, const auto& table) {
    for (const auto& c : table) {
      const std::string heading(results::results_columns[first_column + c.column].heading);
      EXPECT_TRUE(heading.starts_with(c.code) || heading.starts_with("[" + std::string(c.code)))
          << c.code << " under " << heading;
      const char after = heading[heading.find(c.code) + c.code.size()];
      EXPECT_TRUE(after == '\0' || after == ']') << c.code << " under " << heading;
    }
  };
  heads(147, garnet_biotite);
  heads(163, garnet_clinopyroxene);
  heads(178, garnet_orthopyroxene);
}

// A pair is computed only with all its inputs above 0; the species decides whether temperatures show.
TEST(ExchangeThermometry, GatesEmptyInputsAndTemperatures) {
  const Garnet g{0.65, 1.64, 0.04, 0.55};
  const auto shown = [](const PairTemperatures& p) {
    return std::ranges::count_if(p.celsius, [](double t) { return !std::isnan(t); });
  };
  struct Case {
    const char* what;
    void (*change)(PartnerInputs&);
    Garnet garnet;
    engine::SpeciesName name;
    bool bt_inputs, cpx_inputs, opx_inputs;
    long bt, cpx, opx;  // temperatures shown
  } cases[] = {
      {"complete", [](PartnerInputs&) {}, g, almandine, true, true, true, 10, 10, 10},
      {"no biotite Ti", [](PartnerInputs& r) { r.biotite->Ti = 0; }, g, almandine, false, true, true, 0, 10,
       10},
      {"no biotite pressure", [](PartnerInputs& r) { r.biotite->P = 0; }, g, almandine, false, true, true, 0,
       10, 10},
      {"negative cpx Fe(total)", [](PartnerInputs& r) { r.clinopyroxene->FeTot = -0.1; }, g, almandine, true,
       false, true, 10, 0, 10},
      {"no opx Al", [](PartnerInputs& r) { r.orthopyroxene->AlTot = 0; }, g, almandine, true, true, false, 10,
       10, 0},
      {"andradite",
       [](PartnerInputs&) {},
       g,
       {engine::Group::garnet, engine::Species::andradite},
       true,
       true,
       true,
       0,
       0,
       0},
      {"no species",
       [](PartnerInputs&) {},
       g,
       {engine::Group::garnet, engine::Species::none},
       true,
       true,
       true,
       0,
       0,
       0},
      // Every distribution coefficient divides by or takes the logarithm of the garnet's Fe2+.
      {"garnet without Fe2+",
       [](PartnerInputs&) {},
       {1.5, 0, 0.1, 1.4},
       almandine,
       true,
       true,
       true,
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartnerInputs r = partners();
    c.change(r);
    const ExchangeThermometry t = estimate(r, c.garnet, {}, c.name);
    EXPECT_EQ(t.biotite.inputs_shown, c.bt_inputs);
    EXPECT_EQ(t.clinopyroxene.inputs_shown, c.cpx_inputs);
    EXPECT_EQ(t.orthopyroxene.inputs_shown, c.opx_inputs);
    EXPECT_EQ(shown(t.biotite), c.bt);
    EXPECT_EQ(shown(t.clinopyroxene), c.cpx);
    EXPECT_EQ(shown(t.orthopyroxene), c.opx);
  }
}

// Temperatures start empty for every analysis; the fractions keep the previous analysis's values where
// they cannot be formed.
TEST(ExchangeThermometry, NothingOfATemperatureCarriesOver) {
  ExchangeThermometry t;
  estimate_temperatures(partners(), formula_of({0.65, 1.64, 0.04, 0.55}), almandine, {}, t);
  const double XMg = t.garnet.XMg;
  PartnerInputs none;  // no partner data
  estimate_temperatures(none, formula_of({0, 0, 0, 0}), almandine, {}, t);
  EXPECT_EQ(t.garnet.XMg, XMg);
  for (const PairTemperatures* p : {&t.biotite, &t.clinopyroxene, &t.orthopyroxene}) {
    EXPECT_FALSE(p->inputs_shown);
    for (double c : p->celsius) EXPECT_TRUE(std::isnan(c));
  }
}

}  // namespace
}  // namespace kolbex::thermometry
