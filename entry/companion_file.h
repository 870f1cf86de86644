#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "entry/partner_table.h"
#include "thermometry/partner_analysis.h"

namespace kolbex::entry {

// What a data set holds beyond the analysis table's 64 columns, kept in one companion file beside its
// ".gsg" (NAME.kolbex.csv), so that the data set file itself stays as every earlier version wrote it.
//
// The companion is a plain CSV in UTF-8 in the very shape an import by headings reads: a heading row, then
// one row per garnet analysis that has anything beyond the table (keyed by its table row, with its Sample
// No to check that the row is still the same analysis) and one row per partner analysis:
//   Mineral,Table row,Sample No,Rock sample,Position,Pair key,P (kbar),Filled,SiO2,...,Cl
// "Filled" names the analysis-table columns of a garnet's row that pairing filled ("54 55 56 57 58"), so
// that pairing again replaces those and never a value the user typed.

struct CompanionGarnet {
  int row = 0;            // the analysis-table row, 1 the first
  std::string sample_no;  // its Sample No when the companion was written
  thermometry::GarnetContext context;
  std::vector<int> filled;  // analysis-table columns pairing filled, ascending
  bool operator==(const CompanionGarnet&) const = default;
};

// The options the window paired with, written in a row above the headings (which an import skips):
//   Pairing,P (kbar),6.5,Sample rule,upto:_ ,Pyroxene iron,charge balance
struct CompanionPairing {
  thermometry::SampleRule rule;
  double pressure = thermometry::no_pressure;
  thermometry::PyroxeneIron iron = thermometry::PyroxeneIron::charge_balance;
  bool operator==(const CompanionPairing& o) const {
    return rule == o.rule && iron == o.iron &&
           (pressure == o.pressure || (pressure != pressure && o.pressure != o.pressure));
  }
};

struct Companion {
  std::optional<CompanionPairing> pairing;
  std::vector<CompanionGarnet> garnets;  // by ascending row
  std::vector<PartnerCells> partners;    // as the Partner Analyses window holds them: texts, kept as typed
  bool empty() const { return garnets.empty() && partners.empty(); }
};

// NAME.kolbex.csv beside NAME.gsg.
std::filesystem::path companion_path(const std::filesystem::path& data_set);

// The companion's text.
std::string companion_text(const Companion& companion);

// Writes the companion of the data set `data_set`; an empty companion removes one left from before, so
// that it cannot be read with a data set it no longer belongs to. False with the reason.
bool write_companion(const std::filesystem::path& data_set, const Companion& companion, std::string& error);

// Reads the companion beside `data_set`. True with `found` false when there is none; false with the reason
// when one is there and cannot be read as a companion.
bool read_companion(const std::filesystem::path& data_set, Companion& companion, bool& found,
                    std::string& error);
// The same from a companion's text.
bool parse_companion(std::string_view text, Companion& companion, std::string& error);

}  // namespace kolbex::entry
