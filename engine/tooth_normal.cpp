// Common normal (base tangent length) with its face-width step, chordal
// thickness at the measuring diameters and the normal tooth thickness.
#include "formulas.h"
#include "tooth_blocks.h"
#include "tooth_dimensions.h"

#include <cmath>

namespace gear {

namespace {

// The parts of W and rho_w that do not change with the spanned-teeth number,
// held in extended precision: a span moved tooth by tooth is then formed with
// exactly the operations of CommonNormalLength, at a fraction of the cost.
struct CommonNormalTerms {
    Ext mCosAlpha, shift, involute, cosBetaB;

    CommonNormalTerms(const TGearResults& g, Ext cosAlpha, double tanAlpha, Ext cosBaseHelix,
                      double x, double z)
        : mCosAlpha(g.M * cosAlpha), shift(2 * Ext(x) * tanAlpha), involute(Ext(z) * g.InvAlphaT),
          cosBetaB(cosBaseHelix) {}
    CommonNormalTerms(const TGearResults& g, const tooth::PairAngles& a, double x, double z)
        : CommonNormalTerms(g, a.cosAlpha, a.tanAlpha, a.cosBetaB, x, z) {}

    double Length(double zw) const {
        return Store(mCosAlpha * (Pi * (Ext(zw) - 0.5L) + shift + involute));
    }
    double Rho(double w) const { return Store(Div(0.5L * w, cosBetaB)); }
};

} // namespace

double CommonNormalLength(const TGearResults& g, double zw, double x, double z) {
    return CommonNormalTerms(g, Cos(g.Alpha), SafeTan(g.Alpha), Cos(g.BetaB), x, z).Length(zw);
}

double RhoAtCommonNormal(const TGearResults& g, double w) {
    return Store(Div(0.5L * w, Cos(g.BetaB)));
}

double SpannedTeethFromEstimate(double t, bool withinBase) {
    const double below = std::floor(t);
    const double fraction = t - below; // exact for every double
    double zw = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) zw = below + 1;
    // A circle on or inside the base circle gives no sound estimate.
    return withinBase && zw < 3 ? 3.0 : zw;
}

void FaceWidthStep(double s, double w, double& b, Flag& faceWidthOk) {
    for (long passes = 0;; ++passes) {
        if (Div(b, s) >= w) {
            faceWidthOk = 1;
            return;
        }
        // Past 2^53 mm the step no longer changes b; long before that the
        // data make no gear.
        if (passes >= FaceWidthWorkLimit) throw SearchLimitError(SearchQuantity::FaceWidth);
        b = Store(b + 0.5L);
        faceWidthOk = 0;
    }
}

