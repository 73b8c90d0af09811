// Ring gears and the cutters that cut them, shared by the tests of the
// cutter-cut tooth form, its simulation and the mesh of a pinion inside it.
#pragma once

#include "tooth_form_cutter.h"

#include <cmath>
#include <numbers>

namespace gear::testing::ring {

struct RingCase {
    const char* name;
    double m, alphaDeg, betaDeg;
    int z0;
    double x0;
    double roundingStar; // cutter's tip rounding, in modules
    int z2;
    double x2;
    double da2 = 0; // 0: the nominal d2 - 2 (ha* - x2) m, ha* = 1 (method note 1.2)
    double da0 = 0; // 0: the new cutter's m z0 / cos(b) + 2 (1.25 + x0) m (method note 1.2)
};

inline form::CutterSetup SetupOf(const RingCase& c) {
    constexpr double Degree = std::numbers::pi / 180;
    form::CutterSetup s;
    s.m = c.m;
    s.alpha = c.alphaDeg * Degree;
    s.beta = c.betaDeg * Degree;
    s.z0 = c.z0;
    s.x0 = c.x0;
    const double cosBeta = std::cos(s.beta);
    s.da0 = c.da0 > 0 ? c.da0 : c.m * c.z0 / cosBeta + 2 * (1.25 + c.x0) * c.m;
    s.tipRadius = c.roundingStar * c.m;
    s.z = c.z2;
    s.x = c.x2;
    s.da = c.da2 > 0 ? c.da2 : c.m * c.z2 / cosBeta - 2 * (1 - c.x2) * c.m;
    return s;
}

// Ten gears for the form and its simulation: spur and helical, odd and
// even, shifted both ways, a sharp cutter, one trimmed, and the least ring SDP's
// Table 5-3a gives for a 15-tooth cutter (34 teeth; cutter's tip m (zc + 2.5),
// ring's tip m (z2 - 2); "Elements of Metric Gear Technology", page T-45).
inline const RingCase RingCases[] = {
    {"SpurModule2Z60Cutter20", 2, 20, 0, 20, 0, 0.3, 60, 0},
    {"SpurModule1OddZ51Shifted", 1, 20, 0, 25, 0.1, 0.25, 51, 0.2},
    {"HelicalModule3Z48", 3, 20, 15, 17, 0, 0.3, 48, 0.3},
    {"SpurModule5NegativeShift", 5, 20, 0, 16, 0.1, 0.25, 40, -0.2},
    {"HelicalOddModule2_5Z57", 2.5, 20, 25, 19, 0.05, 0.3, 57, 0.1},
    {"TrimmingLimitSdpZ34Cutter15", 1, 20, 0, 15, 0, 0.2, 34, 0, 32, 17.5},
    {"PastTrimmingLimitZ33Cutter15", 1, 20, 0, 15, 0, 0.2, 33, 0, 31, 17.5},
    {"SmallDifferenceZ30Cutter24", 2, 20, 0, 24, 0, 0.3, 30, 0.6},
    // Far past the limit: the cutter's teeth entering and leaving the mesh
    // take the tip corners of the ring's teeth in the rolling itself.
    {"TrimmedInTheRollZ22Cutter15", 1, 20, 0, 15, 0, 0.2, 22, 0, 20, 17.5},
    {"SharpCutterModule2Z70", 2, 20, 0, 20, 0, 0, 70, 0.5},
};

} // namespace gear::testing::ring
