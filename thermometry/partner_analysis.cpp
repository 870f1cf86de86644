#include "thermometry/partner_analysis.h"

#include <array>
#include <cctype>

namespace kolbex::thermometry {
namespace {

// A name as a key: letters only, lower case ("Omp.", "Cpx " and "cpx" are one).
std::string key_of(std::string_view name) {
  std::string key;
  for (const char ch : name)
    if (std::isalpha(static_cast<unsigned char>(ch)))
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return key;
}

struct MineralName {
  std::string_view key;
  Mineral mineral;
};

constexpr std::array<MineralName, 23> mineral_names = {{
    {"grt", Mineral::garnet},
    {"gt", Mineral::garnet},
    {"garnet", Mineral::garnet},
    {"bt", Mineral::biotite},
    {"bi", Mineral::biotite},
    {"biotite", Mineral::biotite},
    {"cpx", Mineral::clinopyroxene},
    {"omp", Mineral::clinopyroxene},
    {"di", Mineral::clinopyroxene},
    {"aug", Mineral::clinopyroxene},
    {"clinopyroxene", Mineral::clinopyroxene},
    {"omphacite", Mineral::clinopyroxene},
    {"diopside", Mineral::clinopyroxene},
    {"augite", Mineral::clinopyroxene},
    {"opx", Mineral::orthopyroxene},
    {"en", Mineral::orthopyroxene},
    {"hy", Mineral::orthopyroxene},
    {"hyp", Mineral::orthopyroxene},
    {"orthopyroxene", Mineral::orthopyroxene},
    {"enstatite", Mineral::orthopyroxene},
    {"hypersthene", Mineral::orthopyroxene},
    {"bio", Mineral::biotite},
    {"gar", Mineral::garnet},
}};

}  // namespace

std::optional<Mineral> mineral_named(std::string_view name) {
  const std::string key = key_of(name);
  for (const MineralName& m : mineral_names)
    if (m.key == key) return m.mineral;
  return std::nullopt;
}

std::string_view mineral_abbreviation(Mineral mineral) {
  switch (mineral) {
    case Mineral::garnet: return "Grt";
    case Mineral::biotite: return "Bt";
    case Mineral::clinopyroxene: return "Cpx";
    case Mineral::orthopyroxene: return "Opx";
  }
  return {};
}

std::optional<PartnerMineral> partner_of(Mineral mineral) {
  switch (mineral) {
    case Mineral::biotite: return PartnerMineral::biotite;
    case Mineral::clinopyroxene: return PartnerMineral::clinopyroxene;
    case Mineral::orthopyroxene: return PartnerMineral::orthopyroxene;
    case Mineral::garnet: break;
  }
  return std::nullopt;
}

Mineral mineral_of(PartnerMineral partner) {
  switch (partner) {
    case PartnerMineral::biotite: return Mineral::biotite;
    case PartnerMineral::clinopyroxene: return Mineral::clinopyroxene;
    case PartnerMineral::orthopyroxene: return Mineral::orthopyroxene;
  }
  return Mineral::biotite;
}

Position position_named(std::string_view name) {
  const std::string key = key_of(name);
  if (key == "rim") return Position::rim;
  if (key == "core") return Position::core;
  if (key == "matrix" || key == "mtx") return Position::matrix;
  if (key == "inclusion" || key == "incl" || key == "inc") return Position::inclusion;
  if (key == "contact") return Position::contact;
  return Position::none;
}

std::string_view position_name(Position position) {
  switch (position) {
    case Position::none: return {};
    case Position::rim: return "rim";
    case Position::core: return "core";
    case Position::matrix: return "matrix";
    case Position::inclusion: return "inclusion";
    case Position::contact: return "contact";
  }
  return {};
}

std::string sample_of(std::string_view sample_no, const SampleRule& rule) {
  while (!sample_no.empty() && sample_no.front() == ' ') sample_no.remove_prefix(1);
  while (!sample_no.empty() && sample_no.back() == ' ') sample_no.remove_suffix(1);
  if (rule.whole || (rule.prefix == 0 && rule.separators.empty())) return std::string(sample_no);
  if (rule.prefix > 0) {
    // Characters, not bytes: a UTF-8 sequence is never cut.
    std::size_t end = 0;
    for (std::size_t n = 0; end < sample_no.size() && n < rule.prefix; ++n) do
        ++end;
      while (end < sample_no.size() && (static_cast<unsigned char>(sample_no[end]) & 0xC0) == 0x80);
    return std::string(sample_no.substr(0, end));
  }
  return std::string(sample_no.substr(0, sample_no.find_first_of(rule.separators)));
}

std::string sample_rule_text(const SampleRule& rule) {
  if (rule.whole || (rule.prefix == 0 && rule.separators.empty())) return "whole";
  if (rule.prefix > 0) return "prefix:" + std::to_string(rule.prefix);
  return "upto:" + rule.separators;
}

std::optional<SampleRule> sample_rule_named(std::string_view text) {
  SampleRule rule;
  if (text == "whole") {
    rule.whole = true;
    return rule;
  }
  if (text.starts_with("upto:") && text.size() > 5) {
    rule.separators = std::string(text.substr(5));
    return rule;
  }
  if (text.starts_with("prefix:") && text.size() > 7) {
    std::size_t n = 0;
    for (const char c : text.substr(7)) {
      if (c < '0' || c > '9' || n > 100000) return std::nullopt;
      n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    if (n == 0) return std::nullopt;
    rule.prefix = n;
    return rule;
  }
  return std::nullopt;
}

std::string describe(const SampleRule& rule) {
  if (rule.whole || (rule.prefix == 0 && rule.separators.empty())) return "the whole Sample No";
  if (rule.prefix > 0)
    return "the first " + std::to_string(rule.prefix) + (rule.prefix == 1 ? " character" : " characters") +
           " of Sample No";
  std::string out = "the start of Sample No up to the first ";
  for (std::size_t i = 0; i < rule.separators.size(); ++i) {
    if (i > 0) out += i + 1 == rule.separators.size() ? " or " : ", ";
    out +=
        rule.separators[i] == ' ' ? std::string("blank") : "\"" + std::string(1, rule.separators[i]) + "\"";
  }
  return out;
}

RecalculatedPartner recalculate_partner(const PartnerAnalysis& analysis, PyroxeneIron iron) {
  RecalculatedPartner r;
  r.mineral = analysis.mineral;
  if (!r.mineral) {
    const PartnerIdentification id = identify_partner(analysis.oxides);
    r.mineral = id.mineral;
    r.identified = id.mineral.has_value();
    r.note = id.mineral ? "taken for " + std::string(mineral_abbreviation(mineral_of(*id.mineral))) +
                              " by its composition: " + id.composition
                        : "no mineral given, and its composition is no partner's: " + id.composition;
    if (!r.mineral) return r;
  }
  if (*r.mineral == PartnerMineral::biotite) {
    r.biotite = recalculate_biotite(analysis.oxides);
    if (r.biotite) {
      r.method = r.biotite->method;
      r.amounts.biotite = biotite_input(*r.biotite, 0);
    }
  } else {
    r.pyroxene = recalculate_pyroxene(analysis.oxides, iron);
    if (r.pyroxene) {
      r.method = r.pyroxene->method;
      if (*r.mineral == PartnerMineral::clinopyroxene)
        r.amounts.clinopyroxene = clinopyroxene_input(*r.pyroxene, 0);
      else
        r.amounts.orthopyroxene = orthopyroxene_input(*r.pyroxene, 0);
    }
  }
  if (!r.usable()) r.note = "no formula: no oxide above 0, no oxygen, or a value that is not a number";
  return r;
}

}  // namespace kolbex::thermometry
