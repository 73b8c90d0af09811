#include "basic_geometry.h"

#include "elementary.h"
#include "extended.h"
#include "number_text.h"

namespace gear {

TGearResults Gear;
std::array<std::string, ReportLineCount> ReportLines;

using ext::Cos;
using ext::Div;
using ext::Ext;
using ext::Sin;
using ext::Store;

namespace {

// Sum of the shift coefficients from the given centre distance, and its split
// between pinion and wheel.
void ShiftsFromCentreDistance(TGearResults& g) {
    // Working pressure angle from cos(alpha_tw) = a * cos(alpha_t) / aw.
    g.AlphaTw = SafeArcCos(Store(Div(Cos(g.AlphaT) * g.A, g.Aw)));
    g.InvAlphaTw = Store(Div(Sin(g.AlphaTw), Cos(g.AlphaTw)) - g.AlphaTw);
    g.XSum = Store(Div((static_cast<Ext>(g.InvAlphaTw) - g.InvAlphaT) * ext::TeethSum(g.Z1, g.Z2),
                       2 * static_cast<Ext>(SafeTan(g.Alpha))));
    if (g.XSum == 0.0) {
        // A pinion below 17 teeth would be undercut without a positive shift.
        if (g.Z1 >= 17) {
            g.X1 = 0.0;
            g.X2 = 0.0;
        } else {
            g.X1 = Store(0.3L);
            g.X2 = Store(-0.3L);
        }
    } else if (g.XSum > 0.5) {
        g.X1 = 0.5;
        g.X2 = Store(static_cast<Ext>(g.XSum) - 0.5L);
    } else {
        g.X1 = g.XSum;
        g.X2 = 0.0;
    }
}

// Centre distance from the given shift coefficients, through
// inv(alpha_tw) = 2 * xSum * tan(alpha) / (z1 + z2) + inv(alpha_t).
void CentreDistanceFromShifts(TGearResults& g) {
    g.XSum = Store(static_cast<Ext>(g.X1) + g.X2);
    g.Scratch = Store(2 * static_cast<Ext>(g.XSum) * SafeTan(g.Alpha));
    g.InvAlphaTw = Store(Div(g.Scratch, ext::TeethSum(g.Z1, g.Z2)) + g.InvAlphaT);
    g.AlphaTw = InvoluteInverse(g.InvAlphaTw, SearchQuantity::WorkingPressureAngle);
    g.Aw = Store(
        Div(Cos(g.AlphaT) * ext::TeethSum(g.Z1, g.Z2) * g.M, 2 * Cos(g.Beta) * Cos(g.AlphaTw)));
}

} // namespace

void CalcBasicGeometry(const TGearInput& typed) {
    const TGearInput in = typed;
    TGearResults& g = Gear;

    g.Z1 = ext::TruncTeeth(in.Z1);
    g.Z2 = ext::TruncTeeth(in.Z2);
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

    // Reference centre distance a = (z1 + z2) m / (2 cos beta).
    g.A = Store(Div(static_cast<Ext>(ext::TeethSum(g.Z1, g.Z2)) * g.M, 2 * Cos(g.Beta)));
    // Transverse profile angle: tan(alpha_t) = tan(alpha) / cos(beta).
    g.AlphaT = Store(ext::ArcTan(Div(SafeTan(g.Alpha), Cos(g.Beta))));
    g.InvAlphaT = Store(static_cast<Ext>(SafeTan(g.AlphaT)) - g.AlphaT);

    if (g.Aw == 0.0) {
        CentreDistanceFromShifts(g);
    } else {
        ShiftsFromCentreDistance(g);
    }

    g.D1 = Store(Div(static_cast<Ext>(g.Z1) * g.M, Cos(g.Beta)));
    g.D2 = Store(Div(static_cast<Ext>(g.Z2) * g.M, Cos(g.Beta)));
    g.U = Store(Div(g.Z2, g.Z1));
    g.Dw1 = Store(Div(2 * static_cast<Ext>(g.Aw), static_cast<Ext>(g.U) + 1));
    g.Dw2 = Store(Div(2 * static_cast<Ext>(g.Aw) * g.U, static_cast<Ext>(g.U) + 1));
    g.Y = Store(Div(static_cast<Ext>(g.Aw) - g.A, g.M));
    g.DeltaY = Store(static_cast<Ext>(g.XSum) - g.Y);
    g.Da1 = Store(g.D1 + 2 * (static_cast<Ext>(g.HaStar) + g.X1 - g.DeltaY) * g.M);
    g.Da2 = Store(g.D2 + 2 * (static_cast<Ext>(g.HaStar) + g.X2 - g.DeltaY) * g.M);
    g.Df1 = Store(g.D1 - 2 * (static_cast<Ext>(g.HaStar) + g.CStar - g.X1) * g.M);
    g.Df2 = Store(g.D2 - 2 * (static_cast<Ext>(g.HaStar) + g.CStar - g.X2) * g.M);
    g.H1 = Store((static_cast<Ext>(g.Da1) - g.Df1) * 0.5L);
    g.H2 = Store((static_cast<Ext>(g.Da2) - g.Df2) * 0.5L);
}

std::array<std::string, 4> FormatTipRootDiameters() {
    return {FormatFixed(Gear.Da1, 7, 3), FormatFixed(Gear.Da2, 7, 3), FormatFixed(Gear.Df1, 7, 3),
            FormatFixed(Gear.Df2, 7, 3)};
}

void SetMeasureDiameters(std::string_view dy1Text, std::string_view dy2Text) {
    Gear.Dy1 = TextToNumber(dy1Text);
    Gear.Dy2 = TextToNumber(dy2Text);
}

} // namespace gear
