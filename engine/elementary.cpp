#include "elementary.h"

#include "formulas.h"
#include "gear_data.h"

#include <cmath>

namespace gear {

using ext::Ext;

double DegToRad(double degrees) { return ext::Store(Ext(degrees) * ext::Pi / 180); }

double RadToDeg(double radians) { return ext::Store(Ext(radians) * 180 / ext::Pi); }

double SafeTan(double x) {
    const Ext c = ext::Cos(x);
    if (static_cast<double>(c) == 0.0) return NoValue;
    return ext::Store(ext::Sin(x) / c);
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
// True when a double-precision estimate proves that the point r lies below
// the target by more than the tolerance, which is the only verdict of the
// search that needs no exact value. The estimate differs from the extended
// evaluation by a few units in the last place, far inside the margin, so
// skipping the exact evaluation cannot change the path of the search; it
// makes the common case (tens of thousands of tangent branches crossed in
// steps of 0.1) about ten times faster.
bool ClearlyBelow(double v, double r) {
    if (std::fabs(r) >= 1e18) return false;
    const double involute = std::tan(r) - r;
    const double margin = 1e-7 + 1e-12 * (std::fabs(involute) + std::fabs(v) + std::fabs(r));
    return v - involute > margin;
}
} // namespace

double InvoluteInverse(double v, SearchQuantity what) {
    double r = 0.0;
    double lo = 0.0;
    double h = 0.1;
    for (long evaluations = 1;; ++evaluations) {
        if (evaluations > InvoluteWorkLimit) throw SearchLimitError(what);
        r = ext::Store(Ext(r) + h);
        if (ClearlyBelow(v, r)) {
            lo = r;
            continue;
        }
        const double involute = ext::Store(Involute(r));
        const double e = ext::Store(Ext(v) - involute);
        if (std::fabs(Ext(e)) <= 1e-7L) return r;
        if (e > 0) {
            lo = r;
        } else {
            r = lo;
            h = ext::Store(Ext(h) * 0.1L);
            if (h < 1e-7L) return r;
        }
    }
}

} // namespace gear
