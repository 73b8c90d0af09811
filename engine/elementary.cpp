#include "elementary.h"

#include "gear_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gear {

using ext::Ext;

double DegToRad(double degrees) { return ext::Store(Ext(degrees) * ext::Pi / 180); }

double RadToDeg(double radians) { return ext::Store(Ext(radians) * 180 / ext::Pi); }

double TanOf(Ext sine, Ext cosine) {
    if (static_cast<double>(cosine) == 0.0) return NoValue;
    return ext::Store(sine / cosine);
}

double SafeTan(double x) { return TanOf(ext::Sin(x), ext::Cos(x)); }

double CotOf(Ext sine, Ext cosine) {
    if (static_cast<double>(sine) == 0.0) return NoValue;
    return ext::Store(cosine / sine);
}

double SafeCot(double x) {
    const Ext s = ext::Sin(x);
    if (static_cast<double>(s) == 0.0) return NoValue;
    return ext::Store(ext::Cos(x) / s);
}

double SafeArcSin(double x) {
    Ext v = x;
    const bool negative = v < 0;
    if (negative) v = -v;
    if (v > 1) return NoValue;
    const Ext t = ext::Sqrt(1 - v * v);
    // At |x| = 1 the quotient x / t has no value; its limit is pi/2.
    const Ext r = t == 0 ? ext::HalfPi : ext::ArcTan(v / t);
    return ext::Store(negative ? -r : r);
}

double SafeArcCos(double x) {
    if (x < -1.0 || x > 1.0) return NoValue;
    return ext::Store(ext::HalfPi - Ext(SafeArcSin(x)));
}

namespace {

// The margin within which a double-precision estimate of the involute at r
// may not decide a verdict of the search: the tolerance, plus far more than
// the few units in the last place between the estimate and the extended
// evaluation.
double Margin(double v, double involute, double r) {
    return 1e-7 + 1e-12 * (std::fabs(involute) + std::fabs(v) + std::fabs(r));
}

// What a double-precision estimate proves about the point r: below the target
// by more than the tolerance, above it by more than the tolerance, or
// neither. Either proof fixes the step of the search without the exact
// evaluation, so skipping that cannot change the path of the search.
enum class Estimate { Below, Above, Unknown };

Estimate Classify(double v, double r) {
    if (std::fabs(r) >= 1e18) return Estimate::Unknown;
    const double involute = std::tan(r) - r;
    const double margin = Margin(v, involute, r);
    if (v - involute > margin) return Estimate::Below;
    if (involute - v > margin) return Estimate::Above;
    return Estimate::Unknown;
}

// On the first branch of the tangent, 0 <= r < pi/2, the involute rises, so
// one proof at a point carries over to every point below it (Below) or above
// it on the branch (Above). The search mostly steps across this branch.
constexpr double FirstBranchEnd = 1.5707963; // just below pi/2

// The angle on the first branch where tan a - a = t (t > 0), from above by
// Newton's method: the involute is convex there, and both cbrt(3t) (from
// tan a - a >= a^3/3) and atan(t + pi/2) lie above the root. Its error
// squares with each step, so after a step below 1e-10 of the angle what is
// left lies far below the 1e-9 of the angle the proofs keep clear of the
// root: the steps after it only chased the rounding of the tangent, up to
// forty of them for a small t. The root only places the proofs, and each
// proof is checked where it is made, so it decides no verdict.
double FirstBranchRoot(double t) {
    double a = std::min(std::cbrt(3 * t), std::atan(t + FirstBranchEnd));
    for (int i = 0; i < 60; ++i) {
        const double tangent = std::tan(a);
        const double step = (tangent - a - t) / (tangent * tangent);
        if (!(step > 1e-17 * a)) break;
        a -= step;
        if (step < 1e-10 * a) break;
    }
    return a;
}

// The points of the first branch whose verdict is proven without evaluating
// the tangent: r <= below, and above <= r < FirstBranchEnd. A bound that
// cannot be proven stays out of reach (-1, or beyond the branch).
struct ProvenRange {
    double below = -1.0;
    double above = 2.0;
};

ProvenRange FirstBranchProofs(double v) {
    ProvenRange proven;
    if (!(v > 0) || v > 1e6) return proven;
    const double slack = 4 * Margin(v, v, FirstBranchEnd);
    if (v - slack > 0) {
        const double below = FirstBranchRoot(v - slack) * (1 - 1e-9);
        if (below < FirstBranchEnd && Classify(v, below) == Estimate::Below) proven.below = below;
    }
    const double above = FirstBranchRoot(v + slack) * (1 + 1e-9);
    if (above < FirstBranchEnd && Classify(v, above) == Estimate::Above) proven.above = above;
    return proven;
}

// The search; with `atAngle` it also hands back the sine and cosine of the
// angle it returns.
double Search(double v, SearchQuantity what, SinCos* atAngle) {
    // The point last evaluated exactly (NaN before any) and its functions.
    double evaluated = std::numeric_limits<double>::quiet_NaN();
    SinCos taken;
    const auto found = [&](double angle) {
        if (atAngle) *atAngle = angle == evaluated ? taken : SinCosOf(angle);
        return angle;
    };
    const ProvenRange proven = FirstBranchProofs(v);
    double r = 0.0;
    double lo = 0.0;
    double h = 0.1;
    for (long evaluations = 1;; ++evaluations) {
        if (evaluations > InvoluteWorkLimit) throw SearchLimitError(what);
        r = ext::Store(Ext(r) + h);
        Estimate estimate = Estimate::Unknown;
        if (r <= proven.below) {
            estimate = Estimate::Below;
        } else if (r >= proven.above && r < FirstBranchEnd) {
            estimate = Estimate::Above;
        } else {
            estimate = Classify(v, r);
        }
        if (estimate == Estimate::Below) {
            lo = r;
            continue;
        }
        if (estimate != Estimate::Above) {
            // Involute(r), with its sine and cosine kept.
            taken = SinCosOf(r);
            evaluated = r;
            const double involute = ext::Store(Ext(TanOf(taken)) - r);
            const double e = ext::Store(Ext(v) - involute);
            if (std::fabs(Ext(e)) <= 1e-7L) return found(r);
            if (e > 0) {
                lo = r;
                continue;
            }
        }
        r = lo;
        h = ext::Store(Ext(h) * 0.1L);
        if (h < 1e-7L) return found(r);
    }
}

} // namespace

double InvoluteInverse(double v, SearchQuantity what) { return Search(v, what, nullptr); }

double InvoluteInverse(double v, SearchQuantity what, SinCos& atAngle) {
    return Search(v, what, &atAngle);
}

} // namespace gear
