#include "shortest_number.h"

#include "number_text.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace gear::file {

namespace {

#if defined(__SIZEOF_INT128__)
__extension__ using Wide = unsigned __int128;

// The eight decimal digits of n < 10^8, zeros in front, as the bytes of a
// word in text order (the first digit in the lowest byte): n 2^57 / 10^6 in
// fixed point, a pair of digits at a time from the top, as EightDigits,
// each pair put into the register rather than stored.
inline std::uint64_t EightDigitsText(std::uint64_t n) {
    constexpr int Bits = 57;
    constexpr std::uint64_t Scale = (std::uint64_t{1} << Bits) / 1'000'000 + 1;
    constexpr std::uint64_t Mask = (std::uint64_t{1} << Bits) - 1;
    const auto pair = [](std::uint64_t k) {
        std::uint16_t two;
        std::memcpy(&two, digits::Pairs + 2 * k, 2);
        if constexpr (std::endian::native == std::endian::big)
            two = static_cast<std::uint16_t>(two >> 8 | two << 8);
        return static_cast<std::uint64_t>(two);
    };
    std::uint64_t y = n * Scale;
    std::uint64_t text = pair(y >> Bits);
    y = (y & Mask) * 100;
    text |= pair(y >> Bits) << 16;
    y = (y & Mask) * 100;
    text |= pair(y >> Bits) << 32;
    y = (y & Mask) * 100;
    return text | pair(y >> Bits) << 48;
}

// The sixteen bytes of `text` in text order at out[0..16).
void StoreWide(char* out, Wide text) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &text, 16);
    } else {
        for (int i = 0; i < 16; ++i)
            out[i] = static_cast<char>(text >> (8 * i));
    }
}

#endif

} // namespace

char* ShortestNumber(char* first, double value) {
#if !defined(__SIZEOF_INT128__)
    // No 128-bit integer for the layout below: the reference itself.
    return std::to_chars(first, first + ShortestNumberRoom, value).ptr;
#else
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
    // Whole numbers below 10^5 (tooth counts, whole millimetres, the
    // coefficients typed as 1 or 2: a tenth of the results' numbers): their
    // own digits are the shortest, and their fixed form is never longer than
    // the exponent form (10000 and 1e+04 tie, and a tie is fixed).
    if (magnitude < 1e5) {
        const auto whole = static_cast<std::uint32_t>(magnitude);
        if (whole == magnitude) {
            char* o = first;
            if (value < 0) *o++ = '-';
            const int count = DigitCount(whole);
            WriteDigits(o + count, whole, count);
            return o + count;
        }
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
    // All seventeen digits, zeros in front (s < 10^17), as a first digit and
    // sixteen more in a 128-bit register, then shifted there so that the
    // first significant digit leads: `rest` holds the other count - 1 digits
    // from its lowest byte on and zero bytes past them. Each piece of the
    // text is stored from registers, each next one over what the one before
    // wrote past its digits (the room takes what the last writes beyond the
    // text): digits stored two bytes at a time into a scratch buffer and read
    // back sixteen at a time stalled the processor on every number.
    const std::uint64_t high = s / 100'000'000;
    const auto sixteen = static_cast<Wide>(EightDigitsText(high % 100'000'000)) |
                         static_cast<Wide>(EightDigitsText(s % 100'000'000)) << 64;
    char lead;
    Wide rest;
    if (count == 17) {
        lead = static_cast<char>('0' + high / 100'000'000);
        rest = sixteen;
    } else {
        const Wide from = sixteen >> (8 * (16 - count)); // the first digit leads
        lead = static_cast<char>(from);
        rest = from >> 8;
    }
    char* o = first;
    if (value < 0) *o++ = '-';
    // to_chars's choice: the fixed form unless the exponent form is shorter.
    // Its lengths, with e = count - 1 + q the exponent: fixed count + q
    // (ddd000), count + 1 (dd.d) or 2 - q (0.000ddd); exponent count + 4
    // (d.ddde+XX: e has two digits in the fixed form's reach), one more for
    // the point when count > 1.
    const int point = count > 1 ? 1 : 0;
    if (q >= 0) {
        // ddd000: fixed for at most 4 zeros (+ the point's 1). Below 2^53 a
        // whole number has at most 16 digits.
        if (q <= 4 + point) {
            *o = lead;
            StoreWide(o + 1, rest);
            std::memcpy(o + count, "00000000", 8);
            return o + count + q;
        }
    } else if (-q < count) {
        // dd.d, always the shorter: the first `whole` digits, the point and
        // the rest (at most 16 digits).
        const int whole = count + q;
        *o = lead;
        StoreWide(o + 1, rest);
        o[whole] = '.';
        StoreWide(o + whole + 1, rest >> (8 * (whole - 1)));
        return o + count + 1;
    } else {
        // 0.000ddd: fixed for at most 2 zeros after the point (+ the
        // point's 1).
        const int zeros = -q - count;
        if (zeros <= 2 + point) {
            std::memcpy(o, "0.000000", 8);
            o += 2 + zeros;
            *o = lead;
            StoreWide(o + 1, rest);
            return o + count;
        }
    }
    // d[.ddd]e±XX, at least two exponent digits.
    *o = lead;
    if (count > 1) {
        o[1] = '.';
        StoreWide(o + 2, rest);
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
#endif
}

} // namespace gear::file
