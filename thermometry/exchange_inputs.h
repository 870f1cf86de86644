#pragma once

#include <cstdint>
#include <optional>

#include "engine/formula_recalculation.h"

namespace kolbex::thermometry {

// The minerals the exchange thermometers pair with garnet, in the order of their pairs' results columns.
enum class PartnerMineral : std::uint8_t { biotite, clinopyroxene, orthopyroxene };

// A partner mineral as the thermometers take it: the pressure of the pair (kbar) and the partner's amounts
// (apfu), biotite on 11 oxygens, the pyroxenes on 6. A pair is calculated only when every one of its values
// is above 0.
struct BiotiteInput {
  double P = 0, AlVI = 0, Ti = 0, Fe2 = 0, Mg = 0;
};
struct ClinopyroxeneInput {
  double P = 0, AlTot = 0, FeTot = 0, Fe2 = 0, Mg = 0;
};
struct OrthopyroxeneInput {
  double P = 0, AlTot = 0, Fe2 = 0, Mg = 0;
};

// The partners of one garnet analysis, each there or not.
struct PartnerInputs {
  std::optional<BiotiteInput> biotite;
  std::optional<ClinopyroxeneInput> clinopyroxene;
  std::optional<OrthopyroxeneInput> orthopyroxene;
};

// Garnet mole fractions from the formula totals of Mg, Fe2+, Mn2+ and Ca (not the X-site contents).
// A fraction that cannot be formed keeps what the caller's fallback held.
struct GarnetFractions {
  double S = 0;                               // Mg + Fe2+ + Mn + Ca, apfu
  double XMg = 0, XFe = 0, XCa = 0, XMn = 0;  // each over S
  double MgNumber = 0;                        // Mg# = Mg / (Mg + Fe2+)
  double XCaPrime = 0;                        // XCa' = Ca / (Mg + Fe2+ + Ca)
};

// Octahedral-site fractions of biotite, each over Tbt = Mg + Fe2+ + Al(VI) + Ti.
struct BiotiteFractions {
  double Tbt = 0, XMgbt = 0, XFebt = 0, XTibt = 0, XAlbt = 0;
};

// Clinopyroxene Mg and Fe2+ over Mg + Fe(total) + Al(total).
struct ClinopyroxeneFractions {
  double XMgcpx = 0, XFecpx = 0;
};

// Orthopyroxene M-site fractions over N = Fe2+ + Mg + Al(total) / 2; YAl is what Mg and Fe leave.
struct OrthopyroxeneFractions {
  double N = 0, YMg = 0, YFe = 0, YAl = 0;
};

// Each true when every one of its assignments took.
bool compute_garnet_fractions(const engine::RecalculatedFormula& formula, GarnetFractions& g);
// Only when biotite Mg, Fe2+, Al(VI) and Ti are all above 0; otherwise the fractions stay as they were.
bool compute_biotite_fractions(const BiotiteInput& biotite, BiotiteFractions& bt);
bool compute_clinopyroxene_fractions(const ClinopyroxeneInput& clinopyroxene, ClinopyroxeneFractions& cpx);
bool compute_orthopyroxene_fractions(const OrthopyroxeneInput& orthopyroxene, OrthopyroxeneFractions& opx);

// What the garnet contributes to every exchange pair: its Mg and Fe2+ formula totals, for the
// distribution coefficients, and its mole fractions.
struct GarnetExchange {
  double Mg, Fe;
  GarnetFractions x;
};

}  // namespace kolbex::thermometry
