#include "number_text.h"

#include "faults.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

#if defined(__SIZEOF_INT128__)
__extension__ using Wide = unsigned __int128;

constexpr std::uint64_t Pow5(int k) {
    std::uint64_t r = 1;
    for (int i = 0; i < k; ++i)
        r *= 5;
    return r;
}
#endif

// The 18 significant digits that to_chars(scientific, 17) writes, that is
// the exact binary value rounded to 18 digits with ties to even, as the
// integer n in [10^17, 10^18) with the first digit of weight 10^exponent.
// Exact by integer arithmetic where it is proven so: for
// 1e-6 <= magnitude < 1e15, magnitude = m 2^(b-52) with m < 2^53 and
// -20 <= b <= 49, and magnitude 10^k = m 5^k / 2^shift with k = 17 - exponent
// in [3, 24], so m 5^k < 2^53 5^24 < 2^109 and 0 <= shift <= 50. Elsewhere,
// and without a 128-bit integer, false: to_chars (about half the cost of a
// number) does the work.
bool ExactEighteenDigits(double magnitude, std::uint64_t& n, int& exponent) {
#if defined(__SIZEOF_INT128__)
    if (!(magnitude >= 1e-6 && magnitude < 1e15)) return false;
    constexpr std::uint64_t Low = 100'000'000'000'000'000; // 10^17
    constexpr std::uint64_t High = 10 * Low;
    static constexpr std::uint64_t Powers[25] = {
        Pow5(0),  Pow5(1),  Pow5(2),  Pow5(3),  Pow5(4),  Pow5(5),  Pow5(6),  Pow5(7),  Pow5(8),
        Pow5(9),  Pow5(10), Pow5(11), Pow5(12), Pow5(13), Pow5(14), Pow5(15), Pow5(16), Pow5(17),
        Pow5(18), Pow5(19), Pow5(20), Pow5(21), Pow5(22), Pow5(23), Pow5(24)};
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int b = static_cast<int>(bits >> 52) - 1023; // 2^b <= magnitude < 2^(b+1)
    // floor(b log10 2): the decimal exponent or one less.
    int e10 = (b * 78913) >> 18;
    for (int attempt = 0; attempt < 2; ++attempt, ++e10) {
        const int k = 17 - e10;
        const int shift = 52 - b - k;
        if (k < 0 || k > 24 || shift < 0 || shift > 100) return false;
        const Wide scaled = static_cast<Wide>(m) * Powers[k];
        const Wide whole = scaled >> shift;
        if (whole >= High) continue;
        if (whole < Low) return false;
        n = static_cast<std::uint64_t>(whole);
        if (shift > 0) {
            const Wide rest = scaled & ((Wide{1} << shift) - 1);
            const Wide half = Wide{1} << (shift - 1);
            if (rest > half || (rest == half && (n & 1) != 0)) ++n;
        }
        exponent = e10;
        if (n == High) {
            n = Low;
            ++exponent;
        }
        return true;
    }
    return false;
#else
    (void)magnitude;
    (void)n;
    (void)exponent;
    return false;
#endif
}

} // namespace

int EighteenDigits(double magnitude, char* digits) {
    constexpr int Significant = 18;
    int exponent = 0;
    if (std::uint64_t n = 0; ExactEighteenDigits(magnitude, n, exponent)) {
        WriteDigits(digits + Significant, n, Significant);
        return exponent;
    }
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
    const char* const ePos = std::find(buf, res.ptr, 'e');
    std::from_chars(ePos + (ePos[1] == '+' ? 2 : 1), res.ptr, exponent);
    digits[0] = buf[0];
    std::copy(buf + 2, buf + 2 + (Significant - 1), digits + 1);
    return exponent;
}

namespace {

// Every case, by the digits as characters: numbers outside the integer
// digits' domain, more than 17 digits kept, and the exponent form.
std::string GeneralFixed(double value, int p, int d, char separator) {
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || std::isnan(magnitude)) return ZeroText(d, separator);
    if (std::isinf(magnitude)) return value < 0 ? "-INF" : "INF";

    // Every report writes some hundred numbers, so the digits stay in fixed
    // buffers rather than in a string per step; the rules are those of the
    // exponent form below.
    constexpr int Significant = 18;
    char digits[Significant];
    const int exponent = EighteenDigits(magnitude, digits); // weight of the first digit

