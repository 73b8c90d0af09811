// The blocks of the tooth dimensions, in the order the calculation runs them.
// Each reads the store, what the blocks before it stored there, and the
// functions of the pair's angles taken once for all of them.
#pragma once

#include "gear_data.h"
#include "tooth_angles.h"

namespace gear::tooth {

// Base circle, tip, constant chord; hands on the sines it took at the tips.
TipSines TransverseProfile(TGearResults& g, const PairAngles& a);
void CommonNormal(TGearResults& g, const PairAngles& a);     // spanned teeth, W, face widths
void ChordalThickness(TGearResults& g, const PairAngles& a); // at the measuring diameters
void DimensionOverRollers(TGearResults& g, const PairAngles& a);
void NormalToothThickness(TGearResults& g, const PairAngles& a);
// Pitches, undercut, contact ratio: with the sines the transverse profile
// took, or taking them anew.
void MeshingChecks(TGearResults& g, const PairAngles& a, const TipSines& tips);
void MeshingChecks(TGearResults& g, const PairAngles& a);

} // namespace gear::tooth
