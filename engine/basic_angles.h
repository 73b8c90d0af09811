// The functions of the pair's angles that the basic geometry takes, handed
// on with its store to the steps after it: the pair's checks, the measuring
// ranges and the tooth dimensions would otherwise take them again from the
// same stored angles (the cosine of the transverse profile angle alone six
// times a pair), each a long-double sine or cosine of some fifty
// nanoseconds.
#pragma once

#include "elementary.h"
#include "gear_data.h"

namespace gear {

struct BasicAngles {
    SinCos alpha;         // the rack's profile angle
    double tanAlpha = 0;  // SafeTan(alpha)
    ext::Ext cosBeta = 0; // helix angle
    SinCos alphaT;        // transverse profile angle
    SinCos alphaTw;       // working pressure angle
    SinCos alphaTw0;      // the ring's machine mesh with its cutter (internal pairs)
};

// The same values taken anew from the angles of a store: for the callers
// that hold a store without them.
BasicAngles BasicAnglesOf(const TGearResults& g);

} // namespace gear
