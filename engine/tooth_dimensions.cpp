#include "tooth_dimensions.h"

namespace gear {

void CalcToothDimensions() {}

} // namespace gear
