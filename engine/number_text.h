// The program's one way of writing numbers as text and of reading them back.
// Neither goes through the C library's locale, which a GUI toolkit switches
// to the user's at start-up.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace gear {

// value with at most p significant digits and exactly d decimals, rounded half
// away from zero on its 18-digit decimal expansion. More than p integer digits
// switch to the exponent form (1.234568E7). Zero never carries a sign.
std::string FormatFixed(double value, int p, int d, char separator);

// The same, but a number with more than p integer digits is written with all
// of them and d decimals instead of in the exponent form: the numbers of a
// message, which a reader compares with what was typed (-117090800,000, not
// -1,170908E8). Where FormatFixed writes no exponent the texts are the same.
std::string FormatMessageNumber(double value, int p, int d, char separator);

// The same text appended to `out`, for callers that compose a line.
void AppendFixed(std::string& out, double value, int p, int d, char separator);

// Room WriteFixed needs for (p, d): the sign, p digits, a leading zero, the
// separator and d decimals, or the exponent form.
constexpr int FixedRoom(int p, int d) { return p + d + 16; }

// The same text written at `out`, which has FixedRoom(p, d) bytes; returns
// its end. For writers that compose into a buffer of their own.
char* WriteFixed(char* out, double value, int p, int d, char separator);

// The 18 significant digits FormatFixed rounds from, the same as
// to_chars(scientific, 17) writes for a finite magnitude > 0, into
// digits[0..17]. Returns the decimal exponent of digits[0].
int EighteenDigits(double magnitude, char* digits);

// Integer digits, shared by the report's numbers and the JSON's: inline,
// since each result writes some two hundred numbers.
namespace digits {

// Two-digit groups "00" to "99", so that the digits take half the divisions.
inline constexpr char Pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline constexpr std::uint64_t PowersOfTen[19] = {1,
                                                  10,
                                                  100,
                                                  1'000,
                                                  10'000,
                                                  100'000,
                                                  1'000'000,
                                                  10'000'000,
                                                  100'000'000,
                                                  1'000'000'000,
                                                  10'000'000'000,
                                                  100'000'000'000,
                                                  1'000'000'000'000,
                                                  10'000'000'000'000,
                                                  100'000'000'000'000,
                                                  1'000'000'000'000'000,
                                                  10'000'000'000'000'000,
                                                  100'000'000'000'000'000,
                                                  1'000'000'000'000'000'000};

} // namespace digits

// Decimal digits of v (one for zero): from its bit length, one less or exact.
inline int DigitCount(std::uint64_t v) {
    v |= 1; // zero has one digit, as one has
    const int estimate = (static_cast<int>(std::bit_width(v)) * 1233) >> 12;
    return estimate + (estimate < 19 && v >= digits::PowersOfTen[estimate] ? 1 : 0);
}

// The `count` lowest decimal digits of v < 10^count, zeros in front,
// written to end - count .. end.
inline void WriteDigits(char* end, std::uint64_t v, int count) {
    // Eight digits at a time by 32-bit halves, whose pairs do not wait on
    // each other, then pairs: the JSON's 103 numbers have some 16 digits.
    for (; count > 8; count -= 8) {
        auto low = static_cast<std::uint32_t>(v % 100'000'000);
        v /= 100'000'000;
        const std::uint32_t high = low / 10'000;
        low %= 10'000;
        end -= 8;
        std::memcpy(end, digits::Pairs + 2 * (high / 100), 2);
        std::memcpy(end + 2, digits::Pairs + 2 * (high % 100), 2);
        std::memcpy(end + 4, digits::Pairs + 2 * (low / 100), 2);
        std::memcpy(end + 6, digits::Pairs + 2 * (low % 100), 2);
    }
    auto rest = static_cast<std::uint32_t>(v);
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, digits::Pairs + 2 * (rest % 100), 2);
        rest /= 100;
    }
    if (count == 1) *--end = static_cast<char>('0' + rest % 10);
}

// The eight lowest decimal digits of n < 10^8 at out[0..8), zeros in front:
// n 2^57 / 10^6 in fixed point, a pair of digits at a time from the top,
// without a division or a loop. The multiplier is rounded up: its error,
// times 100 at each pair, stays below 2^47 and so never reaches the next
// digit for any n < 10^8, nor does the product pass 2^64.
inline void EightDigits(char* out, std::uint64_t n) {
    constexpr int Bits = 57;
    constexpr std::uint64_t Scale = (std::uint64_t{1} << Bits) / 1'000'000 + 1;
    constexpr std::uint64_t Mask = (std::uint64_t{1} << Bits) - 1;
    std::uint64_t y = n * Scale;
    std::memcpy(out, digits::Pairs + 2 * (y >> Bits), 2);
    y = (y & Mask) * 100;
    std::memcpy(out + 2, digits::Pairs + 2 * (y >> Bits), 2);
    y = (y & Mask) * 100;
    std::memcpy(out + 4, digits::Pairs + 2 * (y >> Bits), 2);
    y = (y & Mask) * 100;
    std::memcpy(out + 6, digits::Pairs + 2 * (y >> Bits), 2);
}

// Reads [spaces][sign]digits[sep digits][(E|e)[sign]digits][spaces] with the
// given separator. Raises ConversionError for any other text and
// ArithmeticFault(Overflow) beyond the largest double.
double TextToNumber(std::string_view text, char separator);

// The same for a number as a user typed it, in the window, a calculation
// file or a batch line alike: either decimal mark, '.' or ',', is read as
// meant, since no entry has a thousands separator.
double TypedTextToNumber(std::string_view text);

// The same without an exception, for a reader that turns a refusal into a
// message at once: a batch of typed entries with a typo threw some
// twenty thousand instructions' worth for each. `value` means something only
// for Ok.
enum class NumberRead { Ok, NotANumber, Overflow };
NumberRead ReadTypedNumber(std::string_view text, double& value);

// The text with either decimal mark, '.' or ',', written as `separator`: no
// entry of the window has a thousands separator, so a typed number with the
// other mark can mean only one thing.
std::string WithSeparator(std::string_view text, char separator);

} // namespace gear
