// The one way from the typed entries to the input of a calculation. The
// window, the map window, calculation files, the batch and the command line
// all come here, so that an entry is refused with the same field and message
// wherever it was typed.
#pragma once

#include "entries.h"
#include "entry_names.h"
#include "store_calculation.h"
#include "tooth_form.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace gear::entries {

// The names' slots, for IndexOf below.
namespace name_slots {

// A name of at most eight bytes as one integer, its bytes in order and
// zeros after them, so that names compare in one step; 0 for a longer one.
constexpr std::uint64_t PackedName(std::string_view name) {
    if (name.empty() || name.size() > 8) return 0;
    std::uint64_t packed = 0;
    if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
        // The same integer by two loads that may overlap, where they hold the
        // same bytes at the same places: a batch packs some forty names a
        // pair, and a copy of a length known only then was a call.
        const char* const p = name.data();
        const std::size_t n = name.size();
        if (n >= 4) {
            std::uint32_t low = 0, high = 0;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + n - 4, 4);
            return low | std::uint64_t{high} << (8 * (n - 4));
        }
        const auto byte = [&](std::size_t i) {
            return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        };
        return byte(0) | byte(n / 2) | byte(n - 1);
    }
    for (std::size_t i = 0; i < name.size(); ++i)
        packed |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
    return packed;
}

// Every name packed. Every file read and every calculation looks its twenty
// names up, each among twenty.
inline constexpr auto PackedNames = [] {
    std::array<std::uint64_t, Names.size()> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i)
        packed[i] = PackedName(Names[i]);
    return packed;
}();
static_assert(std::find(PackedNames.begin(), PackedNames.end(), 0) == PackedNames.end(),
              "every entry's name fits in eight bytes");

// A name's slot among 64 by its packed bytes times a factor, the top six
// bits of the product: a batch looks up some forty names a pair, and the
// scan compared half the table each time.
constexpr std::size_t SlotOf(std::uint64_t packed, std::uint64_t factor) {
    return static_cast<std::size_t>((packed * factor) >> 58);
}

// The first odd factor of a fixed sequence that gives every name a slot of
// its own.
inline constexpr std::uint64_t SlotFactor = [] {
    for (std::uint64_t factor = 0x9E3779B97F4A7C15u;; factor += 0x2545F4914F6CDD1Eu) {
        std::array<bool, 64> taken{};
        bool distinct = true;
        for (const std::uint64_t packed : PackedNames) {
            bool& slot = taken[SlotOf(packed, factor)];
            distinct = distinct && !slot;
            slot = true;
        }
        if (distinct) return factor;
    }
}();

inline constexpr std::uint8_t NoName = 0xFF;
static_assert(Names.size() < NoName);

inline constexpr auto NameSlots = [] {
    std::array<std::uint8_t, 64> byName{};
    byName.fill(NoName);
    for (std::size_t i = 0; i < PackedNames.size(); ++i)
        byName[SlotOf(PackedNames[i], SlotFactor)] = static_cast<std::uint8_t>(i);
    return byName;
}();

} // namespace name_slots

// The index of `name` in Names, if it is one. Inline: the batch looks up some
// forty names a pair, and the call was half the cost.
inline std::optional<std::size_t> IndexOf(std::string_view name) {
    using namespace name_slots;
    const std::uint64_t packed = PackedName(name);
    if (packed == 0) return std::nullopt;
    const std::size_t i = NameSlots[SlotOf(packed, SlotFactor)];
    // The length too: a zero byte inside a name packs as its end.
    if (i != NoName && PackedNames[i] == packed && Names[i].size() == name.size()) return i;
    return std::nullopt;
}

// A drop-down box: what its message calls it and the texts it offers.
struct Choice {
    std::string_view name;
    std::string_view quantity;
    std::span<const std::string_view> items;
};
const Choice* FindChoice(std::string_view name);

// What a message calls the entry or box `name`; empty for an unknown name.
std::string_view Quantity(std::string_view name);

