// The inverse involute's search exactly as first written, without the
// shortcut or the work bound: every point evaluated in extended precision.
// The independent reference that the fast search must agree with bit for bit.
#pragma once

#include "elementary.h"
#include "extended.h"

#include <cmath>

namespace gear::testing {

inline double WrittenSearch(double v) {
    using ext::Ext;
    double r = 0, lo = 0, h = 0.1;
    for (;;) {
        r = ext::Store(static_cast<Ext>(r) + h);
        const double i = ext::Store(static_cast<Ext>(SafeTan(r)) - r);
        const double e = ext::Store(static_cast<Ext>(v) - i);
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

} // namespace gear::testing
