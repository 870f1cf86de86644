#include "thermometry/partner_formula.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/oxide_catalogue.h"

namespace kolbex::thermometry {
namespace {

namespace oxide = engine::oxide;

// One oxide of a partner analysis: its field, molar mass M (g/mol), the atoms n one formula unit of it
// holds, the oxygens o per atom (its cation's charge is 2 o) and the formula's field for that atom.
struct PartnerOxideEntry {
  std::string_view name;
  double PartnerOxides::*oxide;
  double M;
  double n;
  double o;
  double PartnerCations::*apfu;
};

constexpr double M(oxide::Index e) { return engine::OxideCatalogue[e].M; }

// The oxides in formula order. Molar masses are the garnet catalogue's where it has the oxide; the others
// are summed from atomic weights of the same vintage (IUPAC 2001): K 39.0983, Ba 137.327, Ni 58.6934,
// Cl 35.453, O 15.9994.
//
// F and Cl have o = 0: they are not counted among the oxygens. The anhydrous 11-oxygen basis of biotite
// is a charge basis: 11 O equivalents are 22 positive charges, those of K(Mg,Fe)3 AlSi3 O10 (OH)2. F and
// Cl replace OH on the hydroxyl site, not O, so they change neither the cation charges nor the basis.
// Subtracting their oxygen equivalent (the O = F, Cl of an analysis total) belongs to a basis of 12
// anions, O10 (OH,F,Cl)2, and would need the OH, which the probe does not measure.
constexpr std::array<PartnerOxideEntry, 17> partner_oxides = {{
    {"SiO2", &PartnerOxides::SiO2, M(oxide::SiO2), 1, 2, &PartnerCations::Si},
    {"TiO2", &PartnerOxides::TiO2, M(oxide::TiO2), 1, 2, &PartnerCations::Ti},
    {"Al2O3", &PartnerOxides::Al2O3, M(oxide::Al2O3), 2, 1.5, &PartnerCations::Al},
    {"Cr2O3", &PartnerOxides::Cr2O3, M(oxide::Cr2O3), 2, 1.5, &PartnerCations::Cr},
    {"V2O3", &PartnerOxides::V2O3, M(oxide::V2O3), 2, 1.5, &PartnerCations::V},
    {"Fe2O3", &PartnerOxides::Fe2O3, M(oxide::Fe2O3), 2, 1.5, &PartnerCations::Fe3},
    {"FeO", &PartnerOxides::FeO, M(oxide::FeO), 1, 1, &PartnerCations::Fe2},
    {"MnO", &PartnerOxides::MnO, M(oxide::MnO), 1, 1, &PartnerCations::Mn},
    {"MgO", &PartnerOxides::MgO, M(oxide::MgO), 1, 1, &PartnerCations::Mg},
    {"NiO", &PartnerOxides::NiO, 74.6928, 1, 1, &PartnerCations::Ni},
    {"ZnO", &PartnerOxides::ZnO, M(oxide::ZnO), 1, 1, &PartnerCations::Zn},
    {"CaO", &PartnerOxides::CaO, M(oxide::CaO), 1, 1, &PartnerCations::Ca},
    {"BaO", &PartnerOxides::BaO, 153.3264, 1, 1, &PartnerCations::Ba},
    {"Na2O", &PartnerOxides::Na2O, M(oxide::Na2O), 2, 0.5, &PartnerCations::Na},
    {"K2O", &PartnerOxides::K2O, 94.1960, 2, 0.5, &PartnerCations::K},
    {"F", &PartnerOxides::F, M(oxide::F), 1, 0, &PartnerCations::F},
    {"Cl", &PartnerOxides::Cl, 35.453, 1, 0, &PartnerCations::Cl},
}};

// Every field of both structures appears in exactly one row.
constexpr bool covers_every_field() {
  if (partner_oxides.size() * sizeof(double) != sizeof(PartnerOxides)) return false;
  if (partner_oxides.size() * sizeof(double) != sizeof(PartnerCations)) return false;
  for (std::size_t i = 0; i < partner_oxides.size(); ++i)
    for (std::size_t j = i + 1; j < partner_oxides.size(); ++j)
      if (partner_oxides[i].oxide == partner_oxides[j].oxide ||
          partner_oxides[i].apfu == partner_oxides[j].apfu)
        return false;
  return true;
}
static_assert(covers_every_field());
static_assert(partner_oxides.size() == partner_oxide_count);

bool is_anion(const PartnerOxideEntry& e) { return e.o == 0; }

}  // namespace

double PartnerOxides::*partner_oxide(std::string_view name) {
  for (const PartnerOxideEntry& e : partner_oxides)
    if (e.name == name) return e.oxide;
  return nullptr;
}

std::string_view partner_oxide_name(std::size_t index) {
  return index < partner_oxides.size() ? partner_oxides[index].name : std::string_view();
}

double PartnerOxides::*partner_oxide_field(std::size_t index) {
  return index < partner_oxides.size() ? partner_oxides[index].oxide : nullptr;
}

namespace {

bool ferric_iron_measured(const PartnerOxides& w) { return w.Fe2O3 > 0; }

double cation_sum(const PartnerCations& x) {
  double sum = 0;
  for (const PartnerOxideEntry& e : partner_oxides)
    if (!is_anion(e)) sum += x.*e.apfu;
  return sum;
}

void scale(PartnerCations& x, double factor) {
  for (const PartnerOxideEntry& e : partner_oxides) x.*e.apfu *= factor;
}

bool all_finite(const PartnerCations& x) {
  for (const PartnerOxideEntry& e : partner_oxides)
    if (!std::isfinite(x.*e.apfu)) return false;
  return true;
}

// Atoms on `oxygens` O equivalents, iron as analysed; an Fe2O3 not above 0 is no measurement and
// contributes nothing.
std::optional<PartnerCations> on_oxygens(const PartnerOxides& w, double oxygens) {
  PartnerCations x;
  double oxygen = 0;
  for (const PartnerOxideEntry& e : partner_oxides) {
    const double wt = w.*e.oxide;
    if (!std::isfinite(wt)) return std::nullopt;
    if (e.oxide == &PartnerOxides::Fe2O3 && !ferric_iron_measured(w)) continue;
    x.*e.apfu = wt / e.M * e.n;
    oxygen += x.*e.apfu * e.o;
  }
  if (!(oxygen > 0)) return std::nullopt;  // only the oxides bring oxygen: none of them above 0
  scale(x, oxygens / oxygen);
  if (!all_finite(x)) return std::nullopt;
  return x;
}

// x with `decimals` decimals, independent of the locale.
std::string fixed(double x, int decimals) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  return r.ec == std::errc{} ? std::string(buffer, r.ptr) : std::string("?");
}

// The Ca + Na and Ca limits of identification on 6 oxygens, apfu, and the stoichiometry a pyroxene
// analysis keeps: 4 cations on 6 oxygens, up to about 4.2 when Fe3+ is present but analysed as FeO
// (S = 4 / (1 - Fe3+ / 12)), and Si + Al(IV) = 2 on the tetrahedral site with Al(IV) rarely above 0.3.
// Feldspar has 3.75 cations on 6 oxygens, quartz 3, muscovite 3.8, olivine 4.5, garnet 4 with Si 1.5,
// anthophyllite 3.9 with Si 2.09.
constexpr double biotite_K2O = 6, biotite_FeO_MgO = 10;  // wt%
constexpr double clinopyroxene_CaNa = 0.5, orthopyroxene_Ca = 0.1;
constexpr double pyroxene_S_min = 3.9, pyroxene_S_max = 4.2;
constexpr double pyroxene_Si_min = 1.7, pyroxene_Si_max = 2.05;

// The octahedral sum of an 11-oxygen biotite is at most 3; on 22 oxygens it is about twice that.
constexpr double biotite_11_oxygen_octahedral_max = 3.2;

}  // namespace

