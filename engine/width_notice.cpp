#include "width_notice.h"

#include "number_text.h"

#include <cmath>

namespace gear {

namespace {

std::string Length(double value, char separator) {
    return FormatMessageNumber(value, 7, 3, separator);
}

struct Width {
    const char* whose; // "шестерни", "колеса"
    const char* index; // "1", "2"
    double typed, used, normal;
};

} // namespace

std::vector<std::string> RaisedWidthNotices(const TGearInput& typed, const TGearResults& g,
                                            char separator) {
    std::vector<std::string> notices;
    // The common normal W of a helical gear lies at the base helix angle to
    // the face: the caliper's jaws find room on it when b >= W sin(beta_b),
    // the rule the calculation raised the width by.
    const double sinBetaB = std::sin(std::fabs(g.BetaB));
    const Width widths[] = {{"шестерни", "1", typed.B1, g.B1, g.W1},
                            {"колеса", "2", typed.B2, g.B2, g.W2}};
    for (const Width& w : widths) {
        if (!(w.used > w.typed)) continue;
        notices.push_back(
            "Ширина венца " + std::string(w.whose) + " b" + w.index + " = " +
            Length(w.typed, separator) + " мм увеличена до " + Length(w.used, separator) +
            " мм: общая нормаль W" + w.index + " = " + Length(w.normal, separator) +
            " мм умещается на косозубом венце только при b" + w.index + " ≥ W" + w.index +
            " · sin βb = " + Length(w.normal * sinBetaB, separator) + " мм.");
    }
    return notices;
}

std::string WidthsUsed(const TGearInput& typed, const TGearResults& g, char separator) {
    const Width widths[] = {{"шестерни", "1", typed.B1, g.B1, 0},
                            {"колеса", "2", typed.B2, g.B2, 0}};
    std::string text = "Ширина венца:";
    for (const Width& w : widths) {
        text += std::string(w.index[0] == '1' ? " " : ", ") + w.whose + " b" + w.index + " = " +
                Length(w.used, separator) + " мм";
        if (w.used > w.typed) text += " (увеличена с " + Length(w.typed, separator) + " мм)";
    }
    return text + ".";
}

} // namespace gear
