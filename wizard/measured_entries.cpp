// The form's side of "По замерам…": a found gear into the entries.
#include "measured_dialog.h"
#include "number_text.h"

#include <string>

namespace korvel {

namespace {

// The shortest text of `value` to `decimals` places, with `separator`: a
// module of 2 is typed "2", not "2.000000".
QString Typed(double value, int decimals, char separator) {
    std::string text = gear::FormatFixed(value, 15, decimals, separator);
    if (text.find(separator) != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == separator) text.pop_back();
    }
    if (text == "-0") text = "0";
    return QString::fromStdString(text);
}

} // namespace

void TakeMeasuredGear(FormOperations& form, const MeasuredGear& gear, bool wheel) {
    form.SetEntries(WithMeasuredGear(form.Entries(), gear, wheel));
    // Back to the first data page: a report on screen would belong to the
    // entries before.
    form.GoToPage(FormOperations::List1);
}

gear::entries::TypedEntries WithMeasuredGear(gear::entries::TypedEntries typed,
                                             const MeasuredGear& gear, bool wheel) {
    const char separator = typed.separator;
    const auto set = [&typed](std::string_view name, const QString& text) {
        *typed.Text(name) = text.toStdString();
    };
    set(wheel ? "eZ2" : "eZ1", QString::number(gear.z));
    set("eM", Typed(gear.m, 6, separator));
    set("eA", Typed(gear.alpha, 4, separator));
    set("eB", Typed(gear.beta, 4, separator));
    typed.centreDistanceGiven = false;
    set(wheel ? "eX2" : "eX1", Typed(gear.x, 4, separator));
    // A helical gear needs a hand; the pair's two stay opposite. A hand the
    // user already chose is kept.
    const bool helical = Typed(gear.beta, 4, separator) != QStringLiteral("0");
    std::string& pinionHand = *typed.Text("cbN1");
    std::string& wheelHand = *typed.Text("cbN2");
    const auto straight = [](const std::string& hand) {
        return hand == gear::entries::Directions[0];
    };
    if (!helical) {
        pinionHand = wheelHand = gear::entries::Directions[0];
    } else if (straight(pinionHand) || straight(wheelHand)) {
        pinionHand = gear::entries::Directions[1];
        wheelHand = gear::entries::Directions[2];
    }
    return typed;
}

} // namespace korvel
