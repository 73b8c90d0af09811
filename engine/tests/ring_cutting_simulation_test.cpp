// The ring's envelope against a direct simulation of its cutting: the
// cutter's teeth stepped through a whole turn of the ring and the ring's
// material removed ray by ray (ring_cutting_simulation.h). On the flank, the
// fillet and any trimmed part the two agree within a quarter of a micron.
#include "ring_cases.h"
#include "ring_cutting_simulation.h"
#include "ring_mesh_simulation.h"
#include "tooth_form_cutter.h"
#include "tooth_form_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace gear::testing {
namespace {

using form::CutterSetup;
using form::ToothForm;
using ring::RingCase;

constexpr double Micron = 0.001;

struct Deviations {
    double flank = 0, fillet = 0, tipSide = 0, bore = 0;
    int flankRays = 0, filletRays = 0, tipSideRays = 0;
};

// The largest distance of the simulated material's edge from the envelope,
// by where on the tooth it lies.
Deviations Compare(const CutterSetup& s, const ToothForm& form, long steps, int rays) {
    const double pitch = 2 * ring::Pi / s.z;
    // The cutter's tooth stands in a space at angle 0 when phi = 0: the
    // tooth the form centres on +x lies half a pitch further.
    ring::RayMaterial material(0, pitch, rays, s.da / 2);
    const std::vector<Point> tooth = ring::CutterToothPolygon(s, 1e-5);
    const ring::Machine machine = ring::MachineOf(s);
    // One turn of the ring is z / z0 turns of the cutter; every cutter tooth
    // passes the rays' window in it.
    const double phiTo = 2 * ring::Pi * s.z / s.z0;
    ring::SimulateCutting(s, tooth, material, 0, phiTo, steps, [&](double) { return machine.aw0; });
    Deviations d;
    const double formRadius = form.formDiameter / 2;
    const double involuteLow = (form.reliefDiameter > 0 ? form.reliefDiameter : s.da) / 2;
    for (std::size_t j = 0; j < material.radius.size(); ++j) {
        const Point p = ring::Turn(material.At(j), -pitch / 2);
        const double off = ring::DistanceToPolyline(p, form.tooth);
        const double r = material.radius[j];
        if (r <= s.da / 2 + 1e-9) {
            d.bore = std::max(d.bore, off);
        } else if (r > formRadius) {
            d.fillet = std::max(d.fillet, off), ++d.filletRays;
        } else if (r >= involuteLow) {
            d.flank = std::max(d.flank, off), ++d.flankRays;
        } else {
            d.tipSide = std::max(d.tipSide, off), ++d.tipSideRays;
        }
    }
    return d;
}

class RingCuttingSimulated : public ::testing::TestWithParam<RingCase> {};

TEST_P(RingCuttingSimulated, EnvelopeIsWhatTheCutterRemoves) {
    const CutterSetup s = ring::SetupOf(GetParam());
    const ToothForm form = form::CutOneTooth(s, 1e-5);
    // A step of the cutter's turn small enough that the scallops the
    // rounding leaves between steps stay far below the tolerance; a sharp
    // corner's scallops shrink only linearly with the step.
    const double stepAngle = 2e-4;
    const long steps = static_cast<long>(2 * ring::Pi * s.z / s.z0 / stepAngle);
    const Deviations d = Compare(s, form, steps, 3001);
    std::printf("[ sim ] %s: flank %.4f um (%d rays), fillet %.4f um (%d), tip side %.4f um (%d), "
                "bore %.4f um; trimmed %d, cut below base %d\n",
                GetParam().name, d.flank / Micron, d.flankRays, d.fillet / Micron, d.filletRays,
                d.tipSide / Micron, d.tipSideRays, d.bore / Micron, form.trimmed, form.undercut);
    EXPECT_GT(d.flankRays, 100);
    EXPECT_GT(d.filletRays, 20);
    EXPECT_LT(d.flank, 0.25 * Micron);
    EXPECT_LT(d.fillet, 0.25 * Micron);
    EXPECT_LT(d.tipSide, 0.25 * Micron);
    EXPECT_LT(d.bore, 0.25 * Micron);
}

INSTANTIATE_TEST_SUITE_P(Rings, RingCuttingSimulated, ::testing::ValuesIn(ring::RingCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace gear::testing
