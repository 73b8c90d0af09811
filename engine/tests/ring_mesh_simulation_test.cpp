// The pinion (rack-cut) rolled inside the ring (cutter-cut) and the cutter
// fed radially into the finished ring, simulated on their outlines
// (ring_mesh_simulation.h), against the method note's formulas
// (docs/internal-pairs.md) written out here: the centre distance (1.1), the
// active profile (1.3), the contact ratio (1.4) and the checks e-i of
// section 2.
#include "ring_cutting_simulation.h"
#include "ring_mesh_simulation.h"
#include "tooth_form.h"
#include "tooth_form_cutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace gear::testing {
namespace {

using form::CutterSetup;
using form::CuttingSetup;
using form::Point;
using form::ToothForm;

constexpr double Pi = std::numbers::pi;
constexpr double Degree = Pi / 180;
constexpr double Micron = 0.001;
constexpr double Tolerance = 2e-5; // chord tolerance of both outlines

double Inv(double a) { return std::tan(a) - a; }

constexpr double CutterRounding = 0.25; // the cutter's tip rounding, in modules

struct PairCase {
    const char* name;
    double m;
    int z1;
    double x1;
    int z2;
    double x2;
    int z0;
    double x0;
    double da1 = 0; // 0: d1 + 2 (ha* + x1) m (method note 1.2)
    double da2 = 0; // 0: d2 - 2 (ha* - x2) m (method note 1.2)
    // > 0: the ring's tip instead where its contact lies this many modules
    // of rho above the pinion's boundary point (row f)
    double clear = 0;
    double rhoA2 = 0;                 // > 0: the ring's tip where its curvature radius is this
    double rhoA1 = 0;                 // > 0: the pinion's tip likewise
    double rounding = CutterRounding; // the cutter's tip rounding, in modules
    // The rows hold, yet the outlines overlap: a limit the rows miss.
    bool missedByTheRows = false;
};

// The pair by the method note's formulas, standard rack 20 degrees, 1, 0.25,
// boundary height 2 (GOST 13755-81), spur.
struct PairFormulas {
    PairCase c;
    double alpha = 20 * Degree, r1, r2, rb1, rb2, ra1, ra2, alphaTw, aw, g;
    double aw0, alphaTw0, ra0, rb0;

