#include "results/pairing.h"

#include <algorithm>
#include <cmath>

namespace kolbex::results {
namespace {

using thermometry::PartnerMineral;
using thermometry::Position;

constexpr std::array<PartnerMineral, 3> minerals = {PartnerMineral::biotite, PartnerMineral::clinopyroxene,
                                                    PartnerMineral::orthopyroxene};

std::size_t index_of(PartnerMineral m) { return static_cast<std::size_t>(m); }

// A garnet rim goes with matrix, rim or contact partners, a garnet core with inclusions.
bool positions_match(Position garnet, Position partner) {
  switch (garnet) {
    case Position::rim:
      return partner == Position::matrix || partner == Position::rim || partner == Position::contact;
    case Position::core: return partner == Position::inclusion;
    default: return false;
  }
}

std::string_view mineral_word(PartnerMineral m) {
  switch (m) {
    case PartnerMineral::biotite: return "biotite";
    case PartnerMineral::clinopyroxene: return "clinopyroxene";
    case PartnerMineral::orthopyroxene: return "orthopyroxene";
  }
  return {};
}

std::string partner_name(const thermometry::PartnerAnalysis& p, std::size_t index) {
  return "partner " + std::to_string(index + 1) + (p.label.empty() ? std::string() : " (" + p.label + ")");
}

// The mean of the partners' thermometer amounts, at pressure P.
void add_amounts(thermometry::PartnerInputs& sum, const thermometry::PartnerInputs& one) {
  if (one.biotite) {
    auto& s = sum.biotite ? *sum.biotite : sum.biotite.emplace();
    s.AlVI += one.biotite->AlVI, s.Ti += one.biotite->Ti, s.Fe2 += one.biotite->Fe2, s.Mg += one.biotite->Mg;
  }
  if (one.clinopyroxene) {
    auto& s = sum.clinopyroxene ? *sum.clinopyroxene : sum.clinopyroxene.emplace();
    s.AlTot += one.clinopyroxene->AlTot, s.FeTot += one.clinopyroxene->FeTot;
    s.Fe2 += one.clinopyroxene->Fe2, s.Mg += one.clinopyroxene->Mg;
  }
  if (one.orthopyroxene) {
    auto& s = sum.orthopyroxene ? *sum.orthopyroxene : sum.orthopyroxene.emplace();
    s.AlTot += one.orthopyroxene->AlTot, s.Fe2 += one.orthopyroxene->Fe2, s.Mg += one.orthopyroxene->Mg;
  }
}

void divide_amounts(thermometry::PartnerInputs& sum, PartnerMineral m, double n, double P) {
  switch (m) {
    case PartnerMineral::biotite: {
      auto& s = *sum.biotite;
      s.AlVI /= n, s.Ti /= n, s.Fe2 /= n, s.Mg /= n, s.P = P;
      break;
    }
    case PartnerMineral::clinopyroxene: {
      auto& s = *sum.clinopyroxene;
      s.AlTot /= n, s.FeTot /= n, s.Fe2 /= n, s.Mg /= n, s.P = P;
      break;
    }
    case PartnerMineral::orthopyroxene: {
      auto& s = *sum.orthopyroxene;
      s.AlTot /= n, s.Fe2 /= n, s.Mg /= n, s.P = P;
      break;
    }
  }
}

}  // namespace

std::string_view pair_rule_name(PairRule rule) {
  switch (rule) {
    case PairRule::key: return "pair key";
    case PairRule::position: return "position";
    case PairRule::sample: return "sample";
  }
  return {};
}

std::string_view pressure_source_name(PressureSource source) {
  switch (source) {
    case PressureSource::partner: return "partner";
    case PressureSource::garnet: return "garnet";
    case PressureSource::run: return "run";
    case PressureSource::none: return "none";
  }
  return {};
}

std::string sample_of(const std::string& given, std::string_view sample_no,
                      const thermometry::SampleRule& rule) {
  return given.empty() ? thermometry::sample_of(sample_no, rule) : given;
}

Pairing pair_analyses(const std::vector<PairingGarnet>& garnets,
                      const std::vector<thermometry::PartnerAnalysis>& partners,
                      const PairingOptions& options) {
  Pairing out;
  out.partners.reserve(partners.size());
  for (std::size_t p = 0; p < partners.size(); ++p) {
    out.partners.push_back(thermometry::recalculate_partner(partners[p], options.iron));
    out.partner_samples.push_back(sample_of(partners[p].sample, partners[p].label, options.rule));
    out.partner_labels.push_back(partners[p].label);
    if (!out.partners.back().usable())
      out.notes.push_back(partner_name(partners[p], p) + " left out: " + out.partners.back().note);
  }
  for (const PairingGarnet& g : garnets)
    out.garnet_samples.push_back(sample_of(g.context.sample, g.sample_no, options.rule));

  // A keyed partner pairs with the garnets of its key alone; one whose key no garnet has is said.
  std::vector<bool> key_used(partners.size(), false);
  out.first_pair.reserve(garnets.size() + 1);
  out.inputs.resize(garnets.size());
  out.averaged.resize(garnets.size(), {0, 0, 0});
  std::vector<std::size_t> found;
  for (std::size_t g = 0; g < garnets.size(); ++g) {
    out.first_pair.push_back(out.pairs.size());
    const thermometry::GarnetContext& gc = garnets[g].context;
    for (const PartnerMineral m : minerals) {
      const auto candidate = [&](std::size_t p) {
        return out.partners[p].usable() && out.partners[p].mineral == m;
      };
      PairRule rule = PairRule::key;
      found.clear();
      if (!gc.pair_key.empty())
        for (std::size_t p = 0; p < partners.size(); ++p) {
          if (!candidate(p) || partners[p].pair_key != gc.pair_key) continue;
          key_used[p] = true;
          if (out.partner_samples[p] != out.garnet_samples[g]) {
            out.notes.push_back(partner_name(partners[p], p) + " not paired with the garnet of row " +
                                std::to_string(garnets[g].row) + ": the pair key \"" + gc.pair_key +
                                "\" joins two samples, \"" + out.partner_samples[p] + "\" and \"" +
                                out.garnet_samples[g] + "\"");
            continue;
          }
          found.push_back(p);
        }
      const auto same_sample = [&](std::size_t p) {
        return candidate(p) && partners[p].pair_key.empty() &&
               out.partner_samples[p] == out.garnet_samples[g];
      };
      if (found.empty() && gc.position != Position::none) {
        rule = PairRule::position;
        for (std::size_t p = 0; p < partners.size(); ++p)
          if (same_sample(p) && positions_match(gc.position, partners[p].position)) found.push_back(p);
      }
      if (found.empty()) {
        rule = PairRule::sample;
        for (std::size_t p = 0; p < partners.size(); ++p)
          if (same_sample(p)) found.push_back(p);
      }
      if (found.empty()) continue;

      thermometry::PartnerInputs sum;
      double P_sum = 0;
      bool every_pressure = true;
      for (const std::size_t p : found) {
        Pair pair{g, p, m, rule, thermometry::no_pressure, PressureSource::none};
        if (!std::isnan(partners[p].P))
          pair.P = partners[p].P, pair.source = PressureSource::partner;
        else if (!std::isnan(gc.P))
          pair.P = gc.P, pair.source = PressureSource::garnet;
        else if (!std::isnan(options.pressure))
          pair.P = options.pressure, pair.source = PressureSource::run;
        every_pressure = every_pressure && pair.source != PressureSource::none;
        if (pair.source != PressureSource::none) P_sum += pair.P;
        add_amounts(sum, out.partners[p].amounts);
        out.pairs.push_back(pair);
      }
      const double n = static_cast<double>(found.size());
      divide_amounts(sum, m, n, every_pressure ? P_sum / n : 0);
      switch (m) {
        case PartnerMineral::biotite: out.inputs[g].biotite = sum.biotite; break;
        case PartnerMineral::clinopyroxene: out.inputs[g].clinopyroxene = sum.clinopyroxene; break;
        case PartnerMineral::orthopyroxene: out.inputs[g].orthopyroxene = sum.orthopyroxene; break;
      }
      out.averaged[g][index_of(m)] = static_cast<int>(found.size());
    }
  }
  out.first_pair.push_back(out.pairs.size());
  for (std::size_t p = 0; p < partners.size(); ++p)
    if (!partners[p].pair_key.empty() && !key_used[p] && out.partners[p].usable())
      out.notes.push_back(partner_name(partners[p], p) + " not paired: no garnet has its pair key \"" +
                          partners[p].pair_key + "\"");
  return out;
}

std::string pairing_line(const Pairing& pairing) {
  const std::size_t garnets = pairing.averaged.size();
  std::size_t without = 0;
  std::string line = std::to_string(garnets) + (garnets == 1 ? " garnet paired: " : " garnets paired: ");
  std::string parts;
  for (const PartnerMineral m : minerals) {
    int paired = 0, least = 0, most = 0;
    for (const auto& a : pairing.averaged) {
      const int n = a[index_of(m)];
      if (n == 0) continue;
      least = paired == 0 ? n : std::min(least, n);
      most = std::max(most, n);
      ++paired;
    }
    if (paired == 0) continue;
    if (!parts.empty()) parts += "; ";
    parts += std::to_string(paired) + " with " + std::string(mineral_word(m)) + ", ";
    if (most == 1)
      parts += "1 analysis each";
    else if (least == most)
      parts += "mean of " + std::to_string(most) + " analyses";
    else
      parts += "mean of " + std::to_string(least) + "\u2013" + std::to_string(most) + " analyses";
  }
  for (const auto& a : pairing.averaged) without += a[0] == 0 && a[1] == 0 && a[2] == 0;
  if (parts.empty())
    return "none of " + std::to_string(garnets) + (garnets == 1 ? " garnet" : " garnets") +
           " paired: no usable partner analysis in their samples";
  line += parts;
  if (without > 0 && without < garnets)
    line += "; " + std::to_string(without) + " without a partner in their sample";
  return line;
}

}  // namespace kolbex::results
