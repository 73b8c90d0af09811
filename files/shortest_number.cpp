#include "shortest_number.h"

#include "number_text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace gear::file {

char* ShortestNumber(char* first, double value) {
    const double magnitude = std::fabs(value);
    // Whole numbers from 2^53 on are written in fixed form with every binary
    // digit, which the shortest digits do not give.
    if (!(magnitude < 0x1p53)) return std::to_chars(first, first + ShortestNumberRoom, value).ptr;
    // Zero, as to_chars writes it: a sixth of the results' numbers.
    if (magnitude == 0.0) {
        char* o = first;
        if (std::signbit(value)) *o++ = '-';
        *o++ = '0';
        return o;
    }
    // The shortest digits s 10^q that read back to the value, closest to it.
    // fmt offers them publicly only as text ("{}"), in its own choice of the
    // fixed or the exponent form; writing that text and reading the digits
    // back cost the batch half as much again as all of its numbers did, so
    // the digits come from fmt's own Dragonbox in its detail namespace. That
    // is no interface fmt keeps from version to version: fmt is pinned to
    // Debian 12's 9.1.0 (files/CMakeLists.txt, scripts/packages.txt), and the
    // tests hold every text to std::to_chars.
    const auto decimal = fmt::detail::dragonbox::to_decimal(magnitude);
    const std::uint64_t s = decimal.significand;
    const int q = decimal.exponent;
    const int count = DigitCount(s);
    // The digits as a text of 17: the first, then two words of eight, with
    // zeros past the count digits (s < 10^17), which are the zeros of a
    // whole number's fixed form. The pieces below are stored from these
    // registers, each next one over what the one before wrote past its
    // digits; the room takes what the last writes beyond the text.
    const std::uint64_t all = s * digits::PowersOfTen[17 - count];
    constexpr std::uint64_t Sixteen = digits::PowersOfTen[16], Eight = digits::PowersOfTen[8];
    const auto lead = static_cast<char>('0' + all / Sixteen);
    const std::uint64_t rest = all % Sixteen;
    const std::uint64_t front = EightDigitsText(static_cast<std::uint32_t>(rest / Eight));
    const std::uint64_t back = EightDigitsText(static_cast<std::uint32_t>(rest % Eight));
    char* o = first;
    if (value < 0) *o++ = '-';
    // to_chars's choice: the fixed form unless the exponent form is shorter.
    // Its lengths, with e = count - 1 + q the exponent: fixed count + q
    // (ddd000), count + 1 (dd.d) or 2 - q (0.000ddd); exponent count + 4
    // (d.ddde+XX: e has two digits here), one more for the point when
    // count > 1.
    const int point = count > 1 ? 1 : 0;
    if (q >= 0) {
        // ddd000: fixed for at most 4 zeros (+ the point's 1). Below 2^53 a
        // whole number has at most 16 digits, all within the 17.
        if (q <= 4 + point) {
            *o = lead;
            StoreText(o + 1, front);
            StoreText(o + 9, back);
            return o + count + q;
        }
    } else if (-q < count) {
        // dd.d, always the shorter: its integer digits the first `whole`
        // of the text, then the point and the rest (at most 16 digits).
        const int whole = count + q;
        *o = lead;
        StoreText(o + 1, front);
        if (whole <= 8) {
            o[whole] = '.';
            StoreText(o + whole + 1, front >> (8 * (whole - 1)));
            StoreText(o + 10, back);
        } else {
            StoreText(o + 9, back);
            o[whole] = '.';
            StoreText(o + whole + 1, back >> (8 * (whole - 9)));
        }
        return o + count + 1;
    } else {
        // 0.000ddd: fixed for at most 2 zeros after the point (+ the
        // point's 1); the exponent has two digits there.
        const int zeros = -q - count;
        if (zeros <= 2 + point) {
            std::memcpy(o, "0.000000", 8);
            o += 2 + zeros;
            *o = lead;
            StoreText(o + 1, front);
            StoreText(o + 9, back);
            return o + count;
        }
    }
    // d[.ddd]e±XX, at least two exponent digits.
    *o = lead;
    if (count > 1) {
        o[1] = '.';
        StoreText(o + 2, front);
        StoreText(o + 10, back);
        o += count + 1;
    } else {
        o += 1;
    }
    const int exponent = count - 1 + q;
    const int absExponent = exponent < 0 ? -exponent : exponent;
    *o++ = 'e';
    *o++ = exponent < 0 ? '-' : '+';
    if (absExponent >= 100) {
        *o++ = static_cast<char>('0' + absExponent / 100);
        WriteDigits(o + 2, static_cast<std::uint64_t>(absExponent % 100), 2);
    } else {
        WriteDigits(o + 2, static_cast<std::uint64_t>(absExponent), 2);
    }
    return o + 2;
}

} // namespace gear::file
