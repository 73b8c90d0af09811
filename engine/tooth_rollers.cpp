// Dimension over two rollers: one roller diameter for the pair from the
// table of measuring rollers, the circle through the roller centres, and the
// span over the rollers for even and odd teeth numbers.
#include "formulas.h"
#include "tooth_blocks.h"
#include "tooth_dimensions.h"

#include <algorithm>
#include <cmath>

namespace gear {

const std::array<double, RollerDiameterCount> RollerDiameters = {
    0.058,  0.115,  0.130,  0.144,  0.173,  0.183,  0.202,  0.204,  //
    0.229,  0.231,  0.260,  0.262,  0.289,  0.306,  0.333,  0.346,  //
    0.367,  0.404,  0.407,  0.433,  0.458,  0.462,  0.511,  0.524,  //
    0.577,  0.611,  0.716,  0.722,  0.733,  0.754,  0.776,  0.795,  //
    0.815,  0.866,  0.895,  0.917,  1.010,  1.023,  1.035,  1.048,  //
    1.086,  1.128,  1.155,  1.193,  1.222,  1.302,  1.333,  1.432,  //
    1.443,  1.467,  1.553,  1.591,  1.629,  1.732,  1.790,  1.833,  //
    2.021,  2.045,  2.071,  2.095,  2.173,  2.309,  2.387,  2.444,  //
    2.588,  2.598,  2.716,  2.846,  2.887,  2.933,  3.106,  3.175,  //
    3.182,  3.259,  3.464,  3.579,  3.623,  3.666,  4.091,  4.141,  //
    4.345,  4.406,  4.659,  4.773,  4.980,  5.176,  5.207,  5.431,  //
    5.455,  5.727,  6.212,  6.518,  8.282,  8.690,  10.353, 10.650, //
    12.423, 13.133, 16.565, 17.362, 20.706, 21.863, 24.287, 26.231,
};

double PickRollerDiameter(double m) {
    // The roller touches the flanks near the reference circle at about 1.7 m.
    const double t = Store(1.7L * m);
    const auto distance = [t](std::size_t i) {
        return Store(std::fabs(Ext(t) - RollerDiameters[i]));
    };
    // The table is scanned upward until the distance to t grows. Below t the
    // distances never grow (each a rounding of a smaller difference), so the
    // scan starts at the first diameter not below t: the same stop, found
    // without walking up to it through a hundred diameters.
    const std::size_t first = static_cast<std::size_t>(
        std::lower_bound(RollerDiameters.begin(), RollerDiameters.end(), t) -
        RollerDiameters.begin());
    std::size_t i = std::max<std::size_t>(first, 1);
    double best = distance(i - 1);
    for (; i < RollerDiameterCount; ++i) {
        const double diff = distance(i);
        if (diff > best) return RollerDiameters[i - 1];
        best = diff;
    }
    return RollerDiameters[RollerDiameterCount - 1];
}

namespace {

// Whether the point r of the auxiliary angle's search is proven worse than
// the best point so far, |tb^2 sin(h + r) - r| stored above e, from a
// double-precision estimate: a rejection only shrinks the step, so such a
// point needs no extended sine (most of the search's points are
// rejections, one for every tenth of the step).
//
// The bound. Let x = h + r (extended), S = sinl(x), and the stored value
// E = Store(|L|) with L = tb^2 S - r in extended arithmetic. The estimate
// takes t = Store(tb^2), y = h + r, s = sin(y) and v = t s - r in doubles.
// With u = 2^-53 (double) and 2^-64 (extended), for |x| < 1e6:
//   |S - sin x| <= 2^-63 (glibc's sinl within 1 ulp, |S| <= 1),
//   |x - y| <= 2^-52 |x| (two roundings of the same sum),
//   |sin y - s| <= 2^-53 (glibc's sin within 1 ulp, |s| <= 1),
//   |tb^2 - t| <= 2^-53 tb^2,
//   the products and differences round by at most
//   2^-53 (tb^2 + |r|) + 2^-62 (tb^2 + |r|),
// so |L - v| <= tb^2 (2^-63 + 2^-52 |x| + 2^-53 + 2^-53) + 2^-52 (tb^2 + |r|)
// < 2^-51 tb^2 (2 + |x|) + 2^-52 |r|, at most half of the margin
// m = 2^-50 (t (4 + |y|) + |r|) (t and y within 2^-52 of tb^2 and x), and
// the other half covers the rounding of |v| - m and of m itself. If then
// |v| - m > e (1 + 2^-50) + 2^-1000, a double at or above the double next
// after e (for a normal e the next double is within e 2^-52 of it, for a
// subnormal e within 2^-1074), then |L| lies at or above that next double,
// and rounding to nearest, monotone, stores E above e: the exact point
// would have been rejected. Below 1e300 the stored value cannot overflow,
// so no fault the exact evaluation would raise is skipped; a NaN or an
// infinity anywhere proves nothing, and the exact sine decides as before.
bool ProvenWorse(double tan2, double halfPitch, double r, double e) {
    const double y = halfPitch + r;
    if (!(std::fabs(y) < 1e6)) return false;
    const double v = std::fabs(tan2 * std::sin(y) - r);
    const double margin = 0x1p-50 * (tan2 * (4 + std::fabs(y)) + std::fabs(r));
    return v - margin > e * (1 + 0x1p-50) + 0x1p-1000 && v < 1e300;
}

} // namespace

double SolveRollerAuxAngle(double tanBetaD, double halfPitch) {
    const Ext tan2 = Ext(tanBetaD) * tanBetaD;
    const double tan2Estimate = static_cast<double>(tan2);
    double a = 0.0;    // degrees
    double step = 1.0; // degrees
    double e = Store(std::fabs(tan2 * Sin(halfPitch)));
    if (e == 0.0) return 0.0;
    // The search ends by itself: a pass either refines the step or moves a
    // downhill towards the nearest root of tb^2 sin(h + theta) - theta, which
    // lies within about half a turn, so a stays small and a + step moves.
    for (;;) {
        const double c = Store(Ext(a) + step);
        const double r = Store(Div(Ext(c) * Pi, 180));
        if (ProvenWorse(tan2Estimate, halfPitch, r, e)) {
            step = Store(Ext(step) * 0.1L);
        } else {
            const double eNext = Store(std::fabs(tan2 * Sin(Ext(halfPitch) + r) - r));
            if (e >= eNext) {
                a = c;
                e = eNext;
            } else {
                step = Store(Ext(step) * 0.1L);
            }
        }
        if (e < 1e-10L || step < 1e-7L) break;
    }
    return Store(Div(Ext(a) * Pi, 180));
}

// The rollers sit in spaces half a pitch apart, their centres on two helices
// of the roller-centre cylinder; the span is taken where the distance between
// the helices is stationary, at the auxiliary angle theta:
// M = dd sqrt(theta^2 + 4 tb^2 cos^2(pi / (2 z) + theta / 2)) / (2 tb) + D.
double OddHelicalSpanOverRollers(TGearResults& g, double dd, double tb, std::int32_t z) {
    g.HalfPitchAngle = Store(Div(Pi, z));
    g.AuxAngle = SolveRollerAuxAngle(tb, g.HalfPitchAngle);
    const Ext cosHalfSpan = Cos(Div(Pi, 2 * Ext(z)) + Div(g.AuxAngle, 2));
    return Store(
        Div(dd * Sqrt(Ext(g.AuxAngle) * g.AuxAngle + 4 * Ext(tb) * tb * cosHalfSpan * cosHalfSpan),
            2 * Ext(tb)) +
        g.RollerD);
}

namespace {

// The two below from the functions of the angles already taken: the same
// values, each taken once for both gears.
double CentreAngleInvolute(const TGearResults& g, std::int32_t z, double x, Ext cosAlpha,
                           double tanAlpha) {
    // inv(alpha_D) = D / (z m cos(alpha)) + inv(alpha_t) - (pi/2 - 2 x tan(alpha)) / z
    return Store(Div(g.RollerD, Ext(z) * g.M * cosAlpha) + g.InvAlphaT -
                 Div(SpaceWidthFactor(x, tanAlpha), z));
}

// The ring's roller centre (derived: the roller in a space that is an
// external tooth of shift x2, its centre where the space offset inward by
// the roller's radius closes): inv(alpha_D2) = inv(alpha_t) + (pi/2 +
// 2 x2 tan(alpha)) / z2 - D / (z2 m cos(alpha)).
double RingCentreAngleInvolute(const TGearResults& g, Ext cosAlpha, double tanAlpha) {
    return Store(Ext(g.InvAlphaT) + Div(ToothThicknessFactor(g.X2, tanAlpha), g.Z2) -
                 Div(g.RollerD, Ext(g.Z2) * g.M * cosAlpha));
}

double CentreDiameter(double d, Ext cosAlphaT, Ext cosAlphaD) {
    return Store(Div(d * cosAlphaT, cosAlphaD));
}

} // namespace

double RollerCentreAngle(const TGearResults& g, std::int32_t z, double x) {
    return InvoluteInverse(CentreAngleInvolute(g, z, x, Cos(g.Alpha), SafeTan(g.Alpha)),
                           SearchQuantity::RollerCentreAngle);
}

double RingRollerCentreAngle(const TGearResults& g) {
    return InvoluteInverse(RingCentreAngleInvolute(g, Cos(g.Alpha), SafeTan(g.Alpha)),
                           SearchQuantity::RollerCentreAngle);
}

double RollerCentreDiameter(const TGearResults& g, double d, double alphaD) {
    return CentreDiameter(d, Cos(g.AlphaT), Cos(alphaD));
}

namespace {

// The functions SpanOverRollers takes for a helical gear with an odd teeth
// number: cos(alpha_t), sin and cos of |beta|, cos(alpha_D); the calculation
// took them all before, the callers of the public function take them anew.
struct SpanAngles {
    Ext cosAlphaT, sinBeta, cosBeta, cosAlphaD;
};

// An even teeth number puts the rollers in opposite spaces; an odd one in
// spaces half a pitch apart, which for a helical gear are joined along the
// helix on the roller-centre cylinder. A left-hand helix measures like its
// mirror image.
template <typename Angles>
double Span(TGearResults& g, std::int32_t z, double dd, Angles&& angles) {
    const double beta = std::fabs(g.Beta);
    // The helical odd-teeth span below assumes the helix angle on the
    // roller-centre cylinder stays moderate: GOST 16532-70 gives the dimension
    // over rollers of helical gears for helix angles up to 45 degrees, and
    // beyond that the program measures the rollers as if opposite.
    if (z % 2 == 0 || beta > DegToRad(45)) return Store(Ext(dd) + g.RollerD);
    if (beta == 0.0) return Store(dd * Cos(Div(Pi, 2 * Ext(z))) + g.RollerD);
    // tan of the helix angle on the roller-centre cylinder.
    const SpanAngles a = angles(beta);
    const double tb = Store(Div(a.cosAlphaT * a.sinBeta, a.cosBeta * a.cosAlphaD));
    return OddHelicalSpanOverRollers(g, dd, tb, z);
}

} // namespace

double SpanOverRollers(TGearResults& g, std::int32_t z, double dd, double alphaD) {
    return Span(g, z, dd, [&](double beta) {
        return SpanAngles{Cos(g.AlphaT), Sin(beta), Cos(beta), Cos(alphaD)};
    });
}

namespace tooth {

void DimensionOverRollers(TGearResults& g, const PairAngles& a) {
    g.RollerD = PickRollerDiameter(g.M);

    // The searches hand back sin and cos of alpha_D for the diameter, the
    // tangent and the span.
    SinCos alphaD1, alphaD2;
    const SearchQuantity what = SearchQuantity::RollerCentreAngle;
    g.AlphaD1 =
        InvoluteInverse(CentreAngleInvolute(g, g.Z1, g.X1, a.cosAlpha, a.tanAlpha), what, alphaD1);
    g.AlphaD2 =
        InvoluteInverse(g.Internal ? RingCentreAngleInvolute(g, a.cosAlpha, a.tanAlpha)
                                   : CentreAngleInvolute(g, g.Z2, g.X2, a.cosAlpha, a.tanAlpha),
                        what, alphaD2);

    g.DD1 = CentreDiameter(g.D1, a.cosAlphaT, alphaD1.cos);
    g.DD2 = CentreDiameter(g.D2, a.cosAlphaT, alphaD2.cos);

    // Curvature radius at the contact points of the roller.
    const auto rhoAtRoller = [&](double db, const SinCos& alphaD) {
        return Store(0.5L * (Ext(db) * TanOf(alphaD) - Div(g.RollerD, a.cosBetaB)));
    };
    g.RhoM1 = rhoAtRoller(g.Db1, alphaD1);
    g.RhoM2 = rhoAtRoller(g.Db2, alphaD2);

    // The span's functions of |beta| are those of beta where it is positive.
    const auto span = [&](std::int32_t z, double dd, const SinCos& alphaD) {
        return Span(g, z, dd, [&](double beta) {
            return g.Beta > 0 ? SpanAngles{a.cosAlphaT, a.sinBeta, a.cosBeta, alphaD.cos}
                              : SpanAngles{a.cosAlphaT, Sin(beta), Cos(beta), alphaD.cos};
        });
    };
    g.RollerOk1 = g.RhoM1 < g.RhoA1;
    g.Md1 = span(g.Z1, g.DD1, alphaD1);
    if (g.Internal) {
        // Inside the ring the roller touches the flanks on the far side of
        // its centre (derived): rho_m2 = (db2 tan(alpha_D2) + D / cos(beta_b))
        // / 2, which must lie on the ring's involute, between its tip and
        // where the cutter ended it; the rollers must stand out of the tip
        // circle to be reached. The dimension between the rollers is the
        // span of their centres less one diameter, not plus.
        g.RhoM2 = Store(0.5L * (Ext(g.Db2) * TanOf(alphaD2) + Div(g.RollerD, a.cosBetaB)));
        g.RollerOk2 = g.RhoM2 > g.RhoA2 && g.RhoM2 < g.RhoL2 && g.DD2 - g.RollerD < g.Da2;
        g.Md2 = Store(Ext(span(g.Z2, g.DD2, alphaD2)) - 2 * Ext(g.RollerD));
        return;
    }
    g.RollerOk2 = g.RhoM2 < g.RhoA2;
    g.Md2 = span(g.Z2, g.DD2, alphaD2);
}

} // namespace tooth
} // namespace gear
