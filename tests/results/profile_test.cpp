#include "results/profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "results/sample_colours.h"
#include "tests/support/record_builder.h"

namespace kolbex::results {
namespace {

using engine::oxide::Index;
using thermometry::GarnetContext;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A garnet whose cations on 12 O are Si 3, Al 2 - Fe3, Fe (total) and the given Mg, Mn and Ca; with eight
// cations the charge balance makes Fe3 of the iron ferric.
CalculatedAnalysis garnet(int row, std::string sample_no, double Fe2, double Mg, double Mn, double Ca,
                          double Fe3 = 0) {
  CalculatedAnalysis a;
  a.row = row;
  a.input.sample = std::move(sample_no);
  a.input.oxides = test::record_with_cations({{Index::SiO2, 3},
                                              {Index::Al2O3, 2 - Fe3},
                                              {Index::FeO, Fe2 + Fe3},
                                              {Index::MgO, Mg},
                                              {Index::MnO, Mn},
                                              {Index::CaO, Ca}});
  a.result = calculate(a.input, {}, AnalysisResult::no_value());
  return a;
}

// Three analyses of a rim-core-rim traverse. On X (sum 3), per cent of the sum, and Fe/(Fe+Mg):
//   rim:  Fe 2.1 Mg 0.6 Mn 0.15 Ca 0.15 -> Alm 70, Prp 20, Sps 5, Grs 5;  2.1/2.7 = 0.7778
//   core: Fe 1.5 Mg 1.2 Mn 0    Ca 0.3  -> Alm 50, Prp 40, Sps 0, Grs 10; 1.5/2.7 = 0.5556
//   rim:  Fe 1.8 Mg 0.9 Mn 0.15 Ca 0.15 -> Alm 60, Prp 30, Sps 5, Grs 5;  1.8/2.7 = 0.6667
std::vector<CalculatedAnalysis> traverse() {
  return {garnet(1, "G1_rim_a", 2.1, 0.6, 0.15, 0.15), garnet(2, "G1_core", 1.5, 1.2, 0, 0.3),
          garnet(3, "G1_rim_b", 1.8, 0.9, 0.15, 0.15)};
}

std::vector<ProfileEntry> entries(const std::vector<CalculatedAnalysis>& analyses,
                                  const std::vector<GarnetContext>& contexts) {
  std::vector<ProfileEntry> out;
  for (std::size_t i = 0; i < analyses.size(); ++i)
    out.push_back(profile_entry(analyses[i], i < contexts.size() ? contexts[i] : GarnetContext{}, {}));
  return out;
}

GarnetContext at(double distance, double x = nan, double y = nan, std::string traverse = {}) {
  GarnetContext c;
  c.distance = distance, c.x = x, c.y = y, c.traverse = std::move(traverse);
  return c;
}

// The axis and the positions of the traverse: the imported distance (the points taken in its order), the
// running distance from X/Y (a stage in mm, 1.000/2.000, 1.003/2.004, 1.006/2.008 mm, imported as um:
// two steps of a 3-4-5 triangle, 5 um each), and without either, or with either missing for one analysis,
// the order.
TEST(Profile, AxisAndPositionsOfATraverse) {
  struct Case {
    const char* what;
    std::vector<GarnetContext> contexts;
    ProfileAxis axis;
    std::vector<double> positions;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"distances", {at(0), at(40), at(20)}, ProfileAxis::distance, {0, 20, 40}, {1, 3, 2}},
      {"stage X/Y",
       {at(nan, 1000, 2000), at(nan, 1003, 2004), at(nan, 1006, 2008)},
       ProfileAxis::xy_distance,
       {0, 5, 10},
       {1, 2, 3}},
      {"distances win over X/Y",
       {at(7, 0, 0), at(3, 0, 0), at(5, 0, 0)},
       ProfileAxis::distance,
       {3, 5, 7},
       {2, 3, 1}},
      {"one without a distance",
       {at(0, 0, 0), at(nan, 3, 4), at(20, 6, 8)},
       ProfileAxis::xy_distance,
       {0, 5, 10},
       {1, 2, 3}},
      {"one without either", {at(0), at(nan), at(20)}, ProfileAxis::order, {1, 2, 3}, {1, 2, 3}},
      {"none", {}, ProfileAxis::order, {1, 2, 3}, {1, 2, 3}},
  };
  const std::vector<CalculatedAnalysis> analyses = traverse();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Profile> profiles = build_profiles(entries(analyses, c.contexts));
    ASSERT_EQ(profiles.size(), 1u);
    const Profile& p = profiles[0];
    EXPECT_EQ(p.name, "G1");
    EXPECT_EQ(p.axis, c.axis);
    ASSERT_EQ(p.points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(p.points[i].position, c.positions[i], 1e-9) << i;
      EXPECT_EQ(p.points[i].row, c.rows[i]) << i;
    }
  }
  EXPECT_EQ(axis_caption(ProfileAxis::distance), "Distance (µm)");
  EXPECT_EQ(axis_caption(ProfileAxis::xy_distance), "Distance along X/Y (µm)");
  EXPECT_EQ(axis_caption(ProfileAxis::order), "Analysis order");
}

