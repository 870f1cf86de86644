#include "results/pairing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/analysis_columns.h"
#include "entry/analysis_table.h"
#include "results/paired_run.h"
#include "results/pairs.h"

#include "tests/support/pet_example.h"

namespace kolbex::results {
namespace {

using thermometry::GarnetContext;
using thermometry::PartnerAnalysis;
using thermometry::PartnerMineral;
using thermometry::PartnerOxides;
using thermometry::Position;
constexpr double none = thermometry::no_pressure;

using test::pet_biotite;
using test::pet_clinopyroxene;
using test::pet_orthopyroxene;

CalculatedAnalysis pet_garnet() {
  CalculatedAnalysis a;
  a.row = 1;
  a.input.sample = "gtb_1";
  a.input.oxides = test::pet_garnet;
  a.result = calculate(a.input, {}, AnalysisResult::no_value());
  return a;
}

PartnerAnalysis partner(std::string label, std::optional<PartnerMineral> mineral,
                        PartnerOxides oxides = pet_biotite, Position position = Position::none,
                        std::string key = {}, double P = none) {
  PartnerAnalysis p;
  p.label = std::move(label);
  p.mineral = mineral;
  p.oxides = oxides;
  p.position = position;
  p.pair_key = std::move(key);
  p.P = P;
  return p;
}

// PET's worked examples through the oxide path: each partner recalculated from its oxides (biotite on 11
// oxygens, the pyroxenes on 6 with Fe3+ by charge balance, or all Fe as Fe2+), paired with PET's garnet,
// give the ln KD PET prints to 1e-4 (PET's molar masses differ from ours by at most 4e-5 in ln KD).
TEST(Pairing, PetExamplesThroughTheOxidePath) {
  const CalculatedAnalysis garnet = pet_garnet();
  ASSERT_EQ(garnet.result.name.species, engine::Species::almandine);
  const std::vector<PairingGarnet> garnets = {{1, "gtb_1", {}}};
  const std::vector<PartnerAnalysis> partners = {
      partner("gtb_bt", PartnerMineral::biotite, pet_biotite),
      partner("gtb_cpx", std::nullopt, pet_clinopyroxene),
      partner("gtb_opx", PartnerMineral::orthopyroxene, pet_orthopyroxene)};
  struct Case {
    thermometry::PyroxeneIron iron;
    double bt, cpx, opx;
  } cases[] = {
      {thermometry::PyroxeneIron::charge_balance, -2.08361, 2.99809, 2.66679},
      {thermometry::PyroxeneIron::all_ferrous, -2.08361, 2.86228, 2.60588},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.iron));
    PairingOptions options;
    options.pressure = 6;
    options.iron = c.iron;
    const Pairing pairing = pair_analyses(garnets, partners, options);
    std::vector<PairRow> rows;
    add_pair_rows(garnet, 0, pairing, garnets, {}, rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NEAR(rows[0].lnKD, c.bt, 1e-4);
    EXPECT_NEAR(rows[1].lnKD, c.cpx, 1e-4);
    EXPECT_NEAR(rows[2].lnKD, c.opx, 1e-4);
    // The clinopyroxene had no mineral: its composition made it one, and the pairs table says so.
    EXPECT_EQ(rows[1].mineral, PartnerMineral::clinopyroxene);
    EXPECT_TRUE(rows[1].partner.identified);
    // PET's biotite on 11 oxygens.
    ASSERT_TRUE(rows[0].partner.biotite);
    EXPECT_NEAR(rows[0].partner.biotite->AlVI, 0.50358, 2e-4);
    EXPECT_NEAR(rows[0].partner.biotite->apfu.Ti, 0.0813, 1e-4);
    EXPECT_NEAR(rows[0].partner.biotite->apfu.Fe2, 1.1601, 1e-4);
    EXPECT_NEAR(rows[0].partner.biotite->apfu.Mg, 1.1315, 1e-4);
    for (const PairRow& r : rows) {
      EXPECT_EQ(r.source, PressureSource::run);
      EXPECT_TRUE(std::isfinite(r.celsius[0])) << r.note;
      EXPECT_TRUE(r.flags[0].has_value());
    }
  }
}

// Each rule with a small fixture: per garnet and mineral the first rule that finds a partner wins, and
// nothing pairs across samples.
TEST(Pairing, RulesInTheirOrder) {
  const std::vector<PairingGarnet> garnets = {
      {1, "A_g1_rim", {"", Position::rim, "", none}},    // position: the matrix biotites of A
      {2, "A_g1_core", {"", Position::core, "", none}},  // position: the inclusion
      {3, "A_g2", {"", Position::none, "", none}},       // sample: every unkeyed biotite of A
      {4, "A_g3", {"", Position::rim, "k7", none}},      // key, though the position would find others
      {5, "B_g1", {"", Position::none, "", none}},       // none: B has no biotite
      {6, "C_g1", {"", Position::none, "k9", none}},     // k9 is a biotite of A: refused across samples
  };
  const std::vector<PartnerAnalysis> partners = {
      partner("A_bt1", PartnerMineral::biotite, pet_biotite, Position::matrix),
      partner("A_bt2", PartnerMineral::biotite, pet_biotite, Position::matrix),
      partner("A_bt3", PartnerMineral::biotite, pet_biotite, Position::inclusion),
      partner("A_bt4", PartnerMineral::biotite, pet_biotite, Position::none, "k7"),
      partner("A_bt5", PartnerMineral::biotite, pet_biotite, Position::none, "k9"),
      partner("A_ms", std::nullopt,
              PartnerOxides{.SiO2 = 46.5, .Al2O3 = 35.5, .FeO = 1.1, .MgO = 0.7, .K2O = 10.4}),
      partner("B_cpx", PartnerMineral::clinopyroxene, pet_clinopyroxene),
      partner("Z_bt", PartnerMineral::biotite, pet_biotite, Position::none, "k0"),
  };
  const Pairing p = pair_analyses(garnets, partners, {});
  const auto paired = [&p](std::size_t g) {
    std::vector<std::pair<std::size_t, PairRule>> out;
    for (std::size_t i = p.pairs_begin(g); i < p.pairs_end(g); ++i)
      out.emplace_back(p.pairs[i].partner, p.pairs[i].rule);
    return out;
  };
  using enum PairRule;
  EXPECT_EQ(paired(0), (std::vector<std::pair<std::size_t, PairRule>>{{0, position}, {1, position}}));
  EXPECT_EQ(paired(1), (std::vector<std::pair<std::size_t, PairRule>>{{2, position}}));
  EXPECT_EQ(paired(2),
            (std::vector<std::pair<std::size_t, PairRule>>{{0, sample}, {1, sample}, {2, sample}}));
  EXPECT_EQ(paired(3), (std::vector<std::pair<std::size_t, PairRule>>{{3, key}}));
  EXPECT_EQ(paired(4), (std::vector<std::pair<std::size_t, PairRule>>{{6, sample}}));  // its clinopyroxene
  EXPECT_TRUE(paired(5).empty());
  EXPECT_EQ(p.averaged[0][0], 2);
  EXPECT_EQ(p.averaged[2][0], 3);

  // What could not be paired is said: the muscovite, the key across samples, the key no garnet has.
  std::string notes;
  for (const std::string& n : p.notes) notes += n + "\n";
  EXPECT_NE(notes.find("partner 6 (A_ms) left out: no mineral given"), std::string::npos) << notes;
  EXPECT_NE(notes.find("the pair key \"k9\" joins two samples, \"A\" and \"C\""), std::string::npos) << notes;
  EXPECT_NE(notes.find("partner 8 (Z_bt) not paired: no garnet has its pair key \"k0\""), std::string::npos)
      << notes;
  EXPECT_EQ(
      pairing_line(p),
      "6 garnets paired: 4 with biotite, mean of 1\u20133 analyses; 1 with clinopyroxene, 1 analysis each; "
      "1 without a partner in their sample");

  // The rule that names a sample can take the whole name, or its first characters.
  thermometry::SampleRule whole;
  whole.whole = true;
  EXPECT_EQ(sample_of("", "A_g1_rim", whole), "A_g1_rim");
  thermometry::SampleRule prefix;
  prefix.prefix = 3;
  EXPECT_EQ(sample_of("", "G08\u00e4-12", prefix), "G08");
  EXPECT_EQ(sample_of("rock 1", "A_g1", {}), "rock 1");
}

// The pressure of a pair: the partner's, else the garnet's, else the run's; without any, the pair has no
// temperatures (never a silent 0), its results row none either, and the summary counts it.
TEST(Pairing, PressureOfAPair) {
  const CalculatedAnalysis garnet = pet_garnet();
  const std::vector<PartnerAnalysis> partners = {
      partner("s_bt1", PartnerMineral::biotite, pet_biotite, Position::none, "", 4),
      partner("s_bt2", PartnerMineral::biotite)};
  struct Case {
    double garnet_P, run_P;
    PressureSource second;  // of the pair without its own
  } cases[] = {
      {5, 7, PressureSource::garnet}, {none, 7, PressureSource::run}, {none, none, PressureSource::none}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.second));
    const std::vector<PairingGarnet> garnets = {{1, "s_g", {"", Position::none, "", c.garnet_P}}};
    PairingOptions options;
    options.pressure = c.run_P;
    const Pairing p = pair_analyses(garnets, partners, options);
    ASSERT_EQ(p.pairs.size(), 2u);
    EXPECT_EQ(p.pairs[0].source, PressureSource::partner);
    EXPECT_EQ(p.pairs[0].P, 4);
    EXPECT_EQ(p.pairs[1].source, c.second);
    std::vector<PairRow> rows;
    add_pair_rows(garnet, 0, p, garnets, {}, rows);
    const std::vector<PairSummaryRow> summary = summarise_pairs(rows);
    ASSERT_EQ(summary.size(), 10u);  // one sample, biotite, ten calibrations
    if (c.second == PressureSource::none) {
      EXPECT_TRUE(std::isnan(rows[1].celsius[0]));
      EXPECT_NE(rows[1].note.find("no pressure"), std::string::npos);
      EXPECT_EQ(p.inputs[0].biotite->P, 0);  // the results row's pressure: none, so no temperature
      EXPECT_EQ(summary[0].without_pressure, 1);
      EXPECT_EQ(summary[0].with_temperature, 1);
    } else {
      EXPECT_DOUBLE_EQ(p.inputs[0].biotite->P, (4 + (c.garnet_P == c.garnet_P ? c.garnet_P : c.run_P)) / 2);
      EXPECT_EQ(summary[0].with_temperature, 2);
      // Two pairs: the median is the mean of the two.
      EXPECT_DOUBLE_EQ(summary[0].median, (rows[0].celsius[0] + rows[1].celsius[0]) / 2);
      EXPECT_EQ(summary[0].min, std::min(rows[0].celsius[0], rows[1].celsius[0]));
    }
  }
}