std::string_view ferric_iron_method_text(FerricIronMethod method) {
  switch (method) {
    case FerricIronMethod::measured: return "Fe3+ from the measured Fe2O3";
    case FerricIronMethod::charge_balance: return "Fe3+ by charge balance (Droop 1987)";
    case FerricIronMethod::all_ferrous: return "all Fe as Fe2+";
  }
  return {};
}

std::optional<BiotiteFormula> recalculate_biotite(const PartnerOxides& w) {
  const std::optional<PartnerCations> x = on_oxygens(w, 11);
  if (!x) return std::nullopt;
  BiotiteFormula f;
  f.apfu = *x;
  f.AlIV = std::fmin(x->Al, std::fmax(0.0, 4 - x->Si));
  f.AlVI = x->Al - f.AlIV;
  f.cation_sum = cation_sum(*x);
  f.method = ferric_iron_measured(w) ? FerricIronMethod::measured : FerricIronMethod::all_ferrous;
  return f;
}

std::optional<PyroxeneFormula> recalculate_pyroxene(const PartnerOxides& w, PyroxeneIron iron) {
  const std::optional<PartnerCations> x = on_oxygens(w, 6);
  if (!x) return std::nullopt;
  PyroxeneFormula f;
  f.apfu = *x;
  f.S = cation_sum(*x);
  f.cation_sum = f.S;
  if (ferric_iron_measured(w)) {
    f.method = FerricIronMethod::measured;
  } else if (iron == PyroxeneIron::all_ferrous) {
    f.method = FerricIronMethod::all_ferrous;
  } else {
    f.method = FerricIronMethod::charge_balance;
    if (f.S > 4) {
      scale(f.apfu, 4 / f.S);
      f.cation_sum = 4;
      const double Fe = f.apfu.Fe2;
      f.apfu.Fe3 = std::fmax(0.0, std::fmin(Fe, 12 * (1 - 4 / f.S)));
      f.apfu.Fe2 = Fe - f.apfu.Fe3;
    }
  }
  return f;
}

