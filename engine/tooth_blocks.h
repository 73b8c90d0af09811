// The blocks of the tooth dimensions, in the order the calculation runs them.
// Each reads the store and what the blocks before it stored there.
#pragma once

#include "gear_data.h"

namespace gear::tooth {

void TransverseProfile(TGearResults& g); // base circle, tip, constant chord
void CommonNormal(TGearResults& g);      // spanned teeth, W, face widths
void ChordalThickness(TGearResults& g);  // at the measuring diameters
void DimensionOverRollers(TGearResults& g);
void NormalToothThickness(TGearResults& g);
void MeshingChecks(TGearResults& g); // pitches, undercut, contact ratio

// Base helix angle of a helix angle beta (radians) on the store's rack:
// sin(beta_b) = sin(beta) cos(alpha).
double BaseHelixAngle(const TGearResults& g, double beta);

} // namespace gear::tooth