    // Keep the digits down to weight 10^-d, and at most p of them.
    const int keep = std::min(p, exponent + d + 1);
    if (keep < 0) return ZeroText(d, separator);
    // The first digit, the 17 after the point, and one spare place in front
    // for a carry (999 -> 1000).
    char kept[Significant + 1];
    std::copy(digits, digits + Significant, kept + 1);
    const int keptCount = std::min(keep, Significant);
    const int lastWeight = exponent - keep + 1; // weight of the last kept digit
    char* first = kept + 1;
    char* last = first + keptCount;
    // The digit after the kept ones; past all 18 there is none.
    const char next = keep < Significant ? first[keep] : '\0';
    if (next >= '5') {
        // Every text we write must read back, so the largest double written
        // with three digits stays 1.79E308 rather than becoming 1.8E308.
        char up[Significant + 1];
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
    // Written into a buffer on the stack and copied once: a string grown a
    // character at a time cost as much as finding the digits.
    char small[64];
    std::string large;
    char* const out =
        integerCount + d + 2 <= static_cast<int>(sizeof small)
            ? small
            : (large.resize(static_cast<std::size_t>(integerCount + d + 2)), large.data());
    char* o = out;
    if (negative) *o++ = '-';
    // The digit at position i of the padded digit string.
    const auto digitAt = [&](int i) {
        i -= leadingZeros;
        return i >= 0 && i < count ? first[i] : '0';
    };
    for (int i = 0; i < integerCount; ++i)
        *o++ = digitAt(i);
    if (d > 0) {
        *o++ = separator;
        for (int i = integerCount; i < total; ++i)
            *o++ = digitAt(i);
        o = std::fill_n(o, d - fraction, '0');
    }
    return std::string(out, o);
}

// n / 10^j for n < 2^60 and 1 <= j <= 18, by a multiplication instead of a
// division, which takes the processor several times as long: with
// l = ceil(log2 10^j) and m = floor(2^(60+l) / 10^j) + 1 < 2^61, the
// quotient is floor(n m / 2^(60+l)) for every such n (Granlund and
// Montgomery, 1994).
std::uint64_t DivideByPowerOfTen(std::uint64_t n, int j) {
#if defined(__SIZEOF_INT128__)
    struct Reciprocal {
        std::uint64_t multiplier;
        int shift;
    };
    static constexpr auto Reciprocals = [] {
        std::array<Reciprocal, 19> table{};
        for (int k = 1; k <= 18; ++k) {
            const std::uint64_t d = digits::PowersOfTen[k];
            const int l = static_cast<int>(std::bit_width(d - 1));
            table[static_cast<std::size_t>(k)] = {
                static_cast<std::uint64_t>((Wide{1} << (60 + l)) / d + 1), 60 + l};
        }
        return table;
    }();
    const Reciprocal& r = Reciprocals[static_cast<std::size_t>(j)];
    return static_cast<std::uint64_t>((static_cast<Wide>(n) * r.multiplier) >> r.shift);
#else
    return n / digits::PowersOfTen[j];
#endif
}

// The fixed notation straight from the 18-digit integer, where the rules
// of GeneralFixed reduce to integer rounding: at most 17 digits kept, so
// the digit after them exists, and no carry can reach the largest double.
// False for the cases it leaves to GeneralFixed.
bool AppendFixedFromInteger(std::string& out, double value, int p, int d, char separator) {
    const double magnitude = std::fabs(value);
    std::uint64_t n = 0;
    int exponent = 0; // weight of n's first digit
    if (d > 40 || !ExactEighteenDigits(magnitude, n, exponent)) return false;
    const int keep = std::min(p, exponent + d + 1);
    if (keep < 0 || keep > 17) return false;
    // Half away from zero on the 18 digits: up when the first dropped digit
    // is 5 or more.
    const std::uint64_t unit = digits::PowersOfTen[18 - keep];
    std::uint64_t kept = DivideByPowerOfTen(n, 18 - keep);
    if (n - kept * unit >= unit / 2) ++kept;
    const int lastWeight = exponent - keep + 1; // weight of kept's last digit
    if (kept == 0) return false;                // zero: GeneralFixed's zero text
    const int count = DigitCount(kept);
    if (count + lastWeight > p) return false; // exponent form
    char digits[20];
    WriteDigits(digits + count, kept, count);
    // Sign, at most 16 integer digits, the separator and at most 40 decimals.
    char text[64];
    char* o = text;
    if (value < 0) *o++ = '-';
    if (lastWeight >= 0) {
        // A whole number: the digits, then zeros down to the units.
        o = std::copy_n(digits, count, o);
        o = std::fill_n(o, lastWeight, '0');
        if (d > 0) {
            *o++ = separator;
            o = std::fill_n(o, d, '0');
        }
    } else {
        // -lastWeight <= d digits after the separator: zeros in front of
        // the digits when they are all fraction.
        const int fraction = -lastWeight;
        const int integerCount = count - fraction;
        if (integerCount > 0)
            o = std::copy_n(digits, integerCount, o);
        else
            *o++ = '0';
        *o++ = separator;
        if (integerCount < 0) o = std::fill_n(o, -integerCount, '0');
        const int firstFraction = std::max(integerCount, 0);
        o = std::copy_n(digits + firstFraction, count - firstFraction, o);
        o = std::fill_n(o, d - fraction, '0');
    }
    out.append(text, static_cast<std::size_t>(o - text));
    return true;
}

// The common case of the report, a number of at most p digits of which d
// are decimals (p <= 8, d <= 7), straight from the binary value: the value
// times 10^d is m 2^-shift exactly, and rounding it half away from zero at
// the units is rounding on the 18-digit expansion as the rules say, unless the
// exact value lies so near the half that rounding it to 18 digits first could
// move it across. That happens within 10^(p-18) of a unit, far inside the
// 2^-30 of a unit that is left to the integer path (and so is a whole number
// of more than p digits, which may take the exponent form). Writes at `out`,
// which has FixedRoom(p, d) bytes, and returns the end, or nullptr for every
// case it leaves.
char* WriteFixedFromBinary(char* out, double value, int p, int d, char separator) {
#if defined(__SIZEOF_INT128__)
    if (p > 8 || d < 0 || d > 7) return nullptr;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    // Zero, denormals, infinities and NaN, and magnitudes of 2^21 and more
    // (beyond 10^(p-d) with p <= 8 but for d = 0, where they go the long way).
    if (biased == 0 || biased > 1023 + 20) return nullptr;
    const int shift = 1075 - biased; // magnitude = m 2^-shift, shift >= 32
    if (shift > 100) return nullptr; // far below every kept digit: the zero text
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const Wide scaled = static_cast<Wide>(m) * digits::PowersOfTen[d]; // < 2^76
    std::uint64_t units = static_cast<std::uint64_t>(scaled >> shift);
    // The first 64 bits of the fraction below the units: within 2^34 of the
    // half (2^-30 of a unit) the 18-digit rounding decides.
    const auto fraction = static_cast<std::uint64_t>((scaled << (128 - shift)) >> 64);
    constexpr std::uint64_t Half = std::uint64_t{1} << 63, Near = std::uint64_t{1} << 34;
    if (fraction - Half + Near <= 2 * Near) return nullptr;
    units += fraction >> 63;
    if (units >= digits::PowersOfTen[p]) return nullptr; // more than p digits
    // All eight digits, then the integer ones (at least one) and the d
    // decimals copied eight bytes at a time: the room past the text takes
    // what each copy writes beyond its digits, and the next piece overwrites it.
    char eight[16] = {};
    EightDigits(eight, units);
    const int count = std::max(DigitCount(units), d + 1);
    char* o = out;
    if (units != 0 && (bits >> 63) != 0) *o++ = '-';
    std::memcpy(o, eight + 8 - count, 8);
    o += count - d;
    if (d > 0) {
        *o++ = separator;
        std::memcpy(o, eight + 8 - d, 8);
        o += d;
    }
    return o;
#else
    (void)out;
    (void)value;
    (void)p;
    (void)d;
    (void)separator;
    return nullptr;
#endif
}

} // namespace

