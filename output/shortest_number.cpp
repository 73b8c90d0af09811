#include "shortest_number.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace gear::file {

namespace {

constexpr std::uint64_t PowersOfTen[18] = {1,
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
                                           100'000'000'000'000'000};

constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Decimal digits of v < 10^18: from its bit length, one less or exact.
int DigitCount(std::uint64_t v) {
    v |= 1; // zero has one digit, as one has
    const int estimate = (static_cast<int>(std::bit_width(v)) * 1233) >> 12;
    return estimate + (estimate < 18 && v >= PowersOfTen[estimate] ? 1 : 0);
}

// The `count` lowest decimal digits of v, zeros in front, ending at `end`.
void WriteDigits(char* end, std::uint64_t v, int count) {
    for (; count >= 2; count -= 2) {
        const auto pair = static_cast<std::size_t>(v % 100) * 2;
        v /= 100;
        *--end = DigitPairs[pair + 1];
        *--end = DigitPairs[pair];
    }
    if (count == 1) *--end = static_cast<char>('0' + v % 10);
}

} // namespace

char* ShortestNumber(char* first, double value) {
    const double magnitude = std::fabs(value);
    // Whole numbers from 2^53 on are written in fixed form with every binary
    // digit, which the shortest digits do not give.
    if (magnitude == 0.0 || !(magnitude < 0x1p53))
        return std::to_chars(first, first + ShortestNumberRoom, value).ptr;
    // The shortest digits s 10^q that read back to the value, closest to it.
    const auto decimal = fmt::detail::dragonbox::to_decimal(magnitude);
    const std::uint64_t s = decimal.significand;
    const int q = decimal.exponent;
    const int count = DigitCount(s);
    const int scientificExponent = count - 1 + q;
    const int absExponent = scientificExponent < 0 ? -scientificExponent : scientificExponent;
    // d[.ddd]e±XX, at least two exponent digits.
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + (absExponent >= 100 ? 3 : 2);
    // ddd000, dd.d or 0.000ddd.
    const int fixedLength = q >= 0 ? count + q : -q < count ? count + 1 : 2 - q;
    char* o = first;
    if (value < 0) *o++ = '-';
    if (fixedLength <= scientificLength) {
        if (q >= 0) {
            WriteDigits(o + count, s, count);
            o += count;
            for (int i = 0; i < q; ++i)
                *o++ = '0';
        } else if (-q < count) {
            const int integerCount = count + q;
            WriteDigits(o + integerCount, s / PowersOfTen[-q], integerCount);
            o += integerCount;
            *o++ = '.';
            WriteDigits(o - q, s % PowersOfTen[-q], -q);
            o -= q;
        } else {
            *o++ = '0';
            *o++ = '.';
            for (int i = 0; i < -q - count; ++i)
                *o++ = '0';
            WriteDigits(o + count, s, count);
            o += count;
        }
        return o;
    }
    // The first digit, the point and the rest when there is a rest.
    WriteDigits(o + count + 1, s, count);
    o[0] = o[1];
    if (count > 1) {
        o[1] = '.';
        o += count + 1;
    } else {
        o += 1;
    }
    *o++ = 'e';
    *o++ = scientificExponent < 0 ? '-' : '+';
    if (absExponent >= 100) {
        *o++ = static_cast<char>('0' + absExponent / 100);
        WriteDigits(o + 2, static_cast<std::uint64_t>(absExponent % 100), 2);
    } else {
        WriteDigits(o + 2, static_cast<std::uint64_t>(absExponent), 2);
    }
    return o + 2;
}

} // namespace gear::file
