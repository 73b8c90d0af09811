#include "number_text.h"

#include "faults.h"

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
// The decimal digit string one unit larger in its last place (999 -> 1000).
std::string RoundedUp(std::string digits) {
    auto i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    if (i > 0) {
        ++digits[i - 1];
    } else {
        digits.insert(digits.begin(), '1');
    }
    return digits;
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

    // 18 significant digits: d.ddddddddddddddddde±x
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
    const std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    const int exponent = std::stoi(sci.substr(ePos + 1)); // weight of digits[0]

    // Keep the digits down to weight 10^-d, and at most p of them.
    const int keep = std::min(p, exponent + d + 1);
    if (keep < 0) return ZeroText(d, separator);
    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    const int lastWeight = exponent - keep + 1; // weight of the last kept digit
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
        // Every text we write must read back, so the largest double written
        // with three digits stays 1.79E308 rather than becoming 1.8E308.
        std::string up = RoundedUp(kept);
        if (!BeyondDoubles(up, lastWeight)) kept = std::move(up);
    }
    const auto firstNonZero = kept.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return ZeroText(d, separator);
    kept.erase(0, firstNonZero);

    const std::string sign = value < 0 ? "-" : "";
    const int integerDigits = static_cast<int>(kept.size()) + lastWeight;
    if (integerDigits > p) {
        std::string mantissa = kept.substr(0, 1);
        std::string rest = kept.substr(1);
        while (!rest.empty() && rest.back() == '0')
            rest.pop_back();
        if (!rest.empty()) mantissa += separator + rest;
        return sign + mantissa + "E" + std::to_string(integerDigits - 1);
    }

    // Fixed notation: lastWeight >= -d by the choice of keep.
    std::string all = kept + std::string(static_cast<std::size_t>(std::max(lastWeight, 0)), '0');
    const int fraction = std::max(-lastWeight, 0); // digits of `all` after the point
    if (static_cast<int>(all.size()) <= fraction)
        all.insert(0, static_cast<std::size_t>(fraction - static_cast<int>(all.size()) + 1), '0');
    std::string intPart = all.substr(0, all.size() - static_cast<std::size_t>(fraction));
    std::string fracPart = all.substr(all.size() - static_cast<std::size_t>(fraction));
    fracPart.append(static_cast<std::size_t>(d - fraction), '0');
    std::string text = sign + intPart;
    if (d > 0) text += separator + fracPart;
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