namespace {

// What WriteFixedFromBinary leaves: the 18-digit integer, then the digits as
// characters.
void AppendFixedByDigits(std::string& out, double value, int p, int d, char separator) {
    if (!AppendFixedFromInteger(out, value, p, d, separator))
        out += GeneralFixed(value, p, d, separator);
}

} // namespace

char* WriteFixed(char* out, double value, int p, int d, char separator) {
    if (char* const end = WriteFixedFromBinary(out, value, p, d, separator)) return end;
    std::string text;
    AppendFixedByDigits(text, value, p, d, separator);
    return std::copy(text.begin(), text.end(), out);
}

std::string FormatFixed(double value, int p, int d, char separator) {
    std::string text;
    AppendFixed(text, value, p, d, separator);
    return text;
}

std::string FormatMessageNumber(double value, int p, int d, char separator) {
    std::string text = FormatFixed(value, p, d, separator);
    if (text.find('E') == std::string::npos) return text;
    // Within the 18 digits every number is written from: rounded as
    // FormatFixed rounds.
    constexpr int Significant = 18;
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    if (exponent + d + 2 <= Significant) return GeneralFixed(value, Significant, d, separator);
    // Beyond them the digits are the binary value's own.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, d);
    text.assign(buf, res.ptr);
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

void AppendFixed(std::string& out, double value, int p, int d, char separator) {
    char text[FixedRoom(8, 7)];
    if (const char* const end = WriteFixedFromBinary(text, value, p, d, separator)) {
        out.append(text, static_cast<std::size_t>(end - text));
        return;
    }
    AppendFixedByDigits(out, value, p, d, separator);
}

namespace {

// Exactly representable powers of ten, the most a correctly rounded
// quotient may divide by.
constexpr double ExactPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The decimal marks a reader takes: one separator, or either mark.
struct Marks {
    char one, other;
    bool Is(char c) const { return c == one || c == other; }
};

// The common entry, [spaces][sign]digits[sep digits][spaces] with at most 15
// significant digits, read without building text: its digits make an
// integer m < 10^15 < 2^53, and m / 10^k with k <= 22 is one correctly
// rounded division, the very double from_chars gives; zero is zero with the
// sign typed, as the full reader gives it. False for every other text, which
// the full reader takes: every path rounds correctly, so which one reads a
// text never changes its value.
bool ReadPlainDecimal(std::string_view text, Marks marks, double& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // All the digits in one integer, leading zeros too, which add nothing:
    // at most 19 of them cannot overflow it.
    std::uint64_t m = 0;
    const auto digits = [&] {
        const char* const first = p;
        for (; p != end; ++p) {
            const auto d = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
            if (d > 9) break;
            m = m * 10 + d;
        }
        return static_cast<int>(p - first);
    };
    const int whole = digits();
    int fraction = 0;
    if (p != end && marks.Is(*p)) {
        ++p;
        fraction = digits();
    }
    while (p != end && *p == ' ')
        ++p;
    if (p != end || whole + fraction == 0 || whole + fraction > 19) return false;
    if (m == 0) {
        // "0.0", the start of half the entries.
        value = negative ? -0.0 : 0.0;
        return true;
    }
    if (m >= 1'000'000'000'000'000 || fraction > 22) return false;
    // Through a signed integer, which converts in one instruction; m < 2^53.
    const double magnitude =
        static_cast<double>(static_cast<std::int64_t>(m)) / ExactPowersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    return true;
}

// Every other text: the exponent form, more digits, or no number at all.
[[gnu::noinline]] NumberRead ReadGeneralNumber(std::string_view text, Marks marks, double& value) {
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
        } else if (marks.Is(c) && !anySeparator) {
            anySeparator = true;
            // ".5" as "0.5" for from_chars; a zero put in front afterwards
            // made GCC 12 warn of overlapping copies it cannot prove.
            if (mantissa.empty()) mantissa += '0';
            mantissa += '.';
        } else {
            break;
        }
    }
    if (mantissa.empty()) return NumberRead::NotANumber; // neither a digit nor the separator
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
        if (!expDigit) return NumberRead::NotANumber;
        if (expNegative) exponent = -exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n) return NumberRead::NotANumber;

    if (!seenNonZero) {
        value = negative ? -0.0 : 0.0;
        return NumberRead::Ok;
    }
    // The same number spelt with '.' for from_chars.
    const std::string normal = mantissa + "e" + std::to_string(exponent);
    value = 0.0;
    const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Decimal order of magnitude of the leading digit decides between
        // overflow (an error) and underflow (not one).
        const long order = firstDigitWeight > 0 ? exponent + firstDigitWeight - 1
                                                : exponent - leadingFractionZeros - 1;
        if (order > 0) return NumberRead::Overflow;
        value = 0.0;
    } else if (res.ec != std::errc() || res.ptr != normal.data() + normal.size()) {
        return NumberRead::NotANumber;
    }
    if (negative) value = -value;
    return NumberRead::Ok;
}

