#include "entry_input.h"

#include "basic_geometry.h"
#include "faults.h"
#include "number_text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace gear::entries {

namespace {

constexpr Choice kChoices[] = {
    {"cbN1", "Направление зубьев шестерни", Directions},
    {"cbN2", "Направление зубьев колеса", Directions},
    {"cbM", "Линия модификации головки", Modifications},
    {"cbPair", "Вид зацепления", PairKinds},
};
// The boxes are the last names of the list, in its order.
static_assert(std::size(kChoices) == ChoiceCount);
static_assert([] {
    for (std::size_t i = 0; i < std::size(kChoices); ++i)
        if (kChoices[i].name != Names[TextEntryCount + i]) return false;
    return true;
}());

// The place of `name` in Names, found when compiling: the reader looks up
// the same few boxes for every pair.
consteval std::size_t At(std::string_view name) {
    std::size_t i = 0;
    while (Names[i] != name)
        ++i;
    return i;
}

constexpr form::TipModification kModifications[] = {
    form::TipModification::None, form::TipModification::Straight, form::TipModification::Rounded};
static_assert(std::size(kModifications) == std::size(Modifications));

Refusal Refused(std::string_view field, std::string message,
                Refusal::Kind kind = Refusal::Kind::Entry) {
    Refusal refused;
    refused.kind = kind;
    refused.field = std::string(field);
    refused.message = std::move(message);
    return refused;
}

// An entry refused by its reader: no number, or outside its range.
Refusal EntryRefused(std::string_view field, const std::string& text, std::string message) {
    Refusal refused = Refused(field, std::move(message));
    if (refused.message == ConversionText) {
        refused.notANumber = true;
        refused.typed = text;
    }
    return refused;
}

// "«Прямое», «Правое» или «Левое»"
std::string Listed(std::span<const std::string_view> items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " или " : ", ";
        text.append("«").append(items[i]).append("»");
    }
    return text;
}

std::optional<Refusal> CheckChoice(const Choice& choice, const std::string& text) {
    if (ChoiceIndex(choice.items, text)) return std::nullopt;
    return Refused(choice.name, "«" + text + "» — ожидается " + Listed(choice.items));
}

// What decides which entries of `typed` take part in its calculation; the
// choices of modification and of the kind of pair are read before their
// entries are.
Chosen ChosenOf(const TypedEntries& typed) {
    return {.centreDistanceGiven = typed.centreDistanceGiven,
            .tipModified = ChoiceIndex(Modifications, typed.texts[At("cbM")]) != 0,
            .chordalSection = typed.sections[5],
            .internalPair = ChoiceIndex(PairKinds, typed.texts[At("cbPair")]) == 1};
}

bool Wanted(std::span<const std::string_view> required, std::string_view name) {
    return required.empty() || std::find(required.begin(), required.end(), name) != required.end();
}

// Reads the text entries of `page`; on the rack page the modification's box
// first, since it decides which of them take part.
std::optional<Refusal> ReadPage(const TypedEntries& typed, const Chosen& chosen, Page page,
                                std::span<const std::string_view> required, InputRecord& record) {
    const auto wanted = [&](std::string_view name) { return Wanted(required, name); };
    if (page == Page::Rack && wanted("cbM"))
        if (auto refused =
                CheckChoice(kChoices[At("cbM") - TextEntryCount], typed.texts[At("cbM")]))
            return refused;
    // An empty kind of pair is the external pair every entry before it was.
    if (page == Page::GearData && wanted("cbPair") && !typed.texts[At("cbPair")].empty())
        if (auto refused =
                CheckChoice(kChoices[At("cbPair") - TextEntryCount], typed.texts[At("cbPair")]))
            return refused;
    // Every text taken by its place: the table is in the order of Names
    // (entries.cpp holds it to that), and looking the names up cost a batch
    // a twentieth of its time.
    const std::span<const Entry> table = Table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Entry& entry = table[i];
        if (entry.page != page || !entry.member) continue;
        double& value = record.input.*entry.member;
        value = 0.0;
        if (!TakesPart(entry.when, chosen)) continue;
        const std::string& text = typed.texts[i];
        if (auto message = Read(entry, text, typed.separator, value)) {
            if (!wanted(entry.name)) {
                value = 0.0;
                continue;
            }
            return EntryRefused(entry.name, text, std::move(*message));
        }
    }
    return std::nullopt;
}

// The directions, once the helix angle is read: spur on both gears, or
// opposite hands.
std::optional<Refusal> CheckDirections(const TypedEntries& typed,
                                       std::span<const std::string_view> required,
                                       const TGearInput& input) {
    const auto refused = DirectionViolation(typed.texts[At("cbN1")], typed.texts[At("cbN2")],
                                            input.Beta, input.Pair == PairKind::Internal);
    if (!refused || !Wanted(required, refused->field)) return std::nullopt;
    return Refused(refused->field, refused->message);
}

