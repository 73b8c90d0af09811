// Pitches and the meshing quality checks by geometric indicators: undercut,
// interference, contact ratio and the tooth thickness on the tip surface.
#include "formulas.h"
#include "tooth_blocks.h"
#include "tooth_dimensions.h"

#include <algorithm>
#include <cmath>

namespace gear::tooth {

namespace {

void Pitches(TGearResults& g, const PairAngles& a) {
    g.PAlpha = Store(Pi * g.M * a.cosAlpha);
    if (g.Beta != 0.0) {
        // A left-hand helix has the pitches of its mirror image; a signed
        // helix angle would make them, and with them the overlap ratio,
        // negative and the total contact ratio smaller than the transverse.
        // sin|beta|: the helix angle's sine as taken, where it is |beta|.
        const Ext sinBeta = g.Beta > 0 ? a.sinBeta : Sin(std::fabs(g.Beta));
        g.Px = Store(Div(Pi * g.M, sinBeta));
        g.Pz1 = Store(Ext(g.Z1) * g.Px);
        g.Pz2 = Store(Ext(g.Z2) * g.Px);
    } else {
        g.Px = 0.0;
        g.Pz1 = 0.0;
        g.Pz2 = 0.0;
    }
}

// Least teeth number and least shift free of undercut by the rack of
// boundary height h = hl* - ha* (in modules above the reference line).
void UndercutLimits(TGearResults& g, const PairAngles& a, double h) {
    if (g.Beta == 0.0) {
        const Ext sinAlpha = a.sinAlpha;
        g.ZMin1 = Store(Div(2 * (Ext(h) - g.X1), sinAlpha * sinAlpha));
        g.ZMin2 = Store(Div(2 * (Ext(h) - g.X2), sinAlpha * sinAlpha));
        g.XMin1 = Store(h - Div(Ext(g.Z1) * sinAlpha * sinAlpha, 2));
        g.XMin2 = Store(h - Div(Ext(g.Z2) * sinAlpha * sinAlpha, 2));
        return;
    }
    // For a helical gear the virtual teeth number counts: 2 cos(beta) / sin^2(alpha_t).
    const Ext cosBeta = a.cosBeta;
    const Ext tanAlpha = a.tanAlpha;
    // Teeth per module of height: z_min = (h - x) * teethPerHeight.
    const double teethPerHeight =
        Store(2 * cosBeta * (1 + Div(cosBeta * cosBeta, tanAlpha * tanAlpha)));
    g.ZMin1 = Store((Ext(h) - g.X1) * teethPerHeight);
    g.ZMin2 = Store((Ext(h) - g.X2) * teethPerHeight);
    // The same factor by the cotangent: x_min = h - z / teethPerShift.
    const Ext cotAlpha = CotOf(a.sinAlpha, a.cosAlpha);
    const double teethPerShift = Store(2 * cosBeta * (1 + cotAlpha * cotAlpha * cosBeta * cosBeta));
    g.XMin1 = Store(h - Div(g.Z1, teethPerShift));
    g.XMin2 = Store(h - Div(g.Z2, teethPerShift));
}

// Curvature radius at the boundary point, where the rack's boundary line
// cuts the line of action: d sin(alpha_t) / 2 - (h - x) m / sin(alpha_t).
double RhoAtBoundaryPoint(const TGearResults& g, const PairAngles& a, double d, double h,
                          double x) {
    return Store(0.5L * d * a.sinAlphaT - Div((Ext(h) - x) * g.M, a.sinAlphaT));
}

// Normal tooth thickness on the tip cylinder:
// s_na = da ((pi/2 + 2 x tan(alpha)) / z + inv(alpha_t) - inv(alpha_a)) cos(beta_a).
double TipThickness(const TGearResults& g, const PairAngles& a, double da, double x, std::int32_t z,
                    double invAlphaA, double betaA) {
    return Store(da * (Div(ToothThicknessFactor(x, a.tanAlpha), z) + g.InvAlphaT - invAlphaA) *
                 Cos(betaA));
}

// The checks only an internal pair has (SDP-SI, section 5): the pinion's tip
// and the cutter's tip clear of the ring's tips as they enter and leave
// mesh, and the ring not trimmed by the cutter's radial feed nor by the
// pinion assembled radially.
void RingChecks(TGearResults& g, const PairAngles& a) {
    const RingMesh pair{double(g.Z1), g.Da1, g.Db1, double(g.Z2), g.Da2, g.Db2, g.Aw, g.AlphaTw};
    const RingMesh machine{double(g.Z0), g.Da0, g.Db0, double(g.Z2),
                           g.Da2,        g.Db2, g.Aw0, g.AlphaTw0};
    g.TipClear = FreeOfTipInterference(pair);
    g.CutterTipClear = FreeOfTipInterference(machine);
    g.NoTrimming = FreeOfRadialTrimming(machine);
    g.RadialAssemblyClear = FreeOfRadialTrimming(pair);
    // Past N0 (rho_a2 < aw0 sin(alpha_tw0)) the cutter's flank below its
    // base circle cuts the ring's tip corner, and the involute ends short of
    // the tip row f counts on (the contact ratio counts from N0 there).
    g.TipOutsideN0 = Ext(g.RhoA2) >= Ext(g.Aw0) * a.alphaTw0.sin;
}

} // namespace

void MeshingChecks(TGearResults& g, const PairAngles& a) { MeshingChecks(g, a, TipSinesOf(g)); }

void MeshingChecks(TGearResults& g, const PairAngles& a, const TipSines& tips) {
    Pitches(g, a);

    const double h = Store(Ext(g.HlStar) - g.HaStar);
    UndercutLimits(g, a, h);
    g.NoUndercut1 = g.Z1 >= g.ZMin1 || g.X1 >= g.XMin1;
    g.NoUndercut2 = g.Z2 >= g.ZMin2 || g.X2 >= g.XMin2;

    g.RhoL1 = RhoAtBoundaryPoint(g, a, g.D1, h, g.X1);
    // A ring is cut by the shaper cutter, not the rack: no undercut, and its
    // involute ends where the cutter's tip ended it (RhoL2 of the basic
    // geometry), beyond which the pinion's tip must not reach.
    if (g.Internal) {
        g.ZMin2 = 0;
        g.XMin2 = 0;
        g.NoUndercut2 = 1;
    } else {
        g.RhoL2 = RhoAtBoundaryPoint(g, a, g.D2, h, g.X2);
    }
    // The mating tip must not reach below the boundary point.
    g.NoInterference1 = g.RhoL1 <= g.RhoP1;
    g.NoInterference2 = g.Internal ? g.RhoP2 <= g.RhoL2 : g.RhoL2 <= g.RhoP2;
    // Past the line of action a pinion's tip goes on outward, to aw + ra1 on
    // the line of centres, and must stay inside the ring's root circle
    // 2 aw0 + da0: a cutter's tip typed short brings that root in below the
    // pinion's tip while the contact path stays on the involute.
    if (g.Internal && !(Ext(g.Aw) + 0.5L * g.Da1 <= 0.5L * g.Df2)) g.NoInterference2 = 0;
    g.BoundaryOnInvolute1 = g.RhoL1 >= 0.0;
    g.BoundaryOnInvolute2 = g.Internal || g.RhoL2 >= 0.0;
    // The mating tip not past the base point of the line of action.
    g.InvoluteClear = g.RhoP1 >= 0.0 && g.RhoP2 >= 0.0;

    // Transverse contact ratio: the active line of action over the base pitch.
    // The tangents at the tips serve the involutes below too.
    const double tanAlphaA1 = TanOf(tips.alphaA1, Cos(g.AlphaA1));
    const double tanAlphaA2 = TanOf(tips.alphaA2, Cos(g.AlphaA2));
    const double tanAlphaTw = TanOf(a.alphaTw);
    // For an internal pair [z1 (tan(alpha_a1) - tan(alpha_tw)) - z2
    // (tan(alpha_a2) - tan(alpha_tw))] / (2 pi) (GOST 19274-73; ISO 21771),
    // with the ring's term counted from where its cut involute begins. The
    // ring's term is (rho_w2 - rho_a2) / p_bt, rho = rb2 tan(alpha) measured
    // from N2 and p_bt = 2 pi rb2 / z2. Past N0 (rho_a2 < aw0 sin(alpha_tw0),
    // the machine mesh's interference point on the ring's line of action)
    // the cutter's flank below its base circle took the involute off the
    // tip's corner, so the contact ends at N0's point: rho_a2 becomes
    // max(rho_a2, aw0 sin(alpha_tw0)), that is tan(alpha_a2) becomes
    // max(tan(alpha_a2), 2 aw0 sin(alpha_tw0) / db2), the tangent of the
    // profile angle where the ring's involute begins. Equal to the tip's
    // count whenever the tip is clear of N0.
    if (g.Internal) {
        const Ext tanInvoluteStart2 =
            std::max(Ext(tanAlphaA2), Div(2 * Ext(g.Aw0) * a.alphaTw0.sin, g.Db2));
        g.EpsAlpha = Store(Div(Ext(g.Z1) * tanAlphaA1 - Ext(g.Z2) * tanInvoluteStart2 +
                                   Ext(ext::TeethSpan(g.Z1, g.Z2, -1)) * tanAlphaTw,
                               2 * Pi));
    } else
        g.EpsAlpha = Store(Div(Ext(g.Z1) * tanAlphaA1 + Ext(g.Z2) * tanAlphaA2 -
                                   Ext(ext::TeethSum(g.Z1, g.Z2)) * tanAlphaTw,
                               2 * Pi));
    g.ContactRatioOk = g.EpsAlpha >= 1.0;
    // Overlap ratio over the narrower face.
    const double b = g.B1 <= g.B2 ? g.B1 : g.B2;
    g.EpsBeta = g.Beta != 0.0 ? Store(Div(b, g.Px)) : 0.0;
    g.EpsGamma = Store(Ext(g.EpsAlpha) + g.EpsBeta);

    g.BetaA1 = Store(ArcTan(Div(Ext(a.tanBeta) * g.Da1, g.D1)));
    g.BetaA2 = Store(ArcTan(Div(Ext(a.tanBeta) * g.Da2, g.D2)));
    // Involute(alpha_a) from the tangent taken above.
    g.InvAlphaA1 = Store(Ext(tanAlphaA1) - g.AlphaA1);
    g.InvAlphaA2 = Store(Ext(tanAlphaA2) - g.AlphaA2);
    g.Sna1 = TipThickness(g, a, g.Da1, g.X1, g.Z1, g.InvAlphaA1, g.BetaA1);
    if (g.Internal) {
        // The ring's tooth on its tip cylinder, with the tooth of 1.5 of the
        // method note: da2 ((pi/2 - 2 x2 tan(alpha)) / z2 + inv(alpha_a2) -
        // inv(alpha_t)) cos(beta_a2).
        g.Sna2 = Store(
            g.Da2 * (Div(SpaceWidthFactor(g.X2, a.tanAlpha), g.Z2) + g.InvAlphaA2 - g.InvAlphaT) *
            Cos(g.BetaA2));
        RingChecks(g, a);
    } else {
        g.Sna2 = TipThickness(g, a, g.Da2, g.X2, g.Z2, g.InvAlphaA2, g.BetaA2);
        // No ring, no cutter: nothing of theirs to fail.
        g.TipClear = g.CutterTipClear = g.NoTrimming = g.RadialAssemblyClear = 1;
        g.TipOutsideN0 = 1;
    }
    g.TipsNotPointed = g.Sna1 > 0.0 && g.Sna2 > 0.0;
}

} // namespace gear::tooth

