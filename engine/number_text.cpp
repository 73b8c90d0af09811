#include "number_text.h"

#include "faults.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace gear {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string ZeroText(int d, char separator) {
    std::string text = "0";
    if (d > 0) text += separator + std::string(static_cast<std::size_t>(d), '0');
    return text;
}
// True when digits x 10^lastWeight lies beyond the largest double.
bool BeyondDoubles(const std::string& digits, int lastWeight) {
    if (static_cast<int>(digits.size()) + lastWeight < 308) return false;
    const std::string text = digits + "e" + std::to_string(lastWeight);
    double value = 0;
    return std::from_chars(text.data(), text.data() + text.size(), value).ec ==
           std::errc::result_out_of_range;
}

} // namespace

std::string FormatFixed(double value, int p, int d, char separator) {
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || std::isnan(magnitude)) return ZeroText(d, separator);
    if (std::isinf(magnitude)) return value < 0 ? "-INF" : "INF";

    // 18 significant digits: d.ddddddddddddddddde±x. Every report writes some
    // hundred numbers, so the digits stay in fixed buffers rather than in a
    // string per step; the rules are those of the exponent form below.
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
    constexpr int DigitCount = 18;
    const char* const ePos = std::find(buf, res.ptr, 'e');
    int exponent = 0; // weight of the first digit
    std::from_chars(ePos + (ePos[1] == '+' ? 2 : 1), res.ptr, exponent);

    // Keep the digits down to weight 10^-d, and at most p of them.
    const int keep = std::min(p, exponent + d + 1);
    if (keep < 0) return ZeroText(d, separator);
    // The first digit, the 17 after the point, and one spare place in front
    // for a carry (999 -> 1000).
    char kept[DigitCount + 1];
    kept[1] = buf[0];
    std::copy(buf + 2, buf + 2 + (DigitCount - 1), kept + 2);
    const int keptCount = std::min(keep, DigitCount);
    const int lastWeight = exponent - keep + 1; // weight of the last kept digit
    char* first = kept + 1;
    char* last = first + keptCount;
    // The digit after the kept ones; past all 18 there is none.
    const char next = keep < DigitCount ? first[keep] : '\0';
    if (next >= '5') {
        // Every text we write must read back, so the largest double written
        // with three digits stays 1.79E308 rather than becoming 1.8E308.
        char up[DigitCount + 1];
        char* upFirst = up + 1;
        char* upLast = std::copy(first, last, upFirst);
        char* i = upLast;
        while (i > upFirst && i[-1] == '9')
            *--i = '0';
        if (i > upFirst) {
            ++i[-1];
        } else {
            *--upFirst = '1';
        }
        if (!BeyondDoubles(std::string(upFirst, upLast), lastWeight)) {
            first = kept + (upFirst - up);
            last = std::copy(upFirst, upLast, first);
        }
    }
    first = std::find_if(first, last, [](char c) { return c != '0'; });
    if (first == last) return ZeroText(d, separator);

    const bool negative = value < 0;
    const int count = static_cast<int>(last - first);
    const int integerDigits = count + lastWeight;
    if (integerDigits > p) {
        std::string text = negative ? "-" : "";
        text += *first;
        char* restLast = last;
        while (restLast > first + 1 && restLast[-1] == '0')
            --restLast;
        if (restLast > first + 1) {
            text += separator;
            text.append(first + 1, static_cast<std::size_t>(restLast - first - 1));
        }
        return text + "E" + std::to_string(integerDigits - 1);
    }

    // Fixed notation: lastWeight >= -d by the choice of keep. The digits are
    // followed by lastWeight zeros when it is positive, and preceded by
    // zeros up to one integer digit when they are all fraction.
    const int fraction = std::max(-lastWeight, 0);
    const int trailingZeros = std::max(lastWeight, 0);
    const int leadingZeros = std::max(fraction - (count + trailingZeros) + 1, 0);
    const int total = leadingZeros + count + trailingZeros;
    const int integerCount = total - fraction;
    std::string text;
    text.reserve(static_cast<std::size_t>(integerCount + d + 2));
    if (negative) text += '-';
    // The digit at position i of the padded digit string.
    const auto digitAt = [&](int i) {
        i -= leadingZeros;
        return i >= 0 && i < count ? first[i] : '0';
    };
    for (int i = 0; i < integerCount; ++i)
        text += digitAt(i);
    if (d > 0) {
        text += separator;
        for (int i = integerCount; i < total; ++i)
            text += digitAt(i);
        text.append(static_cast<std::size_t>(d - fraction), '0');
    }
    return text;
}

double TextToNumber(std::string_view text, char separator) {
    const auto fail = [&]() -> double { throw ConversionError(std::string(text)); };
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    bool anySeparator = false;
    int firstDigitWeight = 0; // count of integer digits, for the out-of-range verdict
    bool seenNonZero = false;
    int leadingFractionZeros = 0;
    std::string mantissa;
    for (; i < n; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            mantissa += c;
            if (c != '0') seenNonZero = true;
            if (!anySeparator && seenNonZero) ++firstDigitWeight;
            if (anySeparator && !seenNonZero) ++leadingFractionZeros;
        } else if (c == separator && !anySeparator) {
            anySeparator = true;
            mantissa += '.';
        } else {
            break;
        }
    }
    if (mantissa.empty()) return fail(); // neither a digit nor the separator
    long exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        bool expDigit = false;
        for (; i < n && IsDigit(text[i]); ++i) {
            expDigit = true;
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (!expDigit) return fail();
        if (expNegative) exponent = -exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n) return fail();

    if (!seenNonZero) return negative ? -0.0 : 0.0;
    if (mantissa.front() == '.') mantissa.insert(0, "0");
    // The same number spelt with '.' for from_chars.
    const std::string normal = mantissa + "e" + std::to_string(exponent);
    double value = 0.0;
    const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Decimal order of magnitude of the leading digit decides between
        // overflow (an error) and underflow (not one).
        const long order = firstDigitWeight > 0 ? exponent + firstDigitWeight - 1
                                                : exponent - leadingFractionZeros - 1;
        if (order > 0) throw ArithmeticFault(FaultKind::Overflow);
        value = 0.0;
    } else if (res.ec != std::errc() || res.ptr != normal.data() + normal.size()) {
        return fail();
    }
    return negative ? -value : value;
}

} // namespace gear
