// The calculation-file reader on any bytes: a file is read, or refused with
// one message; what is read is calculated to a report or one message. What
// is read and written again reads back the same. A crash, a sanitizer
// report, an exception, an empty message, a message without Russian words or
// a run past the bound is a finding.
#include "calc_file.h"
#include "work_bound.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

namespace {

[[noreturn]] void Finding(const char* what, std::string_view detail) {
    std::fprintf(stderr, "finding: %s: %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// Every message a user meets is Russian (Cyrillic letters begin with 0xD0
// or 0xD1 in UTF-8).
bool Russian(std::string_view message) {
    return message.find_first_of("\xD0\xD1") != std::string_view::npos;
}

void Check(std::string_view text, char separator) {
    auto read = gear::file::Read(text, separator);
    if (const auto* refused = std::get_if<gear::file::ReadError>(&read)) {
        if (refused->message.empty()) Finding("refused without a message", text);
        if (!Russian(refused->message)) Finding("refusal not in Russian", refused->message);
        return;
    }
    const auto& file = std::get<gear::file::CalcFile>(read);
    auto again = gear::file::Read(gear::file::Write(file), separator);
    if (!std::holds_alternative<gear::file::CalcFile>(again) ||
        !(std::get<gear::file::CalcFile>(again) == file))
        Finding("written file reads back otherwise", text);
    const auto result = gear::file::Calculate(file);
    if (result.Ok() == result.calc.report.empty()) Finding("no report and no message", text);
    if (!result.Ok() && !Russian(result.message)) Finding("message not in Russian", result.message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fuzz::WorkBound bound(2); // the file is calculated once for each separator
    try {
        Check(text, '.');
        Check(text, ',');
    } catch (const std::exception& error) {
        Finding("exception", error.what());
    }
    return 0;
}