namespace gear {

namespace {

using Long = long double;

Long InvoluteOf(Long angle) { return std::tan(angle) - angle; }

} // namespace

// SDP-SI, "Elements of Metric Gear Technology", section 5 (page T-45):
// theta1 z1 / z2 + inv(alpha_w) - inv(alpha_a2) >= theta2, with
// theta1 = acos[(ra2^2 - ra1^2 - a^2) / (2 a ra1)] + inv(alpha_a1) - inv(alpha_w),
// theta2 = acos[(a^2 + ra2^2 - ra1^2) / (2 a ra2)].
bool FreeOfTipInterference(const RingMesh& m) {
    const Long ra1 = Long(m.da1) / 2, ra2 = Long(m.da2) / 2, a = m.aw;
    const Long alphaA1 = std::acos(Long(m.db1) / m.da1), alphaA2 = std::acos(Long(m.db2) / m.da2);
    const Long invW = InvoluteOf(m.alphaTw);
    const Long theta1 =
        std::acos((ra2 * ra2 - ra1 * ra1 - a * a) / (2 * a * ra1)) + InvoluteOf(alphaA1) - invW;
    const Long theta2 = std::acos((a * a + ra2 * ra2 - ra1 * ra1) / (2 * a * ra2));
    // A NaN of a circle that is not crossed compares false: the check fails.
    return theta1 * m.z1 / m.z2 + invW - InvoluteOf(alphaA2) >= theta2;
}

// SDP-SI ibid. (5-9), (5-10):
// theta1 + inv(alpha_a1) - inv(alpha_w) >= (z2 / z1) (theta2 + inv(alpha_a2) - inv(alpha_w)),
// theta1 = asin sqrt[(1 - (cos(alpha_a1) / cos(alpha_a2))^2) / (1 - (z1 / z2)^2)],
// theta2 = asin sqrt[((cos(alpha_a2) / cos(alpha_a1))^2 - 1) / ((z2 / z1)^2 - 1)].
bool FreeOfRadialTrimming(const RingMesh& m) {
    const Long cosA1 = Long(m.db1) / m.da1, cosA2 = Long(m.db2) / m.da2;
    const Long alphaA1 = std::acos(cosA1), alphaA2 = std::acos(cosA2);
    const Long ratio = Long(m.z2) / m.z1;
    const Long q1 = (1 - (cosA1 / cosA2) * (cosA1 / cosA2)) / (1 - 1 / (ratio * ratio));
    const Long q2 = ((cosA2 / cosA1) * (cosA2 / cosA1) - 1) / (ratio * ratio - 1);
    if (!(q1 >= 0 && q1 <= 1 && q2 >= 0 && q2 <= 1)) return false;
    const Long invW = InvoluteOf(m.alphaTw);
    const Long theta1 = std::asin(std::sqrt(q1)), theta2 = std::asin(std::sqrt(q2));
    return theta1 + InvoluteOf(alphaA1) - invW >= ratio * (theta2 + InvoluteOf(alphaA2) - invW);
}

} // namespace gear
