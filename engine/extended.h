// Extended-precision evaluation with the fault rules of the engine.
//
// Every formula is evaluated in long double (64-bit significand) and every
// result is stored as a double. Faults are detected by explicit checks at the
// operations that can fault, not by floating-point traps, so the outcome does
// not depend on compiler flags or the FPU state another library leaves behind.
#pragma once

#include "faults.h"

#include <cmath>
#include <cstdint>

namespace gear::ext {

using Ext = long double;

inline constexpr Ext Pi = 3.141592653589793238462643383279502884L;
inline constexpr Ext HalfPi = Pi / 2;

// sin and cos are taken as 0 from 2^63 on, where the argument has no fraction
// bits left and the hardware instructions give up.
inline constexpr Ext TrigLimit = 9223372036854775808.0L;

inline Ext Sin(Ext x) {
    if (std::fabs(x) >= TrigLimit) return 0.0L;
    return sinl(x);
}
inline Ext Cos(Ext x) {
    if (std::fabs(x) >= TrigLimit) return 0.0L;
    return cosl(x);
}
inline Ext ArcTan(Ext x) { return atanl(x); }

// a / b, faulting on a zero divisor: 0/0 is an invalid operation.
inline Ext Div(Ext a, Ext b) {
    if (b == 0.0L) {
        throw ArithmeticFault(a == 0.0L || std::isnan(a) ? FaultKind::InvalidOperation
                                                         : FaultKind::DivisionByZero);
    }
    return a / b;
}

inline Ext Sqrt(Ext x) {
    if (x < 0.0L || std::isnan(x)) throw ArithmeticFault(FaultKind::InvalidOperation);
    return sqrtl(x);
}

// The rounding to double that every stored result goes through. A value that
// fits extended precision but not a double is an overflow, as is an extended
// infinity; a NaN can only come from an invalid operation such as inf - inf.
inline double Store(Ext v) {
    if (std::isnan(v)) throw ArithmeticFault(FaultKind::InvalidOperation);
    const double d = static_cast<double>(v);
    if (std::isinf(d)) throw ArithmeticFault(FaultKind::Overflow);
    return d;
}

// Z1 + Z2 in 32-bit signed arithmetic with the overflow check.
inline std::int32_t TeethSum(std::int32_t a, std::int32_t b) {
    std::int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) throw ArithmeticFault(FaultKind::IntegerOverflow);
    return sum;
}

// The teeth term of the working-angle formulas: z2 + z1 for an external pair
// (sign +1), z2 - z1 for an internal one (sign -1), in 32-bit signed
// arithmetic with the overflow check.
inline std::int32_t TeethSpan(std::int32_t z1, std::int32_t z2, int sign) {
    if (sign > 0) return TeethSum(z1, z2);
    std::int32_t difference = 0;
    if (__builtin_sub_overflow(z2, z1, &difference))
        throw ArithmeticFault(FaultKind::IntegerOverflow);
    return difference;
}

// A teeth number typed as a real number, truncated toward zero.
inline std::int32_t TruncTeeth(double typed) {
    const Ext t = truncl(Ext(typed));
    if (std::isnan(t) || t >= 9223372036854775808.0L || t < -9223372036854775808.0L)
        throw ArithmeticFault(FaultKind::InvalidOperation);
    if (t > 2147483647.0L || t < -2147483648.0L) throw ArithmeticFault(FaultKind::RangeCheck);
    return static_cast<std::int32_t>(t);
}

} // namespace gear::ext
