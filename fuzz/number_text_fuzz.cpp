// Any byte string through TextToNumber. What it accepts must format with every
// format the program prints and read back to the same text; what it refuses
// must be refused with the conversion error (or, beyond the largest double,
// the overflow error), never anything else.
#include "faults.h"
#include "number_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
[[noreturn]] void Finding(const char* what, const std::string& text) {
    std::fprintf(stderr, "finding: %s: '%s'\n", what, text.c_str());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the regional separator, the rest is the text.
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    double value = 0;
    try {
        value = gear::TextToNumber(text, separator);
    } catch (const gear::ConversionError&) {
        return 0;
    } catch (const gear::ArithmeticFault& e) {
        if (e.kind() != gear::FaultKind::Overflow) Finding("wrong fault kind", text);
        return 0;
    }

    constexpr int kFormats[][2] = {{7, 3}, {7, 4}, {3, 0}};
    for (const auto& format : kFormats) {
        const std::string written = gear::FormatFixed(value, format[0], format[1], separator);
        double back = 0;
        try {
            back = gear::TextToNumber(written, separator);
        } catch (const gear::GearError&) {
            Finding("formatted text does not read back", written);
        }
        if (gear::FormatFixed(back, format[0], format[1], separator) != written)
            Finding("formatted text reads back to another number", written);
    }
    return 0;
}
