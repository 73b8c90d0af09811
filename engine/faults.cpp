#include "faults.h"

namespace gear {

const char* FaultMessage(FaultKind kind) {
    switch (kind) {
    case FaultKind::DivisionByZero:
        return "Floating point division by zero";
    case FaultKind::InvalidOperation:
        return "Invalid floating point operation";
    case FaultKind::Overflow:
        return "Floating point overflow";
    case FaultKind::IntegerOverflow:
        return "Integer overflow";
    case FaultKind::RangeCheck:
        return "Range check error";
    }
    return "Invalid floating point operation";
}

ArithmeticFault::ArithmeticFault(FaultKind kind) : GearError(FaultMessage(kind)), kind_(kind) {}

ConversionError::ConversionError(const std::string& text)
    : GearError("'" + text + "' is not a valid floating point value") {}

namespace {
const char* SearchMessage(SearchQuantity what) {
    switch (what) {
    case SearchQuantity::WorkingPressureAngle:
        return "Не удалось определить угол зацепления для этих данных.";
    case SearchQuantity::RollerCentreAngle:
        return "Не удалось определить угол профиля на окружности центров роликов для этих данных.";
    case SearchQuantity::SpannedTeeth:
        return "Не удалось определить число зубьев в длине общей нормали для этих данных.";
    case SearchQuantity::FaceWidth:
        return "Не удалось определить ширину венца для этих данных.";
    case SearchQuantity::RollerAuxAngle:
        return "Не удалось определить размер по роликам для этих данных.";
    }
    return "Не удалось выполнить расчет для этих данных.";
}
} // namespace

SearchLimitError::SearchLimitError(SearchQuantity what)
    : GearError(SearchMessage(what)), what_(what) {}

} // namespace gear
