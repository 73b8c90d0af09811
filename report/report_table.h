// The layout of the results report as data: one table of lines per section,
// read by the single composing loop of BuildReport.
#pragma once

#include "gear_data.h"
#include "number_text.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace gear::report {

// Width of every value label: the quantity's name in columns 1 to 32, the gear
// word from column 33, "=" in column 43 and a blank in column 44.
inline constexpr int LabelWidth = 44;

// Characters of a UTF-8 text: every byte that is not a continuation byte.
constexpr int CodePoints(std::string_view text) {
    int count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// How a value is printed: FormatFixed(value, p, d), angles converted from
// radians to degrees first.
struct NumberFormat {
    int p = 7;
    int d = 3;
    bool degrees = false;
};
inline constexpr NumberFormat Decimals3{7, 3, false}; // lengths and coefficients
inline constexpr NumberFormat Degrees4{7, 4, true};   // angles
inline constexpr NumberFormat Whole{3, 0, false};     // teeth numbers

// Room for the number of any line: FixedRoom of every format of the table
// (a value line of a wider format stops the build).
inline constexpr int NumberRoom = 32;

// True when `text` holds no control character, quote or backslash: the
// report's pieces are copied as they are into JSON strings.
constexpr bool PlainText(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') return false;
    return true;
}

using Field = double TGearResults::*;
using FlagField = Flag TGearResults::*;

// A check of the store: holds when its flag is set, and its second flag too
// where it has one (the overall roller verdict needs both gears).
struct Check {
    FlagField flag = nullptr;
    FlagField also = nullptr;
    bool Holds(const TGearResults& g) const {
        return g.*flag != 0 && (also == nullptr || g.*also != 0);
    }
};

enum class LineKind {
    Empty,   // a line without characters
    Title,   // a section or part title
    Blank,   // a line of one blank between other lines
    Text,    // the beginning of a multi-line label
    Value,   // label and formatted number
    ValueIf, // a Value only when a check holds
    Verdict, // one of two texts by a check
    Warning, // a text only when a check fails
};

// The kinds of pair a line is written for: most lines are the same for
// both; a few speak of the wheel as an external gear, or of the ring and
// its cutter.
enum class ForPairs : std::uint8_t { Both, External, Internal };

struct ReportLine {
    LineKind kind = LineKind::Empty;
    std::string_view text{}; // fixed text, label, or the verdict when the check holds
    std::string_view failText{};
    Field field = nullptr;
    NumberFormat format{};
    Check check{};
    ForPairs pairs = ForPairs::Both;
    bool WrittenFor(const TGearResults& g) const {
        return pairs == ForPairs::Both || (pairs == ForPairs::Internal) == (g.Internal != 0);
    }
};

struct ReportSection {
    int number = 1;
    std::span<const ReportLine> lines;
};

// Sections 1 to 8 in the order they are written.
std::span<const ReportSection> ReportSectionTable();

// The report's own words for the check on `flag` failing, from its verdict
// line; empty where the report has none.
std::string_view FailingVerdict(FlagField flag);

// Table builders. Being consteval, a label of the wrong width or a text that
// is not plain stops the build.
consteval std::string_view Plain(std::string_view text) {
    if (!PlainText(text))
        throw "a text of the report holds no control character, quote or backslash";
    return text;
}
consteval ReportLine Empty() { return {LineKind::Empty}; }
consteval ReportLine Blank() { return {LineKind::Blank, " "}; }
consteval ReportLine Title(std::string_view text) { return {LineKind::Title, Plain(text)}; }
consteval ReportLine Text(std::string_view text) { return {LineKind::Text, Plain(text)}; }

consteval ReportLine Value(std::string_view label, Field field, NumberFormat format) {
    if (CodePoints(label) != LabelWidth || !label.ends_with("= "))
        throw "a value label is 44 characters and ends in \"= \"";
    if (FixedRoom(format.p, format.d) > NumberRoom) throw "a number of the report fits NumberRoom";
    return {LineKind::Value, Plain(label), {}, field, format};
}

consteval ReportLine ValueIf(Check check, std::string_view label, Field field,
                             NumberFormat format) {
    ReportLine line = Value(label, field, format);
    line.kind = LineKind::ValueIf;
    line.check = check;
    return line;
}

consteval ReportLine Verdict(Check check, std::string_view holds, std::string_view fails) {
    return {LineKind::Verdict, Plain(holds), Plain(fails), nullptr, {}, check};
}

consteval ReportLine Warning(Check check, std::string_view fails) {
    return {LineKind::Warning, {}, Plain(fails), nullptr, {}, check};
}

// A line written for external pairs only, or for internal pairs only.
consteval ReportLine External(ReportLine line) {
    line.pairs = ForPairs::External;
    return line;
}
consteval ReportLine Internal(ReportLine line) {
    line.pairs = ForPairs::Internal;
    return line;
}

} // namespace gear::report
