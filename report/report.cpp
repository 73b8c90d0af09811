#include "report.h"

#include "number_text.h"

namespace gear {

void BuildReport(ReportSink& view, const TGearResults& g, const ReportSections& sections,
                 char separator) {
    view.RemoveAllLines();
    // One buffer for every line, its room kept from line to line (a label is
    // 44 characters, some 80 bytes, then the number): each line goes to the
    // view as soon as it is written.
    std::string line;
    line.reserve(160);
    ComposeReport(
        g, sections,
        [&](std::string_view text) {
            line.assign(text);
            view.AppendLine(line);
        },
        [&](std::string_view label, double number, int p, int d) {
            char digits[report::NumberRoom];
            const char* const end = WriteFixed(digits, number, p, d, separator);
            line.assign(label).append(digits, static_cast<std::size_t>(end - digits));
            view.AppendLine(line);
        });
}

std::vector<std::string> ReportText(const TGearResults& g, const ReportSections& sections,
                                    char separator) {
    // Each line made once at its size, straight into the list: a line kept
    // in a buffer and copied into the list cost a whole calculation a tenth
    // of its time.
    std::vector<std::string> lines;
    lines.reserve(256); // more than the longest report
    ComposeReport(
        g, sections, [&](std::string_view text) { lines.emplace_back(text); },
        [&](std::string_view label, double number, int p, int d) {
            char digits[report::NumberRoom];
            const char* const end = WriteFixed(digits, number, p, d, separator);
            std::string& line = lines.emplace_back();
            line.reserve(label.size() + static_cast<std::size_t>(end - digits));
            line.append(label).append(digits, static_cast<std::size_t>(end - digits));
        });
    return lines;
}

} // namespace gear