// The entries as typed, unconverted, with what else decides which of them take
// part: the variant, the ticked sections and the separator of the number texts.
struct TypedEntries {
    std::array<std::string, Names.size()> texts; // in the order of Names
    bool centreDistanceGiven = false;            // rb1; otherwise rb2, the shifts are given
    // sections[n] for chbPn, n = 2..8; 0 and 1 unused (section 1 is always on).
    std::array<bool, 9> sections{true, true, true, true, true, true, true, true, true};
    char separator = '.';

    // The text of an entry by its name; nullptr for an unknown name.
    std::string* Text(std::string_view name);
    const std::string* Text(std::string_view name) const;

    bool operator==(const TypedEntries&) const = default;
};

// How far the entries are read: the wizard reads them page by page.
enum class Upto {
    GearPage, // the entries of the gear-data page
    RackPage, // and of the rack page
    Pair,     // and the basic geometry of the pair, checked that it can be made
    Measuring // and the measuring diameters against the tip and root diameters
};

// What a calculation starts from.
struct InputRecord {
    TGearInput input;
    form::TipModification modification = form::TipModification::None;
    // From Upto::Pair on: the basic geometry; the tip and root diameters of
    // it as the sections page shows them (Da1, Da2, Df1, Df2), and the range
    // each gear's measuring diameter must lie in.
    StoreCalculation basic;
    std::array<std::string, 4> tipRoot;
    std::array<MeasuringRange, 2> measuringRanges;
    // From Upto::Measuring on.
    MeasuringDiameters dy;
    // The directions of the pinion and the wheel as their list spells them
    // ("Правое" for " правое"), for every output that writes a hand; empty
    // for a box not read.
    std::array<std::string_view, 2> hands{};
};

// Why the entries give no calculation.
struct Refusal {
    enum class Kind {
        Entry,      // `field` names the entry
        Pair,       // the pair cannot be made
        Calculation // a fault of the basic geometry itself
    };
    Kind kind = Kind::Entry;
    std::string field; // for a calculation's fault, the entry it blames, if one
    std::string message;
    // For a pair that cannot be made: the entry most likely to mend it.
    std::string_view mend;
    // The entries as far as they were read before the refused one.
    TGearInput read;
    // The entry's text was no number: the window's message points at the
    // highlighted field, other places quote the text instead.
    bool notANumber = false;
    std::string typed;
};

// Where a refusal is shown, which decides its words.
enum class Shown {
    Window,  // a message box over the window, with the refused field highlighted
    Message, // the message beside the field's name, as a JSON answer gives both
    Line     // one line of a terminal: the field and what is wrong with it
};

// The one text of `refusal` for where it is shown. The window's messages are
// the program's own; a text that is no number is quoted elsewhere, since no
// field is highlighted there; a line names the field and runs the message's
// lines together.
std::string RefusalText(const Refusal& refusal, Shown shown);

// The input record of `typed`, or its first refused entry: the entries page by
// page, each by its rules, the variant not chosen and a modification not
// chosen as zeros; the directions after the gear data (they must agree with
// the helix angle), the modification's box before its entries; every number
// with either decimal mark, every box by its list with blanks around and the
// letters' case not counting. From Upto::Pair on, a gear whose involute
// begins above its tip is refused on the rack's boundary height. An entry
// outside `required` (all when empty) that is refused counts as 0 instead.
std::variant<InputRecord, Refusal> ReadInput(const TypedEntries& typed, Upto upto = Upto::Measuring,
                                             std::span<const std::string_view> required = {});
// The same into `record`, an InputRecord as constructed: the refusal, or
// nothing and `record` read (after a refusal it holds what was read so far).
// For a value that keeps the record (CalculatePair): neither moved nor copied.
std::optional<Refusal> ReadInput(const TypedEntries& typed, InputRecord& record,
                                 Upto upto = Upto::Measuring,
                                 std::span<const std::string_view> required = {});

} // namespace gear::entries
