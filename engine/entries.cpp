#include "entries.h"

#include "basic_angles.h"
#include "entry_names.h"
#include "faults.h"
#include "gear_data.h"
#include "number_text.h"

#include <algorithm>
#include <cmath>

namespace gear::entries {

namespace {

using I = TGearInput;

constexpr double MinModule = 0.05;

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
    // The shaper cutter of the ring. The start is a common cutter of
    // GOST 9323-79 for the start module (about 100 mm across); a tip of 0
    // is the nominal tip of a new cutter, d0 + 2 (ha* + c* + x0) m.
    {"eZ0", Page::GearData, "gb7", "Число зубьев долбяка", "Z0 =", "", &I::Z0, "14",
     When::InternalPair, Range::CutterTeeth, "Число зубьев долбяка Z0"},
    {"eX0", Page::GearData, "gb7", "Коэффициент смещения долбяка", "x0 =", "", &I::X0, "0.0",
     When::InternalPair, Range::Free, "Коэффициент смещения долбяка x0"},
    {"eDa0", Page::GearData, "gb7", "Диаметр вершин долбяка", "da0 =", "мм", &I::Da0, "0.0",
     When::InternalPair, Range::NonNegative, "Диаметр вершин долбяка da0"},
    // The ring's rim for its outlines: 0 is df2 + 6 m (form::RimDiameterOf);
    // a typed one must lie outside the root circle (entries::ReadInput).
    {"eDr2", Page::Sections, "GroupBox1", "Диаметр обода колеса", "Dr2 =", "мм", &I::Dr2, "0.0",
     When::InternalPair, Range::NonNegative, "Диаметр обода колеса Dr2"},
};

// The table holds the text entries of the list of names, in its order.
static_assert(std::size(kEntries) == TextEntryCount);
static_assert([] {
    for (std::size_t i = 0; i < std::size(kEntries); ++i)
        if (kEntries[i].name != Names[i]) return false;
    return true;
}());

std::string OutOfRange(const Entry& entry, std::string_view allowed) {
    std::string text = "Недопустимое значение поля «";
    text.append(entry.quantity).append("».\rДопустимо: ").append(allowed);
    return text;
}

// The allowed range in words, or nothing when `v` lies in it.
std::optional<std::string> RangeViolation(const Entry& entry, double v, char separator) {
    switch (entry.range) {
    case Range::Teeth:
        if (v >= 1 && v <= 100000 && std::floor(v) == v) return std::nullopt;
        return OutOfRange(entry, "целое число от 1 до 100000.");
    case Range::Module:
        // The smallest module of the standard series is 0.05 mm. Below it the
        // report's three decimals no longer show a tooth's dimensions (a
        // 0.01 mm module makes a tooth 0.0225 mm high), so the numbers would
        // look calculated while telling nothing.
        if (v >= MinModule && v <= 1000) return std::nullopt;
        return OutOfRange(entry, std::string("от 0") + separator + "05 до 1000 мм.");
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
        // Racks in use lie between 14.5 and 40 degrees; beyond 45 the rack's
        // tooth comes to a point before its depth, below 10 it undercuts
        // every gear, and near 90 the formulas divide by almost nothing.
        if (v >= 10 && v <= 45) return std::nullopt;
        return OutOfRange(entry, "от 10 до 45°.");
    case Range::NonNegative:
        if (v >= 0) return std::nullopt;
        return OutOfRange(entry, "0 или больше.");
    case Range::CutterTeeth:
        // Fewer than six teeth leave no cutter standing on its own teeth;
        // the smallest cutters of GOST 9323-79 have about ten.
        if (v >= 6 && v <= 100000 && std::floor(v) == v) return std::nullopt;
        return OutOfRange(entry, "целое число от 6 до 100000.");
    case Range::Free:
    case Range::Measuring:
        return std::nullopt;
    }
    return std::nullopt;
}

// A diameter as the sections page and the messages write it: never in the
// exponent form, whose digits nobody compares with a typed entry.
std::string Diameter(double value, char separator) {
    return FormatMessageNumber(value, 7, 3, separator);
}

} // namespace

