// The engine's errors. Arithmetic faults end the running calculation at the
// faulting step; the store keeps whatever was written before that step.
#pragma once

#include <stdexcept>
#include <string>

namespace gear {

// Anything the engine raises. The message is what the user is shown.
class GearError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FaultKind { DivisionByZero, InvalidOperation, Overflow, IntegerOverflow, RangeCheck };

class ArithmeticFault : public GearError {
public:
    explicit ArithmeticFault(FaultKind kind);
    FaultKind kind() const noexcept { return kind_; }

private:
    FaultKind kind_;
};

const char* FaultMessage(FaultKind kind);

// A text that TextToNumber does not accept; the page readers catch this one
// and only this one.
class ConversionError : public GearError {
public:
    explicit ConversionError(const std::string& text);
};

// A stepping search that would not end in reasonable time for these data.
// Without a bound the window would freeze for hours on a typo.
enum class SearchQuantity {
    WorkingPressureAngle, // basic geometry, shift coefficients given
    RollerCentreAngle,    // dimension over rollers
    SpannedTeeth,         // common normal
    FaceWidth,            // face-width step of helical pairs
    RollerAuxAngle,       // odd-teeth helical roller measure
};

class SearchLimitError : public GearError {
public:
    explicit SearchLimitError(SearchQuantity what);
    SearchQuantity quantity() const noexcept { return what_; }

private:
    SearchQuantity what_;
};

} // namespace gear
