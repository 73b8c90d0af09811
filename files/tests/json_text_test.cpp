// The pieces of the JSON results: the writer's copy without memcpy for every
// length it takes, and the echo of text from outside (file names, messages,
// typed entries) made safe to print and to put into JSON, against plain
// byte-at-a-time copies of the rules.
#include "json_writer.h"
#include "user_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace gear::file {
namespace {

TEST(WriterCopy, EveryLengthCopiesItsBytesAndNothingPast) {
    std::string from(320, '\0');
    for (std::size_t i = 0; i < from.size(); ++i)
        from[i] = static_cast<char>('a' + i % 26);
    for (std::size_t n = 0; n <= 300; ++n) {
        std::string to(340, '#');
        Writer::Copy(to.data() + 3, from.data() + 7, n);
        EXPECT_EQ(to, std::string(3, '#') + from.substr(7, n) + std::string(337 - n, '#')) << n;
    }
}

TEST(WriterRoom, ABlockKeptFromResultToResultHoldsWhatWasWritten) {
    // The batch's block: room kept past what was written, the next writer
    // going on from there, room grown past 16 KB by a long text.
    std::string block;
    std::size_t used = 0;
    std::string expected;
    for (int result = 0; result < 40; ++result) {
        Writer out(block, used);
        const std::string text(static_cast<std::size_t>(result * 997 % 5000), 'x');
        WriteJsonText(out, text);
        out.Put('\n');
        expected += "\"" + text + "\"\n";
    }
    EXPECT_EQ(block.substr(0, used), expected);
}

// The rules as they were written first, a sequence at a time.
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

std::string SlowClean(std::string_view text, bool printable) {
    std::string out;
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            text.remove_prefix(1);
            continue;
        }
        const std::string_view c = text.substr(0, length);
        text.remove_prefix(length);
        const auto b = static_cast<unsigned char>(c[0]);
        const bool c1 = c.size() == 2 && b == 0xC2 && static_cast<unsigned char>(c[1]) < 0xA0;
        if (!printable || (c.size() > 1 && !c1) || (c.size() == 1 && b >= 0x20 && b != 0x7F)) {
            out += c;
            continue;
        }
        static constexpr char hex[] = "0123456789abcdef";
        if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b == '\t') {
            out += "\\t";
        } else {
            const auto code = c1 ? static_cast<unsigned char>(c[1]) : b;
            out += c1 ? "\\u00" : "\\x";
            out += hex[code >> 4];
            out += hex[code & 0xF];
        }
    }
    return out;
}

// Each hostile piece at every place of plain and Cyrillic text of lengths
// around the eight-byte words the fast runs take: controls, DEL, C1
// controls, quotes and backslashes, truncated, overlong and surrogate
// sequences, bytes past U+10FFFF, stray continuation bytes.
TEST(UserText, HostileBytesAtEveryPlaceAsASequenceAtATime) {
    const std::string pieces[] = {std::string(1, '\0'),
                                  "\x01",
                                  "\t",
                                  "\n",
                                  "\r",
                                  "\x1b",
                                  "\x1f",
                                  " ",
                                  "\"",
                                  "\\",
                                  "\x7f",
                                  "\x80",
                                  "\xbf",
                                  "\xc0\xaf",
                                  "\xc1\xbf",
                                  "\xc2\x80",
                                  "\xc2\x9b",
                                  "\xc2\x9f",
                                  "\xc2\xa0",
                                  "\xc2",
                                  "\xd0",
                                  "\xd0\x96",
                                  "\xdf\xbf",
                                  "\xe0\x80\x80",
                                  "\xe0\xa0\x80",
                                  "\xe2\x82",
                                  "\xe2\x82\xac",
                                  "\xed\xa0\x80",
                                  "\xed\x9f\xbf",
                                  "\xef\xbf\xbd",
                                  "\xf0\x8f\xbf\xbf",
                                  "\xf0\x90\x80\x80",
                                  "\xf4\x8f\xbf\xbf",
                                  "\xf4\x90\x80\x80",
                                  "\xf5\x80\x80\x80",
                                  "\xfe",
                                  "\xff"};
    const std::string bases[] = {"строка 12: поле «eZ1»", "calc/file name.korvel 0123456789", "ab"};
    for (const std::string& base : bases)
        for (std::size_t length = 0; length <= base.size(); ++length)
            for (std::size_t at = 0; at <= length; ++at)
                for (const std::string& piece : pieces) {
                    const std::string text =
                        base.substr(0, at) + piece + base.substr(at, length - at);
                    ASSERT_EQ(Printable(text), SlowClean(text, true)) << text;
                    ASSERT_EQ(ValidUtf8(text), SlowClean(text, false)) << text;
                    ASSERT_EQ(IsValidUtf8(text), ValidUtf8(text) == text) << text;
                }
}

} // namespace
} // namespace gear::file