// The series of the traverse, by the hand calculation above; no andradite and no temperature.
TEST(Profile, SeriesOfATraverse) {
  const std::vector<Profile> profiles = build_profiles(entries(traverse(), {at(0), at(10), at(20)}));
  ASSERT_EQ(profiles.size(), 1u);
  const Profile& p = profiles[0];
  EXPECT_FALSE(p.andradite);
  EXPECT_FALSE(p.temperature);
  EXPECT_FALSE(p.shows(ProfileValue::Adr));
  const double expected[3][6] = {
      {70, 20, 5, 5, nan, 2.1 / 2.7}, {50, 40, 0, 10, nan, 1.5 / 2.7}, {60, 30, 5, 5, nan, 1.8 / 2.7}};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t v = 0; v < 6; ++v) {
      SCOPED_TRACE(std::string(profile_value_name(static_cast<ProfileValue>(v))) + " of point " +
                   std::to_string(i));
      if (std::isnan(expected[i][v]))
        EXPECT_TRUE(std::isnan(p.points[i].values[v]));
      else
        EXPECT_NEAR(p.points[i].values[v], expected[i][v], 1e-6);
    }
}

// Fe3+ on Y makes andradite a component: Fe 2.1 + 0.2, of which the charge balance makes 0.2 Fe3, Al 1.8.
// Adr = 100 x Fe3/(Al + Fe3) x Ca/S = 100 x 0.2/2.0 x 0.15/3 = 0.5 %; Grs is the rest of the Ca, 4.5 %, so
// the five add to 100. The other analysis of the profile, without Fe3+, shows Adr 0.
TEST(Profile, AndraditeWhereFe3IsOnY) {
  const std::vector<CalculatedAnalysis> analyses = {garnet(1, "S2_a", 2.1, 0.6, 0.15, 0.15, 0.2),
                                                    garnet(2, "S2_b", 2.1, 0.6, 0.15, 0.15)};
  const std::vector<Profile> profiles = build_profiles(entries(analyses, {}));
  ASSERT_EQ(profiles.size(), 1u);
  const Profile& p = profiles[0];
  EXPECT_TRUE(p.andradite);
  const auto value = [&](std::size_t i, ProfileValue v) { return p.points[i].values[static_cast<int>(v)]; };
  EXPECT_NEAR(value(0, ProfileValue::Alm), 70, 1e-6);
  EXPECT_NEAR(value(0, ProfileValue::Adr), 0.5, 1e-6);
  EXPECT_NEAR(value(0, ProfileValue::Grs), 4.5, 1e-6);
  EXPECT_NEAR(value(1, ProfileValue::Adr), 0, 1e-9);
  EXPECT_NEAR(value(1, ProfileValue::Grs), 5, 1e-6);
}

// Traverses group the analyses when given; else the pairing's sample: a rock sample given, or the start of
// Sample No. Profiles come in the order their first analysis does.
TEST(Profile, GroupsByTraverseElseBySample) {
  const std::vector<CalculatedAnalysis> analyses = {
      garnet(1, "A7_1", 2.1, 0.6, 0.15, 0.15), garnet(2, "B3_1", 2.1, 0.6, 0.15, 0.15),
      garnet(3, "A7_2", 2.1, 0.6, 0.15, 0.15), garnet(4, "whatever", 2.1, 0.6, 0.15, 0.15)};
  GarnetContext rock;
  rock.sample = "B3";
  const std::vector<Profile> by_sample = build_profiles(entries(analyses, {{}, {}, {}, rock}));
  ASSERT_EQ(by_sample.size(), 2u);
  EXPECT_EQ(by_sample[0].name, "A7");
  EXPECT_EQ(by_sample[1].name, "B3");
  EXPECT_EQ(by_sample[1].points[1].row, 4);
  const std::vector<Profile> by_traverse =
      build_profiles(entries(analyses, {at(0, nan, nan, "T1"), at(5, nan, nan, "T1"), at(nan), {}}));
  ASSERT_EQ(by_traverse.size(), 3u);
  EXPECT_TRUE(by_traverse[0].traverse);
  EXPECT_EQ(by_traverse[0].name, "T1");
  EXPECT_EQ(by_traverse[0].points.size(), 2u);
  EXPECT_EQ(by_traverse[0].axis, ProfileAxis::distance);
  EXPECT_FALSE(by_traverse[1].traverse);
  EXPECT_EQ(by_traverse[1].name, "A7");
  EXPECT_EQ(by_traverse[2].name, "whatever");
}