std::span<const Entry> Table() { return kEntries; }

const Entry* Find(std::string_view name) {
    const auto* found = std::find_if(std::begin(kEntries), std::end(kEntries),
                                     [&](const Entry& e) { return e.name == name; });
    return found == std::end(kEntries) ? nullptr : found;
}

std::optional<std::string> Read(const Entry& entry, std::string_view text, char separator,
                                double& value) {
    double read = 0;
    switch (ReadTypedNumber(text, read)) {
    case NumberRead::Ok:
        break;
    case NumberRead::NotANumber:
        return std::string(ConversionText);
    case NumberRead::Overflow:
        // Beyond the largest number: outside every range but the free ones.
        if (entry.range == Range::Free || entry.range == Range::Measuring)
            return std::string(ConversionText);
        return RangeViolation(entry, HUGE_VAL, separator).value_or(std::string(ConversionText));
    }
    value = read;
    return RangeViolation(entry, value, separator);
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

bool HasWorkingAngle(const TGearResults& g) {
    // The guarded arc cosine gives NoValue for a centre distance below
    // a cos(alpha_t), and the search gives 0 for an involute not above 0.
    return g.AlphaTw > 0 && g.AlphaTw < std::acos(-1.0) / 2 && g.InvAlphaTw > 0;
}

namespace {

// The pair has no working pressure angle: inv(alpha_tw) = 2 xSum tan(alpha) /
// (z1 + z2) + inv(alpha_t) is not above 0 for the shifts, or the centre
// distance is not above the sum of the base radii, a cos(alpha_t) = (db1 +
// db2) / 2, at which the base circles touch.
// cosAlphaT: cos(alpha_t) of the store's transverse profile angle.
PairRefusal NoWorkingAngle(const TGearResults& g, long double cosAlphaT, char separator) {
    std::string text = "Пару с такими данными собрать нельзя:\r";
    using Ext = long double;
    if (g.Internal) {
        // GOST 19274-73: the same with z2 - z1, x2 - x1 and the difference
        // of the base radii.
        if (g.CentreDistanceGiven) {
            const Ext baseRadii = Ext(g.A) * cosAlphaT;
            text += "межосевое расстояние aw = " + Diameter(g.Aw, separator) +
                    " мм не больше разности радиусов основных окружностей (db2 - db1) / 2 = " +
                    Diameter(static_cast<double>(baseRadii), separator) +
                    " мм: угла зацепления при нем нет.\rУвеличьте межосевое расстояние.";
            return {std::move(text), "eAw"};
        }
        const Ext least = -Ext(g.InvAlphaT) * (Ext(g.Z2) - g.Z1) / (2 * std::tan(Ext(g.Alpha)));
        text += "разность коэффициентов смещения x2 - x1 = " +
                FormatMessageNumber(g.XSum, 7, 3, separator) + " не больше " +
                FormatMessageNumber(static_cast<double>(least), 7, 3, separator) +
                ": угла зацепления при ней нет.\rУвеличьте коэффициент смещения колеса.";
        return {std::move(text), "eX2"};
    }
    if (g.CentreDistanceGiven) {
        const Ext baseRadii = Ext(g.A) * cosAlphaT;
        text += "межосевое расстояние aw = " + Diameter(g.Aw, separator) +
                " мм не больше суммы радиусов основных окружностей (db1 + db2) / 2 = " +
                Diameter(static_cast<double>(baseRadii), separator) +
                " мм: угла зацепления при нем нет.\rУвеличьте межосевое расстояние.";
        return {std::move(text), "eAw"};
    }
    // The sum at which inv(alpha_tw) = 0.
    const Ext leastSum = -Ext(g.InvAlphaT) * (Ext(g.Z1) + g.Z2) / (2 * std::tan(Ext(g.Alpha)));
    text +=
        "сумма коэффициентов смещения x1 + x2 = " + FormatMessageNumber(g.XSum, 7, 3, separator) +
        " не больше " + FormatMessageNumber(static_cast<double>(leastSum), 7, 3, separator) +
        ": угла зацепления при ней нет.\rУвеличьте коэффициенты смещения.";
    return {std::move(text), g.X1 <= g.X2 ? "eX1" : "eX2"};
}

// The entry most likely to mend a gear of the pair whose shift makes it
// fail: the centre distance when the shift was split from it and is
// negative, the shift when it was given, else the number of teeth.
std::string_view MendingEntry(const TGearResults& g, bool pinion) {
    const double x = pinion ? g.X1 : g.X2;
    if (g.CentreDistanceGiven && x < 0) return "eAw";
    if (!g.CentreDistanceGiven && x < 0) return pinion ? "eX1" : "eX2";
    return pinion ? "eZ1" : "eZ2";
}

// The tip circle of a gear not outside its base circle: the tooth has no
// involute flank, so there is nothing to mesh or to measure.
std::optional<PairRefusal> TipInsideBaseCircle(const TGearResults& g, long double cosAlphaT,
                                               char separator) {
    for (const bool pinion : {true, false}) {
        const double d = pinion ? g.D1 : g.D2, da = pinion ? g.Da1 : g.Da2;
        const double db = static_cast<double>(d * cosAlphaT);
        if (da > db) continue;
        const char* index = pinion ? "1" : "2";
        std::string_view mend = MendingEntry(g, pinion);
        // A positive shift split from the centre distance: more of it mends.
        if (!g.CentreDistanceGiven && mend.starts_with("eZ")) mend = pinion ? "eX1" : "eX2";
        const char* hint = mend == "eAw" ? "Увеличьте межосевое расстояние."
                           : mend.starts_with("eX") ? "Увеличьте коэффициент смещения."
                                                    : "Увеличьте число зубьев.";
        return PairRefusal{
            std::string(pinion ? "Шестерню" : "Колесо") +
                " с такими данными изготовить нельзя:\rдиаметр вершин da" + index + " = " +
                Diameter(da, separator) + " мм не больше основного диаметра db" + index + " = " +
                Diameter(db, separator) + " мм: у зуба нет эвольвентного профиля.\r" + hint,
            mend};
    }
    return std::nullopt;
}

} // namespace

// The ring gear of an internal pair: its machine mesh with the cutter has a
// working angle, and its root circle, cut by the cutter's tip, lies outside
// its tip circle.
std::optional<PairRefusal> RingCannotBeMade(const TGearResults& g, char separator) {
    if (!(g.InvAlphaTw0 > 0) || !(g.AlphaTw0 > 0)) {
        using Ext = long double;
        const Ext least =
            Ext(g.X2) + Ext(g.InvAlphaT) * (Ext(g.Z2) - g.Z0) / (2 * std::tan(Ext(g.Alpha)));
        return PairRefusal{
            "Колесо с такими данными нарезать долбяком нельзя:\rугла станочного зацепления "
            "нет: коэффициент смещения долбяка x0 = " +
                FormatMessageNumber(g.X0, 7, 3, separator) + " должен быть меньше " +
                FormatMessageNumber(static_cast<double>(least), 7, 3, separator) +
                ".\rУменьшите коэффициент смещения долбяка.",
            "eX0"};
    }
    if (!(g.Df2 > g.Da2))
        return PairRefusal{"Колесо с такими данными изготовить нельзя:\rдиаметр впадин df2 = " +
                               Diameter(g.Df2, separator) +
                               " мм не больше диаметра вершин da2 = " + Diameter(g.Da2, separator) +
                               " мм.\rУвеличьте диаметр вершин долбяка.",
                           "eDa0"};
    return std::nullopt;
}

// An internal pair: no working angle, the pinion as in an external pair,
// the ring and its cutter, then a tip not outside its base circle.
std::optional<PairRefusal> CheckInternalPair(const TGearResults& g, long double cosAlphaT,
                                             char separator) {
    if (!HasWorkingAngle(g)) return NoWorkingAngle(g, cosAlphaT, separator);
    if (!(g.Df1 > 0) || !(g.Da1 > g.Df1)) {
        auto message = PairCannotBeMade(g, separator);
        const std::string_view mend =
            !(g.Df1 > 0) ? MendingEntry(g, true) : (g.CentreDistanceGiven ? "eAw" : "eX1");
        return PairRefusal{std::move(*message), mend};
    }
    if (auto refused = RingCannotBeMade(g, separator)) return refused;
    return TipInsideBaseCircle(g, cosAlphaT, separator);
}

namespace {

std::optional<PairRefusal> CheckPair(const TGearResults& g, long double cosAlphaT, char separator) {
    if (g.Internal) return CheckInternalPair(g, cosAlphaT, separator);
    // Given shifts make the root circles whatever the working angle: one at
    // or below the centre is said first, as it always was. Shifts split
    // from a centre distance without a working angle are stand-ins.
    const bool angle = HasWorkingAngle(g);
    if (!angle && (g.CentreDistanceGiven || (g.Df1 > 0 && g.Df2 > 0)))
        return NoWorkingAngle(g, cosAlphaT, separator);
    if (auto message = PairCannotBeMade(g, separator)) {
        const bool pinion = !(g.Df1 > 0) || !(g.Da1 > g.Df1);
        const double df = pinion ? g.Df1 : g.Df2;
        std::string_view mend;
        if (!(df > 0)) {
            mend = MendingEntry(g, pinion);
        } else {
            // The tip below the root: the shifts, or the centre distance
            // they were split from, are too large.
            mend = g.CentreDistanceGiven ? "eAw" : (pinion ? "eX1" : "eX2");
        }
        return PairRefusal{std::move(*message), mend};
    }
    if (!angle) return NoWorkingAngle(g, cosAlphaT, separator);
    return TipInsideBaseCircle(g, cosAlphaT, separator);
}

} // namespace

std::optional<PairRefusal> CheckPair(const TGearResults& g, char separator) {
    return CheckPair(g, std::cos(static_cast<long double>(g.AlphaT)), separator);
}

std::optional<PairRefusal> CheckPair(const TGearResults& g, const BasicAngles& taken,
                                     char separator) {
    return CheckPair(g, taken.alphaT.cos, separator);
}

std::string MeasuringDiameterText(std::string_view typed, double d, double da, double lower,
                                  char separator) {
    // The bounds as the page shows them, so that what is accepted here is
    // accepted by the check of the page.
    const std::string daText = Diameter(da, separator), dfText = Diameter(lower, separator);
    double tip = 0, root = 0;
    try {
        tip = TextToNumber(daText, separator);
        root = TextToNumber(dfText, separator);
    } catch (const GearError&) {
        return std::string(typed);
    }
    try {
        const double value = TypedTextToNumber(typed);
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

MeasuringRange MeasuringRangeOf(const TGearResults& g, int gear, char separator) {
    using Ext = long double;
    BasicAngles taken;
    taken.alphaT = {std::sin(Ext(g.AlphaT)), std::cos(Ext(g.AlphaT))};
    return MeasuringRangeOf(g, taken, gear, separator);
}

MeasuringRange MeasuringRangeOf(const TGearResults& g, const BasicAngles& taken, int gear,
                                char separator) {
    using Ext = long double;
    const bool pinion = gear == 1;
    if (!pinion && g.Internal) {
        // The ring's flank runs outward from its tip circle to its root
        // circle or, where the cutter ended the involute lower, to that
        // circle (RhoL2 from the machine mesh), rounded down.
        const Ext db = Ext(g.D2) * taken.alphaT.cos;
        const Ext involute = std::hypot(db, 2 * Ext(g.RhoL2));
        MeasuringRange range;
        range.ring = true;
        range.from = Diameter(g.Da2, separator);
        range.fromInvolute = std::isfinite(static_cast<double>(involute)) && involute < g.Df2;
        range.to =
            range.fromInvolute
                ? Diameter(static_cast<double>(std::floor(involute * 1000) / 1000), separator)
                : Diameter(g.Df2, separator);
        return range;
    }
    const Ext d = pinion ? g.D1 : g.D2, x = pinion ? g.X1 : g.X2;
    const Ext da = pinion ? g.Da1 : g.Da2, df = pinion ? g.Df1 : g.Df2;
    // The boundary point is where the rack's boundary line, hl* - ha* below
    // the reference line, cuts the line of action; below the base circle the
    // involute begins at the base circle.
    const Ext sinAlphaT = taken.alphaT.sin;
    const Ext db = d * taken.alphaT.cos;
    const Ext rhoL = d * sinAlphaT / 2 - (Ext(g.HlStar) - g.HaStar - x) * g.M / sinAlphaT;
    const Ext involute = rhoL > 0 ? std::hypot(db, 2 * rhoL) : db;
    MeasuringRange range;
    range.to = Diameter(static_cast<double>(da), separator);
    range.fromInvolute = std::isfinite(static_cast<double>(involute)) && involute > df;
    range.from = range.fromInvolute
                     ? Diameter(static_cast<double>(std::ceil(involute * 1000) / 1000), separator)
                     : Diameter(static_cast<double>(df), separator);
    return range;
}

std::string MeasuringRangeMessage(int gear, const MeasuringRange& range) {
    if (range.ring) {
        std::string text = range.fromInvolute
                               ? "Значение Dy должно находится между\rдиаметром вершин зубьев и "
                                 "диаметром конца эвольвенты!\r"
                               : "Значение Dy должно находится между\rдиаметрами вершин и впадин "
                                 "зубьев!\r";
        text.append("Колесо: от ")
            .append(range.from)
            .append(" до ")
            .append(range.to)
            .append(" мм.");
        return text;
    }
    if (!range.fromInvolute) return MeasuringRangeMessage(gear, range.to, range.from);
    std::string text = "Значение Dy должно находится между\rдиаметром вершин зубьев и диаметром "
                       "начала эвольвенты!\r";
    text += gear == 1 ? "Шестерня" : "Колесо";
    text.append(": от ").append(range.from).append(" до ").append(range.to).append(" мм.");
    return text;
}

std::optional<std::string> InvoluteAboveTip(int gear, const MeasuringRange& range, char separator) {
    if (range.ring) {
        // The cutter's tip ends the ring's involute inside its tip circle.
        if (!range.fromInvolute ||
            !(TextToNumber(range.to, separator) < TextToNumber(range.from, separator)))
            return std::nullopt;
        return "Эвольвента колеса кончается ниже вершин зубьев:\rдиаметр конца эвольвенты " +
               range.to + " мм меньше диаметра вершин da2 = " + range.from +
               " мм.\rУвеличьте диаметр вершин долбяка da0.";
    }
    if (!range.fromInvolute ||
        !(TextToNumber(range.from, separator) > TextToNumber(range.to, separator)))
        return std::nullopt;
    const bool pinion = gear == 1;
    std::string text = pinion ? "Эвольвента шестерни" : "Эвольвента колеса";
    text.append(" начинается выше вершин зубьев:\rдиаметр начала эвольвенты ")
        .append(range.from)
        .append(" мм больше диаметра вершин da")
        .append(pinion ? "1" : "2")
        .append(" = ")
        .append(range.to)
        .append(" мм.\rУвеличьте коэффициент граничной высоты hl*.");
    return text;
}

std::optional<std::string> MeasuringRangeViolation(int gear, double dy, const MeasuringRange& range,
                                                   char separator) {
    // The bounds as shown: what the page offers is what it accepts.
    const double from = TextToNumber(range.from, separator);
    const double to = TextToNumber(range.to, separator);
    if (dy >= from && dy <= to) return std::nullopt;
    return MeasuringRangeMessage(gear, range);
}

namespace {

// A box's text as typed, for comparison: without the blanks around it and
// in small letters, Cyrillic ones too, so that "левое " is "Левое".
std::string Folded(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (std::size_t i = 0; i + 1 < folded.size(); ++i) {
        auto& lead = reinterpret_cast<unsigned char&>(folded[i]);
        auto& next = reinterpret_cast<unsigned char&>(folded[i + 1]);
        if (lead != 0xD0) continue;
        if (next >= 0x90 && next <= 0x9F) { // А..П to а..п
            next = static_cast<unsigned char>(next + 0x20);
        } else if (next >= 0xA0 && next <= 0xAF) { // Р..Я to р..я
            lead = 0xD1;
            next = static_cast<unsigned char>(next - 0x20);
        } else if (next == 0x81) { // Ё to ё
            lead = 0xD1;
            next = 0x91;
        }
        ++i;
    }
    return folded;
}

} // namespace

std::optional<DirectionRefusal> DirectionViolation(std::string_view pinionText,
                                                   std::string_view wheelText, double beta,
                                                   bool internal) {
    // The directions by their places in the list: 0 spur, 1 right, 2 left.
    const auto pinion = DirectionIndex(pinionText), wheel = DirectionIndex(wheelText);
    const auto quoted = [](std::string_view text) { return "«" + std::string(text) + "»"; };
    const auto refuse = [&](bool ofPinion, const std::string& allowed) {
        std::string text = "Недопустимое значение поля «Направление зубьев ";
        text += ofPinion ? "шестерни" : "колеса";
        text += "».\r" + allowed;
        return DirectionRefusal{ofPinion ? "cbN1" : "cbN2", text};
    };
    if (beta == 0) {
        if (pinion != 0u)
            return refuse(true, "При угле наклона зуба β = 0 допустимо только " +
                                    quoted(Directions[0]) + ".");
        if (wheel != 0u)
            return refuse(false, "При угле наклона зуба β = 0 допустимо только " +
                                     quoted(Directions[0]) + ", как у шестерни.");
        return std::nullopt;
    }
    if (pinion != 1u && pinion != 2u)
        return refuse(true, "При угле наклона зуба β больше 0 допустимо " + quoted(Directions[1]) +
                                " или " + quoted(Directions[2]) + ".");
    if (internal) {
        if (wheel == pinion) return std::nullopt;
        return refuse(false, "При угле наклона зуба β больше 0 колесо внутреннего зацепления "
                             "нарезается с тем же направлением, что и шестерня: " +
                                 quoted(Directions[*pinion]) + ".");
    }
    const std::size_t opposite = pinion == 1u ? 2 : 1;
    if (wheel != opposite)
        return refuse(false, "При угле наклона зуба β больше 0 колесо нарезается с направлением, "
                             "противоположным направлению шестерни: " +
                                 quoted(Directions[opposite]) + ".");
    return std::nullopt;
}

std::optional<std::size_t> ChoiceIndex(std::span<const std::string_view> items,
                                       std::string_view text) {
    // A text as the list spells it, as nearly every one is, needs no folding:
    // a batch reads four boxes a pair.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (text == items[i]) return i;
    const std::string folded = Folded(text);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (folded == Folded(items[i])) return i;
    return std::nullopt;
}

std::optional<std::size_t> DirectionIndex(std::string_view text) {
    return ChoiceIndex(Directions, text);
}

} // namespace gear::entries
