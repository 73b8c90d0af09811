// The auxiliary angle's search with its double-precision proofs of rejected
// points against a plain copy of the search as first written, every point
// evaluated in extended precision: the path and every stored bit must stay
// as they were, faults included.
#include "extended.h"
#include "faults.h"
#include "tooth_dimensions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>

namespace gear {
namespace {

using ext::Div;
using ext::Ext;
using ext::Pi;
using ext::Sin;
using ext::Store;

double WrittenAuxAngle(double tanBetaD, double halfPitch) {
    const Ext tan2 = Ext(tanBetaD) * tanBetaD;
    double a = 0.0;    // degrees
    double step = 1.0; // degrees
    double e = Store(std::fabs(tan2 * Sin(halfPitch)));
    if (e == 0.0) return 0.0;
    for (;;) {
        const double c = Store(Ext(a) + step);
        const double r = Store(Div(Ext(c) * Pi, 180));
        const double eNext = Store(std::fabs(tan2 * Sin(Ext(halfPitch) + r) - r));
        if (e >= eNext) {
            a = c;
            e = eNext;
        } else {
            step = Store(Ext(step) * 0.1L);
        }
        if (e < 1e-10L || step < 1e-7L) break;
    }
    return Store(Div(Ext(a) * Pi, 180));
}

// The bits of the angle, or the fault's kind (as a negative number) when the
// search faults.
template <typename Search> std::int64_t Outcome(Search search, double tanBetaD, double halfPitch) {
    try {
        return std::bit_cast<std::int64_t>(search(tanBetaD, halfPitch));
    } catch (const ArithmeticFault& fault) {
        return -1 - static_cast<std::int64_t>(fault.kind());
    }
}

void ExpectSame(double tanBetaD, double halfPitch, const std::string& what) {
    ASSERT_EQ(Outcome(SolveRollerAuxAngle, tanBetaD, halfPitch),
              Outcome(WrittenAuxAngle, tanBetaD, halfPitch))
        << what << ": tan " << tanBetaD << " half pitch " << halfPitch;
}

// What the entries allow for the odd helical span: odd teeth numbers from 5
// to 999, helix angles up to 45 degrees, and the roller-centre cylinder's
// helix steeper or flatter than the reference one by the ratio of the
// cosines of the profile angles (10 to 45 degrees) at the two diameters.
struct Rows {
    const char* name;
    double lowTan, highTan;
    bool logarithmic;  // draw ln(tan) between the two
    bool anyHalfPitch; // any half pitch up to pi/3, not only pi/z
    int count;
};

class RollerAuxAngleRange : public ::testing::TestWithParam<Rows> {};

TEST_P(RollerAuxAngleRange, AgreesBitForBitWithTheWrittenSearch) {
    const Rows& c = GetParam();
    std::mt19937_64 random(0xa0c5 + static_cast<unsigned>(c.count));
    std::uniform_real_distribution<double> pickTan(c.lowTan, c.highTan);
    std::uniform_int_distribution<int> pickHalfTeeth(2, 499);
    std::uniform_real_distribution<double> pickHalfPitch(0.0, std::numbers::pi / 3);
    for (int i = 0; i < c.count; ++i) {
        const double u = pickTan(random);
        const double tanBetaD = c.logarithmic ? std::exp(u) : u;
        const double halfPitch =
            c.anyHalfPitch ? pickHalfPitch(random) : Store(Div(Pi, 2 * pickHalfTeeth(random) + 1));
        ExpectSame(tanBetaD, halfPitch, c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, RollerAuxAngleRange,
    ::testing::Values(Rows{"helix_up_to_45_degrees", 0.0, 1.0, false, false, 300'000},
                      Rows{"steeper_roller_cylinder", 1.0, 4.0, false, false, 200'000},
                      Rows{"tiny_to_large_tangents", -40.0, 5.0, true, false, 200'000},
                      Rows{"any_half_pitch", 0.0, 2.0, false, true, 200'000}),
    [](const auto& row) { return std::string(row.param.name); });

// Every odd teeth number with the helix angles of whole degrees, the edges
// of the tangent, and the faults the exact evaluation raises.
TEST(RollerAuxAngleEdges, EveryOddTeethNumberAndWholeDegreeAgrees) {
    for (int z = 5; z <= 999; z += 2) {
        const double halfPitch = Store(Div(Pi, z));
        for (int degrees = 0; degrees <= 45; ++degrees) {
            const double tanBeta = Store(std::tan(Ext(degrees) * Pi / 180));
            for (const double ratio : {0.7, 1.0, 1.3})
                ExpectSame(tanBeta * ratio, halfPitch, "z " + std::to_string(z));
        }
    }
}

TEST(RollerAuxAngleEdges, SpecialTangentsAndHalfPitchesAgree) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double tangents[] = {0.0,  -0.0,  4.9e-324, 1e-300, 1e-160, 1e-10,         1e-5,
                               0.28, -0.28, 0.1,      1.0,    1.2,    1.0 + 0x1p-52, 0.999999,
                               10.0, 1e3,   1e150,    1e160,  1e300,  inf,           nan};
    const double halfPitches[] = {0.0,
                                  4.9e-324,
                                  1e-300,
                                  1e-12,
                                  static_cast<double>(Pi / 999),
                                  static_cast<double>(Pi / 21),
                                  static_cast<double>(Pi / 5),
                                  1.0,
                                  static_cast<double>(Pi / 2),
                                  static_cast<double>(Pi),
                                  -0.5,
                                  1e5,
                                  1e6,
                                  1e7,
                                  1e20,
                                  9.3e18,
                                  inf,
                                  nan};
    for (const double t : tangents)
        for (const double h : halfPitches)
            ExpectSame(t, h, "special");
}

// Where tb^2 cos(h) = 1 the error has a flat minimum at the start, and the
// search's verdicts turn on the last bits of the sine.
TEST(RollerAuxAngleEdges, FlatStartAgrees) {
    std::mt19937_64 random(0xf1a7);
    std::uniform_int_distribution<int> pickHalfTeeth(2, 499);
    std::uniform_int_distribution<int> nudge(-64, 64);
    for (int i = 0; i < 100'000; ++i) {
        const double h = Store(Div(Pi, 2 * pickHalfTeeth(random) + 1));
        double t = Store(1 / std::sqrt(std::cos(Ext(h))));
        const int n = nudge(random);
        for (int k = 0; k < std::abs(n); ++k)
            t = std::nextafter(t, n < 0 ? 0.0 : 2.0);
        ExpectSame(t, h, "flat start");
    }
}

} // namespace
} // namespace gear
