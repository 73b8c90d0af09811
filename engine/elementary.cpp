#include "elementary.h"

#include "extended.h"
#include "gear_data.h"

#include <cmath>

namespace gear {

using ext::Ext;

double DegToRad(double degrees) { return ext::Store(static_cast<Ext>(degrees) * ext::Pi / 180); }

double RadToDeg(double radians) { return ext::Store(static_cast<Ext>(radians) * 180 / ext::Pi); }

double SafeTan(double x) {
    const double c = static_cast<double>(ext::Cos(x));
    if (c == 0.0) return NoValue;
    return ext::Store(ext::Sin(x) / ext::Cos(x));
}

double SafeCot(double x) {
    const double s = static_cast<double>(ext::Sin(x));
    if (s == 0.0) return NoValue;
    return ext::Store(ext::Cos(x) / ext::Sin(x));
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
    return ext::Store(ext::HalfPi - static_cast<Ext>(SafeArcSin(x)));
}

double InvoluteInverse(double v, SearchQuantity what) {
    double r = 0.0;
    double lo = 0.0;
    double h = 0.1;
    for (long evaluations = 1;; ++evaluations) {
        if (evaluations > InvoluteWorkLimit) throw SearchLimitError(what);
        r = ext::Store(static_cast<Ext>(r) + h);
        const double involute = ext::Store(static_cast<Ext>(SafeTan(r)) - r);
        const double e = ext::Store(static_cast<Ext>(v) - involute);
        if (std::fabs(static_cast<Ext>(e)) <= 1e-7L) return r;
        if (e > 0) {
            lo = r;
        } else {
            r = lo;
            h = ext::Store(static_cast<Ext>(h) * 0.1L);
            if (h < 1e-7L) return r;
        }
    }
}

} // namespace gear