// "Pair with Garnets" fills the partner blocks; a block the user typed wins and stays; pairing again
// replaces only what it wrote, and a cell the user edited since is the user's.
TEST(Pairing, FilledCellsAndTypedOnes) {
  entry::AnalysisTable table(10);
  for (int r = 1; r <= 3; ++r) {
    table.set_text(r, engine::sample_column, "S_g" + std::to_string(r));
    table.set_text(r, engine::sio2_column, "38.5");
  }
  constexpr int bt_P = 49, bt_AlVI = 50, bt_Mg = 53, cpx_P = 55;
  table.set_text(1, bt_AlVI, "0.5");  // typed: row 1's biotite block is the user's
  const std::vector<PairingGarnet> garnets = table_garnets(table, 10, {});
  ASSERT_EQ(garnets.size(), 3u);
  PairingOptions options;
  options.pressure = 6;
  const Pairing p = pair_analyses(garnets, {partner("S_bt", PartnerMineral::biotite)}, options);

  PartnerCellFill fill = partner_cell_fill(table, garnets, p, {});
  EXPECT_EQ(fill.typed_blocks, 1);
  EXPECT_EQ(fill.typed_rows, std::vector<int>{1});
  for (const PartnerCellFill::Cell& c : fill.cells) {
    EXPECT_NE(c.row, 1);
    table.set_text(c.row, c.column, c.text);
  }
  EXPECT_EQ(table.text(1, bt_AlVI), "0.5");
  EXPECT_EQ(table.text(1, bt_P), "");
  EXPECT_EQ(table.text(2, bt_P), "6");
  EXPECT_EQ(table.text(2, cpx_P), "");
  EXPECT_NEAR(std::stod(table.text(2, bt_Mg)), p.inputs[1].biotite->Mg, 5e-5);  // to 4 decimals

  // The user edits one filled cell of row 3; pairing again with the pressure gone keeps row 3's block
  // (it is the user's now) and empties the pressure it wrote in row 2.
  table.set_text(3, bt_Mg, "1.2");
  options.pressure = none;
  const Pairing again = pair_analyses(garnets, {partner("S_bt", PartnerMineral::biotite)}, options);
  fill = partner_cell_fill(table, garnets, again, fill.filled);
  for (const PartnerCellFill::Cell& c : fill.cells) table.set_text(c.row, c.column, c.text);
  EXPECT_EQ(table.text(2, bt_P), "");
  EXPECT_FALSE(table.text(2, bt_AlVI).empty());
  EXPECT_EQ(table.text(3, bt_Mg), "1.2");
  EXPECT_EQ(table.text(3, bt_P), "6");
  EXPECT_EQ(fill.typed_rows, (std::vector<int>{1, 3}));

  // The run: a typed block is what the results row uses, and the run says the pairing was not.
  ResultsTable results(false);
  const PairedRun run = run_paired_calculation(
      table, 10, {}, results, {{partner("S_bt", PartnerMineral::biotite)}, {}, options, fill.filled});
  ASSERT_EQ(run.pairs.size(), 3u);
  EXPECT_NE(run.pairs[0].note.find("typed in its row"), std::string::npos) << run.pairs[0].note;
  EXPECT_EQ(run.pairs[1].note.find("typed"), std::string::npos) << run.pairs[1].note;  // pairing's cells
  EXPECT_NE(run.pairs[2].note.find("typed in its row"), std::string::npos) << run.pairs[2].note;
}

}  // namespace
}  // namespace kolbex::results

namespace kolbex::results {
namespace {

// A biotite typed by hand on 22 oxygens (PET's biotite doubled) is flagged on its Al(VI) results column,
// where the window marks it and kolbex-calc names it; the same biotite on 11 oxygens is not.
TEST(Pairing, HandTypedBiotiteOn22OxygensIsFlagged) {
  CalculatedAnalysis a = pet_garnet();
  for (const double factor : {1.0, 2.0}) {
    SCOPED_TRACE(factor);
    a.input.partners.biotite =
        thermometry::BiotiteInput{6, 0.5036 * factor, 0.0813 * factor, 1.1601 * factor, 1.1314 * factor};
    const std::vector<QualityFlag> flags = assess_quality(a.input, a.result, {}, {});
    const auto basis = std::find_if(flags.begin(), flags.end(),
                                    [](const QualityFlag& f) { return f.kind == Quality::biotite_basis; });
    ASSERT_EQ(basis != flags.end(), factor == 2.0);
    if (basis != flags.end()) {
      EXPECT_EQ(basis->column, 143);  // "[Al(VI)" of the results
      EXPECT_NE(basis->note.find("22 oxygens"), std::string::npos) << basis->note;
    }
  }
}

}  // namespace
}  // namespace kolbex::results