    explicit PairFormulas(const PairCase& p) : c(p) {
        r1 = p.z1 * p.m / 2;
        r2 = p.z2 * p.m / 2;
        rb1 = r1 * std::cos(alpha);
        rb2 = r2 * std::cos(alpha);
        ra1 = p.da1 > 0 ? p.da1 / 2 : r1 + (1 + p.x1) * p.m;
        // The ring's tip raised until its contact stays `clear` modules of
        // rho above the pinion's boundary point (row f), where asked.
        ra2 = p.da2 > 0 ? p.da2 / 2 : r2 - (1 - p.x2) * p.m;
        // 1.1: inv(a_tw) = 2 (x2 - x1) tan(a) / (z2 - z1) + inv(a_t);
        // aw = m (z2 - z1) cos(a_t) / (2 cos(b) cos(a_tw)).
        alphaTw = ring::InvoluteInverseOf(2 * (p.x2 - p.x1) * std::tan(alpha) / (p.z2 - p.z1) +
                                          Inv(alpha));
        aw = p.m * (p.z2 - p.z1) * std::cos(alpha) / (2 * std::cos(alphaTw));
        g = aw * std::sin(alphaTw);
        // 1.2, the machine mesh; the new cutter's tip m z0 + 2 (1.25 + x0) m.
        alphaTw0 = ring::InvoluteInverseOf(2 * (p.x2 - p.x0) * std::tan(alpha) / (p.z2 - p.z0) +
                                           Inv(alpha));
        aw0 = p.m * (p.z2 - p.z0) * std::cos(alpha) / (2 * std::cos(alphaTw0));
        ra0 = p.m * p.z0 / 2 + (1.25 + p.x0) * p.m;
        rb0 = p.m * p.z0 / 2 * std::cos(alpha);
        if (p.clear != 0) ra2 = std::hypot(rb2, RhoL1() + g + p.clear * p.m);
        if (p.rhoA2 > 0) ra2 = std::hypot(rb2, p.rhoA2);
        if (p.rhoA1 > 0) ra1 = std::hypot(rb1, p.rhoA1);
    }
    double RhoA1() const { return std::sqrt(ra1 * ra1 - rb1 * rb1); }
    double RhoA2() const { return std::sqrt(ra2 * ra2 - rb2 * rb2); }
    // 1.3: the pinion's lowest and the ring's outermost active points.
    double RhoP1() const { return RhoA2() - g; }
    double RhoP2() const { return g + RhoA1(); }
    // 1.4: eps = [z1 (tan a_a1 - tan a_tw) - z2 (tan a_a2 - tan a_tw)] / (2 pi).
    double EpsAlpha() const {
        return (c.z1 * (RhoA1() / rb1 - std::tan(alphaTw)) -
                c.z2 * (RhoA2() / rb2 - std::tan(alphaTw))) /
               (2 * Pi);
    }
    // The pinion's boundary point for the rack of hl* = 2 (GOST 16532-70):
    // rho_l1 = r1 sin(a) - (hl* - ha* - x1) m / sin(a).
    double RhoL1() const { return r1 * std::sin(alpha) - (1 - c.x1) * c.m / std::sin(alpha); }
    // Row g: rho_l2 = aw0 sin(a_tw0) + rho_a0 for a sharp cutter. The
    // cutter's involute ends where its tip rounding (radius rho0) begins, at
    // the curvature radius rho0 + sqrt((ra0 - rho0)^2 - rb0^2), and that is
    // where the ring's involute ends: the note's rho_a0 is the rounding's 0.
    double RhoL2() const {
        const double rho0 = c.rounding * c.m;
        return aw0 * std::sin(alphaTw0) + rho0 + std::sqrt(std::pow(ra0 - rho0, 2) - rb0 * rb0);
    }
    // Row d: the pinion's tip inside the ring's root circle 2 aw0 + da0.
    bool RowD() const { return aw + ra1 <= aw0 + ra0; }
    // Rows e-h of section 2, true where the pair is clear.
    bool RowE() const { return RhoP1() >= 0; }
    bool RowF() const { return RhoP1() >= RhoL1(); }
    bool RowG() const { return RhoP2() <= RhoL2(); }
    // Row h (SDP (5-6)-(5-8), page T-45).
    bool RowH() const {
        const double alphaA1 = std::acos(rb1 / ra1), alphaA2 = std::acos(rb2 / ra2);
        const double theta1 = std::acos((ra2 * ra2 - ra1 * ra1 - aw * aw) / (2 * aw * ra1)) +
                              Inv(alphaA1) - Inv(alphaTw);
        const double theta2 = std::acos((aw * aw + ra2 * ra2 - ra1 * ra1) / (2 * aw * ra2));
        return theta1 * c.z1 / c.z2 + Inv(alphaTw) - Inv(alphaA2) >= theta2;
    }

