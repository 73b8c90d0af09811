#include "user_text.h"

#include <cstdint>
#include <cstring>

namespace gear::file {

namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The length of the longest start of `text` that is valid UTF-8 and, for
// Printable (NoControls), holds no control character (C0, DEL, C1). Eight
// plain ASCII bytes at a time and two-byte sequences (Cyrillic: the words of
// the messages) without a call: a byte at a time through SequenceLength
// cost the batch a thousand instructions for each line's "строка 5".
template <bool NoControls> std::size_t ValidRun(std::string_view text) {
    const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    constexpr std::uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
    std::size_t i = 0;
    while (i < size) {
        if (i + 8 <= size) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            // A high bit set: not ASCII. For NoControls also (w - 0x20)
            // borrowing into a byte's high bit, a control character below
            // 0x20, and (w + 1) carrying into it, DEL; each test exact for
            // the lowest such byte, and a word that fails goes on below.
            const std::uint64_t hits = NoControls ? (w | (w - Ones * 0x20) | (w + Ones)) : w;
            if ((hits & Highs) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (NoControls && (b < 0x20 || b == 0x7F)) break;
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && i + 1 < size && (p[i + 1] & 0xC0) == 0x80) {
            if (NoControls && b == 0xC2 && p[i + 1] < 0xA0) break; // C1
            i += 2;
            continue;
        }
        const std::size_t length = SequenceLength(text.substr(i));
        if (length == 0) break;
        i += length;
    }
    return i;
}

// `text` appended to `out` with each invalid byte replaced by U+FFFD and,
// for Printable, each control character written by `control`; runs kept as
// they are appended whole.
template <bool NoControls, typename Control>
void Clean(std::string& out, std::string_view text, Control control) {
    while (!text.empty()) {
        const std::size_t run = ValidRun<NoControls>(text);
        out.append(text.data(), run);
        text.remove_prefix(run);
        if (text.empty()) break;
        const std::size_t length = SequenceLength(text);
        if (length == 0) {
            out += Replacement;
            text.remove_prefix(1);
            continue;
        }
        control(out, text.substr(0, length));
        text.remove_prefix(length);
    }
}

// A control character, C1 controls (U+0080..U+009F) too: a terminal takes
// U+009B as its escape just as ESC [.
void AppendEscaped(std::string& out, std::string_view c) {
    const bool c1 = c.size() == 2;
    const auto b = static_cast<unsigned char>(c[0]);
    static constexpr char hex[] = "0123456789abcdef";
    switch (b) {
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    case '\t':
        out += "\\t";
        break;
    default: {
        const auto code = c1 ? static_cast<unsigned char>(c[1]) : b;
        out += c1 ? "\\u00" : "\\x";
        out += hex[code >> 4];
        out += hex[code & 0xF];
    }
    }
}

} // namespace

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Every valid sequence is in a run: `text` stops at invalid bytes only.
    Clean<false>(out, text, [](std::string&, std::string_view) {});
    return out;
}

bool IsValidUtf8(std::string_view text) { return ValidRun<false>(text) == text.size(); }

void AppendPrintable(std::string& out, std::string_view text) {
    Clean<true>(out, text, AppendEscaped);
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendPrintable(out, text);
    return out;
}

} // namespace gear::file
