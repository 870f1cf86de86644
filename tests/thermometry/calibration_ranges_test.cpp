#include "thermometry/calibration_ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "thermometry/garnet_biotite.h"
#include "thermometry/garnet_clinopyroxene.h"
#include "thermometry/garnet_orthopyroxene.h"

namespace kolbex::thermometry {
namespace {

using enum PartnerMineral;
using Kind = RangeFlagKind;

// The ten garnet-biotite codes, with a misspelt, a doubled and a foreign one: the completeness check
// must accept only the first table.
constexpr CalibrationTable<BiotitePair> biotite_codes(std::string_view code1) {
  return {{{"TT76", 0, nullptr},
           {code1, 1, nullptr},
           {"THS82", 2, nullptr},
           {"TPL83", 3, nullptr},
           {"TGS84", 4, nullptr},
           {"T1IM85", 5, nullptr},
           {"T2IM85", 6, nullptr},
           {"TD91", 7, nullptr},
           {"TDB92GS84", 9, nullptr},
           {"TDB92HW84", 8, nullptr}}};
}
static_assert(holds_each_code_once(biotite_codes("TFS78"), biotite));
static_assert(!holds_each_code_once(biotite_codes("TFS87"), biotite));  // misspelt
static_assert(!holds_each_code_once(biotite_codes("TT76"), biotite));   // TT76 twice, TFS78 missing
static_assert(!holds_each_code_once(biotite_codes("TRG74"), biotite));  // a garnet-clinopyroxene code
static_assert(!holds_each_code_once(biotite_codes("TFS78"), orthopyroxene));

// TP85 is two calibrations: the code alone does not find a row.
static_assert(find_calibration_range(clinopyroxene, "TP85")->citation == "Powell (1985)");
static_assert(find_calibration_range(orthopyroxene, "TP85")->citation == "Perchuk et al. (1985)");
static_assert(find_calibration_range(biotite, "TP85") == nullptr);

// The calibration tables live in their own sources, so here they are checked when the test runs.
TEST(CalibrationRanges, HoldEachCodeOfTheThreeCalibrationTablesOnce) {
  EXPECT_TRUE(holds_each_code_once(garnet_biotite, biotite));
  EXPECT_TRUE(holds_each_code_once(garnet_clinopyroxene, clinopyroxene));
  EXPECT_TRUE(holds_each_code_once(garnet_orthopyroxene, orthopyroxene));
}

// Two forms of one publication carry one range: a slip in copying one of them shows here.
TEST(CalibrationRanges, FormsOfOnePublicationShareTheirRange) {
  const auto same_limits = [](std::string_view a, std::string_view b) {
    const CalibrationRange& x = *find_calibration_range(biotite, a);
    const CalibrationRange& y = *find_calibration_range(biotite, b);
    for (int i = 0; i < max_limits; ++i) {
      const Limit &p = x.limits[i], &q = y.limits[i];
      if (p.quantity != q.quantity || p.basis != q.basis || p.source != q.source) return false;
      if (!(p.min == q.min || (is_unbounded(p.min) && is_unbounded(q.min)))) return false;
      if (!(p.max == q.max || (is_unbounded(p.max) && is_unbounded(q.max)))) return false;
    }
    return x.citation == y.citation;
  };
  EXPECT_TRUE(same_limits("TDB92GS84", "TDB92HW84"));
  EXPECT_TRUE(same_limits("T1IM85", "T2IM85"));
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

RangeComposition garnet(double XCa, double XMn) {
  RangeComposition c;
  c.XCa = XCa, c.XMn = XMn;
  return c;
}

// Each value is chosen by hand on one side of a published limit (the table's rows give the limits and
// their sources); a case flags one kind and names the limit passed.
TEST(CalibrationRanges, FlagEachKindOnEitherSideOfItsLimit) {
  RangeComposition bt_inside = garnet(0.10, 0.09), bt_domain = bt_inside;  // (Ca+Mn) 0.19 and ...
  bt_inside.AlTi_bt = 0.14;
  bt_domain.AlTi_bt = 0.16;
  RangeComposition camn_outside = garnet(0.12, 0.09);  // ... 0.21, Ferry & Spear's 0.20 between them
  RangeComposition pyrope_low, pyrope_in, bt_mg_high;  // Perchuk & Lavrent'eva: 4.9-76.5 and 22.4-83 mol %
  pyrope_low.XMg = 0.04, pyrope_in.XMg = 0.05, bt_mg_high.MgNumber_bt = 0.84;
  RangeComposition kr_low_mg, kr_mg, kr_mn;  // Krogh Ravna: Mg# 0.035-0.89, XMn up to 0.526
  kr_low_mg.MgNumber = 0.03, kr_mg.MgNumber = 0.04, kr_mn.XMn = 0.53;
  GarnetFractions harley{};  // Harley's XCa' up to 0.20; XCa, over S with Mn, is not his fraction
  harley.XCa = 0.30, harley.XCaPrime = 0.19;
  GarnetFractions harley_out = harley;
  harley_out.XCaPrime = 0.21;
  RangeComposition perchuk_fe_low, perchuk_fe_in;  // Perchuk et al.: XFe 0.40 or more
  perchuk_fe_low.XFe = 0.39, perchuk_fe_in.XFe = 0.41;
  const RangeComposition unknown;

  struct Case {
    PartnerMineral pair;
    std::string_view code;
    double celsius, kbar;
    RangeComposition composition;
    Kind kind;
    Quantity named;  // none: no limit named
  } cases[] = {
      // Ferry & Spear (1978): 550-800 oC, all at 2.07 kbar.
      {biotite, "TFS78", 799, 2.07, unknown, Kind::inside, Quantity::none},
      {biotite, "TFS78", 801, 2.07, unknown, Kind::outside_calibration, Quantity::T},
      {biotite, "TFS78", 551, 2.07, unknown, Kind::inside, Quantity::none},
      {biotite, "TFS78", 549, 2.07, unknown, Kind::outside_calibration, Quantity::T},
      {biotite, "TFS78", 700, 3.0, unknown, Kind::inside, Quantity::none},  // within 1 kbar of 2.07
      {biotite, "TFS78", 700, 3.1, unknown, Kind::pressure_extrapolated, Quantity::P},
      {biotite, "TFS78", 700, 1.1, unknown, Kind::inside, Quantity::none},
      {biotite, "TFS78", 700, 1.0, unknown, Kind::pressure_extrapolated, Quantity::P},
      {biotite, "TFS78", 700, 2.07, bt_inside, Kind::inside, Quantity::none},
      {biotite, "TFS78", 700, 2.07, bt_domain, Kind::outside_domain, Quantity::AlTi_bt},
      {biotite, "TFS78", 700, 2.07, camn_outside, Kind::outside_domain, Quantity::CaMn},
      // The most serious kind wins: calibration over domain over pressure.
      {biotite, "TFS78", 801, 5, camn_outside, Kind::outside_calibration, Quantity::T},
      {biotite, "TFS78", 700, 5, bt_domain, Kind::outside_domain, Quantity::AlTi_bt},
      // Unknown values are not checked.
      {biotite, "TFS78", 700, nan, unknown, Kind::inside, Quantity::none},
      // Perchuk & Lavrent'eva (1983): garnet and biotite Mg of the run products.
      {biotite, "TPL83", 700, 6, pyrope_in, Kind::inside, Quantity::none},
      {biotite, "TPL83", 700, 6, pyrope_low, Kind::outside_calibration, Quantity::pyrope_percent},
      {biotite, "TPL83", 700, 6, bt_mg_high, Kind::outside_calibration, Quantity::Mg_percent_bt},
      // Bhattacharya et al. (1992): experiments at 2.07 and 6 kbar; garnet XCa below 0.25.
      {biotite, "TDB92HW84", 700, 4, garnet(0.24, 0), Kind::inside, Quantity::none},
      {biotite, "TDB92HW84", 700, 6.9, unknown, Kind::inside, Quantity::none},
      {biotite, "TDB92HW84", 700, 7.1, unknown, Kind::pressure_extrapolated, Quantity::P},
      {biotite, "TDB92GS84", 700, 4, garnet(0.26, 0), Kind::outside_domain, Quantity::XCa},
      {biotite, "TDB92GS84", 951, 4, unknown, Kind::outside_calibration, Quantity::T},
      // Calibrations without a published range.
      {biotite, "TT76", 700, 5, unknown, Kind::no_published_range, Quantity::none},
      {clinopyroxene, "TG96", 3000, 99, garnet(0.9, 0.9), Kind::no_published_range, Quantity::none},
      // Krogh (1988): 20-40 kbar, garnet XCa 0.10-0.50.
      {clinopyroxene, "TK88", 900, 19, unknown, Kind::outside_calibration, Quantity::P},
      {clinopyroxene, "TK88", 900, 21, garnet(0.11, 0), Kind::inside, Quantity::none},
      {clinopyroxene, "TK88", 900, 21, garnet(0.09, 0), Kind::outside_calibration, Quantity::XCa},
      // Krogh Ravna (2000).
      {clinopyroxene, "TKR00", 900, 30, kr_mg, Kind::inside, Quantity::none},
      {clinopyroxene, "TKR00", 900, 30, kr_low_mg, Kind::outside_calibration, Quantity::MgNumber},
      {clinopyroxene, "TKR00", 900, 30, kr_mn, Kind::outside_calibration, Quantity::XMn},
      // Ganguly (1979): a domain, not a data set.
      {clinopyroxene, "TG79", 1399, 30, garnet(0.29, 0.29), Kind::inside, Quantity::none},
      {clinopyroxene, "TG79", 1401, 30, unknown, Kind::outside_domain, Quantity::T},
      {clinopyroxene, "TG79", 1000, 30, garnet(0.1, 0.31), Kind::outside_domain, Quantity::XMn},
      // Harley (1984): XCa' is checked, XCa is not.
      {orthopyroxene, "TH84", 1000, 10, garnet_composition(harley), Kind::inside, Quantity::none},
      {orthopyroxene, "TH84", 1000, 10, garnet_composition(harley_out), Kind::outside_calibration,
       Quantity::XCaPrime},
      // Perchuk et al. (1985): applied at 590-840 oC, 3-7.5 kbar, XFe 0.40 or more.
      {orthopyroxene, "TP85", 839, 5, perchuk_fe_in, Kind::inside, Quantity::none},
      {orthopyroxene, "TP85", 841, 5, unknown, Kind::outside_domain, Quantity::T},
      {orthopyroxene, "TP85", 700, 7.6, unknown, Kind::outside_domain, Quantity::P},
      {orthopyroxene, "TP85", 700, 5, perchuk_fe_low, Kind::outside_domain, Quantity::XFe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << " at " << c.celsius << " °C, " << c.kbar << " kbar");
    const CalibrationRange* range = find_calibration_range(c.pair, c.code);
    ASSERT_NE(range, nullptr);
    const std::optional<RangeFlag> flag = range_flag(*range, c.celsius, c.kbar, c.composition);
    ASSERT_TRUE(flag.has_value());
    EXPECT_EQ(flag->kind, c.kind);
    if (c.named == Quantity::none) {
      EXPECT_EQ(flag->limit, nullptr);
    } else {
      ASSERT_NE(flag->limit, nullptr);
      EXPECT_EQ(flag->limit->quantity, c.named);
    }
  }
}

TEST(CalibrationRanges, EmptyTemperatureHasNoFlag) {
  EXPECT_FALSE(range_flag(*find_calibration_range(biotite, "TFS78"), nan, 2.07, {}).has_value());
  EXPECT_FALSE(range_flag(*find_calibration_range(biotite, "TT76"), nan, 2.07, {}).has_value());
}

TEST(CalibrationRanges, TooltipNamesThePublicationItsRangeAndTheLimitPassed) {
  RangeComposition perchuk_ca;
  perchuk_ca.XCa = 0.35;
  RangeComposition pyrope;
  pyrope.XMg = 0.04;
  struct Case {
    PartnerMineral pair;
    std::string_view code;
    double celsius, kbar;
    RangeComposition composition;
    std::string_view tooltip;
  } cases[] = {
      // clang-format off
      {biotite, "TFS78", 845.4, 2.07, {},
       "Ferry & Spear (1978): calibrated 550–800 °C at 2.07 kbar; T 845 °C is above 800 °C; quoted scatter "
       "±50 °C"},
      {biotite, "TFS78", 800.3, 2.07, {},  // a whole degree would read "T 800 °C is above 800 °C"
       "Ferry & Spear (1978): calibrated 550–800 °C at 2.07 kbar; T 800.3 °C is above 800 °C; quoted scatter "
       "±50 °C"},
      {biotite, "TDB92GS84", 700, 8, {},
       "Bhattacharya et al. (1992): calibrated 550–950 °C at 2.07 and 6 kbar; P 8 kbar is more than 1 kbar "
       "from 2.07 and 6 kbar"},
      {biotite, "TPL83", 700, 6, pyrope,
       "Perchuk & Lavrent'eva (1983): calibrated 575–950 °C at 6 kbar; garnet Mg 4 mol % is below 4.9 mol %"},
      {orthopyroxene, "TP85", 700, 5, perchuk_ca,
       "Perchuk et al. (1985): stated for 590–840 °C, 3–7.5 kbar; outside its stated domain, garnet XCa 0.35 "
       "is above 0.3"},
      {clinopyroxene, "TK88", 900, 10.25, {},
       "Krogh (1988): calibrated 600–1300 °C, 20–40 kbar; P 10.25 kbar is below 20 kbar; quoted scatter "
       "−80/+84 °C"},
      {clinopyroxene, "TA94", 1000, 30, {},
       "Ai (1994): calibrated 600–1500 °C, 10–60 kbar; inside; quoted scatter ±100 °C"},
      {biotite, "TT76", 700, 5, {}, "Thompson (1976): no published range"},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const CalibrationRange& range = *find_calibration_range(c.pair, c.code);
    EXPECT_EQ(range_tooltip(range, *range_flag(range, c.celsius, c.kbar, c.composition)), c.tooltip);
  }
}

}  // namespace
}  // namespace kolbex::thermometry
