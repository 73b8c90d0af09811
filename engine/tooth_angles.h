// The functions of the pair's angles that the tooth dimensions take many
// times (the cosine of the profile angle alone some thirty times), each taken
// once per calculation and handed to the blocks. A formula reads the very
// value it would have taken itself, so no digit changes.
#pragma once

#include "basic_angles.h"
#include "extended.h"
#include "gear_data.h"

namespace gear::tooth {

struct PairAngles {
    ext::Ext cosAlpha = 0; // profile angle of the rack
    ext::Ext sinAlpha = 0;
    double tanAlpha = 0;  // SafeTan: NoValue where the cosine is 0
    ext::Ext cosBeta = 0; // helix angle
    ext::Ext sinBeta = 0;
    double tanBeta = 0;
    ext::Ext cosAlphaT = 0; // transverse profile angle
    ext::Ext sinAlphaT = 0;
    double tanAlphaT = 0;
    double betaB = 0; // base helix angle
    ext::Ext cosBetaB = 0;
    SinCos alphaTw;  // working pressure angle
    SinCos alphaTw0; // the ring's machine mesh (internal pairs)
};

// From the profile, helix and transverse profile angles of the store.
PairAngles AnglesOf(const TGearResults& g);
// The same from what the basic geometry took of them.
PairAngles AnglesOf(const TGearResults& g, const BasicAngles& taken);

// Base helix angle of a helix angle beta (radians) on a rack whose profile
// angle has the cosine cosAlpha: sin(beta_b) = sin(beta) cos(alpha).
double BaseHelixAngle(double beta, ext::Ext cosAlpha);

// The sines of the profile angles at the tip circles, which the transverse
// profile takes and the meshing checks take again in their tangents.
struct TipSines {
    ext::Ext alphaA1 = 0, alphaA2 = 0;
};
// The same taken anew from the store's tip profile angles.
TipSines TipSinesOf(const TGearResults& g);

} // namespace gear::tooth