    CuttingSetup Pinion() const {
        CuttingSetup s;
        s.m = c.m;
        s.alpha = alpha;
        s.haStar = 1;
        s.hlStar = 2;
        s.cStar = 0.25;
        s.z = c.z1;
        s.x = c.x1;
        s.da = 2 * ra1;
        return s;
    }
    CutterSetup Ring() const {
        CutterSetup s;
        s.m = c.m;
        s.alpha = alpha;
        s.z0 = c.z0;
        s.x0 = c.x0;
        s.da0 = 2 * ra0;
        s.tipRadius = c.rounding * c.m;
        s.z = c.z2;
        s.x = c.x2;
        s.da = 2 * ra2;
        return s;
    }
};

struct Forms {
    ToothForm pinion, ring;
};

Forms FormsOf(const PairFormulas& f, double tolerance = Tolerance) {
    return {form::CutOneTooth(f.Pinion(), tolerance), form::CutOneTooth(f.Ring(), tolerance)};
}

// The contact ratio asks for finer outlines and smaller touching gaps: the
// extension of each contact by the gap counted as touching shrinks only as
// its square root.
constexpr double FineTolerance = 2e-6, FineTouch = 1e-5;

// Gaps taken as touching: well above the outlines' chord errors, and a pair
// four times apart for the extrapolation to touch 0.
constexpr double Touch = 1e-4;

ring::MeshScan Scan(const Forms& forms, const PairFormulas& f, double aw, long steps) {
    const ring::MeshGeometry g{forms.pinion.tooth, f.c.z1, forms.ring.tooth, f.c.z2, aw};
    return ring::ScanMesh(g, steps, {Touch, 4 * Touch});
}

// Pairs clear of every interference, their rings' involute reaching the tip.
// The first three are SDP's Table 5-4 (m = 1, z2 = 50, x1 = 0; "Elements of
// Metric Gear Technology", section 5, as quoted second-hand in the method
// note 4.1.3) with their printed contact ratios.
struct RunningCase {
    PairCase pair;
    double printedEps; // 0 where none is printed
};

const RunningCase Running[] = {
    {{"SdpTable5_4Z44", 1, 44, 0, 50, 0.11, 44, 0, 0, 0, 0.05}, 2.014},
    {{"SdpTable5_4Z43", 1, 43, 0, 50, 0.06, 43, 0, 0, 0, 0.05}, 2.053},
    {{"SdpTable5_4Z42", 1, 42, 0, 50, 0.01, 42, 0, 0, 0, 0.05}, 2.088},
    {{"Module2Z20Z60Shifted", 2, 20, 0.3, 60, 0.5, 22, 0, 0, 0, 0.05}, 0},
    {{"Module3Z25Z70", 3, 25, 0.2, 70, 0.4, 28, 0.1, 0, 0, 0.05}, 0},
};

// SDP's printed contact ratios are for the nominal tips: the formula of 1.4
// with them, no simulation.
TEST(RingMeshFormulas, ContactRatioOfSection1_4IsSdpTable5_4s) {
    for (const RunningCase& row : Running) {
        if (row.printedEps == 0) continue;
        PairCase nominal = row.pair;
        nominal.clear = 0;
        EXPECT_NEAR(PairFormulas(nominal).EpsAlpha(), row.printedEps, 0.0005) << nominal.name;
    }
}

class RingMeshRunning : public ::testing::TestWithParam<RunningCase> {};

// Zero backlash at the formula's centre distance: the least gap over a pitch
// changes sign there (the pinion moves into the ring's teeth as aw grows).
TEST_P(RingMeshRunning, OutlinesTouchWithoutBacklashAtTheFormulasCentreDistance) {
    const PairFormulas f(GetParam().pair);
    std::printf("[ rows ] %s: e %d f %d g %d h %d; rho_p1 %.4f rho_l1 %.4f rho_p2 %.4f rho_l2 "
                "%.4f g %.4f\n",
                GetParam().pair.name, f.RowE(), f.RowF(), f.RowG(), f.RowH(), f.RhoP1(), f.RhoL1(),
                f.RhoP2(), f.RhoL2(), f.g);
    ASSERT_TRUE(f.RowE() && f.RowF() && f.RowG() && f.RowH());
    const Forms forms = FormsOf(f);
    ASSERT_EQ(forms.ring.reliefDiameter, 0.0);
    ASSERT_FALSE(forms.ring.trimmed);
    double low = f.aw - 0.01, high = f.aw + 0.01;
    ASSERT_GT(Scan(forms, f, low, 60).leastGap, 0);
    ASSERT_LT(Scan(forms, f, high, 60).leastGap, 0);
    for (int i = 0; i < 24; ++i) {
        const double middle = 0.5 * (low + high);
        (Scan(forms, f, middle, 60).leastGap > 0 ? low : high) = middle;
    }
    std::printf("[ mesh ] %s: zero backlash at aw %.7f, formula %.7f, off %.4f um\n",
                GetParam().pair.name, 0.5 * (low + high), f.aw,
                (0.5 * (low + high) - f.aw) / Micron);
    EXPECT_NEAR(0.5 * (low + high), f.aw, 0.1 * Micron);
}

// The contacts run from rho_p1 to the pinion's tip and from the ring's tip
// to rho_p2 (1.3), as far as the gap counted as touching lets them run on.
TEST_P(RingMeshRunning, ContactsSpanTheActiveProfileOfSection1_3) {
    const PairFormulas f(GetParam().pair);
    const Forms forms = FormsOf(f);
    const ring::MeshScan scan = Scan(forms, f, f.aw, 1500);
    EXPECT_LT(scan.deepestOverlap, 0.1 * Micron);
    const double reach = 0.05 * f.c.m;
    EXPECT_NEAR(scan.pinionLow, std::hypot(f.rb1, f.RhoP1()), reach);
    EXPECT_NEAR(scan.pinionHigh, f.ra1, reach);
    EXPECT_NEAR(scan.ringLow, f.ra2, reach);
    EXPECT_NEAR(scan.ringHigh, std::hypot(f.rb2, f.RhoP2()), reach);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RingMeshRunning, ::testing::ValuesIn(Running),
                         [](const auto& row) { return std::string(row.param.pair.name); });

// Over one pitch the pairs touching on the upper flanks number eps on
// average, and the share of steps with two of them is eps - 1 (1.4). A pair
// counts as touching within a gap t; each contact then runs on by a turn
// that grows as sqrt(t), so the counts at t and 4 t are taken to t = 0.
// Measured on these pairs: within 0.0006 to 0.0021 of the formula (3000
// steps; the step and the extrapolation leave about 0.001 each).
class RingMeshContactRatio : public ::testing::TestWithParam<RunningCase> {};

TEST_P(RingMeshContactRatio, StepsWithTwoPairsInContactGiveSection1_4sRatio) {
    const PairFormulas f(GetParam().pair);
    const Forms forms = FormsOf(f, FineTolerance);
    const ring::MeshGeometry g{forms.pinion.tooth, f.c.z1, forms.ring.tooth, f.c.z2, f.aw};
    const ring::MeshScan scan = ring::ScanMesh(g, 3000, {FineTouch, 4 * FineTouch});
    const double eps = f.EpsAlpha();
    const double mean = ring::Extrapolated(scan.meanPairs[0], scan.meanPairs[1]);
    const double share = ring::Extrapolated(scan.twoPairShare[0], scan.twoPairShare[1]);
    std::printf("[ mesh ] %s: eps formula %.5f, mean pairs %.5f (touch %.0e: %.5f, %.0e: "
                "%.5f), share of two %.5f\n",
                GetParam().pair.name, eps, mean, FineTouch, scan.meanPairs[0], 4 * FineTouch,
                scan.meanPairs[1], share);
    ASSERT_LT(eps, 2);
    EXPECT_NEAR(mean, eps, 0.0025);
    EXPECT_NEAR(share, eps - 1, 0.0025);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RingMeshContactRatio,
                         ::testing::Values(Running[1], Running[3], Running[4]),
                         [](const auto& row) { return std::string(row.param.pair.name); });

// Pairs on both sides of the limits e, f, g, h of section 2. The simulation
// finds an overlap of the outlines exactly where a row fails; where row e
// fails the overlap lies below the pinion's base circle.
PairCase Base(const char* name) { return {name, 2, 20, 0.3, 60, 0.5, 22, 0, 0, 0, 0.05}; }

std::vector<PairCase> LimitPairs() {
    std::vector<PairCase> pairs;
    const PairFormulas base(Base(""));
    // Row f: the ring's tip on the pinion's fillet, or just clear of it.
    PairCase fClear = Base("RowFClear"), fFails = Base("RowFFails");
    fClear.clear = 0.03;
    fFails.clear = -0.15;
    // Row e: the ring's tip past N1 (and so on the fillet too), or short of it.
    PairCase eFails = Base("RowEFails"), eHolds = Base("RowEHoldsFFails");
    eFails.rhoA2 = base.g - 0.1 * base.c.m;
    eHolds.rhoA2 = base.g + 0.1 * base.c.m;
    // Row g: the pinion's tip on the ring's fillet, or short of it; a
    // cutter with a large tip rounding leaves a tall fillet, which the
    // pinion's tip reaches before the ring's root circle.
    PairCase gBase = Base("");
    gBase.rounding = 0.3;
    const PairFormulas gFormulas(gBase);
    // Row g holds, the last contact lies 0.04 mm of rho short of the ring's
    // fillet; yet past the line of action the pinion's tip goes on outward
    // (to aw + ra1 on the line of centres) and cuts into the fillet. Row g
    // judges the contact path only; the tip's path needs its own check.
    PairCase gHolds = gBase, gClear = gBase;
    gHolds.name = "RowGHoldsTipPathInTheFillet";
    gHolds.rhoA1 = gFormulas.RhoL2() - gFormulas.g - 0.02 * gBase.m;
    gHolds.missedByTheRows = true;
    gClear.name = "RowGClear";
    gClear.rhoA1 = gFormulas.RhoL2() - gFormulas.g - 0.5 * gBase.m;
    // Row h: the trochoid of the pinion's tip across the ring's tip, on
    // SDP's 44/50 pair, its pinion's tip on either side of the limit.
    PairCase hBase{"", 1, 44, 0, 50, 0.11, 44, 0, 0, 0, 0.05};
    hBase.rounding = 0.05;
    double low = std::sqrt(std::pow(PairFormulas(hBase).ra1, 2) -
                           std::pow(PairFormulas(hBase).rb1, 2)),
           high = low + 1;
    for (int i = 0; i < 60; ++i) {
        PairCase probe = hBase;
        probe.rhoA1 = 0.5 * (low + high);
        (PairFormulas(probe).RowH() ? low : high) = probe.rhoA1;
    }
    PairCase hClear = hBase, hFails = hBase;
    hClear.name = "RowHClear";
    hClear.rhoA1 = low - 0.05;
    hFails.name = "RowHFails";
    hFails.rhoA1 = low + 0.1;
    for (const PairCase& p : {fClear, fFails, eFails, eHolds, gClear, gHolds, hClear, hFails})
        pairs.push_back(p);
    return pairs;
}

class RingMeshLimits : public ::testing::TestWithParam<PairCase> {};

TEST_P(RingMeshLimits, OverlapWhereAndOnlyWhereARowFails) {
    const PairFormulas f(GetParam());
    const Forms forms = FormsOf(f);
    const ring::MeshScan scan = Scan(forms, f, f.aw, 1500);
    ASSERT_TRUE(f.RowD());
    const bool clear = f.RowE() && f.RowF() && f.RowG() && f.RowH();
    std::printf("[ limits ] %s: e %d f %d g %d h %d; overlap %.4f um at pinion r %.4f (rb1 "
                "%.4f), ring r %.4f; ring trimmed %d\n",
                GetParam().name, f.RowE(), f.RowF(), f.RowG(), f.RowH(),
                scan.deepestOverlap / Micron, scan.overlapPinionRadius, f.rb1,
                scan.overlapRingRadius, forms.ring.trimmed);
    EXPECT_NEAR(forms.ring.formDiameter / 2, std::hypot(f.rb2, f.RhoL2()), 1e-5);
    EXPECT_EQ(scan.deepestOverlap > 0.5 * Micron, !clear || GetParam().missedByTheRows)
        << scan.deepestOverlap;
    if (!f.RowE()) {
        EXPECT_LT(scan.overlapPinionRadius, f.rb1);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, RingMeshLimits, ::testing::ValuesIn(LimitPairs()),
                         [](const auto& row) { return std::string(row.param.name); });

// Row i (SDP (5-9), (5-10), page T-45, with the cutter for the pinion): a
// cutter fed radially into the finished ring at a fixed turn takes no
// material where the row holds and trims the ring's teeth where it fails.
// SDP's Table 5-3a: a 15-tooth cutter (tip m (zc + 2.5)) needs 34 teeth.
bool RowI(const CutterSetup& s) {
    const ring::Machine mc = ring::MachineOf(s);
    const double rb0 = s.m * s.z0 / 2 * std::cos(s.alpha), rb2 = s.m * s.z / 2 * std::cos(s.alpha);
    const double cosA0 = rb0 / (s.da0 / 2), cosA2 = rb2 / (s.da / 2);
    const double ratio = static_cast<double>(s.z0) / s.z;
    const double phi1 =
        std::asin(std::sqrt((1 - std::pow(cosA0 / cosA2, 2)) / (1 - ratio * ratio)));
    const double phi2 =
        std::asin(std::sqrt((std::pow(cosA2 / cosA0, 2) - 1) / (1 / (ratio * ratio) - 1)));
    return phi1 + Inv(std::acos(cosA0)) - Inv(mc.alphaTw0) >=
           (phi2 + Inv(std::acos(cosA2)) - Inv(mc.alphaTw0)) / ratio;
}

// The cutter plunged along the line of centres into the finished ring at a
// dozen turns across a pitch: how deep it goes into the ring's teeth.
double PlungeDepth(int z2) {
    CutterSetup s;
    s.m = 1;
    s.alpha = 20 * Degree;
    s.z0 = 15;
    s.da0 = 17.5;
    s.tipRadius = 0.05;
    s.z = z2;
    s.da = z2 - 2;
    const ToothForm ringForm = form::CutOneTooth(s, Tolerance);
    const std::vector<Point> cutter = ring::CutterToothPolygon(s, 1e-5);
    const ring::Machine mc = ring::MachineOf(s);
    const double out = s.da / 2 - s.da0 / 2 - 0.05; // the cutter's tip inside the bore
    double worst = 0;
    for (int k = 0; k < 12; ++k) {
        const double phase = 2 * Pi / s.z0 * k / 12;
        worst = std::max(worst, ring::RadialFeedDepth(cutter, s.z0, ringForm.tooth, s.z, phase, out,
                                                      mc.aw0, 400));
    }
    std::printf("[ plunge ] z0 15, z2 %d: row i %d, deepest %.4f um, rolling trimmed %d\n", z2,
                RowI(s), worst / Micron, ringForm.trimmed);
    return worst;
}

CutterSetup Table5_3aCutter(int z2) {
    CutterSetup s;
    s.m = 1;
    s.alpha = 20 * Degree;
    s.z0 = 15;
    s.da0 = 17.5;
    s.z = z2;
    s.da = z2 - 2;
    return s;
}

// Well inside and well outside row i's limit the plunge agrees with it.
TEST(RingRadialFeed, TrimmingOnBothSidesOfRowI) {
    for (int z2 : {28, 30, 31, 34, 36}) {
        const bool holds = RowI(Table5_3aCutter(z2));
        EXPECT_EQ(PlungeDepth(z2) > Micron, !holds) << z2;
    }
}

// Next to the limit they part: the plunge trims up to 31 teeth and not from
// 32 on, where row i (and SDP's Table 5-3a) asks for 34.
TEST(RingRadialFeed, NextToTheLimitThePlungeTrimsLessThanRowISays) {
    for (int z2 : {32, 33}) {
        EXPECT_FALSE(RowI(Table5_3aCutter(z2)));
        EXPECT_LT(PlungeDepth(z2), Micron) << z2;
    }
}

} // namespace
} // namespace gear::testing
