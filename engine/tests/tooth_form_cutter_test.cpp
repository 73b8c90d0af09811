// The ring's tooth form as the shaper cutter cuts it, measured like a
// finished ring: its tip and root circles, its involute, the chord at a
// measuring circle and the dimension between rollers, each against the
// method note's formulas (docs/internal-pairs.md) written out here.
#include "gear_data.h"
#include "ring_cases.h"
#include "ring_cutting_simulation.h"
#include "start_values.h"
#include "store_calculation.h"
#include "tooth_form.h"
#include "tooth_form_cutter.h"
#include "tooth_form_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace gear::testing {
namespace {

using form::CutterSetup;
using form::ToothForm;
using ring::RingCase;

constexpr double Micron = 0.001;
constexpr double MeasuringTolerance = 1e-5;
constexpr double Pi = std::numbers::pi;

double Inv(double a) { return std::tan(a) - a; }

// The ring's quantities by the method note's formulas.
struct RingFormulas {
    CutterSetup s;
    ring::Machine machine;
    double d2, db2, rb2;

    explicit RingFormulas(const CutterSetup& setup)
        : s(setup), machine(ring::MachineOf(setup)), d2(setup.z * setup.m / std::cos(setup.beta)),
          db2(d2 * std::cos(machine.alphaT)), rb2(db2 / 2) {}

    // Section 1.2 (GOST 19274-73): df2 = 2 aw0 + da0.
    double Df2() const { return 2 * machine.aw0 + s.da0; }

    // Section 1.5: sty2 = dy [(pi/2 - 2 x2 tan a)/z2 + inv(a_ty2) - inv(a_t)], transverse.
    double Sty2(double dy) const {
        const double alphaY = std::acos(db2 / dy);
        return dy *
               ((Pi / 2 - 2 * s.x * std::tan(s.alpha)) / s.z + Inv(alphaY) - Inv(machine.alphaT));
    }

    // Half the angle of the ring's tooth at radius r (from 1.5).
    double HalfToothAngle(double r) const {
        return (Pi / 2 - 2 * s.x * std::tan(s.alpha)) / s.z - Inv(machine.alphaT) +
               Inv(std::acos(std::min(1.0, rb2 / r)));
    }

    // Section 1.6: inv(a_D2) = inv(a_t) + (pi/2 + 2 x2 tan a)/z2 - D/(m z2 cos a),
    // dD2 = d2 cos(a_t) / cos(a_D2).
    double AlphaD2(double roller) const {
        return ring::InvoluteInverseOf(Inv(machine.alphaT) +
                                       (Pi / 2 + 2 * s.x * std::tan(s.alpha)) / s.z -
                                       roller / (s.m * s.z * std::cos(s.alpha)));
    }
    double DD2(double roller) const { return db2 / std::cos(AlphaD2(roller)); }
    // Even z2: M2 = dD2 - D; odd z2 (spur): M2 = dD2 cos(pi / (2 z2)) - D.
    double M2(double roller) const {
        return (s.z % 2 == 0 ? DD2(roller) : DD2(roller) * std::cos(Pi / (2 * s.z))) - roller;
    }
    // The roller whose centre lies on the reference circle:
    // D* = m cos(a) (pi/2 + 2 x2 tan a).
    double RollerOnReference() const {
        return s.m * std::cos(s.alpha) * (Pi / 2 + 2 * s.x * std::tan(s.alpha));
    }
};

class RingToothForm : public ::testing::TestWithParam<RingCase> {
protected:
    void SetUp() override {
        setup = ring::SetupOf(GetParam());
        form = form::CutToothForm(setup, MeasuringTolerance);
    }
    // The involute's radii on the outline: from the tip circle (or where
    // trimming leaves it) to the form circle.
    double InvoluteLow() const {
        return (form.reliefDiameter > 0 ? form.reliefDiameter : setup.da) / 2;
    }
    double InvoluteHigh() const { return form.formDiameter / 2; }

