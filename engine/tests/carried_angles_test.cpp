// The functions of the angles that the basic geometry takes and hands on to
// the later steps: each must be the long-double sine or cosine of the stored
// angle, bit for bit, and a calculation that takes them on must store what
// one taking every function anew stores, to the last bit.
#include "basic_angles.h"
#include "basic_geometry.h"
#include "elementary.h"
#include "entries.h"
#include "ring_pairs.h"
#include "start_values.h"
#include "store_calculation.h"
#include "tooth_angles.h"
#include "tooth_dimensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace gear {
namespace {

using ext::Ext;

// The same long double, zero's sign included (no NaN is expected here).
::testing::AssertionResult Same(const char* what, Ext carried, Ext taken) {
    if (carried == taken && std::signbit(carried) == std::signbit(taken))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": carried " << static_cast<double>(carried)
                                         << ", taken " << static_cast<double>(taken);
}

struct PairCase {
    const char* name;
    TGearInput input;
};

TGearInput External(double z1, double z2, double beta, double x1, double x2, double aw = 0) {
    TGearInput in = testing::StartValues();
    in.Z1 = z1;
    in.Z2 = z2;
    in.Beta = beta;
    in.X1 = x1;
    in.X2 = x2;
    in.Aw = aw;
    return in;
}

TGearInput Internal(double z1, double x1, double z2, double x2, double beta = 0) {
    TGearInput in = testing::ring::InputOf({"", z1, x1, z2, x2, 14, 0});
    in.Beta = beta;
    return in;
}

// External and internal, spur and helical (odd and even teeth, which
// measure the rollers differently), shifts given and the centre distance
// given, a left-hand helix as the engine takes it, and pairs the pair's
// check refuses (a tip inside its base circle, no working angle).
const PairCase Pairs[] = {
    {"start_values", testing::StartValues()},
    {"spur_shifted", External(17, 45, 0, 0.4, -0.2)},
    {"spur_odd", External(21, 53, 0, 0.1, 0.3)},
    {"helical_odd", External(19, 47, 12, 0.3, 0.1)},
    {"helical_centre_distance", External(18, 60, 16, 0, 0, 290)},
    {"spur_centre_distance", External(23, 41, 0, 0, 0, 224)},
    {"left_hand_helix", External(19, 47, -12, 0.3, 0.1)},
    {"steep_helix_odd", External(25, 51, 40, 0.2, 0.2)},
    {"tip_inside_base_circle", External(80, 90, 0, -3.5, 1.0)},
    {"centre_distance_too_small", External(18, 60, 16, 0, 0, 200)},
    {"shifts_without_working_angle", External(17, 20, 0, -1.5, -1.0)},
    {"internal_spur", Internal(17, 0.2, 96, 0.5)},
    {"internal_helical", Internal(23, 0, 71, 0.3, 15)},
    {"internal_small_difference", Internal(30, 0.1, 38, 0.6)},
};

class CarriedAngles : public ::testing::TestWithParam<PairCase> {};

TEST_P(CarriedAngles, AreTheFunctionsOfTheStoredAngles) {
    const StoreCalculation basic = CalculateBasicGeometry(GetParam().input);
    ASSERT_TRUE(basic.Ok()) << basic.fault->message;
    const TGearResults& g = basic.store;
    const BasicAngles& a = basic.angles;
    EXPECT_TRUE(Same("sin alpha", a.alpha.sin, sinl(g.Alpha)));
    EXPECT_TRUE(Same("cos alpha", a.alpha.cos, cosl(g.Alpha)));
    EXPECT_EQ(a.tanAlpha, SafeTan(g.Alpha));
    EXPECT_TRUE(Same("cos beta", a.cosBeta, cosl(g.Beta)));
    EXPECT_TRUE(Same("sin alpha_t", a.alphaT.sin, sinl(g.AlphaT)));
    EXPECT_TRUE(Same("cos alpha_t", a.alphaT.cos, cosl(g.AlphaT)));
    EXPECT_TRUE(Same("sin alpha_tw", a.alphaTw.sin, sinl(g.AlphaTw)));
    EXPECT_TRUE(Same("cos alpha_tw", a.alphaTw.cos, cosl(g.AlphaTw)));
    if (g.Internal) {
        EXPECT_TRUE(Same("sin alpha_tw0", a.alphaTw0.sin, sinl(g.AlphaTw0)));
        EXPECT_TRUE(Same("cos alpha_tw0", a.alphaTw0.cos, cosl(g.AlphaTw0)));
    }
    // And those the tooth dimensions complete them with.
    const tooth::PairAngles pair = tooth::AnglesOf(g, a);
    EXPECT_TRUE(Same("sin beta", pair.sinBeta, sinl(g.Beta)));
    EXPECT_EQ(pair.tanBeta, SafeTan(g.Beta));
    EXPECT_EQ(pair.tanAlphaT, SafeTan(g.AlphaT));
    EXPECT_TRUE(Same("cos beta_b", pair.cosBetaB, cosl(pair.betaB)));
}

// A store zeroed to its last byte, so that two compare whole.
struct ZeroedStore {
    TGearResults g;
    ZeroedStore() { std::memset(static_cast<void*>(&g), 0, sizeof g); }
};

TEST_P(CarriedAngles, StoreTheSameAsTakingEveryFunctionAnew) {
    const TGearInput& in = GetParam().input;
    ZeroedStore carried, anew;
    BasicAngles taken;
    CalcBasicGeometry(in, carried.g, taken);
    CalcBasicGeometry(in, anew.g);
    ASSERT_EQ(std::memcmp(&carried.g, &anew.g, sizeof carried.g), 0) << "basic geometry";

    const char separator = ',';
    const auto withTaken = entries::CheckPair(carried.g, taken, separator);
    const auto withoutTaken = entries::CheckPair(anew.g, separator);
    ASSERT_EQ(withTaken.has_value(), withoutTaken.has_value());
    if (withTaken) {
        EXPECT_EQ(withTaken->message, withoutTaken->message);
        EXPECT_EQ(withTaken->mend, withoutTaken->mend);
        return;
    }
    for (int gear = 1; gear <= 2; ++gear) {
        const auto range = entries::MeasuringRangeOf(carried.g, taken, gear, separator);
        const auto rangeAnew = entries::MeasuringRangeOf(anew.g, gear, separator);
        EXPECT_EQ(range.from, rangeAnew.from) << "gear " << gear;
        EXPECT_EQ(range.to, rangeAnew.to) << "gear " << gear;
        EXPECT_EQ(range.fromInvolute, rangeAnew.fromInvolute) << "gear " << gear;
    }

    for (TGearResults* g : {&carried.g, &anew.g}) {
        g->Dy1 = g->D1;
        g->Dy2 = g->D2;
    }
    CalcToothDimensions(carried.g, taken);
    CalcToothDimensions(anew.g);
    EXPECT_EQ(std::memcmp(&carried.g, &anew.g, sizeof carried.g), 0) << "tooth dimensions";
    // The calculation as a value carries them the same way.
    const StoreCalculation calc = CalculateStore(in, {carried.g.Dy1, carried.g.Dy2});
    ASSERT_TRUE(calc.Ok()) << calc.fault->message;
    EXPECT_EQ(calc.store.Md1, anew.g.Md1);
    EXPECT_EQ(calc.store.Md2, anew.g.Md2);
    EXPECT_EQ(calc.store.EpsAlpha, anew.g.EpsAlpha);
    EXPECT_EQ(calc.store.RhoP1, anew.g.RhoP1);
}

INSTANTIATE_TEST_SUITE_P(Pairs, CarriedAngles, ::testing::ValuesIn(Pairs),
                         [](const auto& row) { return std::string(row.param.name); });

// The inverse involute hands back the sine and cosine of the angle it
// returns, whether it ended on its last evaluation or stepped back to one it
// had not evaluated (0 for a target at or below 0).
TEST(InvoluteInverseFunctions, AreThoseOfTheAngleItReturns) {
    std::mt19937_64 random(0x5eed);
    std::uniform_real_distribution<double> pick(-1e-3, 0.6);
    for (int i = 0; i < 5'000; ++i) {
        const double v = pick(random);
        SinCos at;
        const double angle = InvoluteInverse(v, SearchQuantity::WorkingPressureAngle, at);
        ASSERT_EQ(angle, InvoluteInverse(v)) << "target " << v;
        ASSERT_TRUE(Same("sin", at.sin, sinl(angle))) << "target " << v;
        ASSERT_TRUE(Same("cos", at.cos, cosl(angle))) << "target " << v;
    }
}

} // namespace
} // namespace gear
