// The wizard's start pair and the way the wizard runs one calculation, shared
// by the engine, report and window tests and the benchmarks.
#pragma once

#include "basic_geometry.h"
#include "gear_data.h"
#include "store_calculation.h"
#include "tooth_dimensions.h"

namespace gear::testing {

// The wizard's start values: Z1 = 18, Z2 = 60, m = 7, beta = 16, alpha = 20,
// ha* = 1, hl* = 2, c* = 0.25, zero shifts, b 105 / 100.
inline TGearInput StartValues() {
    TGearInput in;
    in.Z1 = 18;
    in.Z2 = 60;
    in.M = 7;
    in.Beta = 16;
    in.Alpha = 20;
    in.HaStar = 1;
    in.HlStar = 2;
    in.CStar = 0.25;
    in.B1 = 105;
    in.B2 = 100;
    return in;
}

// Both calculating steps as the wizard takes them on the store `g`, measuring
// the chordal thickness at the tip diameters as the sections page shows them.
inline void RunAsWizard(const TGearInput& in, TGearResults& g) {
    CalcBasicGeometry(in, g);
    const auto shown = FormatTipRootDiameters(g, '.');
    SetMeasureDiameters(g, shown[0], shown[1], '.');
    CalcToothDimensions(g);
}

} // namespace gear::testing
