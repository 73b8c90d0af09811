#include "tooth_dimensions.h"

#include "tooth_blocks.h"

namespace gear {

void CalcToothDimensions(TGearResults& g) {
    tooth::TransverseProfile(g);
    tooth::CommonNormal(g);
    tooth::ChordalThickness(g);
    tooth::DimensionOverRollers(g);
    tooth::NormalToothThickness(g);
    tooth::MeshingChecks(g);
}

} // namespace gear
