// Shared set-up of the tooth-dimension tests: the worked gear pairs and a
// comparison to the decimals a worked value is given with.
#pragma once

#include "basic_geometry.h"
#include "elementary.h"
#include "gear_data.h"
#include "number_text.h"
#include "store_fixture.h"

#include <string>

namespace gear::testing {

// Spur pair z1 = 20, z2 = 40, m = 2, 20 degrees, ha* = 1, hl* = 2,
// c* = 0.25, zero shifts.
inline TGearInput SpurPair() {
    TGearInput in;
    in.Z1 = 20;
    in.Z2 = 40;
    in.M = 2;
    in.Alpha = 20;
    in.HaStar = 1;
    in.HlStar = 2;
    in.CStar = 0.25;
    in.B1 = 40;
    in.B2 = 30;
    return in;
}

// The same pair cut helical at 15 degrees, faces 40 / 30.
inline TGearInput HelicalPair() {
    TGearInput in = SpurPair();
    in.Beta = 15;
    return in;
}

// The basic geometry of `in` on `g`, then the measuring diameters as texts.
inline void PrepareStore(const TGearInput& in, const std::string& dy1, const std::string& dy2,
                         TGearResults& g) {
    CalcBasicGeometry(in, g);
    SetMeasureDiameters(g, dy1, dy2, '.');
}

// A length, coefficient or ratio as the worked value gives it: rounded to as
// many decimals as `expected` shows.
inline std::string Rounded(double value, const std::string& expected) {
    const auto point = expected.find('.');
    const int decimals =
        point == std::string::npos ? 0 : static_cast<int>(expected.size() - point - 1);
    return FormatFixed(value, 15, decimals, '.');
}

// An angle held in radians, given in degrees.
inline std::string RoundedDegrees(double radians, const std::string& expected) {
    return Rounded(RadToDeg(radians), expected);
}

} // namespace gear::testing
