#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "thermometry/exchange_inputs.h"

namespace kolbex::thermometry {

// One electron-microprobe analysis of a partner mineral, wt%. Fe2O3 is ferric iron measured by another
// method (wet chemistry, Moessbauer spectroscopy); it counts as measured only when above 0, and FeO is
// then the ferrous iron alone, otherwise all the iron as FeO. F and Cl are the elements. Any other value
// enters as entered, so a reading below the detection limit printed as a small negative number enters
// as it is, as in the garnet's recalculation.
struct PartnerOxides {
  double SiO2 = 0, TiO2 = 0, Al2O3 = 0, Cr2O3 = 0, V2O3 = 0, Fe2O3 = 0, FeO = 0, MnO = 0, MgO = 0, NiO = 0,
         ZnO = 0, CaO = 0, BaO = 0, Na2O = 0, K2O = 0, F = 0, Cl = 0;
};

// The oxides of a partner analysis by their formulas ("SiO2", "K2O", "F", "Cl"), in formula order.
inline constexpr std::size_t partner_oxide_count = 17;
std::string_view partner_oxide_name(std::size_t index);
double PartnerOxides::*partner_oxide_field(std::size_t index);
// The field of an oxide by its formula, exactly as written; nothing for any other name.
double PartnerOxides::*partner_oxide(std::string_view name);

// Atoms per formula unit of every element the analysis can hold. F and Cl are on the same normalisation
// as the cations but are not cations.
struct PartnerCations {
  double Si = 0, Ti = 0, Al = 0, Cr = 0, V = 0, Fe3 = 0, Fe2 = 0, Mn = 0, Mg = 0, Ni = 0, Zn = 0, Ca = 0,
         Ba = 0, Na = 0, K = 0;
  double F = 0, Cl = 0;
};

// How the ferric iron of a formula was obtained, to be written beside every result that uses it.
enum class FerricIronMethod { measured, charge_balance, all_ferrous };
std::string_view ferric_iron_method_text(FerricIronMethod method);

// Biotite on 11 oxygens, anhydrous: the O equivalents of the oxides sum to 11, i.e. the cation charges
// to 22, as in K(Mg,Fe)3 AlSi3 O10 (OH)2 counted without its water (O10 (OH)2 = O11 + H2O); F and Cl
// are not counted among the oxygens (they replace OH) and are given on the same factor. All iron is Fe2+
// unless Fe2O3 is measured. Al(IV) = min(Al, max(0, 4 - Si)) fills the tetrahedral site, Al(VI) is the
// rest.
struct BiotiteFormula {
  PartnerCations apfu;
  double AlIV = 0, AlVI = 0;
  double cation_sum = 0;                                    // every cation, F and Cl not included
  FerricIronMethod method = FerricIronMethod::all_ferrous;  // measured or all_ferrous
};

// What a pyroxene's iron becomes when no Fe2O3 is measured: Fe3+ by charge balance, or all Fe2+.
enum class PyroxeneIron { charge_balance, all_ferrous };

// Pyroxene on 6 oxygens. Without a measured Fe2O3 and with the charge-balance choice, Fe3+ follows
// Droop (1987, Mineralogical Magazine 51, 431-435) for X = 6 oxygens and T = 4 cations: when the
// cation sum S on 6 oxygens with all iron as Fe2+ exceeds 4, every cation is scaled by 4 / S and
// Fe3+ = 2 X (1 - T / S) = 12 (1 - 4 / S), at most the scaled total iron; S <= 4 leaves the formula on
// 6 oxygens with no Fe3+. A measured Fe2O3 stands and the formula stays on 6 oxygens.
struct PyroxeneFormula {
  PartnerCations apfu;    // Fe2 and Fe3 after the estimate
  double S = 0;           // cation sum on 6 oxygens, iron as analysed (Droop's S)
  double cation_sum = 0;  // of the formula as returned: 4 after the charge-balance scaling, else S
  FerricIronMethod method = FerricIronMethod::charge_balance;
  double FeTot() const { return apfu.Fe2 + apfu.Fe3; }
};

// The recalculations. Nothing (never a partial formula) when no oxide is above 0, a value is not a
// finite number, the oxides hold no oxygen, or a result is not finite.
std::optional<BiotiteFormula> recalculate_biotite(const PartnerOxides& oxides);
std::optional<PyroxeneFormula> recalculate_pyroxene(const PartnerOxides& oxides,
                                                    PyroxeneIron iron = PyroxeneIron::charge_balance);

// The thermometers' input of a pair from the partner's formula and the pair's pressure (kbar). Biotite on
// 11 oxygens; the pyroxenes' Al and Fe totals are Al(IV) + Al(VI) and Fe2+ + Fe3+.
BiotiteInput biotite_input(const BiotiteFormula& formula, double P);
ClinopyroxeneInput clinopyroxene_input(const PyroxeneFormula& formula, double P);
OrthopyroxeneInput orthopyroxene_input(const PyroxeneFormula& formula, double P);

// A partner analysis identified by its composition, for a partner file without a mineral column:
// biotite when K2O >= 6 wt% and FeO + MgO >= 10 wt% (iron as FeO; muscovite and K-feldspar are refused);
// otherwise, on 6 oxygens with iron as analysed and only when the formula is a pyroxene's (S of 3.9 to
// 4.2 cations, Si of 1.7 to 2.05 apfu: this refuses feldspar, quartz, olivine, micas, garnet and
// orthoamphibole), clinopyroxene when Ca + Na >= 0.5 apfu (omphacite included), orthopyroxene when
// Ca < 0.1 apfu. Calcic amphibole passes the stoichiometric test and would be taken as clinopyroxene.
struct PartnerIdentification {
  std::optional<PartnerMineral> mineral;  // empty: refused
  std::string composition;                // the composition that decided, in either case
};
PartnerIdentification identify_partner(const PartnerOxides& oxides);

// A hand-typed biotite with Mg + Fe2+ + Al(VI) + Ti above 3.2 apfu is most likely on 22 oxygens (the
// octahedral site holds at most 3 on 11): the warning text, or nothing.
std::optional<std::string> biotite_on_22_oxygens_warning(const BiotiteInput& typed);

}  // namespace kolbex::thermometry
