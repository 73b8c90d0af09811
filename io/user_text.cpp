#include "user_text.h"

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

// The length of the run at the start of `text` that is kept byte for byte:
// valid UTF-8 and, for a printable text, no control character. Every batch
// line that fails writes a message of some hundred Cyrillic letters, which
// went through one character at a time.
template <bool NoControls> std::size_t KeptRun(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (NoControls && (b < 0x20 || b == 0x7F)) break;
            ++i;
            continue;
        }
        // Cyrillic and the quotation marks: two bytes, never a C1 control.
        if (b >= 0xC2 && b <= 0xDF && i + 1 < n &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            if (NoControls && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) break;
            i += 2;
            continue;
        }
        const std::size_t length = SequenceLength(text.substr(i));
        // A longer sequence is no control; a two-byte one was taken above.
        if (length < 3) break;
        i += length;
    }
    return i;
}

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

template <bool NoControls, typename Keep>
void Clean(std::string& out, std::string_view text, Keep keep) {
    while (!text.empty()) {
        const std::size_t run = KeptRun<NoControls>(text);
        out.append(text.data(), run);
        text.remove_prefix(run);
        if (text.empty()) break;
        const std::size_t length = SequenceLength(text);
        if (length == 0) {
            out += Replacement;
            text.remove_prefix(1);
            continue;
        }
        keep(out, text.substr(0, length));
        text.remove_prefix(length);
    }
}

// A character that KeptRun stops at: a control, written as an escape.
void AppendEscaped(std::string& out, std::string_view c) {
    const auto b = static_cast<unsigned char>(c[0]);
    // C1 controls (U+0080..U+009F) too: a terminal takes U+009B as its
    // escape just as ESC [.
    const bool c1 = c.size() == 2 && b == 0xC2 && static_cast<unsigned char>(c[1]) < 0xA0;
    if ((c.size() > 1 && !c1) || (c.size() == 1 && b >= 0x20 && b != 0x7F)) {
        out += c;
        return;
    }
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
    Clean<false>(out, text, [](std::string& to, std::string_view c) { to += c; });
    return out;
}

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
