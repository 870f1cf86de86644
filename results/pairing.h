#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "thermometry/exchange_inputs.h"
#include "thermometry/partner_analysis.h"

namespace kolbex::results {

// Which partner analyses go with which garnet analysis. Per garnet and per partner mineral, the first rule
// that finds a partner wins, and a pair never joins two rock samples:
//   1. a pair key present in both rows;
//   2. the same sample and, both carrying a position, the position rule: a garnet rim with matrix, rim or
//      contact partners, a garnet core with inclusions;
//   3. every partner analysis of that mineral in the same sample.
// A partner with a pair key pairs by its key alone.

enum class PairRule : std::uint8_t { key, position, sample };
std::string_view pair_rule_name(PairRule rule);  // "pair key", "position", "sample"

// Where a pair's pressure came from: the partner's row, the garnet's, the pressure of the run, or nowhere
// (the pair then has no temperatures).
enum class PressureSource : std::uint8_t { partner, garnet, run, none };
std::string_view pressure_source_name(PressureSource source);  // "partner", "garnet", "run", "none"

// A garnet analysis as the pairing sees it.
struct PairingGarnet {
  int row = 0;            // its row of the table or the file (1 the first)
  std::string sample_no;  // its Sample No
  thermometry::GarnetContext context;
};

struct PairingOptions {
  thermometry::SampleRule rule;                // a sample from a Sample No or a label
  double pressure = thermometry::no_pressure;  // of the run, kbar: for pairs without their own
  thermometry::PyroxeneIron iron = thermometry::PyroxeneIron::charge_balance;
};

// One garnet-partner pair.
struct Pair {
  std::size_t garnet = 0, partner = 0;  // indices into the pairing's garnets and partners
  thermometry::PartnerMineral mineral{};
  PairRule rule{};
  double P = thermometry::no_pressure;  // kbar
  PressureSource source = PressureSource::none;
};

struct Pairing {
  std::vector<std::string> garnet_samples;                 // the sample of each garnet
  std::vector<std::string> partner_samples;                // the sample of each partner analysis
  std::vector<std::string> partner_labels;                 // and its label
  std::vector<thermometry::RecalculatedPartner> partners;  // each recalculated
  std::vector<Pair> pairs;                                 // by garnet, then mineral, then partner
  std::vector<std::size_t> first_pair;                     // of each garnet, and one past the last
  // The partner inputs of each garnet's results row: of each mineral, the mean of its pairs' formulas at
  // the mean of their pressures (P 0, so no temperature, when a pair has none); and how many were averaged.
  std::vector<thermometry::PartnerInputs> inputs;
  std::vector<std::array<int, 3>> averaged;
  // What could not be paired, one line each: partners without a formula or a mineral, partners whose key no
  // garnet has, keyed pairs refused for joining two samples.
  std::vector<std::string> notes;

  // The pairs of garnet `g`.
  std::size_t pairs_begin(std::size_t g) const { return first_pair[g]; }
  std::size_t pairs_end(std::size_t g) const { return first_pair[g + 1]; }
};

// The sample of an analysis: the rock sample it was given, or the one its Sample No (label) gives by the
// rule.
std::string sample_of(const std::string& given, std::string_view sample_no,
                      const thermometry::SampleRule& rule);

Pairing pair_analyses(const std::vector<PairingGarnet>& garnets,
                      const std::vector<thermometry::PartnerAnalysis>& partners,
                      const PairingOptions& options);

// What a pairing did, for the window and kolbex-calc: "212 garnets paired: 180 with biotite, mean of 3–7
// analyses; 32 without a partner in their sample". UTF-8.
std::string pairing_line(const Pairing& pairing);

}  // namespace kolbex::results
