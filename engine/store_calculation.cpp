#include "store_calculation.h"

#include "basic_geometry.h"
#include "faults.h"
#include "tooth_dimensions.h"

namespace gear {

namespace {

// Runs one step on the calculation's store; an error of the engine becomes the
// calculation's fault, anything else (out of memory) is no verdict on the data.
template <typename Step> bool RunStep(StoreCalculation& calc, CalcStep which, Step&& step) {
    try {
        step(calc.store);
        return true;
    } catch (const ArithmeticFault& fault) {
        calc.fault = CalcFault{which, fault.what(), fault.field()};
        return false;
    } catch (const GearError& error) {
        calc.fault = CalcFault{which, error.what(), {}};
        return false;
    }
}

} // namespace

StoreCalculation CalculateBasicGeometry(const TGearInput& input) {
    StoreCalculation calc;
    RunStep(calc, CalcStep::BasicGeometry,
            [&](TGearResults& g) { CalcBasicGeometry(input, g, calc.angles); });
    return calc;
}

StoreCalculation CalculateToothDimensions(StoreCalculation calc, MeasuringDiameters dy) {
    if (!calc.Ok()) return calc;
    calc.store.Dy1 = dy.dy1;
    calc.store.Dy2 = dy.dy2;
    RunStep(calc, CalcStep::ToothDimensions,
            [&](TGearResults& g) { CalcToothDimensions(g, calc.angles); });
    return calc;
}

StoreCalculation CalculateStore(const TGearInput& input, MeasuringDiameters dy) {
    return CalculateToothDimensions(CalculateBasicGeometry(input), dy);
}

} // namespace gear
