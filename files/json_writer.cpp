#include "json_writer.h"

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gear::file {

namespace {

#if defined(__SSE2__)
// True when none of the 16 bytes at `p` must be escaped: none below 0x20
// (unsigned: those the saturating subtraction of 0x1F leaves at zero), no
// quote, no backslash.
bool Plain16(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i control =
        _mm_cmpeq_epi8(_mm_subs_epu8(v, _mm_set1_epi8(0x1F)), _mm_setzero_si128());
    const __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
    const __m128i slash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
    return _mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(quote, slash))) == 0;
}
#endif

// True when the eight bytes at `p` hold none to escape.
bool Plain8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    constexpr std::uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
    const std::uint64_t quote = w ^ (Ones * '"');
    const std::uint64_t slash = w ^ (Ones * '\\');
    const std::uint64_t hits =
        ((w - Ones * 0x20) & ~w) | ((quote - Ones) & ~quote) | ((slash - Ones) & ~slash);
    return (hits & Highs) == 0;
}

// The escaped form of byte c at `o`; returns the end.
char* Escape(char* o, unsigned char c) {
    static constexpr char hex[] = "0123456789abcdef";
    *o++ = '\\';
    switch (c) {
    case '"':
    case '\\':
        *o++ = static_cast<char>(c);
        break;
    case '\n':
        *o++ = 'n';
        break;
    case '\r':
        *o++ = 'r';
        break;
    case '\t':
        *o++ = 't';
        break;
    default:
        *o++ = 'u';
        *o++ = '0';
        *o++ = '0';
        *o++ = hex[c >> 4];
        *o++ = hex[c & 0xF];
    }
    return o;
}

} // namespace

char* WriteJsonTextAt(char* o, std::string_view text) {
    // The bytes a JSON string cannot hold as they are; a report line has none.
    static constexpr auto Escaped = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 0x20; ++c)
            table[std::size_t(c)] = true;
        table['"'] = table['\\'] = true;
        return table;
    }();
    const char* const data = text.data();
    const std::size_t size = text.size();
    if (size < 8) {
        // A typed number or a word: a byte at a time, the blocks below
        // would cost more than they save.
        *o++ = '"';
        for (std::size_t i = 0; i < size; ++i) {
            const auto c = static_cast<unsigned char>(data[i]);
            if (Escaped[c])
                o = Escape(o, c);
            else
                *o++ = static_cast<char>(c);
        }
        *o++ = '"';
        return o;
    }
#if defined(__SSE2__)
    // A text of 16 bytes or more with nothing to escape, the report's lines
    // among them, is copied whole: its blocks of 16, then the last 16 bytes
    // (overlapping the block before) instead of a tail a byte at a time.
    if (size >= 16) {
        std::size_t block = 0;
        while (block + 16 <= size && Plain16(data + block))
            block += 16;
        if (block + 16 > size && Plain16(data + size - 16)) {
            o[0] = '"';
            Writer::Copy(o + 1, data, size);
            o[size + 1] = '"';
            return o + size + 2;
        }
    }
#endif
    *o++ = '"';
    std::size_t i = 0;
    for (;;) {
        // Sixteen or eight bytes at a time past the plain ones: the report is
        // most of what the batch writes, and a byte at a time cost it a fifth
        // of its time. Each test is exact about whether the block holds a
        // byte to escape.
        const std::size_t from = i;
#if defined(__SSE2__)
        while (i + 16 <= size && Plain16(data + i))
            i += 16;
#endif
        while (i + 8 <= size && Plain8(data + i))
            i += 8;
        Writer::Copy(o, data + from, i - from);
        o += i - from;
        // The rest, or the word that holds a byte to escape, a byte at a time.
        const std::size_t end = std::min(size, i + 8);
        for (; i < end; ++i) {
            const auto c = static_cast<unsigned char>(data[i]);
            if (Escaped[c])
                o = Escape(o, c);
            else
                *o++ = static_cast<char>(c);
        }
        if (i >= size) break;
    }
    *o++ = '"';
    return o;
}

void Writer::Grow(std::size_t n) { out_.resize(used_ + std::max<std::size_t>(n, 16384)); }

void WriteJsonText(Writer& out, std::string_view text) {
    char* const first = out.Room(JsonTextRoom(text.size()));
    out.Advance(static_cast<std::size_t>(WriteJsonTextAt(first, text) - first));
}

void AppendJsonText(std::string& out, std::string_view text) {
    // Room for this text alone: a Writer's room is a result's.
    const std::size_t used = out.size();
    out.resize(used + JsonTextRoom(text.size()));
    char* const first = out.data() + used;
    out.resize(used + static_cast<std::size_t>(WriteJsonTextAt(first, text) - first));
}

} // namespace gear::file
