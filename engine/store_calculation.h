// One calculation as a value: the store of one gear pair computed from its
// input, with the fault that ended it, if any. Nothing is shared between
// calculations, so any number of them may run at once on different threads.
#pragma once

#include "basic_angles.h"
#include "gear_data.h"

#include <optional>
#include <string>

namespace gear {

// The diameters (mm) at which the chordal thickness is measured.
struct MeasuringDiameters {
    double dy1 = 0;
    double dy2 = 0;
};

// The steps of a calculation, in the order they run.
enum class CalcStep { BasicGeometry, ToothDimensions };

// Why a calculation ended early: the step and the message the user is shown.
struct CalcFault {
    CalcStep step = CalcStep::BasicGeometry;
    std::string message;
    std::string field; // the entry to blame (its control's name), if one is
};

// A store and the fault that ended its calculation. After a fault the store
// keeps what the steps before it wrote; it is no result to be shown.
struct StoreCalculation {
    TGearResults store;
    std::optional<CalcFault> fault;
    // What the basic geometry took of the store's angles, for the steps
    // after it.
    BasicAngles angles;
    bool Ok() const { return !fault; }
};

// The basic geometry alone: the tip and root diameters the sections page
// shows before the measuring diameters are known.
StoreCalculation CalculateBasicGeometry(const TGearInput& input);

// Every tooth dimension on the store of a basic geometry, with the chordal
// thickness measured at `dy`: the second step after the first, for callers
// that needed the tip and root diameters before they knew `dy`. A failed
// basic geometry is handed back unchanged.
StoreCalculation CalculateToothDimensions(StoreCalculation basic, MeasuringDiameters dy);

// The basic geometry, then every tooth dimension with the chordal thickness
// measured at `dy`.
StoreCalculation CalculateStore(const TGearInput& input, MeasuringDiameters dy);

} // namespace gear
