// The whole calculation on any data: 15 input numbers, the two measuring
// diameters and the section switches, through the basic geometry, the tooth
// dimensions and the report. The only acceptable outcomes are a report or one
// of the program's own errors; a crash, a sanitizer report, a foreign
// exception or a run past the work bound is a finding.
//
// Input: texts separated by white space (or NUL, which no edit can hold),
// read as the wizard reads its edits:
//   Z1 Z2 M Beta Alpha ha* hl* c* hg* D* aw x1 x2 b1 b2 Dy1 Dy2 switches
#include "basic_geometry.h"
#include "faults.h"
#include "number_text.h"
#include "report.h"
#include "tooth_dimensions.h"
#include "work_bound.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "finding: %s: %s\n", what, detail.c_str());
    std::abort();
}

std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::string current;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\0') {
            if (!current.empty()) tokens.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) tokens.push_back(current);
    return tokens;
}

bool IsOwnMessage(const gear::GearError& error) {
    const std::string message = error.what();
    if (const auto* fault = dynamic_cast<const gear::ArithmeticFault*>(&error))
        return message.starts_with("Расчет не выполнен: ") &&
               message.find(gear::FaultMessage(fault->kind())) != std::string::npos;
    if (const auto* search = dynamic_cast<const gear::SearchLimitError*>(&error))
        return message == gear::SearchLimitError(search->quantity()).what();
    if (dynamic_cast<const gear::ConversionError*>(&error) != nullptr)
        return message.starts_with("Текст «") && message.ends_with("» не является числом.");
    return false;
}

gear::TGearInput ToInput(const double (&n)[15]) {
    gear::TGearInput in;
    double* fields[] = {&in.Z1,     &in.Z2,     &in.M,     &in.Beta,   &in.Alpha,
                        &in.HaStar, &in.HlStar, &in.CStar, &in.HgStar, &in.DeltaStar,
                        &in.Aw,     &in.X1,     &in.X2,    &in.B1,     &in.B2};
    for (std::size_t i = 0; i < 15; ++i)
        *fields[i] = n[i];
    return in;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto tokens = Tokens(text);
    if (tokens.size() < 18) return 0;

    double numbers[15];
    gear::ReportSections sections;
    try {
        for (std::size_t i = 0; i < 15; ++i)
            numbers[i] = gear::TextToNumber(tokens[i], '.');
        // The seven switches as the low bits of a whole number.
        const auto mask =
            static_cast<unsigned>(std::fmod(std::fabs(gear::TextToNumber(tokens[17], '.')), 128.0));
        for (int section = 2; section <= 8; ++section)
            sections.ticked[static_cast<std::size_t>(section)] = (mask >> (section - 2) & 1U) != 0;
    } catch (const gear::GearError&) {
        return 0; // the wizard would not get past this edit
    }

    const fuzz::WorkBound bound;
    try {
        gear::TGearResults g;
        gear::CalcBasicGeometry(ToInput(numbers), g);
        (void)gear::FormatTipRootDiameters(g, '.');
        gear::SetMeasureDiameters(g, tokens[15], tokens[16], '.');
        gear::CalcToothDimensions(g);
        gear::LineListSink report;
        gear::BuildReport(report, g, sections, '.');
    } catch (const gear::GearError& error) {
        if (!IsOwnMessage(error)) Finding("foreign message", error.what());
    } catch (const std::exception& error) {
        Finding("foreign exception", error.what());
    }
    return 0;
}
