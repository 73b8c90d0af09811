#include "report.h"

#include "elementary.h"
#include "number_text.h"
#include "report_table.h"

namespace gear {

namespace {

using report::LineKind;
using report::ReportLine;

// The line's label and its value, written into `out`.
void AppendValueLine(std::string& out, const ReportLine& line, const TGearResults& g,
                     char separator) {
    const double value = g.*line.field;
    const auto& f = line.format;
    out.append(line.text);
    AppendFixed(out, f.degrees ? RadToDeg(value) : value, f.p, f.d, separator);
}

// Appends `line` to the view, composed in `text`: every line goes to the view
// as soon as it is written, so one buffer serves the whole report, its room
// kept from line to line (a label is 44 characters, some 80 bytes, then the
// number).
void WriteLine(ReportSink& view, std::string& text, const ReportLine& line, const TGearResults& g,
               char separator) {
    if (!line.WrittenFor(g)) return;
    switch (line.kind) {
    case LineKind::Empty:
    case LineKind::Blank:
    case LineKind::Title:
    case LineKind::Text:
        text.assign(line.text);
        break;
    case LineKind::Value:
        text.clear();
        AppendValueLine(text, line, g, separator);
        break;
    case LineKind::ValueIf:
        if (!line.check.Holds(g)) return;
        text.clear();
        AppendValueLine(text, line, g, separator);
        break;
    case LineKind::Verdict:
        text.assign(line.check.Holds(g) ? line.text : line.failText);
        break;
    case LineKind::Warning:
        if (line.check.Holds(g)) return;
        text.assign(line.failText);
        break;
    }
    view.AppendLine(text);
}

} // namespace

void BuildReport(ReportSink& view, const TGearResults& g, const ReportSections& sections,
                 char separator) {
    view.RemoveAllLines();
    std::string text;
    text.reserve(160);
    for (const auto& section : report::ReportSectionTable()) {
        if (section.number != 1 && !sections.IsTicked(section.number)) continue;
        for (const auto& line : section.lines)
            WriteLine(view, text, line, g, separator);
    }
}

std::vector<std::string> ReportText(const TGearResults& g, const ReportSections& sections,
                                    char separator) {
    LineListSink sink;
    sink.lines.reserve(256); // more than the longest report
    BuildReport(sink, g, sections, separator);
    return std::move(sink.lines);
}

} // namespace gear
