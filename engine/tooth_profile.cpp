// Transverse profile and constant chord. Each step is finished for both
// gears before the next: the lower point of the active profile is found from
// the mating gear's tip.
#include "formulas.h"
#include "tooth_blocks.h"

namespace gear::tooth {

namespace {

// Radius of curvature where the constant chord meets the flank:
// (tan(alpha_t) db + cos(beta_b) sc / cos(alpha)) / 2.
double RhoAtConstantChord(const PairAngles& a, double db, double sc) {
    return Store(0.5L * (Ext(a.tanAlphaT) * db + Div(a.cosBetaB * sc, a.cosAlpha)));
}

} // namespace

TipSines TransverseProfile(TGearResults& g, const PairAngles& a) {
    g.Db1 = Store(g.D1 * a.cosAlphaT);
    g.Db2 = Store(g.D2 * a.cosAlphaT);

    g.AlphaA1 = SafeArcCos(Store(Div(g.Db1, g.Da1)));
    g.AlphaA2 = SafeArcCos(Store(Div(g.Db2, g.Da2)));

    const TipSines tips = TipSinesOf(g);
    g.RhoA1 = Store(0.5L * g.Da1 * tips.alphaA1);
    g.RhoA2 = Store(0.5L * g.Da2 * tips.alphaA2);

    // The active profile begins where the mating tip circle cuts the line of
    // action: rho_p1 = aw sin(alpha_tw) - rho_a2. In an internal pair both
    // base points lie on the same side of the pitch point, the ring's
    // farther: rho_p1 = rho_a2 - aw sin(alpha_tw), and the ring's outermost
    // active point rho_p2 = aw sin(alpha_tw) + rho_a1 (derived from the line
    // of action; the signed form s (g - rho_a2), g - s rho_a1).
    const Ext sinAlphaTw = a.alphaTw.sin;
    if (g.Internal) {
        g.RhoP1 = Store(Ext(g.RhoA2) - g.Aw * sinAlphaTw);
        g.RhoP2 = Store(g.Aw * sinAlphaTw + g.RhoA1);
    } else {
        g.RhoP1 = Store(g.Aw * sinAlphaTw - g.RhoA2);
        g.RhoP2 = Store(g.Aw * sinAlphaTw - g.RhoA1);
    }

    // Constant chord sc = (pi/2 cos^2(alpha) + x sin(2 alpha)) m.
    const double k = Store(HalfPi * a.cosAlpha * a.cosAlpha);
    const Ext sin2Alpha = Sin(2 * Ext(g.Alpha));
    g.Sc1 = Store((sin2Alpha * g.X1 + k) * g.M);
    g.Hc1 = Store(0.5L * ((Ext(g.Da1) - g.D1) - Ext(a.tanAlpha) * g.Sc1));
    g.BetaB = a.betaB;
    g.RhoS1 = RhoAtConstantChord(a, g.Db1, g.Sc1);
    // The chord can be measured only where both its points lie on the active
    // profile, strictly between its lower point and the tip.
    g.ChordOk1 = g.RhoA1 > g.RhoS1 && g.RhoS1 > g.RhoP1;
    if (g.Internal) {
        // The ring's tooth is the rack's space turned inside out (derived,
        // mirror of the external formulas): sc2 = (pi/2 cos^2(alpha) -
        // x2 sin(2 alpha)) m, its points sc2 tan(alpha) / 2 inside the
        // reference circle, the height measured outward from the tip circle,
        // the curvature radius at them smaller by the chord's half. The
        // ring's active profile runs from its tip (rho_a2) out to rho_p2.
        g.Sc2 = Store((k - sin2Alpha * g.X2) * g.M);
        g.Hc2 = Store(0.5L * ((Ext(g.D2) - g.Da2) - Ext(a.tanAlpha) * g.Sc2));
        g.RhoS2 = Store(0.5L * (Ext(a.tanAlphaT) * g.Db2 - Div(a.cosBetaB * g.Sc2, a.cosAlpha)));
        g.ChordOk2 = g.RhoA2 < g.RhoS2 && g.RhoS2 < g.RhoP2;
        return tips;
    }
    g.Sc2 = Store((sin2Alpha * g.X2 + k) * g.M);
    g.Hc2 = Store(0.5L * ((Ext(g.Da2) - g.D2) - Ext(a.tanAlpha) * g.Sc2));
    g.RhoS2 = RhoAtConstantChord(a, g.Db2, g.Sc2);
    g.ChordOk2 = g.RhoA2 > g.RhoS2 && g.RhoS2 > g.RhoP2;
    return tips;
}

} // namespace gear::tooth