NumberRead ReadNumber(std::string_view text, Marks marks, double& value) {
    if (ReadPlainDecimal(text, marks, value)) return NumberRead::Ok;
    return ReadGeneralNumber(text, marks, value);
}

// The reader's verdict as the exceptions the callers of the throwing
// readers expect.
double Thrown(NumberRead read, double value, std::string_view text) {
    if (read == NumberRead::NotANumber) throw ConversionError(std::string(text));
    if (read == NumberRead::Overflow) throw ArithmeticFault(FaultKind::Overflow);
    return value;
}

} // namespace

double TextToNumber(std::string_view text, char separator) {
    double value = 0;
    const NumberRead read = ReadNumber(text, Marks{separator, separator}, value);
    return Thrown(read, value, text);
}

double TypedTextToNumber(std::string_view text) {
    double value = 0;
    const NumberRead read = ReadNumber(text, Marks{'.', ','}, value);
    return Thrown(read, value, text);
}

NumberRead ReadTypedNumber(std::string_view text, double& value) {
    return ReadNumber(text, Marks{'.', ','}, value);
}

std::string WithSeparator(std::string_view text, char separator) {
    std::string out(text);
    for (char& c : out)
        if (c == '.' || c == ',') c = separator;
    return out;
}

} // namespace gear
