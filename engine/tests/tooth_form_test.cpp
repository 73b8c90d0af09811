// The cut tooth outline measured like a finished gear and compared with what
// the calculation and its report state about the same pair.
#include "gear_data.h"
#include "start_values.h"
#include "store_calculation.h"
#include "tooth_dimensions.h"
#include "tooth_form.h"
#include "tooth_form_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace gear::testing {
namespace {

using form::CutToothForm;
using form::Member;
using form::TipModification;
using form::ToothForm;

constexpr double Micron = 0.001;
// Fine enough that reading a length off the polyline costs far below a micron.
constexpr double MeasuringTolerance = 1e-5;

// The one place these tests obtain a calculated store; the chordal thickness
// is measured on the reference circles.
TGearResults CalculatedStore(const TGearInput& in) {
    const auto reference = [&](double z) {
        return z * in.M / std::cos(in.Beta * std::numbers::pi / 180);
    };
    return CalculateStore(in, {reference(in.Z1), reference(in.Z2)}).store;
}

struct PairCase {
    const char* name;
    double z1, z2, m, beta, x1, x2;
};

TGearInput InputOf(const PairCase& c) {
    TGearInput in;
    in.Z1 = c.z1;
    in.Z2 = c.z2;
    in.M = c.m;
    in.Beta = c.beta;
    in.Alpha = 20;
    in.HaStar = 1;
    in.HlStar = 2;
    in.CStar = 0.25;
    in.X1 = c.x1;
    in.X2 = c.x2;
    in.B1 = 20 * c.m;
    in.B2 = 20 * c.m;
    return in;
}

// The facts of one gear of the pair, as the store keeps them.
struct GearFacts {
    int z;
    double x, d, da, df, db, dy, sty, zw, w, dd, md, rhoL, rhoP, rhoA;
    bool noUndercut;
};

GearFacts FactsOf(const TGearResults& g, Member member) {
    const bool pinion = member == Member::Pinion;
    GearFacts f{};
    f.z = pinion ? g.Z1 : g.Z2;
    f.x = pinion ? g.X1 : g.X2;
    f.d = pinion ? g.D1 : g.D2;
    f.da = pinion ? g.Da1 : g.Da2;
    f.df = pinion ? g.Df1 : g.Df2;
    f.db = pinion ? g.Db1 : g.Db2;
    f.dy = pinion ? g.Dy1 : g.Dy2;
    f.sty = pinion ? g.Sty1 : g.Sty2;
    f.zw = pinion ? g.Zw1 : g.Zw2;
    f.w = pinion ? g.W1 : g.W2;
    f.dd = pinion ? g.DD1 : g.DD2;
    f.md = pinion ? g.Md1 : g.Md2;
    f.rhoL = pinion ? g.RhoL1 : g.RhoL2;
    f.rhoP = pinion ? g.RhoP1 : g.RhoP2;
    f.rhoA = pinion ? g.RhoA1 : g.RhoA2;
    f.noUndercut = (pinion ? g.NoUndercut1 : g.NoUndercut2) == 1;
    return f;
}

class ToothFormMeasured : public ::testing::TestWithParam<PairCase> {
protected:
    void SetUp() override {
        store = CalculatedStore(InputOf(GetParam()));
        for (Member member : {Member::Pinion, Member::Wheel}) {
            forms[Index(member)] =
                CutToothForm(store, member, TipModification::None, MeasuringTolerance);
            facts[Index(member)] = FactsOf(store, member);
        }
    }
    static int Index(Member member) { return member == Member::Pinion ? 0 : 1; }

    // Half the angular tooth thickness on the reference circle, transverse:
    // (pi/2 + 2 x tan(alpha)) m_t / d.
    double HalfAngleOnReference(const GearFacts& f) const {
        return (std::numbers::pi / 2 + 2 * f.x * std::tan(store.Alpha)) * store.M /
               std::cos(store.Beta) / f.d;
    }

    TGearResults store;
    ToothForm forms[2];
    GearFacts facts[2];
};

TEST_P(ToothFormMeasured, TipAndRootCirclesAreTheStoresDiameters) {
    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "pinion" : "wheel");
        EXPECT_FALSE(forms[i].pointed);
        EXPECT_NEAR(2 * LargestRadius(forms[i].outline), facts[i].da, Micron);
        EXPECT_NEAR(2 * SmallestRadius(forms[i].outline), facts[i].df, Micron);
    }
}

