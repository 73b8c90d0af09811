#include "entries.h"

#include "entry_names.h"
#include "faults.h"
#include "gear_data.h"
#include "number_text.h"

#include <algorithm>
#include <cmath>

namespace gear::entries {

namespace {

using I = TGearInput;

constexpr Entry kEntries[] = {
    // name   page            group  caption                    symbol  unit  member
    {"eZ1", Page::GearData, "gb1", "Число зубьев", "Z1 =", "", &I::Z1, "18", When::Always,
     Range::Teeth, "Число зубьев шестерни Z1"},
    {"eZ2", Page::GearData, "gb2", "Число зубьев", "Z2 =", "", &I::Z2, "60", When::Always,
     Range::Teeth, "Число зубьев колеса Z2"},
    {"eM", Page::GearData, "gb3", "Модуль зацепления", "m =", "мм", &I::M, "7.0", When::Always,
     Range::Module, "Модуль зацепления m"},
    {"eB", Page::GearData, "gb3", "Угол наклона зуба", "β =", "°", &I::Beta, "16.0", When::Always,
     Range::HelixAngle, "Угол наклона зуба β"},
    {"eAw", Page::GearData, "gb6", "- межосевое расстояние", "aw =", "мм", &I::Aw, "0.0",
     When::CentreDistanceGiven, Range::Positive, "Межосевое расстояние aw"},
    {"eX1", Page::GearData, "gb6", "Шестерни", "x1 =", "", &I::X1, "0.0", When::ShiftsGiven,
     Range::Free, "Коэффициент смещения шестерни x1"},
    {"eX2", Page::GearData, "gb6", "Колеса", "x2 =", "", &I::X2, "0.0", When::ShiftsGiven,
     Range::Free, "Коэффициент смещения колеса x2"},
    {"eB1", Page::GearData, "gb1", "Ширина венца", "b1 =", "мм", &I::B1, "105", When::Always,
     Range::Positive, "Ширина венца шестерни b1"},
    {"eB2", Page::GearData, "gb2", "Ширина венца", "b2 =", "мм", &I::B2, "100", When::Always,
     Range::Positive, "Ширина венца колеса b2"},
    {"eA", Page::Rack, "gb5", "Угол профиля", "α =", "°", &I::Alpha, "20.0", When::Always,
     Range::ProfileAngle, "Угол профиля α"},
    {"eHa", Page::Rack, "gb5", "Коэффициент высоты головки", "ha* =", "", &I::HaStar, "1.0",
     When::Always, Range::Positive, "Коэффициент высоты головки ha*"},
    {"eHl", Page::Rack, "gb5", "Коэффициент граничной высоты", "hl* =", "", &I::HlStar, "2.0",
     When::Always, Range::Positive, "Коэффициент граничной высоты hl*"},
    {"eC", Page::Rack, "gb5", "Коэффициент радиального зазора", "с* =", "", &I::CStar, "0.25",
     When::Always, Range::NonNegative, "Коэффициент радиального зазора с*"},
    {"eHg", Page::Rack, "gb4", "Коэф. высоты модификации головки", "hg* =", "", &I::HgStar, "0.0",
     When::TipModified, Range::NonNegative, "Коэффициент высоты модификации головки hg*"},
    {"eD", Page::Rack, "gb4", "Коэф. глубины модификации головки", "Δ* =", "", &I::DeltaStar, "0.0",
     When::TipModified, Range::NonNegative, "Коэффициент глубины модификации головки Δ*"},
    {"eDy1", Page::Sections, "GroupBox1", "- заданной окружности", "Dy =", "мм", nullptr, "0.0",
     When::ChordalSection, Range::Measuring, "Диаметр заданной окружности шестерни Dy"},
    {"eDy2", Page::Sections, "GroupBox1", "- заданной окружности", "Dy =", "мм", nullptr, "0.0",
     When::ChordalSection, Range::Measuring, "Диаметр заданной окружности колеса Dy"},
};

// The table holds the text entries of the list of names, in its order.
static_assert(std::size(kEntries) == TextEntryCount);
static_assert([] {
    for (std::size_t i = 0; i < std::size(kEntries); ++i)
        if (kEntries[i].name != Names[i]) return false;
    return true;
}());

// The program's own message for a text that is no number.
constexpr std::string_view ConversionText =
    "Ошибка конвертации числа!\rПроверьте формат подсвеченного поля.";

std::string OutOfRange(const Entry& entry, std::string_view allowed) {
    std::string text = "Недопустимое значение поля «";
    text.append(entry.quantity).append("».\rДопустимо: ").append(allowed);
    return text;
}

// The allowed range in words, or nothing when `v` lies in it.
std::optional<std::string> RangeViolation(const Entry& entry, double v) {
    switch (entry.range) {
    case Range::Teeth:
        if (v >= 1 && v <= 100000 && std::floor(v) == v) return std::nullopt;
        return OutOfRange(entry, "целое число от 1 до 100000.");
    case Range::Module:
        if (v > 0 && v <= 1000) return std::nullopt;
        return OutOfRange(entry, "больше 0 и не больше 1000 мм.");
    case Range::HelixAngle:
        if (v >= 0 && v <= 80) return std::nullopt;
        if (v < 0)
            return OutOfRange(entry, "от 0 до 80°.\rНаправление зубьев (правое или левое) "
                                     "выбирается в полях «Направление».");
        return OutOfRange(entry, "от 0 до 80°.");
    case Range::Positive:
        if (v > 0) return std::nullopt;
        return OutOfRange(entry, entry.unit.empty() ? "больше 0." : "больше 0 мм.");
    case Range::ProfileAngle:
        if (v > 0 && v < 90) return std::nullopt;
        return OutOfRange(entry, "больше 0° и меньше 90°.");
    case Range::NonNegative:
        if (v >= 0) return std::nullopt;
        return OutOfRange(entry, "0 или больше.");
    case Range::Free:
    case Range::Measuring:
        return std::nullopt;
    }
    return std::nullopt;
}

std::string Diameter(double value, char separator) { return FormatFixed(value, 7, 3, separator); }

} // namespace

std::span<const Entry> Table() { return kEntries; }

const Entry* Find(std::string_view name) {
    const auto* found = std::find_if(std::begin(kEntries), std::end(kEntries),
                                     [&](const Entry& e) { return e.name == name; });
    return found == std::end(kEntries) ? nullptr : found;
}

std::optional<std::string> Read(const Entry& entry, std::string_view text, char separator,
                                double& value) {
    try {
        value = TextToNumber(text, separator);
    } catch (const ConversionError&) {
        return std::string(ConversionText);
    } catch (const ArithmeticFault&) {
        // Beyond the largest number: outside every range but the free ones.
        if (entry.range == Range::Free || entry.range == Range::Measuring)
            return std::string(ConversionText);
        return RangeViolation(entry, HUGE_VAL).value_or(std::string(ConversionText));
    }
    return RangeViolation(entry, value);
}

std::optional<std::string> PairCannotBeMade(const TGearResults& g, char separator) {
    struct Gear {
        const char* who;   // "Шестерню", "Колесо"
        const char* index; // "1", "2"
        double da, df;
    };
    const Gear gears[] = {{"Шестерню", "1", g.Da1, g.Df1}, {"Колесо", "2", g.Da2, g.Df2}};
    for (const Gear& gear : gears) {
        std::string text = std::string(gear.who) + " с такими данными изготовить нельзя:\r";
        if (!(gear.df > 0)) {
            return text + "диаметр впадин df" + gear.index + " = " + Diameter(gear.df, separator) +
                   " мм не больше нуля.\rУвеличьте число зубьев или коэффициент смещения.";
        }
        if (!(gear.da > gear.df)) {
            return text + "диаметр вершин da" + gear.index + " = " + Diameter(gear.da, separator) +
                   " мм не больше диаметра впадин df" + gear.index + " = " +
                   Diameter(gear.df, separator) +
                   " мм.\rУменьшите сумму коэффициентов смещения или измените исходный контур.";
        }
    }
    return std::nullopt;
}

std::string MeasuringDiameterText(std::string_view typed, double d, double da, double df,
                                  char separator) {
    // The bounds as the page shows them, so that what is accepted here is
    // accepted by the check of the page.
    const std::string daText = Diameter(da, separator), dfText = Diameter(df, separator);
    double tip = 0, root = 0;
    try {
        tip = TextToNumber(daText, separator);
        root = TextToNumber(dfText, separator);
    } catch (const GearError&) {
        return std::string(typed);
    }
    try {
        const double value = TextToNumber(typed, separator);
        if (value >= root && value <= tip) return std::string(typed);
    } catch (const GearError&) {
    }
    const std::string reference = Diameter(d, separator);
    try {
        const double value = TextToNumber(reference, separator);
        if (value >= root && value <= tip) return reference;
    } catch (const GearError&) {
    }
    return Diameter((tip + root) / 2, separator);
}

std::string MeasuringRangeMessage(int gear, std::string_view da, std::string_view df) {
    std::string text = "Значение Dy должно находится между\rдиаметрами вершин и впадин зубьев!\r";
    text += gear == 1 ? "Шестерня" : "Колесо";
    text.append(": от ").append(df).append(" до ").append(da).append(" мм.");
    return text;
}

} // namespace gear::entries
