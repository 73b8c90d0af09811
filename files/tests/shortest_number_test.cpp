// The JSON results' numbers: ShortestNumber must write every double exactly
// as std::to_chars does, the reference it replaced.
#include "shortest_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace gear::file {
namespace {

std::string Fast(double v) {
    char buffer[ShortestNumberRoom];
    return std::string(buffer, ShortestNumber(buffer, v));
}

std::string Reference(double v) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// Stops at the first difference, so that a fault shows one value, not millions.
void ExpectSame(double v) { ASSERT_EQ(Fast(v), Reference(v)) << std::bit_cast<std::uint64_t>(v); }

double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// Digits and an exponent, no point: the nearest double, denormals included.
double Parse(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

struct Draw {
    const char* name;
    double lowExponent;  // values 10^u, u uniform in [low, high), either sign
    double highExponent; // (both zero: any finite bit pattern)
    int count;
};

class ShortestNumberDraw : public ::testing::TestWithParam<Draw> {};

TEST_P(ShortestNumberDraw, AgreesByteForByteWithToChars) {
    const Draw& c = GetParam();
    std::mt19937_64 random(0xD1CE + static_cast<unsigned>(c.count));
    std::uniform_real_distribution<double> exponent(c.lowExponent, c.highExponent);
    for (int i = 0; i < c.count; ++i) {
        double v = 0;
        if (c.lowExponent == c.highExponent) {
            v = FromBits(random());
            if (!std::isfinite(v)) continue;
        } else {
            v = std::pow(10.0, exponent(random)) * (i % 2 == 0 ? 1 : -1);
        }
        ExpectSame(v);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Doubles, ShortestNumberDraw,
                         ::testing::Values(Draw{"any_bit_pattern", 0, 0, 10'000'000},
                                           Draw{"store_magnitudes", -8, 17, 5'000'000},
                                           Draw{"fixed_and_exponent_turn", -7, -3, 1'000'000},
                                           Draw{"whole_numbers_turn", 14, 16.5, 1'000'000}),
                         [](const auto& row) { return std::string(row.param.name); });

// Numbers with few digits (the store's inputs and rounded results), whole
// numbers up to and past 2^53, powers of two and of ten with their
// neighbours, and the limits of the doubles.
TEST(ShortestNumberEdges, ShortDecimalsPowersAndLimitsAgree) {
    std::mt19937_64 random(42);
    for (int i = 0; i < 1'000'000; ++i) {
        const auto digits = static_cast<std::int64_t>(random() % 100'000'000);
        const int scale = static_cast<int>(random() % 40) - 20;
        const double v = Parse(std::to_string(digits) + "e" + std::to_string(scale));
        ExpectSame(v);
        ExpectSame(-v);
        if (HasFatalFailure()) return;
    }
    for (std::int64_t n = -100'000; n <= 100'000; ++n)
        ExpectSame(static_cast<double>(n));
    for (int e = -1074; e <= 1023; ++e) {
        const double two = std::ldexp(1.0, e);
        for (double v : {two, std::nextafter(two, 0.0), std::nextafter(two, INFINITY)})
            if (std::isfinite(v)) ExpectSame(v);
    }
    for (int e = -323; e <= 308; ++e) {
        const double ten = Parse("1e" + std::to_string(e));
        for (double v : {ten, std::nextafter(ten, 0.0), std::nextafter(ten, INFINITY)})
            if (std::isfinite(v)) ExpectSame(v);
    }
    const double limits[] = {0.0,
                             -0.0,
                             0x1p53,
                             0x1p53 - 1,
                             0x1p53 + 2,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::epsilon(),
                             1e15,
                             1e16,
                             123456789012345680.0,
                             0.1,
                             0.3,
                             1e-5,
                             1e-4,
                             0.001,
                             5e-324,
                             1.7976931348623157e308};
    for (double v : limits) {
        ExpectSame(v);
        ExpectSame(-v);
    }
}

// Every count of digits (1 to 17) at every exponent from well inside the
// exponent form on the small side, through 0.000ddd, every place of the
// point in dd.d, whole numbers with up to six zeros, to the exponent form
// of whole numbers: each a branch of the layout, with either sign. Digits
// up to 15 read back to themselves, so those counts are met exactly.
TEST(ShortestNumberEdges, EveryDigitCountAtEveryExponentOfTheTurnAgrees) {
    std::mt19937_64 random(1953);
    for (int count = 1; count <= 17; ++count)
        for (int q = -count - 8; q <= 8; ++q)
            for (int i = 0; i < 20; ++i) {
                // The first and the last digit not zero: exactly `count`.
                std::string digits(1, static_cast<char>('1' + random() % 9));
                for (int j = 1; j < count - 1; ++j)
                    digits += static_cast<char>('0' + random() % 10);
                if (count > 1) digits += static_cast<char>('1' + random() % 9);
                const double v = Parse(digits + "e" + std::to_string(q));
                ExpectSame(v);
                ExpectSame(-v);
                if (HasFatalFailure()) return;
            }
}

} // namespace
} // namespace gear::file
