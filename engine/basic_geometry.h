// Basic geometry of an external involute gear pair (GOST 16532-70): centre
// distances, working pressure angle, shift coefficients, diameters, heights.
#pragma once

#include "basic_angles.h"
#include "gear_data.h"

#include <array>
#include <string>
#include <string_view>

namespace gear {

// Copies the input into the store `g` and computes the basic geometry there.
// Aw = 0 means the shift coefficients are given; any other Aw is the centre
// distance, from which the shift coefficients follow. Arithmetic faults end
// it at the faulting step with the steps before kept.
void CalcBasicGeometry(const TGearInput& input, TGearResults& g);
// The same, handing the functions of the angles it took on in `taken`.
void CalcBasicGeometry(const TGearInput& input, TGearResults& g, BasicAngles& taken);

// The tip and root diameters as the sections page shows them:
// Da1, Da2, Df1, Df2, each with 3 decimals and the given separator.
std::array<std::string, 4> FormatTipRootDiameters(const TGearResults& g, char separator);

// Stores the two measuring diameters for the chordal thickness, pinion first,
// read with the given separator; a failing second text leaves the first stored.
void SetMeasureDiameters(TGearResults& g, std::string_view dy1Text, std::string_view dy2Text,
                         char separator);

} // namespace gear
