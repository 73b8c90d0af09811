// The faster inverse involute, roller pick and number text against plain
// copies of the code they replaced: every bit of every result must stay as
// it was.
#include "elementary.h"
#include "extended.h"
#include "number_text.h"
#include "tooth_dimensions.h"
#include "written_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace gear {
namespace {

using ext::Ext;

using gear::testing::WrittenSearch;

struct TargetRange {
    const char* name;
    double low;
    double high;
    bool logarithmic;
    int count;
};

class InvoluteInverseRange : public ::testing::TestWithParam<TargetRange> {};

TEST_P(InvoluteInverseRange, AgreesBitForBitWithTheWrittenSearch) {
    const TargetRange& c = GetParam();
    std::mt19937_64 random(0x5eed + static_cast<unsigned>(c.count));
    std::uniform_real_distribution<double> pick(c.low, c.high);
    std::bernoulli_distribution negative(0.5);
    for (int i = 0; i < c.count; ++i) {
        const double u = pick(random);
        const double v = c.logarithmic ? (negative(random) ? -1 : 1) * std::exp(u) : u;
        ASSERT_EQ(InvoluteInverse(v), WrittenSearch(v)) << c.name << " target " << v;
    }
}

// Logarithmic rows draw ln|v| and either sign.
INSTANTIATE_TEST_SUITE_P(
    Targets, InvoluteInverseRange,
    ::testing::Values(TargetRange{"pressure_angles", 0.0, 0.5, false, 1'000'000},
                      TargetRange{"both_signs_log", -41.0, 3.5, true, 300'000},
                      TargetRange{"tolerance_scale", -3e-7, 3e-7, false, 200'000},
                      TargetRange{"end_of_first_branch", 10.0, 16.0, false, 200'000},
                      TargetRange{"first_branch_log", -20.0, 2.5, true, 300'000},
                      TargetRange{"thousands_to_hundred_thousand", 1e3, 1e5, false, 12}),
    [](const auto& row) { return std::string(row.param.name); });

// Near the roots: targets that are exactly the involute of a grid point of
// the search, where the verdict turns on the tolerance itself.
TEST(InvoluteInverseEdges, TargetsOnTheSearchGridAgree) {
    std::mt19937_64 random(77);
    std::uniform_int_distribution<int> angle(1, 15'000'000);
    std::uniform_int_distribution<int> shift(-4, 4);
    for (int i = 0; i < 200'000; ++i) {
        const double a = angle(random) * 1e-7;
        const double v = ext::Store(static_cast<Ext>(SafeTan(a)) - a) + shift(random) * 0.5e-7;
        ASSERT_EQ(InvoluteInverse(v), WrittenSearch(v)) << "target " << v;
    }
}

// Targets that put a grid point of the search at the edges of what the
// double-precision estimate may decide: at the tolerance, at the margin, and
// at the slack by which the proof bounds are placed (a quarter of a margin
// beyond it), and one unit in the last place either side of those.
TEST(InvoluteInverseEdges, TargetsAtTheProofBoundsAgree) {
    std::mt19937_64 random(1225);
    std::uniform_int_distribution<int> angle(1, 15'700'000);
    for (int i = 0; i < 2'500; ++i) {
        const double a = angle(random) * 1e-7;
        const double at = ext::Store(static_cast<Ext>(SafeTan(a)) - a);
        const double margin = 1e-7 + 1e-12 * (2 * std::fabs(at) + 1.5707963);
        for (double distance : {1e-7, margin, 1.25 * margin, 1.5 * margin}) {
            for (double v : {at + distance, at - distance}) {
                for (double w : {std::nextafter(v, -1.0), v, std::nextafter(v, 2.0)})
                    ASSERT_EQ(InvoluteInverse(w), WrittenSearch(w)) << "target " << w;
            }
        }
    }
}

TEST(InvoluteInverseEdges, SpecialTargetsAgree) {
    for (double v : {0.0, -0.0, 1e-7, -1e-7, 1.0000001e-7, 1.25e-7, 2.5e-7, 5e-324, 1e-300, 1e-20,
                     1e-12, 1e-9, 12.6, 12.601409, 999.9, 1000.0}) {
        ASSERT_EQ(InvoluteInverse(v), WrittenSearch(v)) << "target " << v;
    }
}

// FormatFixed as first written, on strings.
namespace written {

std::string ZeroText(int d, char separator) {
    std::string text = "0";
    if (d > 0) text += separator + std::string(static_cast<std::size_t>(d), '0');
    return text;
}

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

bool BeyondDoubles(const std::string& digits, int lastWeight) {
    if (static_cast<int>(digits.size()) + lastWeight < 308) return false;
    const std::string text = digits + "e" + std::to_string(lastWeight);
    double value = 0;
    return std::from_chars(text.data(), text.data() + text.size(), value).ec ==
           std::errc::result_out_of_range;
}

std::string FormatFixed(double value, int p, int d, char separator) {
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || std::isnan(magnitude)) return ZeroText(d, separator);
    if (std::isinf(magnitude)) return value < 0 ? "-INF" : "INF";
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
    const std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    const int exponent = std::stoi(sci.substr(ePos + 1));
    const int keep = std::min(p, exponent + d + 1);
    if (keep < 0) return ZeroText(d, separator);
    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    const int lastWeight = exponent - keep + 1;
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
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
    std::string all = kept + std::string(static_cast<std::size_t>(std::max(lastWeight, 0)), '0');
    const int fraction = std::max(-lastWeight, 0);
    if (static_cast<int>(all.size()) <= fraction)
        all.insert(0, static_cast<std::size_t>(fraction - static_cast<int>(all.size()) + 1), '0');
    std::string intPart = all.substr(0, all.size() - static_cast<std::size_t>(fraction));
    std::string fracPart = all.substr(all.size() - static_cast<std::size_t>(fraction));
    fracPart.append(static_cast<std::size_t>(d - fraction), '0');
    std::string text = sign + intPart;
    if (d > 0) text += separator + fracPart;
    return text;
}

} // namespace written

struct FormatRange {
    const char* name;
    double lowExponent;
    double highExponent;
    int count;
};

class FormatFixedRange : public ::testing::TestWithParam<FormatRange> {};

TEST_P(FormatFixedRange, AgreesByteForByteWithTheWrittenText) {
    const FormatRange& c = GetParam();
    std::mt19937_64 random(1234 + static_cast<unsigned>(c.count));
    std::uniform_real_distribution<double> exponent(c.lowExponent, c.highExponent);
    std::uniform_int_distribution<int> precision(1, 18);
    std::bernoulli_distribution negative(0.5);
    for (int i = 0; i < c.count; ++i) {
        const double v = std::pow(10.0, exponent(random)) * (negative(random) ? -1 : 1);
        const int p = precision(random);
        const int d = std::uniform_int_distribution<int>(0, p)(random);
        const char separator = i % 2 == 0 ? '.' : ',';
        ASSERT_EQ(FormatFixed(v, p, d, separator), written::FormatFixed(v, p, d, separator))
            << c.name << " value " << v << " p " << p << " d " << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, FormatFixedRange,
                         ::testing::Values(FormatRange{"report_magnitudes", -6, 6, 1'000'000},
                                           FormatRange{"tiny_and_huge", -320, 308.25, 300'000}),
                         [](const auto& row) { return std::string(row.param.name); });

// Values whose digits carry all the way (9.995 -> 10.00), sit at the largest
// double, are exact halves or denormal.
TEST(FormatFixedEdges, CarriesHalvesAndLimitsAgree) {
    const double values[] = {9.9995,   99.9995, 0.9995,      999999.5,      0.5,
                             0.05,     1.5,     2.5,         -0.0004999,    1.7976931348623157e308,
                             4.9e-324, 1e-7,    123456789.0, 9.999999999e15};
    for (double v : values)
        for (int p = 1; p <= 18; ++p)
            for (int d = 0; d <= p; ++d)
                for (char separator : {'.', ','})
                    ASSERT_EQ(FormatFixed(v, p, d, separator),
                              written::FormatFixed(v, p, d, separator))
                        << v << " " << p << " " << d;
}

// The 18 digits as to_chars writes them, the reference for EighteenDigits.
int ToCharsDigits(double magnitude, char* digits) {
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
    const std::string sci(buf, res.ptr);
    const std::string mantissa = sci.substr(0, 1) + sci.substr(2, 17);
    mantissa.copy(digits, 18);
    return std::stoi(sci.substr(20));
}

void ExpectSameDigits(double v) {
    char fast[18], reference[18];
    const int e = EighteenDigits(v, fast);
    const int r = ToCharsDigits(v, reference);
    ASSERT_EQ(e, r) << "value " << v;
    ASSERT_EQ(std::string(fast, 18), std::string(reference, 18)) << "value " << v;
}

double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// Every binary exponent from 2^-24 to 2^52, each mantissa at random: the
// integer path covers 1e-6 <= v < 1e15 and these reach past both ends.
TEST(EighteenDigits, RandomMantissasOfEveryExponentAgreeWithToChars) {
    std::mt19937_64 random(4711);
    for (int biased = 1023 - 24; biased <= 1023 + 52; ++biased)
        for (int i = 0; i < 100'000; ++i) {
            const std::uint64_t mantissa = random() & ((std::uint64_t{1} << 52) - 1);
            ExpectSameDigits(FromBits((static_cast<std::uint64_t>(biased) << 52) | mantissa));
        }
}

// Any bit pattern of a finite double, denormals included.
TEST(EighteenDigits, RandomBitPatternsAgreeWithToChars) {
    std::mt19937_64 random(815);
    for (int i = 0; i < 1'000'000; ++i) {
        const double v = std::fabs(FromBits(random()));
        if (std::isfinite(v) && v > 0) ExpectSameDigits(v);
    }
}

// Mantissas with few bits (powers of two, 2^a + 2^b, short odd multiples)
// have short exact expansions, and odd j / 2^(k+1) lie exactly halfway
// between two 18-digit numbers when k = 17 - exponent: the ties to even.
TEST(EighteenDigits, PowersHalvesAndFewBitsAgreeWithToChars) {
    for (int e = -1074; e <= 1023; ++e) {
        const double two = std::ldexp(1.0, e);
        ExpectSameDigits(two);
        for (double v = two, n = 0; n < 3; ++n)
            ExpectSameDigits(v = std::nextafter(v, 0.0));
        for (double v = two, n = 0; n < 3 && std::isfinite(v); ++n)
            if (std::isfinite(v = std::nextafter(v, INFINITY))) ExpectSameDigits(v);
        for (int f = 1; f < 53 && e - f >= -1074; f += 3)
            ExpectSameDigits(two + std::ldexp(1.0, e - f));
    }
    for (int e = -30; e <= 20; ++e) {
        const double ten = std::pow(10.0, e);
        double down = ten, up = ten;
        ExpectSameDigits(ten);
        for (int n = 0; n < 200; ++n) {
            ExpectSameDigits(down = std::nextafter(down, 0.0));
            ExpectSameDigits(up = std::nextafter(up, INFINITY));
        }
    }
    std::mt19937_64 random(99);
    int ties = 0;
    for (int e10 = -7; e10 <= 15; ++e10) {
        const int k = 17 - e10;
        const double low = std::pow(10.0, e10), high = std::pow(10.0, e10 + 1);
        // v = j 2^-(k+1) for odd j with low <= v < high.
        const double scale = std::ldexp(1.0, -(k + 1));
        const double jLow = std::ceil(low / scale), jHigh = std::floor(high / scale);
        if (jHigh >= 0x1p53) continue;
        const auto first = static_cast<std::uint64_t>(jLow),
                   last = static_cast<std::uint64_t>(jHigh);
        const std::uint64_t count = last - first;
        for (int i = 0; i < 20'000; ++i) {
            const std::uint64_t j =
                (first + (count > 20'000 ? random() % count
                                         : static_cast<std::uint64_t>(i) % (count + 1))) |
                1;
            const double v = static_cast<double>(j) * scale;
            ExpectSameDigits(v);
            ExpectSameDigits(std::nextafter(v, 0.0));
            ExpectSameDigits(std::nextafter(v, INFINITY));
            ++ties;
        }
    }
    EXPECT_GT(ties, 300'000);
}

// 18-digit numbers ending in 5 or in a run of nines, and their neighbours:
// the carries of the 18-digit rounding itself.
TEST(EighteenDigits, ConstructedDecimalsAndNeighboursAgreeWithToChars) {
    std::mt19937_64 random(2024);
    std::uniform_int_distribution<int> digit(0, 9), exponent(-8, 16), length(1, 19);
    for (int i = 0; i < 1'000'000; ++i) {
        std::string text = "0.";
        const int n = length(random);
        for (int j = 0; j < n; ++j)
            text += static_cast<char>('0' + digit(random));
        text += i % 3 == 0 ? "5" : i % 3 == 1 ? "9999999999999" : "5000000000000001";
        text += "e" + std::to_string(exponent(random));
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        if (!(v > 0)) continue;
        ExpectSameDigits(v);
        ExpectSameDigits(std::nextafter(v, 0.0));
        ExpectSameDigits(std::nextafter(v, INFINITY));
    }
}

// Values whose expansion has a 5 right after the last kept digit for the
// chosen (p, d), sometimes followed by zeros only, sometimes not: where
// rounding at d decimals turns on the 18-digit rounding below it.
TEST(FormatFixedEdges, HalvesAtTheKeptDigitAgreeForEveryPrecision) {
    std::mt19937_64 random(31337);
    std::uniform_int_distribution<int> digit(0, 9), precision(1, 18), exponent(-8, 16);
    for (int i = 0; i < 600'000; ++i) {
        const int p = precision(random);
        const int d = std::uniform_int_distribution<int>(0, p)(random);
        const int e10 = exponent(random);
        const int keep = std::min(p, e10 + d + 1);
        if (keep < 0 || keep > 17) continue;
        std::string text = "0.";
        for (int j = 0; j < keep; ++j)
            text += static_cast<char>('0' + digit(random));
        text += '5';
        const int tail = std::uniform_int_distribution<int>(0, 17 - keep)(random);
        text.append(static_cast<std::size_t>(tail), i % 2 == 0 ? '0' : '9');
        if (i % 4 == 1) text += '1';
        text += "e" + std::to_string(e10 + 1);
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, INFINITY)})
            for (double signed_ : {w, -w})
                for (char separator : {'.', ','})
                    ASSERT_EQ(FormatFixed(signed_, p, d, separator),
                              written::FormatFixed(signed_, p, d, separator))
                        << text << " p " << p << " d " << d;
    }
}

// The combinations the report and the JSON result use, and every other
// p <= 18, d <= p, on random values of the integer path's domain and edges.
TEST(FormatFixedEdges, EveryPrecisionAgreesOnTheIntegerPathsDomain) {
    std::mt19937_64 random(6502);
    std::uniform_real_distribution<double> exponent(-6.5, 15.5);
    std::uniform_int_distribution<std::uint64_t> bits(0, (std::uint64_t{1} << 52) - 1);
    std::uniform_int_distribution<int> biased(1023 - 21, 1023 + 50);
    for (int p = 1; p <= 18; ++p)
        for (int d = 0; d <= p; ++d)
            for (int i = 0; i < 12'000; ++i) {
                const double v = i % 2 == 0
                                     ? std::pow(10.0, exponent(random))
                                     : FromBits((static_cast<std::uint64_t>(biased(random)) << 52) |
                                                bits(random));
                const double s = i % 4 < 2 ? v : -v;
                const char separator = i % 3 == 0 ? ',' : '.';
                ASSERT_EQ(FormatFixed(s, p, d, separator), written::FormatFixed(s, p, d, separator))
                    << s << " p " << p << " d " << d;
            }
}

// The report's own formats, (7, 3), (7, 4) and (3, 0), on any bit pattern
// (infinities, NaN and denormals included), and AppendFixed writing the same
// text after what a line already holds.
TEST(FormatFixedEdges, ReportFormatsAgreeOnRandomBitPatterns) {
    struct Format {
        int p, d;
    };
    const Format formats[] = {{7, 3}, {7, 4}, {3, 0}};
    std::mt19937_64 random(2718);
    std::string line = "Label = ";
    for (int i = 0; i < 1'000'000; ++i) {
        const double v = FromBits(random());
        const Format f = formats[i % 3];
        const char separator = i % 2 == 0 ? '.' : ',';
        const std::string expected = written::FormatFixed(v, f.p, f.d, separator);
        ASSERT_EQ(FormatFixed(v, f.p, f.d, separator), expected) << v << " p " << f.p;
        line.resize(8);
        AppendFixed(line, v, f.p, f.d, separator);
        ASSERT_EQ(line, "Label = " + expected) << v << " p " << f.p;
    }
}

// The report's own formats on the domain of the binary path (magnitudes
// below 10^(p-d), at most 8 digits): values drawn across it, and values right
// at and beside the halves of the last kept decimal, where that path leaves
// the rounding to the 18-digit one; AppendFixed and WriteFixed write the same.
TEST(FormatFixedEdges, ReportFormatsAgreeOnTheBinaryPathsDomain) {
    struct Format {
        int p, d;
    };
    const Format formats[] = {{7, 3}, {7, 4}, {3, 0}, {8, 7}, {8, 0}, {6, 3}, {1, 0}};
    std::mt19937_64 random(1729);
    std::uniform_real_distribution<double> exponent(-9.0, 8.0);
    for (const Format f : formats)
        for (int i = 0; i < 150'000; ++i) {
            double v = std::pow(10.0, exponent(random));
            if (i % 2 == 1) {
                // Half a unit of the last decimal above a whole number of them.
                const double unit = std::pow(10.0, -f.d);
                v = (std::floor(v / unit) + 0.5) * unit;
                for (int k = i % 8; k > 1; --k)
                    v = std::nextafter(v, i % 4 < 2 ? 0.0 : INFINITY);
            }
            for (double s : {v, -v}) {
                const char separator = i % 3 == 0 ? ',' : '.';
                const std::string expected = written::FormatFixed(s, f.p, f.d, separator);
                ASSERT_EQ(FormatFixed(s, f.p, f.d, separator), expected)
                    << s << " p " << f.p << " d " << f.d;
                char room[FixedRoom(8, 7)];
                ASSERT_EQ(std::string(room, WriteFixed(room, s, f.p, f.d, separator)), expected)
                    << s << " p " << f.p << " d " << f.d;
            }
        }
}

// Named values at the turns of the integer rounding: carries through every
// kept digit, exact halves, the ends of the integer digits' domain, fractions
// longer than 18 digits, very many decimals, and the values with no digits.
TEST(FormatFixedEdges, NamedValuesAgreeForEveryPrecision) {
    const double values[] = {999.9996,
                             999.9995,
                             999.99949999999,
                             99.99995,
                             0.00049999,
                             0.0005,
                             0.125,
                             2.0625,
                             1e-6,
                             std::nextafter(1e-6, 0.0),
                             9.99999999999999e-7,
                             1.234567891234e-6,
                             1e15,
                             std::nextafter(1e15, 0.0),
                             999999999999999.9,
                             0.0,
                             -0.0,
                             INFINITY,
                             -INFINITY,
                             NAN,
                             -NAN,
                             5e-324,
                             1.7976931348623157e308};
    for (double v : values)
        for (double s : {v, -v})
            for (int p = 1; p <= 18; ++p)
                for (int d : {0, 1, 2, 3, 4, p, 17, 18, 19, 22, 23, 24, 41, 60})
                    for (char separator : {'.', ','})
                        ASSERT_EQ(FormatFixed(s, p, d, separator),
                                  written::FormatFixed(s, p, d, separator))
                            << s << " p " << p << " d " << d;
}

// The binary path lays its digits out from one register, shifted by the
// count of integer digits and of decimals: every precision up to 8, every
// count of decimals, every count of digits the value has (leading zeros
// after the separator included), both signs and separators.
TEST(FormatFixedEdges, EveryDigitCountOfTheBinaryPathAgrees) {
    std::mt19937_64 random(1812);
    for (int p = 1; p <= 8; ++p)
        for (int d = 0; d <= std::min(p, 7); ++d)
            for (int digits = 1; digits <= p; ++digits)
                for (int i = 0; i < 40; ++i) {
                    // `digits` digits in all, d of them decimals, the
                    // last a little off the half so that the binary path
                    // keeps it.
                    const auto low = static_cast<std::uint64_t>(std::pow(10.0, digits - 1));
                    const std::uint64_t units =
                        digits == 1 ? random() % 10 : low + random() % (9 * low);
                    const double v =
                        (static_cast<double>(units) + 0.25 + 0.5 * (i % 2)) / std::pow(10.0, d);
                    for (double s : {v, -v})
                        for (char separator : {'.', ','}) {
                            const std::string expected = written::FormatFixed(s, p, d, separator);
                            char room[FixedRoom(8, 7)];
                            ASSERT_EQ(std::string(room, WriteFixed(room, s, p, d, separator)),
                                      expected)
                                << s << " p " << p << " d " << d;
                        }
                }
}

// Decimal texts as typed: the plain decimals that TextToNumber reads by one
// division must give the double from_chars gives, with either separator,
// leading and trailing zeros, signs and spaces, and up to 18 digits so that
// the texts past its 15 go the full way.
TEST(TextToNumberFastPath, PlainDecimalsReadAsFromChars) {
    std::mt19937_64 random(1961);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 18), zeros(0, 3), coin(0, 1);
    for (int i = 0; i < 1'000'000; ++i) {
        std::string digits(static_cast<std::size_t>(zeros(random)), '0');
        const int count = length(random);
        for (int j = 0; j < count; ++j)
            digits += static_cast<char>('0' + digit(random));
        const auto point = std::uniform_int_distribution<std::size_t>(0, digits.size())(random);
        const bool withPoint = i % 5 != 0;
        const std::string sign = i % 7 == 0 ? "-" : i % 11 == 0 ? "+" : "";
        std::string reference = (sign == "-" ? "-" : "") + digits;
        if (withPoint) reference.insert(reference.size() - digits.size() + point, ".");
        double expected = 0;
        const auto [end, ec] =
            std::from_chars(reference.data(), reference.data() + reference.size(), expected);
        ASSERT_EQ(ec, std::errc()) << reference;
        ASSERT_EQ(end, reference.data() + reference.size()) << reference;
        for (const char separator : {'.', ','}) {
            std::string typed = sign + digits;
            if (withPoint) typed.insert(typed.size() - digits.size() + point, 1, separator);
            if (coin(random) != 0) typed = "  " + typed + " ";
            const double read = TextToNumber(typed, separator);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected))
                << "'" << typed << "'";
        }
    }
}

// The roller table's scan as first written, from the smallest diameter up.
double WrittenRollerPick(double m) {
    const double t = ext::Store(1.7L * m);
    double best = ext::Store(std::fabs(Ext(t) - RollerDiameters[0]));
    for (std::size_t i = 1; i < RollerDiameters.size(); ++i) {
        const double diff = ext::Store(std::fabs(Ext(t) - RollerDiameters[i]));
        if (diff > best) return RollerDiameters[i - 1];
        best = diff;
    }
    return RollerDiameters.back();
}

// The pick starts its scan at t: the same diameter for every module, the
// midpoints between neighbours (where the scan's ties go up) and beyond the
// table at both ends.
TEST(RollerPick, AgreesWithTheScanFromTheSmallestDiameter) {
    std::vector<double> modules = {-1, 0, 1e-9, 0.01, 0.05, 1, 7, 100, 1000, 1e300};
    for (std::size_t i = 0; i + 1 < RollerDiameters.size(); ++i) {
        const double middle = (RollerDiameters[i] + RollerDiameters[i + 1]) / 2;
        for (const double at : {RollerDiameters[i], middle})
            for (const double m :
                 {at / 1.7, std::nextafter(at / 1.7, 0.0), std::nextafter(at / 1.7, 1e9)})
                modules.push_back(m);
    }
    std::mt19937_64 random(0x5eed);
    std::uniform_real_distribution<double> pick(0.0, 20.0);
    for (int i = 0; i < 2'000; ++i)
        modules.push_back(pick(random));
    for (const double m : modules)
        ASSERT_EQ(PickRollerDiameter(m), WrittenRollerPick(m)) << "m = " << m;
}

} // namespace
} // namespace gear