namespace tooth {
namespace {

// Profile angle on the circle d + 2 x m, where the common normal of a
// shifted gear touches the flanks at the middle of the tooth height:
// cos(alpha_x) = z cos(alpha_t) / (z + 2 x cos(beta)).
void ProfileAngleAtShiftCircle(const PairAngles& a, std::int32_t z, double x, double& alphaX,
                               Flag& withinBase) {
    const double cosAlphaX = Store(Div(Ext(z) * a.cosAlphaT, Ext(z) + 2 * Ext(x) * a.cosBeta));
    alphaX = SafeArcCos(cosAlphaX);
    withinBase = cosAlphaX >= 1.0;
}

// Teeth spanned so that the normal touches the flanks near the circle
// d + 2 x m: t = z/pi (tan(alpha_x) / cos(beta_b) - 2 x tan(alpha) / z -
// inv(alpha_t)) + 1/2, to the nearest whole number.
double SpannedTeeth(const TGearResults& g, const PairAngles& a, std::int32_t z, double x,
                    double alphaX, Flag withinBase) {
    const double estimate = Store(Div(z, Pi) * (Div(SafeTan(alphaX), a.cosBetaB) -
                                                Div(2 * Ext(x) * a.tanAlpha, z) - g.InvAlphaT) +
                                  0.5L);
    return SpannedTeethFromEstimate(estimate, withinBase == 1);
}

// Moves the span until the measuring points lie on the active profile: up
// while the lower point rho_p is not passed, then down while the tip is
// reached. Each tooth moves rho_w by pi m cos(alpha) / (2 cos(beta_b)), which
// for a module that is not positive or a profile angle of 90 degrees or more
// never brings the points there, and from 2^53 teeth on the span no longer
// moves at all: the work is bounded instead.
void MoveSpanOntoActiveProfile(const TGearResults& g, const PairAngles& a, std::int32_t z, double x,
                               double rhoP, double rhoA, double& zw, double& w, double& rhoW) {
    const CommonNormalTerms terms(g, a, x, z);
    long passes = 0;
    const auto move = [&](double by) {
        if (++passes > SpannedTeethWorkLimit) throw SearchLimitError(SearchQuantity::SpannedTeeth);
        zw = Store(zw + Ext(by));
        w = terms.Length(zw);
        rhoW = terms.Rho(w);
    };
    while (rhoP >= rhoW)
        move(1);
    while (rhoW >= rhoA)
        move(-1);
}

} // namespace

void CommonNormal(TGearResults& g, const PairAngles& a) {
    ProfileAngleAtShiftCircle(a, g.Z1, g.X1, g.AlphaX1, g.DxWithinBase1);
    ProfileAngleAtShiftCircle(a, g.Z2, g.X2, g.AlphaX2, g.DxWithinBase2);

    g.Zw1 = SpannedTeeth(g, a, g.Z1, g.X1, g.AlphaX1, g.DxWithinBase1);
    g.Zw2 = SpannedTeeth(g, a, g.Z2, g.X2, g.AlphaX2, g.DxWithinBase2);

    const CommonNormalTerms terms1(g, a, g.X1, g.Z1);
    const CommonNormalTerms terms2(g, a, g.X2, g.Z2);
    g.W1 = terms1.Length(g.Zw1);
    g.W2 = terms2.Length(g.Zw2);
    g.RhoW1 = terms1.Rho(g.W1);
    g.RhoW2 = terms2.Rho(g.W2);

    MoveSpanOntoActiveProfile(g, a, g.Z1, g.X1, g.RhoP1, g.RhoA1, g.Zw1, g.W1, g.RhoW1);
    // A ring's tooth space is bounded by the involutes of an external tooth
    // of shift x2, so the same W spans zw of its spaces (derived), measured
    // by an inside caliper on the ring's active profile, which runs outward
    // from its tip (rho_a2) to rho_p2.
    if (g.Internal)
        MoveSpanOntoActiveProfile(g, a, g.Z2, g.X2, g.RhoA2, g.RhoP2, g.Zw2, g.W2, g.RhoW2);
    else
        MoveSpanOntoActiveProfile(g, a, g.Z2, g.X2, g.RhoP2, g.RhoA2, g.Zw2, g.W2, g.RhoW2);

    if (g.Beta == 0.0) return;
    // A left-hand helix is measured like its mirror image: the slope of the
    // base helix comes from the magnitude of the helix angle.
    const double betaB = g.Beta < 0 ? BaseHelixAngle(-g.Beta, a.cosAlpha) : a.betaB;
    const double s = Store(Sin(betaB));
    FaceWidthStep(s, g.W1, g.B1, g.FaceWidthOk);
    FaceWidthStep(s, g.W2, g.B2, g.FaceWidthOk);
}

// Chordal thickness and height at the measuring circle dy, through the
// virtual spur gear of the normal section.
void ChordalThickness(TGearResults& g, const PairAngles& a) {
    // Transverse profile angle on the measuring circle: cos = db / dy.
    const auto profileAngle = [&](double d, double dy) {
        return SafeArcCos(Store(Div(a.cosAlphaT * d, dy)));
    };
    g.AlphaTy1 = profileAngle(g.D1, g.Dy1);
    g.AlphaTy2 = profileAngle(g.D2, g.Dy2);

    // Arc thickness s_ty = dy ((pi/2 + 2 x tan(alpha)) / z + inv(alpha_t) - inv(alpha_ty)).
    const auto arcThickness = [&](double dy, double x, std::int32_t z, double alphaTy) {
        return Store(
            dy * (Div(ToothThicknessFactor(x, a.tanAlpha), z) + g.InvAlphaT - Involute(alphaTy)));
    };
    g.Sty1 = arcThickness(g.Dy1, g.X1, g.Z1, g.AlphaTy1);
    // The ring's tooth is what its space, an external tooth of shift x2,
    // leaves of the pitch (derived from the tight mesh): s_ty2 = dy ((pi/2 -
    // 2 x2 tan(alpha)) / z2 + inv(alpha_ty2) - inv(alpha_t)), widening outward.
    g.Sty2 = g.Internal ? Store(g.Dy2 * (Div(SpaceWidthFactor(g.X2, a.tanAlpha), g.Z2) +
                                         Involute(g.AlphaTy2) - g.InvAlphaT))
                        : arcThickness(g.Dy2, g.X2, g.Z2, g.AlphaTy2);

    // Helix angle on the measuring cylinder: tan(beta_y) = tan(beta) dy / d.
    const auto helixAngle = [&](double dy, double d) {
        return Store(ArcTan(Div(Ext(a.tanBeta) * dy, d)));
    };
    g.BetaY1 = helixAngle(g.Dy1, g.D1);
    g.BetaY2 = helixAngle(g.Dy2, g.D2);

    // Half angular thickness on the virtual gear: s_ty / dy cos^3(beta_y).
    const Ext cosBetaY1 = Cos(g.BetaY1);
    const Ext cosBetaY2 = Cos(g.BetaY2);
    const auto virtualHalfAngle = [](double sty, double dy, Ext cosBetaY) {
        return Store(Div(sty, dy) * cosBetaY * cosBetaY * cosBetaY);
    };
    g.PsiYv1 = virtualHalfAngle(g.Sty1, g.Dy1, cosBetaY1);
    g.PsiYv2 = virtualHalfAngle(g.Sty2, g.Dy2, cosBetaY2);

    const auto chord = [](double dy, double psiYv, Ext cosBetaY) {
        return Store(Div(dy * Sin(psiYv), cosBetaY * cosBetaY));
    };
    g.Sy1 = chord(g.Dy1, g.PsiYv1, cosBetaY1);
    g.Sy2 = chord(g.Dy2, g.PsiYv2, cosBetaY2);

    // Height from the tip to the chord, with the arc's rise over the chord.
    const auto chordHeight = [](double da, double dy, double psiYv, Ext cosBetaY) {
        return Store(0.5L * ((Ext(da) - dy) + Div(dy * (1 - Cos(psiYv)), cosBetaY * cosBetaY)));
    };
    g.Hay1 = chordHeight(g.Da1, g.Dy1, g.PsiYv1, cosBetaY1);
    g.Hay2 = chordHeight(g.Da2, g.Dy2, g.PsiYv2, cosBetaY2);
    // The ring's chord lies outside its tip circle, its height measured
    // outward: 0.5 ((dy - da2) - dy (1 - cos(psi_yv)) / cos^2(beta_y)).
    if (g.Internal) g.Hay2 = -g.Hay2;
}

void NormalToothThickness(TGearResults& g, const PairAngles& a) {
    // s_n = (pi/2 + 2 x tan(alpha)) m
    g.Sny1 = Store(ToothThicknessFactor(g.X1, a.tanAlpha) * g.M);
    g.Sny2 = Store(
        (g.Internal ? SpaceWidthFactor(g.X2, a.tanAlpha) : ToothThicknessFactor(g.X2, a.tanAlpha)) *
        g.M);
}

} // namespace tooth
} // namespace gear
