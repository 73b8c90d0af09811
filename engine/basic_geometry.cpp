#include "basic_geometry.h"

#include "formulas.h"
#include "number_text.h"

namespace gear {

namespace {

// +1 for an external pair, -1 for an internal one: the one sign by which the
// pair's formulas of GOST 16532-70 become those of GOST 19274-73 (z1 + z2
// becomes z2 - z1, x1 + x2 becomes x2 - x1, u + 1 becomes u - 1).
int PairSign(const TGearResults& g) { return g.Internal ? -1 : 1; }

// The angle whose involute is `v`, to the precision of a double: the
// search's own stops within 1e-7 of the involute, about 3e-5 degrees, which
// an internal pair with its small difference of teeth carries into the
// printed centre distance (SDP-SI's Table 5-4 shows it); Newton's steps from
// the search's angle close it. External pairs keep the search's angle as
// their reports always had it.
double CloseInvoluteInverse(double v) {
    // The first step's sine and cosine are those of the search's angle,
    // which the search hands back.
    SinCos at;
    Ext angle = InvoluteInverse(v, SearchQuantity::WorkingPressureAngle, at);
    if (!(angle > 0)) return static_cast<double>(angle);
    for (int step = 0; step < 3; ++step) {
        const Ext tangent = step == 0 ? Div(at.sin, at.cos) : Div(Sin(angle), Cos(angle));
        angle -= Div(tangent - angle - v, tangent * tangent);
    }
    return Store(angle);
}

// Sum of the shift coefficients from the given centre distance, and its split
// between pinion and wheel.
void ShiftsFromCentreDistance(TGearResults& g, BasicAngles& r) {
    // Working pressure angle from cos(alpha_tw) = a * cos(alpha_t) / aw.
    g.AlphaTw = SafeArcCos(Store(Div(r.alphaT.cos * g.A, g.Aw)));
    r.alphaTw = SinCosOf(g.AlphaTw);
    // inv(alpha_tw), here with the tangent kept in extended precision.
    g.InvAlphaTw = Store(Div(r.alphaTw.sin, r.alphaTw.cos) - g.AlphaTw);
    g.XSum = Store(Div((Ext(g.InvAlphaTw) - g.InvAlphaT) * ext::TeethSpan(g.Z1, g.Z2, PairSign(g)),
                       2 * Ext(r.tanAlpha)));
    if (g.Internal) {
        // GOST 19274-73 leaves the split of x2 - x1 to the designer: the
        // pinion keeps the external rule's remedy against undercut (x1 = 0,
        // or 0.3 below 17 teeth) and the ring takes the difference.
        g.X1 = g.Z1 >= 17 ? 0.0 : Store(0.3L);
        g.X2 = Store(Ext(g.XSum) + g.X1);
        return;
    }
    // The split is the designer's rule of thumb for GOST 16532-70 pairs, not a
    // formula of the standard. A pair at its reference centre distance
    // (x1 + x2 = 0) stays unshifted unless the pinion has fewer than 17
    // teeth: z_min = 2 ha* / sin^2(alpha) = 17.1 for the basic rack of
    // GOST 13755-81, below which the rack undercuts an unshifted pinion; such
    // a pinion gets +0.3 and the wheel -0.3 (the height correction that keeps
    // the sum at 0). A positive sum goes to the pinion up to x1 = 0.5, beyond
    // which its tip grows thin, and the rest to the wheel; a smaller or a
    // negative sum is taken by the pinion alone.
    if (g.XSum == 0.0) {
        if (g.Z1 >= 17) {
            g.X1 = 0.0;
            g.X2 = 0.0;
        } else {
            g.X1 = Store(0.3L);
            g.X2 = Store(-0.3L);
        }
    } else if (g.XSum > 0.5) {
        g.X1 = 0.5;
        g.X2 = Store(Ext(g.XSum) - 0.5L);
    } else {
        g.X1 = g.XSum;
        g.X2 = 0.0;
    }
}

// Centre distance from the given shift coefficients, through
// inv(alpha_tw) = 2 * xSum * tan(alpha) / (z1 + z2) + inv(alpha_t); for an
// internal pair xSum = x2 - x1 and z2 - z1 (GOST 19274-73).
void CentreDistanceFromShifts(TGearResults& g, BasicAngles& r) {
    const int s = PairSign(g);
    g.XSum = Store(s > 0 ? Ext(g.X1) + g.X2 : Ext(g.X2) - g.X1);
    const double doubledShiftTan = Store(2 * Ext(g.XSum) * r.tanAlpha);
    const std::int32_t teeth = ext::TeethSpan(g.Z1, g.Z2, s);
    g.InvAlphaTw = Store(Div(doubledShiftTan, teeth) + g.InvAlphaT);
    if (s > 0) {
        g.AlphaTw = InvoluteInverse(g.InvAlphaTw, SearchQuantity::WorkingPressureAngle, r.alphaTw);
    } else {
        g.AlphaTw = CloseInvoluteInverse(g.InvAlphaTw);
        r.alphaTw = SinCosOf(g.AlphaTw);
    }
    g.Aw = Store(Div(r.alphaT.cos * teeth * g.M, 2 * r.cosBeta * r.alphaTw.cos));
}

// The ring gear's shaper cutter and its machine mesh with the ring
// (GOST 19274-73; the same formulas as the pair's with the cutter for the
// pinion): inv(alpha_tw0) = 2 (x2 - x0) tan(alpha) / (z2 - z0) + inv(alpha_t),
// aw0 = m (z2 - z0) cos(alpha_t) / (2 cos(beta) cos(alpha_tw0)). The ring's
// root circle is where the cutter's tip reaches: df2 = 2 aw0 + da0. A cutter
// tip left at 0 is the new cutter's nominal one, cutting the bottom
// clearance: da0 = d0 + 2 (ha* + c* + x0) m.
void CutterMesh(TGearResults& g, BasicAngles& r, double typedDa0) {
    g.D0 = Store(Div(Ext(g.Z0) * g.M, r.cosBeta));
    g.Da0 = typedDa0 > 0 ? typedDa0 : Store(g.D0 + 2 * (Ext(g.HaStar) + g.CStar + g.X0) * g.M);
    g.Db0 = Store(g.D0 * r.alphaT.cos);
    const std::int32_t teeth = ext::TeethSpan(g.Z0, g.Z2, -1);
    g.InvAlphaTw0 = Store(Div(Store(2 * (Ext(g.X2) - g.X0) * r.tanAlpha), teeth) + g.InvAlphaT);
    g.AlphaTw0 = CloseInvoluteInverse(g.InvAlphaTw0);
    r.alphaTw0 = SinCosOf(g.AlphaTw0);
    g.Aw0 = Store(Div(r.alphaT.cos * teeth * g.M, 2 * r.cosBeta * r.alphaTw0.cos));
    g.AlphaA0 = SafeArcCos(Store(Div(g.Db0, g.Da0)));
    g.RhoA0 = Store(0.5L * g.Da0 * Sin(g.AlphaA0));
    // Where the ring's involute ends: the cutter's tip crosses the machine
    // line of action at rho = aw0 sin(alpha_tw0) + rho_a0 from the ring's
    // base point (the internal pair's rule rho_p2 = g + rho_a1).
    g.RhoL2 = Store(g.Aw0 * r.alphaTw0.sin + g.RhoA0);
}

} // namespace

void CalcBasicGeometry(const TGearInput& typed, TGearResults& g) {
    BasicAngles taken;
    CalcBasicGeometry(typed, g, taken);
}

void CalcBasicGeometry(const TGearInput& typed, TGearResults& g, BasicAngles& r) {
    const TGearInput in = typed;

    AtStep(
        "числа зубьев шестерни", [&] { g.Z1 = ext::TruncTeeth(in.Z1); }, "eZ1",
        "Число зубьев шестерни Z1");
    AtStep(
        "числа зубьев колеса", [&] { g.Z2 = ext::TruncTeeth(in.Z2); }, "eZ2",
        "Число зубьев колеса Z2");
    g.M = in.M;
    g.Beta = DegToRad(in.Beta);
    g.Alpha = DegToRad(in.Alpha);
    g.HaStar = in.HaStar;
    g.HlStar = in.HlStar;
    g.CStar = in.CStar;
    g.HgStar = in.HgStar;
    g.DeltaStar = in.DeltaStar;
    g.Aw = in.Aw;
    g.X1 = in.X1;
    g.X2 = in.X2;
    g.B1 = in.B1;
    g.B2 = in.B2;
    g.Internal = in.Pair == PairKind::Internal;
    if (g.Internal) {
        AtStep(
            "числа зубьев долбяка", [&] { g.Z0 = ext::TruncTeeth(in.Z0); }, "eZ0",
            "Число зубьев долбяка Z0");
        g.X0 = in.X0;
    }

    r.alpha = SinCosOf(g.Alpha);
    r.tanAlpha = TanOf(r.alpha);
    r.cosBeta = Cos(g.Beta);
    AtStep("делительного межосевого расстояния и торцового угла профиля", [&] {
        // Reference centre distance a = (z1 + z2) m / (2 cos beta); z2 - z1
        // for an internal pair (GOST 19274-73).
        g.A = Store(Div(Ext(ext::TeethSpan(g.Z1, g.Z2, PairSign(g))) * g.M, 2 * r.cosBeta));
        // Transverse profile angle: tan(alpha_t) = tan(alpha) / cos(beta).
        g.AlphaT = Store(ArcTan(Div(r.tanAlpha, r.cosBeta)));
        // inv(alpha_t) from the tangent as Involute takes it.
        r.alphaT = SinCosOf(g.AlphaT);
        g.InvAlphaT = Store(Ext(TanOf(r.alphaT)) - g.AlphaT);
    });

    g.CentreDistanceGiven = g.Aw != 0.0;
    if (g.Aw == 0.0) {
        AtStep("межосевого расстояния по коэффициентам смещения",
               [&] { CentreDistanceFromShifts(g, r); });
    } else {
        AtStep(
            "коэффициентов смещения по межосевому расстоянию",
            [&] { ShiftsFromCentreDistance(g, r); }, "eAw", "Межосевое расстояние aw");
    }
    if (g.Internal)
        AtStep(
            "станочного зацепления долбяка с колесом", [&] { CutterMesh(g, r, in.Da0); }, "eZ0",
            "Число зубьев долбяка Z0");

    AtStep("диаметров шестерни и колеса", [&] {
        g.D1 = Store(Div(Ext(g.Z1) * g.M, r.cosBeta));
        g.D2 = Store(Div(Ext(g.Z2) * g.M, r.cosBeta));
        g.U = Store(Div(g.Z2, g.Z1));
        const int s = PairSign(g);
        g.Dw1 = Store(Div(2 * Ext(g.Aw), Ext(g.U) + s));
        g.Dw2 = Store(Div(2 * Ext(g.Aw) * g.U, Ext(g.U) + s));
        g.Y = Store(Div(Ext(g.Aw) - g.A, g.M));
        g.DeltaY = Store(Ext(g.XSum) - g.Y);
        if (g.Internal) {
            // GOST 19274-73: the clearances of an internal pair grow by the
            // equalising shift instead of closing, so no tip is shortened by
            // it. The ring's tip circle d2 - 2 (ha* - x2) m is the nominal
            // one; its root comes from the cutter.
            g.Da1 = Store(g.D1 + 2 * (Ext(g.HaStar) + g.X1) * g.M);
            g.Da2 = Store(g.D2 - 2 * (Ext(g.HaStar) - g.X2) * g.M);
            g.Df1 = Store(g.D1 - 2 * (Ext(g.HaStar) + g.CStar - g.X1) * g.M);
            g.Df2 = Store(2 * Ext(g.Aw0) + g.Da0);
            g.H1 = Store((Ext(g.Da1) - g.Df1) * 0.5L);
            g.H2 = Store((Ext(g.Df2) - g.Da2) * 0.5L);
            return;
        }
        g.Da1 = Store(g.D1 + 2 * (Ext(g.HaStar) + g.X1 - g.DeltaY) * g.M);
        g.Da2 = Store(g.D2 + 2 * (Ext(g.HaStar) + g.X2 - g.DeltaY) * g.M);
        g.Df1 = Store(g.D1 - 2 * (Ext(g.HaStar) + g.CStar - g.X1) * g.M);
        g.Df2 = Store(g.D2 - 2 * (Ext(g.HaStar) + g.CStar - g.X2) * g.M);
        g.H1 = Store((Ext(g.Da1) - g.Df1) * 0.5L);
        g.H2 = Store((Ext(g.Da2) - g.Df2) * 0.5L);
    });
}

BasicAngles BasicAnglesOf(const TGearResults& g) {
    BasicAngles r;
    r.alpha = SinCosOf(g.Alpha);
    r.tanAlpha = TanOf(r.alpha);
    r.cosBeta = Cos(g.Beta);
    r.alphaT = SinCosOf(g.AlphaT);
    r.alphaTw = SinCosOf(g.AlphaTw);
    if (g.Internal) r.alphaTw0 = SinCosOf(g.AlphaTw0);
    return r;
}

std::array<std::string, 4> FormatTipRootDiameters(const TGearResults& g, char separator) {
    return {FormatFixed(g.Da1, 7, 3, separator), FormatFixed(g.Da2, 7, 3, separator),
            FormatFixed(g.Df1, 7, 3, separator), FormatFixed(g.Df2, 7, 3, separator)};
}

void SetMeasureDiameters(TGearResults& g, std::string_view dy1Text, std::string_view dy2Text,
                         char separator) {
    g.Dy1 = TextToNumber(dy1Text, separator);
    g.Dy2 = TextToNumber(dy2Text, separator);
}

} // namespace gear
