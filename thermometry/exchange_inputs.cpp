#include "thermometry/exchange_inputs.h"

#include "engine/checked.h"

namespace kolbex::thermometry {

using engine::div;
namespace cation = engine::cation;

bool compute_garnet_fractions(const engine::RecalculatedFormula& f, GarnetFractions& g) {
  engine::Assignments a;
  const double Mg = f.apfu[cation::Mg], Fe = f.apfu[cation::Fe2];
  const double Mn = f.apfu[cation::Mn2], Ca = f.apfu[cation::Ca];
  a.store(g.S, Mg + Fe + Mn + Ca);
  a.store(g.XMg, div(Mg, g.S));
  a.store(g.XFe, div(Fe, g.S));
  a.store(g.XCa, div(Ca, g.S));
  a.store(g.XMn, div(Mn, g.S));
  a.store(g.MgNumber, div(Mg, Mg + Fe));
  a.store(g.XCaPrime, div(Ca, Mg + Fe + Ca));
  return !a.failed();
}

bool compute_biotite_fractions(const BiotiteInput& b, BiotiteFractions& bt) {
  if (!(b.Mg > 0 && b.Fe2 > 0 && b.AlVI > 0 && b.Ti > 0)) return true;
  engine::Assignments a;
  a.store(bt.Tbt, b.Mg + b.Fe2 + b.AlVI + b.Ti);
  a.store(bt.XMgbt, div(b.Mg, bt.Tbt));
  a.store(bt.XFebt, div(b.Fe2, bt.Tbt));
  a.store(bt.XTibt, div(b.Ti, bt.Tbt));
  a.store(bt.XAlbt, div(b.AlVI, bt.Tbt));
  return !a.failed();
}

bool compute_clinopyroxene_fractions(const ClinopyroxeneInput& c, ClinopyroxeneFractions& cpx) {
  engine::Assignments a;
  a.store(cpx.XMgcpx, div(c.Mg, c.Mg + c.FeTot + c.AlTot));
  a.store(cpx.XFecpx, div(c.Fe2, c.Mg + c.FeTot + c.AlTot));
  return !a.failed();
}

bool compute_orthopyroxene_fractions(const OrthopyroxeneInput& o, OrthopyroxeneFractions& opx) {
  engine::Assignments a;
  a.store(opx.N, o.Fe2 + o.Mg + o.AlTot / 2);
  a.store(opx.YMg, div(o.Mg, opx.N));
  a.store(opx.YFe, div(o.Fe2, opx.N));
  a.store(opx.YAl, 1 - (opx.YMg + opx.YFe));
  return !a.failed();
}

}  // namespace kolbex::thermometry