    CutterSetup setup;
    ToothForm form;
};

TEST_P(RingToothForm, TipAndRootCirclesAreDa2AndTheMachineMeshsDf2) {
    const RingFormulas f(setup);
    EXPECT_NEAR(2 * SmallestRadius(form.outline), setup.da, 1e-6);
    EXPECT_NEAR(2 * LargestRadius(form.outline), f.Df2(), 1e-6);
    EXPECT_NEAR(form.tipDiameter, setup.da, 1e-6);
    EXPECT_NEAR(form.rootDiameter, f.Df2(), 1e-6);
    EXPECT_NEAR(form::MachineMeshOf(setup).aw0, f.machine.aw0, 1e-9);
    EXPECT_FALSE(form.pointed);
}

// Between the tip side and the form circle every point lies on the involute
// of the ring's base circle with the tooth thickness of section 1.5.
TEST_P(RingToothForm, FlankIsTheRingsInvoluteOfSection1_5) {
    const RingFormulas f(setup);
    ASSERT_GT(InvoluteHigh(), InvoluteLow());
    int checked = 0;
    double worst = 0;
    for (Point p : form.tooth) {
        const double r = Radius(p);
        if (p.y <= 0 || r <= InvoluteLow() + 1e-9 || r >= InvoluteHigh() - 1e-9) continue;
        ++checked;
        const double alphaR = std::acos(std::min(1.0, f.rb2 / r));
        const double off = (std::atan2(p.y, p.x) - f.HalfToothAngle(r)) * r * std::cos(alphaR);
        worst = std::max(worst, std::fabs(off));
    }
    EXPECT_GT(checked, 20);
    EXPECT_LT(worst, 0.1 * Micron);
}

// The chord across the tooth at the middle of the involute's radii.
TEST_P(RingToothForm, ChordAtDyIsSection1_5sThickness) {
    const RingFormulas f(setup);
    for (double share : {0.2, 0.5, 0.8}) {
        const double dy = 2 * (InvoluteLow() + share * (InvoluteHigh() - InvoluteLow()));
        SCOPED_TRACE(dy);
        const double sty = f.Sty2(dy);
        EXPECT_NEAR(ChordAcrossTooth(form.tooth, dy), dy * std::sin(sty / dy), Micron);
    }
}

// A roller in the space above the tooth on +x, pushed outward until it
// touches both flanks; its centre's diameter and the span of two such rollers
// against section 1.6.
double RollerCentreRadius(const std::vector<Point>& whole, double angle, double radius,
                          double inner, double outer) {
    // Only the teeth beside the space can touch the roller.
    std::vector<std::pair<Point, Point>> near;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const Point a = whole[i], b = whole[(i + 1) % whole.size()];
        if (std::fabs(std::remainder(std::atan2(a.y, a.x) - angle, 2 * Pi)) < 0.5)
            near.emplace_back(a, b);
    }
    const auto gap = [&](double r) {
        const Point c{r * std::cos(angle), r * std::sin(angle)};
        double d = std::numeric_limits<double>::max();
        for (const auto& [a, b] : near)
            d = std::min(d, DistanceToSegment(c, a, b));
        return d - radius;
    };
    for (int i = 0; i < 60; ++i) {
        const double middle = 0.5 * (inner + outer);
        (gap(middle) < 0 ? outer : inner) = middle;
    }
    return 0.5 * (inner + outer);
}