// Every point of the flank from the form circle to the tip lies on the
// involute of the base circle; without undercut the involute starts at the
// boundary point, whose curvature radius the report gives.
TEST_P(ToothFormMeasured, WorkingFlankIsTheBaseCircleInvolute) {
    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "pinion" : "wheel");
        const GearFacts& f = facts[i];
        if (f.noUndercut) {
            const double boundary = std::hypot(f.db, 2 * f.rhoL);
            EXPECT_NEAR(forms[i].formDiameter, boundary, Micron);
        }
        const double tipLand = LargestRadius(forms[i].tooth) - 1e-9;
        int checked = 0;
        for (Point p : forms[i].tooth) {
            const double r = Radius(p);
            if (p.y <= 0 || r < forms[i].formDiameter / 2 || r >= tipLand) continue;
            ++checked;
            ASSERT_NEAR(FromInvolute(p, f.db / 2, HalfAngleOnReference(f), store.InvAlphaT), 0,
                        0.1 * Micron)
                << "at radius " << r;
        }
        EXPECT_GT(checked, 20);
    }
}

// The report's arc thickness s_ty on the measuring circle dy is transverse;
// the chord across the tooth on the same circle is dy sin(s_ty / dy).
TEST_P(ToothFormMeasured, ChordOnTheMeasuringCircleIsTheReportsThickness) {
    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "pinion" : "wheel");
        const GearFacts& f = facts[i];
        EXPECT_NEAR(ChordAcrossTooth(forms[i].tooth, f.dy), f.dy * std::sin(f.sty / f.dy), Micron);
    }
}

// The caliper reads the transverse span where the report puts its jaws, on
// the active profile (curvature radii rho_p to rho_a); the report's W lies in
// the normal plane, a factor cos(beta_b) shorter.
TEST_P(ToothFormMeasured, CaliperOverSpannedTeethReadsTheCommonNormal) {
    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "pinion" : "wheel");
        const GearFacts& f = facts[i];
        const double transverse =
            CaliperOverTeeth(forms[i].outline, f.z, static_cast<int>(f.zw),
                             std::hypot(f.db / 2, f.rhoP), std::hypot(f.db / 2, f.rhoA));
        EXPECT_NEAR(transverse * std::cos(store.BetaB), f.w, Micron);
    }
}

// A roller of diameter D touches helical flanks where its transverse section,
// D / cos(beta_b) wide, touches the transverse flanks. Two rollers in
// opposite spaces span dd + D; an odd teeth number puts them half a pitch
// apart, and the report's formula gives the span from the measured dd. For a
// helical gear that formula takes the auxiliary angle from the report's own
// search, which steps upward on a degree grid and may stop past the root of
// theta = tb^2 sin(pi/z + theta) (3 degrees for 2.55 on the 13-tooth row, 6
// microns on M): the test states what the report prints.
TEST_P(ToothFormMeasured, RollersInTheSpacesGiveTheReportsDimension) {
    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "pinion" : "wheel");
        const GearFacts& f = facts[i];
        const double rollerRadius = store.RollerD / (2 * std::cos(store.BetaB));
        const double dd = RollerCentreDiameter(forms[i].outline, f.z, rollerRadius, f.da);
        EXPECT_NEAR(dd, f.dd, Micron);
        double span = dd + store.RollerD;
        if (f.z % 2 == 1 && store.Beta == 0) {
            span = dd * std::cos(std::numbers::pi / (2 * f.z)) + store.RollerD;
        } else if (f.z % 2 == 1) {
            const double tb = std::tan(store.Beta) * dd / f.d;
            const double theta = SolveRollerAuxAngle(tb, std::numbers::pi / f.z);
            const double c = std::cos(std::numbers::pi / (2 * f.z) + theta / 2);
            span = dd * std::sqrt(theta * theta + 4 * tb * tb * c * c) / (2 * tb) + store.RollerD;
        }
        EXPECT_NEAR(span, f.md, Micron);
    }
}

// Undercut shows as flank points inside the involute that would run down to
// the base circle; the report's verdict must agree with the outline.
TEST_P(ToothFormMeasured, UndercutInTheOutlineAsTheReportSays) {
    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "pinion" : "wheel");
        const GearFacts& f = facts[i];
        const double tipLand = LargestRadius(forms[i].tooth) - 1e-9;
        double deepest = 0;
        for (Point p : forms[i].tooth)
            if (p.y > 0 && Radius(p) > f.db / 2 && Radius(p) < tipLand)
                deepest = std::min(
                    deepest, FromInvolute(p, f.db / 2, HalfAngleOnReference(f), store.InvAlphaT));
        EXPECT_EQ(deepest < -Micron, !f.noUndercut) << "deepest " << deepest;
        EXPECT_EQ(forms[i].undercut, !f.noUndercut);
    }
}