// A chosen temperature comes with the profile: of garnet-biotite, column 0 (TT76), when the pair was
// calculated; the thirty names are distinct though a code may head a column of two pairs.
TEST(Profile, ChosenTemperature) {
  std::vector<CalculatedAnalysis> analyses = traverse();
  for (CalculatedAnalysis& a : analyses) {
    a.input.partners.biotite = thermometry::BiotiteInput{6, 0.50356, 0.081326, 1.160101, 1.131446};
    a.result = calculate(a.input, {}, AnalysisResult::no_value());
  }
  const TemperatureChoice tt76{thermometry::PartnerMineral::biotite, 0};
  EXPECT_EQ(temperature_code(tt76), "TT76");
  std::vector<ProfileEntry> with;
  for (const CalculatedAnalysis& a : analyses) with.push_back(profile_entry(a, {}, {}, tt76));
  const Profile p = build_profiles(with)[0];
  EXPECT_TRUE(p.temperature);
  for (const ProfilePoint& point : p.points) {
    EXPECT_GT(point.values[static_cast<int>(ProfileValue::T)], 300);
    EXPECT_LT(point.values[static_cast<int>(ProfileValue::T)], 1500);
  }
  // Mg-richer garnet against the same biotite: a higher Fe-Mg exchange temperature.
  EXPECT_GT(p.points[1].values[static_cast<int>(ProfileValue::T)],
            p.points[0].values[static_cast<int>(ProfileValue::T)]);
  std::set<std::string> names;
  for (const TemperatureChoice c : temperature_choices()) {
    EXPECT_FALSE(temperature_code(c).empty());
    names.insert(temperature_name(c));
  }
  EXPECT_EQ(names.size(), 30u);
  EXPECT_EQ(temperature_name(tt76), "TT76 (Grt-Bt)");
}

// The table kolbex-calc hands to the drawing program gives back what it was made from; a text that is not
// one is refused with a reason.
TEST(Profile, TableTextRoundTrip) {
  const std::vector<Profile> profiles =
      build_profiles(entries(traverse(), {at(nan, 1000, 2000), at(nan, 1003, 2004), at(nan, 1006, 2008)}));
  std::vector<Profile> back;
  std::string temperature, error;
  ASSERT_TRUE(read_profile_table(profile_table_text(profiles, "TFS78"), back, temperature, error)) << error;
  EXPECT_EQ(temperature, "TFS78");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].name, "G1");
  EXPECT_EQ(back[0].axis, ProfileAxis::xy_distance);
  EXPECT_FALSE(back[0].andradite);
  ASSERT_EQ(back[0].points.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[0].points[i].sample_no, profiles[0].points[i].sample_no);
    EXPECT_DOUBLE_EQ(back[0].points[i].position, profiles[0].points[i].position);
    for (std::size_t v = 0; v < 6; ++v)
      if (std::isnan(profiles[0].points[i].values[v]))
        EXPECT_TRUE(std::isnan(back[0].points[i].values[v]));
      else
        EXPECT_NEAR(back[0].points[i].values[v], profiles[0].points[i].values[v], 1e-12);
  }
  for (const char* bad : {"", "SampleNo\tPrp\n", "Profile\tKind\tAxis\tRow\tSampleNo\tPosition\tAlm\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(read_profile_table(bad, back, temperature, error));
    EXPECT_FALSE(error.empty());
  }
  Profile odd;
  odd.name = "a/b c";
  EXPECT_EQ(profile_file_stem(odd), "a_b_c");
}

// Samples keep the style of their first appearance, and the first 49 all differ in colour or marker.
TEST(SampleColours, DistinctAndByFirstAppearance) {
  SamplePalette palette;
  EXPECT_EQ(palette.index_of("B"), 0u);
  EXPECT_EQ(palette.index_of("A"), 1u);
  EXPECT_EQ(palette.index_of("B"), 0u);
  EXPECT_EQ(palette.samples(), (std::vector<std::string>{"B", "A"}));
  std::set<std::tuple<int, int, int, int>> seen;
  for (std::size_t i = 0; i < 49; ++i) {
    const SampleStyle s = sample_style(i);
    seen.insert({s.red, s.green, s.blue, static_cast<int>(s.marker)});
    if (i > 0) {
      const SampleStyle before = sample_style(i - 1);
      EXPECT_NE(before.marker, s.marker) << i;
      EXPECT_FALSE(before.red == s.red && before.green == s.green && before.blue == s.blue) << i;
    }
  }
  EXPECT_EQ(seen.size(), 49u);
}

}  // namespace
}  // namespace kolbex::results