BiotiteInput biotite_input(const BiotiteFormula& f, double P) {
  return {P, f.AlVI, f.apfu.Ti, f.apfu.Fe2, f.apfu.Mg};
}

ClinopyroxeneInput clinopyroxene_input(const PyroxeneFormula& f, double P) {
  return {P, f.apfu.Al, f.FeTot(), f.apfu.Fe2, f.apfu.Mg};
}

OrthopyroxeneInput orthopyroxene_input(const PyroxeneFormula& f, double P) {
  return {P, f.apfu.Al, f.apfu.Fe2, f.apfu.Mg};
}

PartnerIdentification identify_partner(const PartnerOxides& w) {
  // FeO + MgO with all iron as FeO: a measured Fe2O3 counts as 2 FeO per Fe2O3.
  const double FeO = w.FeO + (ferric_iron_measured(w) ? w.Fe2O3 * 2 * M(oxide::FeO) / M(oxide::Fe2O3) : 0);
  const double FeO_MgO = FeO + w.MgO;
  if (w.K2O >= biotite_K2O) {
    const std::string composition =
        "K2O " + fixed(w.K2O, 2) + " wt%, FeO + MgO " + fixed(FeO_MgO, 2) + " wt%";
    if (FeO_MgO >= biotite_FeO_MgO) return {PartnerMineral::biotite, composition};
    return {std::nullopt,
            composition + ": a potassic mineral too poor in Fe and Mg for biotite (FeO + MgO < 10)"};
  }

  const std::optional<PyroxeneFormula> px = recalculate_pyroxene(w, PyroxeneIron::all_ferrous);
  if (!px) return {std::nullopt, "no formula: no oxide above 0, no oxygen, or a value that is not a number"};
  const PartnerCations& x = px->apfu;
  if (!(px->S >= pyroxene_S_min && px->S <= pyroxene_S_max && x.Si >= pyroxene_Si_min &&
        x.Si <= pyroxene_Si_max))
    return {std::nullopt, "not a pyroxene: " + fixed(px->S, 2) + " cations and Si " + fixed(x.Si, 2) +
                              " apfu on 6 oxygens (a pyroxene has 3.9 to 4.2, Si 1.7 to 2.05)"};
  const std::string composition =
      "Ca " + fixed(x.Ca, 3) + ", Ca + Na " + fixed(x.Ca + x.Na, 3) + " apfu on 6 oxygens";
  if (x.Ca + x.Na >= clinopyroxene_CaNa) return {PartnerMineral::clinopyroxene, composition};
  if (x.Ca < orthopyroxene_Ca) return {PartnerMineral::orthopyroxene, composition};
  return {std::nullopt,
          composition + ": neither clinopyroxene (Ca + Na >= 0.5) nor orthopyroxene (Ca < 0.1)"};
}

std::optional<std::string> biotite_on_22_oxygens_warning(const BiotiteInput& t) {
  const double octahedral = t.Mg + t.Fe2 + t.AlVI + t.Ti;
  if (!(octahedral > biotite_11_oxygen_octahedral_max)) return std::nullopt;
  return "biotite Mg + Fe2+ + Al(VI) + Ti = " + fixed(octahedral, 3) +
         " apfu, above 3.2: most likely a formula on 22 oxygens. Give it on 11 oxygens: otherwise Al(VI)/3 "
         "and "
         "Ti/3 of the Indares & Martignole calibrations are twice too large";
}

}  // namespace kolbex::thermometry