// A ring gear must have more teeth than the pinion in it and than the
// cutter that cuts it (GOST 19274-73): with as many or fewer there is no
// internal pair and no machine mesh.
std::optional<Refusal> CheckRing(const TGearInput& input,
                                 std::span<const std::string_view> required) {
    if (input.Pair != PairKind::Internal) return std::nullopt;
    const auto teeth = [](double z) { return static_cast<long long>(z); };
    if (teeth(input.Z2) <= teeth(input.Z1) && Wanted(required, "eZ2"))
        return Refused("eZ2", "Число зубьев колеса внутреннего зацепления Z2 должно быть больше "
                              "числа зубьев шестерни Z1.\rУвеличьте число зубьев колеса.");
    if (teeth(input.Z2) <= teeth(input.Z0) && Wanted(required, "eZ0"))
        return Refused("eZ0", "Число зубьев долбяка Z0 должно быть меньше числа зубьев колеса "
                              "Z2, которое он нарезает.\rУменьшите число зубьев долбяка.");
    return std::nullopt;
}

// The measuring diameter of one gear (1 or 2): read, then within the range
// the sections page shows.
std::optional<Refusal> ReadDy(const TypedEntries& typed, int gearNumber,
                              const MeasuringRange& range, double& dy) {
    // The table is in the order of Names (entries.cpp holds it to that).
    const std::size_t index = gearNumber == 1 ? At("eDy1") : At("eDy2");
    const Entry& entry = Table()[index];
    const std::string& text = typed.texts[index];
    if (auto message = Read(entry, text, typed.separator, dy))
        return EntryRefused(entry.name, text, std::move(*message));
    if (auto message = MeasuringRangeViolation(gearNumber, dy, range, typed.separator))
        return Refused(entry.name, *message);
    return std::nullopt;
}

std::optional<Refusal> ReadChecked(const TypedEntries& typed, Upto upto,
                                   std::span<const std::string_view> required,
                                   InputRecord& record) {
    // Decided once for every page: the boxes read as a text each time.
    const Chosen chosen = ChosenOf(typed);
    const auto partly = [&record](Refusal refused) {
        refused.read = record.input;
        return refused;
    };
    if (auto refused = ReadPage(typed, chosen, Page::GearData, required, record))
        return partly(*refused);
    if (ChoiceIndex(PairKinds, typed.texts[At("cbPair")]) == 1)
        record.input.Pair = PairKind::Internal;
    if (auto refused = CheckRing(record.input, required)) return partly(*refused);
    if (auto refused = CheckDirections(typed, required, record.input)) return partly(*refused);
    for (std::size_t gear = 0; gear < 2; ++gear)
        if (const auto hand = DirectionIndex(typed.texts[gear == 0 ? At("cbN1") : At("cbN2")]))
            record.hands[gear] = Directions[*hand];
    if (upto == Upto::GearPage) return std::nullopt;
    if (auto refused = ReadPage(typed, chosen, Page::Rack, required, record))
        return partly(*refused);
    // Outside its list only where it was not required: no modification then.
    if (const auto kind = ChoiceIndex(Modifications, typed.texts[At("cbM")]))
        record.modification = kModifications[*kind];
    if (upto == Upto::RackPage) return std::nullopt;

    record.basic = CalculateBasicGeometry(record.input);
    if (!record.basic.Ok())
        return partly(Refused(record.basic.fault->field, record.basic.fault->message,
                              Refusal::Kind::Calculation));
    if (auto pair = CheckPair(record.basic.store, record.basic.angles, typed.separator)) {
        Refusal refused = Refused({}, std::move(pair->message), Refusal::Kind::Pair);
        refused.mend = pair->mend;
        return partly(std::move(refused));
    }
    record.tipRoot = FormatTipRootDiameters(record.basic.store, typed.separator);
    for (int gear = 1; gear <= 2; ++gear)
        record.measuringRanges[static_cast<std::size_t>(gear - 1)] =
            MeasuringRangeOf(record.basic.store, record.basic.angles, gear, typed.separator);
    // Refused before the sections page could offer a diameter it refuses.
    for (int gear = 1; gear <= 2; ++gear) {
        const auto& range = record.measuringRanges[static_cast<std::size_t>(gear - 1)];
        if (auto message = InvoluteAboveTip(gear, range, typed.separator)) {
            const std::string_view field = range.ring ? "eDa0" : "eHl";
            Refusal refused = Refused(field, std::move(*message));
            refused.mend = field;
            return partly(std::move(refused));
        }
    }
    if (upto == Upto::Pair) return std::nullopt;

    const auto& shown = record.tipRoot;
    if (typed.sections[5]) {
        const auto& ranges = record.measuringRanges;
        if (auto refused = ReadDy(typed, 1, ranges[0], record.dy.dy1)) return partly(*refused);
        if (auto refused = ReadDy(typed, 2, ranges[1], record.dy.dy2)) return partly(*refused);
    } else {
        // No chordal thickness wanted: measured at the tip circles, as shown.
        record.dy.dy1 = TextToNumber(shown[0], typed.separator);
        record.dy.dy2 = TextToNumber(shown[1], typed.separator);
    }
    // The ring's rim: outside its root circle, or 0 for the start value.
    if (auto refused = ReadPage(typed, chosen, Page::Sections, required, record))
        return partly(*refused);
    const double rim = record.input.Dr2;
    if (rim > 0 && !(rim > record.basic.store.Df2) && Wanted(required, "eDr2"))
        return partly(EntryRefused(
            "eDr2", typed.texts[At("eDr2")],
            "Диаметр обода колеса Dr2 должен быть больше диаметра впадин колеса df2 = " + shown[3] +
                " мм (0 — df2 + 6 m)"));
    return std::nullopt;
}

} // namespace

