// Pitches and the meshing quality checks by geometric indicators: undercut,
// interference, contact ratio and the tooth thickness on the tip surface.
#include "formulas.h"
#include "tooth_blocks.h"

#include <cmath>

namespace gear::tooth {

namespace {

void Pitches(TGearResults& g, const PairAngles& a) {
    g.PAlpha = Store(Pi * g.M * a.cosAlpha);
    if (g.Beta != 0.0) {
        // A left-hand helix has the pitches of its mirror image; a signed
        // helix angle would make them, and with them the overlap ratio,
        // negative and the total contact ratio smaller than the transverse.
        g.Px = Store(Div(Pi * g.M, Sin(std::fabs(g.Beta))));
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
        const Ext sinAlpha = Sin(g.Alpha);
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
    const Ext cotAlpha = SafeCot(g.Alpha);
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

} // namespace

void MeshingChecks(TGearResults& g, const PairAngles& a) {
    Pitches(g, a);

    const double h = Store(Ext(g.HlStar) - g.HaStar);
    UndercutLimits(g, a, h);
    g.NoUndercut1 = g.Z1 >= g.ZMin1 || g.X1 >= g.XMin1;
    g.NoUndercut2 = g.Z2 >= g.ZMin2 || g.X2 >= g.XMin2;

    g.RhoL1 = RhoAtBoundaryPoint(g, a, g.D1, h, g.X1);
    g.RhoL2 = RhoAtBoundaryPoint(g, a, g.D2, h, g.X2);
    // The mating tip must not reach below the boundary point.
    g.NoInterference1 = g.RhoL1 <= g.RhoP1;
    g.NoInterference2 = g.RhoL2 <= g.RhoP2;
    g.BoundaryOnInvolute1 = g.RhoL1 >= 0.0;
    g.BoundaryOnInvolute2 = g.RhoL2 >= 0.0;

    // Transverse contact ratio: the active line of action over the base pitch.
    // The tangents at the tips serve the involutes below too.
    const double tanAlphaA1 = SafeTan(g.AlphaA1), tanAlphaA2 = SafeTan(g.AlphaA2);
    g.EpsAlpha = Store(Div(Ext(g.Z1) * tanAlphaA1 + Ext(g.Z2) * tanAlphaA2 -
                               Ext(ext::TeethSum(g.Z1, g.Z2)) * SafeTan(g.AlphaTw),
                           2 * Pi));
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
    g.Sna2 = TipThickness(g, a, g.Da2, g.X2, g.Z2, g.InvAlphaA2, g.BetaA2);
}

} // namespace gear::tooth
