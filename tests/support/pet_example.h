#pragma once

#include "engine/analysis_record.h"
#include "thermometry/partner_formula.h"

namespace kolbex::test {

// The example analyses of PET 7.0 (Dachs 1998, Computers & Geosciences 24, 219-235; 2004, 30, 173-182),
// its file Work/GTB: a garnet with its biotite, clinopyroxene and orthopyroxene, wt%.
inline constexpr engine::GarnetOxides pet_garnet{
    .SiO2 = 38.53, .Al2O3 = 21.85, .FeO = 33.77, .MgO = 2.3, .MnO = 4.86, .CaO = 0.87};
inline constexpr thermometry::PartnerOxides pet_biotite{.SiO2 = 36.31,
                                                        .TiO2 = 1.43,
                                                        .Al2O3 = 19.74,
                                                        .FeO = 18.35,
                                                        .MnO = 0.12,
                                                        .MgO = 10.04,
                                                        .CaO = 0.11,
                                                        .Na2O = 0.28,
                                                        .K2O = 7.9};
inline constexpr thermometry::PartnerOxides pet_clinopyroxene{.SiO2 = 53.14,
                                                              .TiO2 = .08,
                                                              .Al2O3 = 2.06,
                                                              .FeO = 9.48,
                                                              .MnO = .11,
                                                              .MgO = 11.3,
                                                              .CaO = 22.57,
                                                              .Na2O = 1.33};
inline constexpr thermometry::PartnerOxides pet_orthopyroxene{.SiO2 = 51.83,
                                                              .TiO2 = .1,
                                                              .Al2O3 = 2.02,
                                                              .FeO = 23.58,
                                                              .MnO = .25,
                                                              .MgO = 21.75,
                                                              .CaO = .63,
                                                              .Na2O = .01};

}  // namespace kolbex::test