const PairCase Pairs[] = {
    {"StartPairHelical", 18, 60, 7, 16, 0, 0},
    {"SpurModule1Unshifted", 20, 40, 1, 0, 0, 0},
    {"SpurModule2Shifted", 15, 45, 2, 0, 0.5, 0.3},
    {"SpurOddTeethModule5", 19, 41, 5, 0, 0.2, 0},
    {"HelicalOddTeethModule10Shifted", 13, 31, 10, 20, 0.4, 0.2},
    {"HelicalModule3NegativeShift", 40, 70, 3, 12, 0, -0.3},
    {"SpurPinion10TeethUndercut", 10, 40, 3, 0, 0, 0},
    {"SpurPinion10TeethShiftedClearOfUndercut", 10, 40, 3, 0, 0.5, 0},
    {"HelicalPinion10TeethUndercut", 10, 33, 4, 16, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Pairs, ToothFormMeasured, ::testing::ValuesIn(Pairs),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ToothForm, StandardRackTipRadiusIs038) {
    EXPECT_NEAR(form::RackTipRadius(1, 2, 0.25, 20 * std::numbers::pi / 180), 0.38, 0.001);
    EXPECT_EQ(form::RackTipRadius(1, 2.25, 0.25, 20 * std::numbers::pi / 180), 0.0);
}

TEST(ToothForm, ClosedOutlineRepeatsOneToothAllRound) {
    const TGearResults g = CalculatedStore(StartValues());
    const ToothForm f = CutToothForm(g, Member::Pinion);
    ASSERT_GT(f.tooth.size(), 10u);
    EXPECT_EQ(f.outline.size(), static_cast<std::size_t>(g.Z1) * (f.tooth.size() - 1));
    // The last point joins the first across the middle of a space.
    const Point first = f.outline.front(), last = f.outline.back();
    EXPECT_LT(std::hypot(first.x - last.x, first.y - last.y), 2.0);
}

// The relieved rack leaves the involute where its flank leaves the straight
// line and takes material off the tip only; the blank's tip circle stays.
class ToothFormRelief : public ::testing::TestWithParam<TipModification> {};

TEST_P(ToothFormRelief, RelievesTheTipAndKeepsTheInvoluteBelow) {
    TGearInput in = StartValues();
    in.HgStar = 0.45;
    in.DeltaStar = 0.02;
    const TGearResults g = CalculatedStore(in);
    const ToothForm f = CutToothForm(g, Member::Pinion, GetParam(), MeasuringTolerance);
    EXPECT_NEAR(f.tipDiameter, g.Da1, Micron);
    ASSERT_GT(f.reliefDiameter, f.formDiameter);
    ASSERT_LT(f.reliefDiameter, g.Da1);
    const double halfAngle = (std::numbers::pi / 2) * g.M / std::cos(g.Beta) / g.D1; // zero shift
    double deepest = 0;
    for (Point p : f.tooth) {
        const double r = Radius(p);
        if (p.y <= 0 || r < f.formDiameter / 2 || r >= g.Da1 / 2 * (1 - 1e-12)) continue;
        const double off = FromInvolute(p, g.Db1 / 2, halfAngle, g.InvAlphaT);
        if (r <= f.reliefDiameter / 2) {
            EXPECT_NEAR(off, 0, 0.1 * Micron) << "at radius " << r;
        }
        deepest = std::min(deepest, off);
    }
    // Delta = 0.02 m = 0.14 mm across the rack's flank at its root line, at
    // most 0.14 / cos(beta) in the transverse section; the tip takes part of it.
    EXPECT_GT(-deepest, 0.03);
    EXPECT_LT(-deepest, 0.14 / std::cos(g.Beta));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ToothFormRelief,
                         ::testing::Values(TipModification::Straight, TipModification::Rounded),
                         [](const auto& row) {
                             return row.param == TipModification::Straight ? "Straight" : "Rounded";
                         });

TEST(ToothForm, WithoutAModificationKindTheTipIsNotRelieved) {
    TGearInput in = StartValues();
    in.HgStar = 0.45;
    in.DeltaStar = 0.02;
    const ToothForm f = CutToothForm(CalculatedStore(in), Member::Wheel, TipModification::None);
    EXPECT_EQ(f.reliefDiameter, 0.0);
}

// A large shift on few teeth brings the flanks together below the tip circle.
TEST(ToothForm, FlanksMeetBelowTheTipCircleOfAPointedTooth) {
    const PairCase c{"", 10, 40, 3, 0, 1.3, 0};
    const TGearResults g = CalculatedStore(InputOf(c));
    const ToothForm f = CutToothForm(g, Member::Pinion, TipModification::None, MeasuringTolerance);
    EXPECT_TRUE(f.pointed);
    EXPECT_LT(f.tipDiameter, g.Da1 - 0.1);
    EXPECT_NEAR(2 * LargestRadius(f.outline), f.tipDiameter, Micron);
    // The point lies on the tooth's middle line.
    const Point tip = f.tooth[f.tooth.size() / 2];
    EXPECT_NEAR(tip.y, 0, 1e-9);
    EXPECT_NEAR(2 * tip.x, f.tipDiameter, 1e-9);
}

TEST(ToothForm, DataThatCutNoGearAreRefused) {
    form::CuttingSetup s =
        form::SetupOf(CalculatedStore(StartValues()), Member::Pinion, TipModification::None);
    EXPECT_THROW(CutToothForm(s, 0), std::domain_error);
    s.m = 0;
    EXPECT_THROW(CutToothForm(s), std::domain_error);
}

} // namespace
} // namespace gear::testing
