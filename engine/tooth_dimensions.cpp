#include "tooth_dimensions.h"

#include "faults.h"
#include "tooth_blocks.h"

namespace gear {

void CalcToothDimensions(TGearResults& g) { CalcToothDimensions(g, BasicAnglesOf(g)); }

void CalcToothDimensions(TGearResults& g, const BasicAngles& taken) {
    // A fault names the block it happened in: the user learns which part of
    // the report the data cannot give.
    const tooth::PairAngles a = tooth::AnglesOf(g, taken);
    tooth::TipSines tips;
    AtStep("основных диаметров и постоянной хорды", [&] { tips = tooth::TransverseProfile(g, a); });
    AtStep("длины общей нормали", [&] { tooth::CommonNormal(g, a); });
    AtStep("толщины зуба по хорде", [&] { tooth::ChordalThickness(g, a); });
    AtStep("размера по роликам", [&] { tooth::DimensionOverRollers(g, a); });
    AtStep("нормальной толщины зуба", [&] { tooth::NormalToothThickness(g, a); });
    AtStep("показателей качества зацепления", [&] { tooth::MeshingChecks(g, a, tips); });
}

} // namespace gear