TEST_P(RingToothForm, RollersBetweenTeethGiveSection1_6sDimension) {
    const RingFormulas f(setup);
    const double betaB = std::asin(std::sin(setup.beta) * std::cos(setup.alpha));
    for (double scale : {1.0, 0.85, 1.2}) {
        const double roller = scale * f.RollerOnReference();
        SCOPED_TRACE(roller);
        // The roller must touch the involute (section 1.6's check).
        const double alphaD = f.AlphaD2(roller);
        const double rho = f.rb2 * std::tan(alphaD) + roller / (2 * std::cos(betaB));
        const double contact = std::hypot(f.rb2, rho);
        if (contact < InvoluteLow() || contact > InvoluteHigh()) continue;
        const double transverse = roller / (2 * std::cos(betaB));
        const double space = Pi / setup.z;
        const double centre = RollerCentreRadius(form.outline, space, transverse,
                                                 setup.da / 2 - transverse, form.rootDiameter / 2);
        EXPECT_NEAR(2 * centre, f.DD2(roller), Micron);
        if (setup.beta != 0) continue;
        // The second roller in the space most nearly opposite.
        const double opposite = space + 2 * Pi / setup.z * (setup.z / 2);
        const double other = RollerCentreRadius(form.outline, opposite, transverse,
                                                setup.da / 2 - transverse, form.rootDiameter / 2);
        const double span = std::hypot(centre * std::cos(space) - other * std::cos(opposite),
                                       centre * std::sin(space) - other * std::sin(opposite)) -
                            roller;
        EXPECT_NEAR(span, f.M2(roller), Micron);
    }
}

INSTANTIATE_TEST_SUITE_P(Rings, RingToothForm, ::testing::ValuesIn(ring::RingCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The rack's forms come through the one interface unchanged.
TEST(GeneratingTool, TheRackThroughTheVariantCutsTheSameForm) {
    TGearResults g;
    RunAsWizard(StartValues(), g);
    const form::CuttingSetup rack =
        form::SetupOf(g, form::Member::Pinion, form::TipModification::None);
    const ToothForm direct = form::CutToothForm(rack);
    const ToothForm viaTool = form::CutToothForm(form::GeneratingTool{rack});
    ASSERT_EQ(direct.outline.size(), viaTool.outline.size());
    for (std::size_t i = 0; i < direct.outline.size(); ++i) {
        EXPECT_EQ(direct.outline[i].x, viaTool.outline[i].x);
        EXPECT_EQ(direct.outline[i].y, viaTool.outline[i].y);
    }
    EXPECT_FALSE(direct.trimmed);
}

TEST(GeneratingTool, TheCutterThroughTheVariantCutsTheRing) {
    const CutterSetup s = ring::SetupOf(ring::RingCases[0]);
    const ToothForm viaTool = form::CutOneTooth(form::GeneratingTool{s});
    EXPECT_TRUE(viaTool.outline.empty());
    EXPECT_NEAR(viaTool.rootDiameter, form::MachineMeshOf(s).df, 1e-6);
}

// Only a cutter far too large for the ring takes the tips' corners in the
// roll; the involute then ends before the tip (reliefDiameter).
TEST(RingToothForm, TrimmedOnlyWhereTheRollTakesTheTips) {
    for (const RingCase& c : ring::RingCases) {
        const ToothForm f = form::CutOneTooth(ring::SetupOf(c), MeasuringTolerance);
        const bool expected = std::string(c.name) == "TrimmedInTheRollZ22Cutter15";
        EXPECT_EQ(f.trimmed, expected) << c.name;
        if (f.trimmed) {
            EXPECT_GT(f.reliefDiameter, ring::SetupOf(c).da + 0.01) << c.name;
        }
    }
}

TEST(RingToothForm, DataThatCutNoRingAreRefusedInRussian) {
    const auto refusal = [](CutterSetup s) {
        try {
            form::CutOneTooth(s);
        } catch (const std::domain_error& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    CutterSetup s = ring::SetupOf(ring::RingCases[0]);
    CutterSetup same = s;
    same.z0 = same.z;
    EXPECT_NE(refusal(same).find("долбяк"), std::string::npos);
    CutterSetup round = s;
    round.tipRadius = s.m * 3;
    EXPECT_NE(refusal(round).find("скруглен"), std::string::npos);
    CutterSetup bore = s;
    bore.da = form::MachineMeshOf(s).df + 1;
    EXPECT_NE(refusal(bore).find("da2"), std::string::npos);
    CutterSetup noAngle = s;
    noAngle.x = -20;
    EXPECT_NE(refusal(noAngle).find("угол станочного зацепления"), std::string::npos);
}

} // namespace
} // namespace gear::testing
