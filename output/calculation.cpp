#include "calculation.h"

namespace gear {

Calculation Calculate(const TGearInput& input, MeasuringDiameters dy,
                      const ReportSections& sections, char separator) {
    StoreCalculation computed = CalculateStore(input, dy);
    Calculation calc{computed.store, {}, std::move(computed.fault)};
    if (calc.Ok()) calc.report = ReportText(calc.store, sections, separator);
    return calc;
}

} // namespace gear
