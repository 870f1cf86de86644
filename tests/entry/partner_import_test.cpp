#include "entry/partner_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analysis_columns.h"
#include "entry/analysis_source.h"
#include "entry/analysis_table.h"
#include "entry/companion_file.h"
#include "entry/data_set_file.h"
#include "tests/support/temp_folder.h"

namespace kolbex::entry {
namespace {

using thermometry::Mineral;
using thermometry::PartnerMineral;
using thermometry::Position;

void write(const std::filesystem::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

// What the front door gives of a file: each analysis's Sample No and context, and the summary.
struct Read {
  std::vector<std::string> samples;
  std::vector<thermometry::GarnetContext> contexts;
  std::vector<thermometry::PartnerAnalysis> partners;
  std::vector<std::string> lines;
};
Read read(const std::filesystem::path& path) {
  AnalysisSource source;
  Read out;
  EXPECT_TRUE(source.open(path)) << source.reason();
  EXPECT_TRUE(source.read([&out](const SourceRow& row) {
    if (!row.holds_analysis) return;
    out.samples.emplace_back(row.cells.cell(0, engine::sample_column));
    out.contexts.push_back(row.context ? *row.context : thermometry::GarnetContext());
  }));
  out.partners = source.summary().values.partners;
  out.lines = source.summary_lines();
  return out;
}

bool mentions(const std::vector<std::string>& lines, std::string_view text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// One probe table of garnets and partners: the mineral column sorts them, a mineral Kolbex has no use for
// is refused and said, the partner oxides only partners hold (K2O) are theirs, the rock sample, position,
// pair key and pressure go with each row.
TEST(PartnerImport, OneFileOfGarnetsAndPartners) {
  test::TempFolder folder("kolbex-partners");
  const auto path = folder.path() / "session.csv";
  write(path,
        "Point,Mineral,Rock,Position,Pair,P (kbar),SiO2,TiO2,Al2O3,FeO,MnO,MgO,CaO,Na2O,K2O\n"
        "G1_rim,Grt,G083,rim,,7.5,38.53,0,21.85,33.77,4.86,2.3,0.87,0,0\n"
        "B1,Bt,G083,matrix,k1,,36.31,1.43,19.74,18.35,0.12,10.04,0.11,0.28,7.9\n"
        "P1,Pl,G083,,,,58.2,0,26.1,0.1,0,0,8.1,6.9,0.1\n"
        "C1,omphacite,G083,,,6,53.14,.08,2.06,9.48,.11,11.3,22.57,1.33,0\n"
        "G2_core,garnet,G083,core,k1,,38.4,0,21.8,33.1,5.5,2.1,1.1,0,0\n");
  const Read r = read(path);
  ASSERT_EQ(r.samples, (std::vector<std::string>{"G1_rim", "G2_core"}));
  EXPECT_EQ(r.contexts[0], (thermometry::GarnetContext{"G083", Position::rim, "", 7.5}));
  EXPECT_EQ(r.contexts[1].pair_key, "k1");
  EXPECT_TRUE(std::isnan(r.contexts[1].P));

  ASSERT_EQ(r.partners.size(), 2u);
  const thermometry::PartnerAnalysis& bt = r.partners[0];
  EXPECT_EQ(bt.label, "B1");
  EXPECT_EQ(bt.mineral, PartnerMineral::biotite);
  EXPECT_EQ(bt.sample, "G083");
  EXPECT_EQ(bt.position, Position::matrix);
  EXPECT_EQ(bt.pair_key, "k1");
  EXPECT_DOUBLE_EQ(bt.oxides.K2O, 7.9);
  EXPECT_DOUBLE_EQ(bt.oxides.TiO2, 1.43);
  EXPECT_EQ(r.partners[1].mineral, PartnerMineral::clinopyroxene);
  EXPECT_DOUBLE_EQ(r.partners[1].P, 6);

  EXPECT_TRUE(mentions(r.lines, "2 analyses")) << r.lines[0];
  EXPECT_TRUE(mentions(r.lines, "2 partner analyses (1 Bt, 1 Cpx)")) << r.lines[0];
  EXPECT_TRUE(mentions(r.lines, "row 4: the mineral \"Pl\" is neither a garnet nor a partner"));
}

// A wide row holds a garnet and its partners side by side, their headings naming the mineral first or
// last; the partners pair with the row's garnet by the row's key, and the garnet's own columns may be named
// for it too.
TEST(PartnerImport, WideRowsPairTheirOwnPartners) {
  test::TempFolder folder("kolbex-partners");
  const auto path = folder.path() / "wide.csv";
  write(path,
        "Sample,Grt SiO2,Grt Al2O3,Grt FeO,Grt MgO,Grt CaO,Grt MnO,Bt SiO2,SiO2 (Bt),Bt_Al2O3,Bt FeO*,Bt MgO,"
        "Bt TiO2,Bt K2O,P (kbar)\n"
        "A-1,38.53,21.85,33.77,2.3,0.87,4.86,36.31,,19.74,18.35,10.04,1.43,7.9,5\n"
        "A-2,38.4,21.8,33.1,2.1,1.1,5.5,,,,,,,,\n");
  const Read r = read(path);
  // Both the prefixed and the suffixed SiO2 headings name the biotite's SiO2: the import refuses neither,
  // the later one is blank here.
  ASSERT_EQ(r.samples.size(), 2u);
  EXPECT_EQ(r.contexts[0].pair_key, "row 2");
  EXPECT_DOUBLE_EQ(r.contexts[0].P, 5);
  ASSERT_EQ(r.partners.size(), 1u);
  EXPECT_EQ(r.partners[0].pair_key, "row 2");
  EXPECT_EQ(r.partners[0].label, "A-1");
  EXPECT_EQ(r.partners[0].mineral, PartnerMineral::biotite);
  EXPECT_DOUBLE_EQ(r.partners[0].oxides.FeO, 18.35);
  EXPECT_DOUBLE_EQ(r.partners[0].P, 5);
}

// A file of partners alone: without a mineral column each analysis is left to its composition (the
// pairing identifies it); with one, its garnet rows are left out and counted; a file without a heading row
// cannot be read for partners.
TEST(PartnerImport, PartnerFiles) {
  test::TempFolder folder("kolbex-partners");
  const auto plain = folder.path() / "partners.txt";
  write(plain,
        "Label\tSiO2\tTiO2\tAl2O3\tFeO\tMgO\tCaO\tNa2O\tK2O\n"
        "bt\t36.31\t1.43\t19.74\t18.35\t10.04\t0.11\t0.28\t7.9\n"
        "omp\t55.6\t0.1\t10.2\t4.1\t7.9\t13.2\t7.1\t0\n"
        "ms\t46.5\t0.5\t35.5\t1.1\t0.7\t0\t0.6\t10.4\n");
  PartnerImport p = import_partners(plain);
  ASSERT_EQ(p.failure, 0) << p.reason;
  ASSERT_EQ(p.partners.size(), 3u);
  EXPECT_FALSE(p.partners[0].mineral.has_value());
  EXPECT_EQ(p.summary.at(0).substr(0, 20), "3 partner analyses, ");
  EXPECT_EQ(thermometry::recalculate_partner(p.partners[0]).mineral, PartnerMineral::biotite);
  EXPECT_EQ(thermometry::recalculate_partner(p.partners[1]).mineral, PartnerMineral::clinopyroxene);
  const thermometry::RecalculatedPartner muscovite = thermometry::recalculate_partner(p.partners[2]);
  EXPECT_FALSE(muscovite.usable());
  EXPECT_NE(muscovite.note.find("no partner's"), std::string::npos) << muscovite.note;

  const auto mixed = folder.path() / "mixed.csv";
  write(mixed,
        "Mineral,Label,SiO2,Al2O3,FeO,MgO,K2O\n"
        "Grt,g,38.5,21.8,33.7,2.3,0\n"
        "Bt,b,36.3,19.7,18.3,10.0,7.9\n");
  p = import_partners(mixed);
  ASSERT_EQ(p.partners.size(), 1u);
  EXPECT_EQ(p.partners[0].label, "b");
  EXPECT_TRUE(mentions(p.summary, "1 garnet row left out"));

  const auto only_garnets = folder.path() / "garnets.csv";
  write(only_garnets, "Mineral,SiO2,Al2O3,FeO\nGrt,38.5,21.8,33.7\n");
  EXPECT_NE(import_partners(only_garnets).failure, 0);
  const auto no_headings = folder.path() / "bare.csv";
  write(no_headings, "b,36.3,19.7,18.3,10.0,7.9\n");
  EXPECT_NE(import_partners(no_headings).reason.find("by its headings"), std::string::npos);
}

// A data set keeps what its table has no column for in its companion file, as typed; the companion's
// garnet rows join their table rows only while the Sample No is the same, and one beyond the last analysis
// or with a changed Sample No is said, never silently dropped.
TEST(PartnerImport, CompanionBesideADataSet) {
  test::TempFolder folder("kolbex-companion");
  const auto data_set = folder.path() / "rocks.gsg";
  AnalysisTable table(10);
  for (int r = 1; r <= 2; ++r) {
    table.set_text(r, engine::sample_column, "G" + std::to_string(r));
    table.set_text(r, engine::sio2_column, "38.5");
  }
  std::string error;
  ASSERT_TRUE(write_data_set(table, data_set, error)) << error;

  Companion companion;
  companion.garnets = {{1, "G1", {"R1", Position::rim, "k, 1", 6.5}, {49, 50}},
                       {2, "was G2", {"R1", Position::core, "", thermometry::no_pressure}, {}},
                       {7, "G7", {}, {}}};
  PartnerCells bt{};
  bt[partner_label] = "bt \"1\"";
  bt[partner_mineral] = "Bt";
  bt[partner_pair_key] = "k, 1";
  bt[partner_first_oxide] = "36.31";
  bt[partner_first_oxide + 1] = "1,43";  // kept as typed
  companion.partners = {bt};
  thermometry::SampleRule prefix;
  prefix.prefix = 7;
  companion.pairing = CompanionPairing{prefix, 6.5, thermometry::PyroxeneIron::all_ferrous};
  ASSERT_TRUE(write_companion(data_set, companion, error)) << error;
  EXPECT_EQ(companion_path(data_set).filename(), "rocks.kolbex.csv");

  Companion back;
  bool found = false;
  ASSERT_TRUE(read_companion(data_set, back, found, error)) << error;
  ASSERT_TRUE(found);
  EXPECT_EQ(back.garnets, companion.garnets);
  EXPECT_EQ(back.partners, companion.partners);
  EXPECT_EQ(back.pairing, companion.pairing);

  const Read r = read(data_set);
  ASSERT_EQ(r.contexts.size(), 2u);
  EXPECT_EQ(r.contexts[0], companion.garnets[0].context);
  EXPECT_EQ(r.contexts[1], thermometry::GarnetContext());  // its Sample No changed
  ASSERT_EQ(r.partners.size(), 1u);
  EXPECT_EQ(r.partners[0].pair_key, "k, 1");
  EXPECT_TRUE(mentions(r.lines, "garnet row 2 was \"was G2\" and is now \"G2\""));
  EXPECT_TRUE(mentions(r.lines, "garnet row 7 (\"G7\") is beyond the last analysis (row 2)"));

  // A companion that is not one is said; the data set opens as before.
  write(companion_path(data_set), "SiO2,FeO\n1,2\n");
  EXPECT_TRUE(mentions(read(data_set).lines, "the companion file could not be read"));
  // An empty companion removes the one left from before.
  ASSERT_TRUE(write_companion(data_set, Companion(), error)) << error;
  EXPECT_FALSE(std::filesystem::exists(companion_path(data_set)));
}

int column_named(std::string_view heading) {
  for (int c = 0; c < engine::analysis_column_count; ++c)
    if (engine::analysis_headings[static_cast<std::size_t>(c)] == heading) return c;
  return -1;
}

// Sigma columns in each form a probe program or a paper writes them, absolute or relative, of an oxide,
// of the column before, of a partner's oxide and of the pressure; and where an analysis lies along a
// traverse, its unit from the heading. Each is kept with its analysis and said in the summary.
TEST(PartnerImport, SigmasAndTraversePositions) {
  test::TempFolder folder("kolbex-sigmas");
  const auto path = folder.path() / "traverse.csv";
  write(path,
        "Sample,Mineral,SiO2,SiO2 SD,Al2O3,Al2O3 %ERR,FeO,S.D.(%),MgO,MgO 1\xCF\x83,CaO,CaO_err,MnO,"
        "MnO 2\xCF\x83,K2O,P (kbar),P \xCF\x83,Distance (mm),X (mm),Y (\xC2\xB5m),Traverse\n"
        "g1,Grt,37.5,0.25,21.0,1.5,30.0,2,5.0,0.04,6.0,0.05,1.0,0.02,,8,0.5,0.010,1.25,3000,T1\n"
        "g2,Grt,37.4,,21.1,1.5%,30.1,2,5.1,0.04,6.1,0.05,1.1,0.02,,8,0.5,0.020,1.26,3010,T1\n"
        "b1,Bt,35.0,0.3,19.0,2,20.0,3,10.0,0.1,0.1,0.01,0.2,0.02,9.0,8,0.4,,,,\n");
  const Read r = read(path);
  ASSERT_EQ(r.contexts.size(), 2u);
  const thermometry::GarnetContext& g = r.contexts[0];
  using thermometry::ColumnSigma;
  using thermometry::Sigma;
  const std::vector<ColumnSigma> sigmas = {
      {column_named("SiO2"), Sigma{0.25, false}}, {column_named("Al2O3"), Sigma{1.5, true}},
      {column_named("FeO"), Sigma{2, true}},      {column_named("MgO"), Sigma{0.04, false}},
      {column_named("MnO"), Sigma{0.01, false}},  // a 2 sigma halved
      {column_named("CaO"), Sigma{0.05, false}},
  };
  EXPECT_EQ(g.sigmas, sigmas);
  EXPECT_EQ(g.P_sigma, (Sigma{0.5, false}));
  EXPECT_EQ(g.traverse, "T1");
  EXPECT_DOUBLE_EQ(g.distance, 10);  // 0.010 mm
  EXPECT_DOUBLE_EQ(g.x, 1250);
  EXPECT_DOUBLE_EQ(g.y, 3000);
  // A blank sigma is not given; a cell ending in "%" is relative whatever its column.
  EXPECT_EQ(r.contexts[1].sigmas.front().column, column_named("Al2O3"));
  EXPECT_TRUE(r.contexts[1].sigmas.front().sigma.relative);
  ASSERT_EQ(r.partners.size(), 1u);
  const thermometry::PartnerAnalysis& b = r.partners[0];
  EXPECT_EQ(b.sigma[0], (Sigma{0.3, false}));  // SiO2
  const auto partner_sigma = [&b](std::string_view oxide) {
    for (std::size_t i = 0; i < thermometry::partner_oxide_count; ++i)
      if (thermometry::partner_oxide_name(i) == oxide) return b.sigma[i];
    return Sigma{};
  };
  EXPECT_EQ(partner_sigma("Al2O3"), (Sigma{2, true}));
  EXPECT_EQ(partner_sigma("FeO"), (Sigma{3, true}));
  EXPECT_FALSE(partner_sigma("K2O").given());
  EXPECT_EQ(b.P_sigma, (Sigma{0.4, false}));
  EXPECT_TRUE(mentions(r.lines, "kept: SiO2 SD, 1 sigma of SiO2, wt% (for uncertainty)"));
  EXPECT_TRUE(mentions(r.lines, "kept: S.D.(%), 1 sigma of FeO, % of the value (for uncertainty)"));
  EXPECT_TRUE(mentions(r.lines, "kept: MnO 2\xCF\x83, 2 sigma of MnO, wt% (for uncertainty)"));
  EXPECT_TRUE(mentions(r.lines, "kept: X (mm), stage X, mm as \xC2\xB5m (for profiles)"));
  EXPECT_FALSE(mentions(r.lines, "ignored column"));

  // A data set keeps them in its companion, and reads them back.
  Companion kept;
  kept.garnets.push_back({1, "g1", g, {}});
  kept.partners.push_back(partner_cells(b));
  Companion back;
  std::string error;
  ASSERT_TRUE(parse_companion(companion_text(kept), back, error)) << error;
  ASSERT_EQ(back.garnets.size(), 1u);
  EXPECT_EQ(back.garnets[0].context, g);
  ASSERT_EQ(back.partners.size(), 1u);
  EXPECT_EQ(partner_analysis(back.partners[0]).sigma, b.sigma);
  EXPECT_EQ(partner_analysis(back.partners[0]).P_sigma, b.P_sigma);
}

}  // namespace
}  // namespace kolbex::entry
