// The entry fields of a calculation, one row each, and the rules that a typed
// text must meet before the calculation may use it. The window builds its
// pages, start texts, readers and enabling from this table, the calculation
// files and the command line read entries by it, so a field is described once.
#pragma once

#include "gear_input.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gear {
struct TGearResults;
struct BasicAngles;
} // namespace gear

namespace gear::entries {

// The wizard page an entry is typed on.
enum class Page { GearData, Rack, Sections };

// When an entry takes part in the calculation (and is enabled in the window).
enum class When {
    Always,
    CentreDistanceGiven, // variant "межосевое расстояние" (rb1)
    ShiftsGiven,         // variant "коэффициент смещения" (rb2)
    TipModified,         // a tip modification chosen in cbM
    ChordalSection,      // section 5 ticked
    InternalPair,        // «Внутреннее зацепление» chosen in cbPair
};

// The typed state that decides which entries take part.
struct Chosen {
    bool centreDistanceGiven = false; // rb1; otherwise rb2
    bool tipModified = false;         // any choice of cbM but the first
    bool chordalSection = false;      // section 5 ticked
    bool internalPair = false;        // the second choice of cbPair
};

// Whether an entry with `when` takes part in the calculation: the one rule
// of the window's enabled fields and of what is read.
constexpr bool TakesPart(When when, const Chosen& chosen) {
    switch (when) {
    case When::Always:
        return true;
    case When::CentreDistanceGiven:
        return chosen.centreDistanceGiven;
    case When::ShiftsGiven:
        return !chosen.centreDistanceGiven;
    case When::TipModified:
        return chosen.tipModified;
    case When::ChordalSection:
        return chosen.chordalSection;
    case When::InternalPair:
        return chosen.internalPair;
    }
    return true;
}

// The range a value must lie in; the message names it.
enum class Range {
    Teeth,        // whole number 1 .. 100000
    Module,       // 0.05 <= m <= 1000 mm
    HelixAngle,   // 0 <= beta <= 80 degrees; negative: the hand is chosen in the boxes
    Positive,     // > 0
    ProfileAngle, // 10 <= alpha <= 45 degrees
    NonNegative,  // >= 0
    Free,         // any number (shift coefficients)
    Measuring,    // checked against the tip and root diameters after the basic geometry
    CutterTeeth,  // whole number 6 .. 100000
};

struct Entry {
    std::string_view name; // the control's object name, e.g. "eZ1"
    Page page;
    std::string_view group;     // object name of its group box
    std::string_view caption;   // the label before it on the page
    std::string_view symbol;    // its formula label, e.g. "Z1 ="
    std::string_view unit;      // "мм", "°" or empty
    double TGearInput::*member; // what it fills; nullptr for the measuring diameters
    std::string_view startText; // written with a point; shown with the regional separator
    When when;
    Range range;
    std::string_view quantity; // the quantity in a message: "Число зубьев шестерни Z1"
};

// The text entries in the order the wizard reads them, page by page.
std::span<const Entry> Table();
const Entry* Find(std::string_view name);

// The choices of the drop-down boxes, the first being the start choice
// except for the wheel's direction, which starts opposite the pinion's right hand.
inline constexpr std::string_view Directions[] = {"Прямое", "Правое", "Левое"};
inline constexpr std::string_view Modifications[] = {"Без модификации", "Прямая", "Закругленная"};
inline constexpr std::string_view PairKinds[] = {"Внешнее зацепление", "Внутреннее зацепление"};

// The index in `items` of a choice as typed into its box or a file: blanks
// around it and the case of its letters do not count (" левое", "прямая").
std::optional<std::size_t> ChoiceIndex(std::span<const std::string_view> items,
                                       std::string_view text);
// The same in Directions.
std::optional<std::size_t> DirectionIndex(std::string_view text);

// The window's message for a typed text that is no number: the window
// highlights the field it speaks of.
inline constexpr std::string_view ConversionText =
    "Ошибка конвертации числа!\rПроверьте формат подсвеченного поля.";

// Reads `text` of `entry` into `value`, either decimal mark as meant, and
// checks its range. Gives the message to show when the text is no number
// (ConversionText) or the value lies outside the range of the entry, whose
// numbers are written with `separator`.
std::optional<std::string> Read(const Entry& entry, std::string_view text, char separator,
                                double& value);

// The direction boxes and the helix angle `beta` (degrees) agree: "Прямое" on
// both gears only for a spur pair, "Правое"/"Левое" opposite on the two gears
// only for a helical one. Otherwise the box to blame (cbN1 or cbN2) and its
// message.
struct DirectionRefusal {
    std::string_view field;
    std::string message;
};
// A ring gear (`internal`) has the hand of its pinion, not the opposite.
std::optional<DirectionRefusal> DirectionViolation(std::string_view pinion, std::string_view wheel,
                                                   double beta, bool internal = false);

// The message when a pair cannot be made: the root diameter of a gear not
// above 0 or its tip diameter not above the root diameter, pinion first.
std::optional<std::string> PairCannotBeMade(const TGearResults& g, char separator);

// True when the pair has a working pressure angle: the shifts' involute
// function of it above 0, or the centre distance above the sum of the base
// radii. Without one the rest of the basic geometry is stand-in values.
bool HasWorkingAngle(const TGearResults& g);

// A pair that cannot be made or gives no meshing: its message and the entry
// most likely to mend it (the centre distance when it is the cause, else a
// shift, else a number of teeth). No working pressure angle first, but for
// given shifts a root diameter not above 0 before it; then the tip diameter
// not above the root diameter (the two of PairCannotBeMade), then a tip
// circle not outside its base circle.
struct PairRefusal {
    std::string message;
    std::string_view mend;
};
std::optional<PairRefusal> CheckPair(const TGearResults& g, char separator);
// The same with the functions of the angles its basic geometry took.
std::optional<PairRefusal> CheckPair(const TGearResults& g, const BasicAngles& taken,
                                     char separator);

// The measuring diameter that a Dy entry starts with after a calculation:
// `typed` when it lies within [lower, da] as the page shows them (3
// decimals), otherwise the reference diameter d, or the middle of the range
// where d lies outside it. Written like da and df.
std::string MeasuringDiameterText(std::string_view typed, double d, double da, double lower,
                                  char separator);

// The range a gear's measuring diameter must lie in, written as the sections
// page shows it (3 decimals): up to the tip diameter, and down to the root
// diameter or, where it lies higher, to the circle where the involute begins
// (the larger of the base circle and the circle of the boundary points),
// rounded up so that every diameter shown as allowed is on the involute.
struct MeasuringRange {
    std::string from, to;
    bool fromInvolute = false; // `from` is where the involute begins, not df
    // The ring gear of an internal pair: `from` is its tip diameter, `to`
    // its root diameter or, with fromInvolute, where its involute ends.
    bool ring = false;
};
MeasuringRange MeasuringRangeOf(const TGearResults& basic, int gear, char separator);
// The same with the functions of the angles the basic geometry took.
MeasuringRange MeasuringRangeOf(const TGearResults& basic, const BasicAngles& taken, int gear,
                                char separator);

// The message for a Dy outside its gear's range, naming the gear and range.
std::string MeasuringRangeMessage(int gear, std::string_view da, std::string_view df);
std::string MeasuringRangeMessage(int gear, const MeasuringRange& range);

// The message when a gear's involute begins above its tip circle, as the
// sections page would show the range (`from` above `to`): no measuring
// diameter could pass, and the rack's boundary height is what mends it.
std::optional<std::string> InvoluteAboveTip(int gear, const MeasuringRange& range, char separator);

// The message for `dy` outside `range`, or nothing when it lies within.
std::optional<std::string> MeasuringRangeViolation(int gear, double dy, const MeasuringRange& range,
                                                   char separator);

} // namespace gear::entries