std::string_view Quantity(std::string_view name) {
    if (const Entry* entry = Find(name)) return entry->quantity;
    if (const Choice* choice = FindChoice(name)) return choice->quantity;
    return {};
}

const Choice* FindChoice(std::string_view name) {
    const auto* found = std::find_if(std::begin(kChoices), std::end(kChoices),
                                     [&](const Choice& c) { return c.name == name; });
    return found == std::end(kChoices) ? nullptr : found;
}

std::string* TypedEntries::Text(std::string_view name) {
    const auto index = IndexOf(name);
    return index ? &texts[*index] : nullptr;
}

const std::string* TypedEntries::Text(std::string_view name) const {
    const auto index = IndexOf(name);
    return index ? &texts[*index] : nullptr;
}

namespace {

// At most a line's worth of a refused text, cut between whole characters.
std::string Quoted(std::string_view text) {
    constexpr std::size_t Most = 40;
    if (text.size() <= Most) return "«" + std::string(text) + "»";
    std::size_t end = Most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return "«" + std::string(text.substr(0, end)) + "…»";
}

std::string Message(const Refusal& refusal) {
    if (!refusal.notANumber) return refusal.message;
    return "Текст " + Quoted(refusal.typed) +
           " не является числом: ожидается число с точкой или запятой, например 7.5 или 7,5.";
}

// "\rПоле «Модуль зацепления m».": for a message that does not name its
// field itself, the conversion message and a box's list.
std::string FieldNamed(const Refusal& refusal) {
    const std::string quantity = "«" + std::string(Quantity(refusal.field)) + "»";
    const bool unnamedBox =
        FindChoice(refusal.field) && refusal.message.find(quantity) == std::string::npos;
    if (!refusal.notANumber && !unnamedBox) return {};
    return "\rПоле " + quantity + ".";
}

std::string Line(const Refusal& refusal) {
    std::string line;
    if (!refusal.field.empty()) {
        line = "поле " + refusal.field;
        // A box is named unless its message names it already.
        const std::string quantity = "«" + std::string(Quantity(refusal.field)) + "»";
        if (Find(refusal.field) ||
            (quantity.size() > 4 && refusal.message.find(quantity) == std::string::npos))
            line += " " + quantity;
        line += ": ";
    }
    for (const char c : Message(refusal))
        line += c == '\r' || c == '\n' ? ' ' : c;
    return line;
}

} // namespace

std::string RefusalText(const Refusal& refusal, Shown shown) {
    switch (shown) {
    case Shown::Window:
        if (refusal.kind != Refusal::Kind::Entry) return refusal.message;
        return refusal.message + FieldNamed(refusal);
    case Shown::Message:
        return Message(refusal);
    case Shown::Line:
        return Line(refusal);
    }
    return refusal.message;
}

std::optional<Refusal> ReadInput(const TypedEntries& typed, InputRecord& record, Upto upto,
                                 std::span<const std::string_view> required) {
    try {
        return ReadChecked(typed, upto, required, record);
    } catch (const GearError& error) {
        // The diameters the program wrote itself failing to read back: still
        // one message.
        return Refused({}, error.what(), Refusal::Kind::Calculation);
    }
}

std::variant<InputRecord, Refusal> ReadInput(const TypedEntries& typed, Upto upto,
                                             std::span<const std::string_view> required) {
    // Read where it is returned, by the one return that lets it be.
    std::variant<InputRecord, Refusal> read(std::in_place_index<0>);
    if (auto refused = ReadInput(typed, std::get<0>(read), upto, required))
        read = std::move(*refused);
    return read;
}

} // namespace gear::entries
