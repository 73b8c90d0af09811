// The program's one way of writing numbers as text and of reading them back.
// Neither goes through the C library's locale, which a GUI toolkit switches
// to the user's at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gear {

// value with at most p significant digits and exactly d decimals, rounded half
// away from zero on its 18-digit decimal expansion. More than p integer digits
// switch to the exponent form (1.234568E7). Zero never carries a sign.
std::string FormatFixed(double value, int p, int d, char separator);

// The same text appended to `out`, for callers that compose a line.
void AppendFixed(std::string& out, double value, int p, int d, char separator);

// The 18 significant digits FormatFixed rounds from, the same as
// to_chars(scientific, 17) writes for a finite magnitude > 0, into
// digits[0..17]. Returns the decimal exponent of digits[0].
int EighteenDigits(double magnitude, char* digits);

// Decimal digits of v (one for zero).
int DigitCount(std::uint64_t v);

// The `count` lowest decimal digits of v < 10^count, zeros in front,
// written to end - count .. end.
void WriteDigits(char* end, std::uint64_t v, int count);

// Reads [spaces][sign]digits[sep digits][(E|e)[sign]digits][spaces] with the
// given separator. Raises ConversionError for any other text and
// ArithmeticFault(Overflow) beyond the largest double.
double TextToNumber(std::string_view text, char separator);

} // namespace gear
