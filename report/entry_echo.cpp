// The typed entries as the header block echoes them.
#include "header_block.h"

#include "entry_input.h"
#include "member_count.h"

#include <algorithm>

namespace gear {

namespace {

struct Echo {
    std::string_view name;
    std::string EntryTexts::*text;
};

using T = EntryTexts;
constexpr Echo Echoes[] = {
    {"eZ1", &T::eZ1},   {"eZ2", &T::eZ2},   {"eM", &T::eM},         {"eB", &T::eB},
    {"eAw", &T::eAw},   {"eX1", &T::eX1},   {"eX2", &T::eX2},       {"eB1", &T::eB1},
    {"eB2", &T::eB2},   {"eA", &T::eA},     {"eHa", &T::eHa},       {"eHl", &T::eHl},
    {"eC", &T::eC},     {"eHg", &T::eHg},   {"eD", &T::eD},         {"cbN1", &T::cbN1},
    {"cbN2", &T::cbN2}, {"cbM", &T::cbM},   {"cbPair", &T::cbPair}, {"eZ0", &T::eZ0},
    {"eX0", &T::eX0},   {"eDa0", &T::eDa0},
};

// The measuring diameters are no part of the header.
// Nor is the ring's rim, a matter of its drawings only.
constexpr std::string_view NotEchoed[] = {"eDy1", "eDy2", "eDr2"};

// Every entry of the list of names is echoed or named as not echoed, once.
static_assert(std::size(Echoes) + std::size(NotEchoed) == entries::Names.size());
static_assert([] {
    for (const std::string_view name : entries::Names) {
        int found = 0;
        for (const Echo& echo : Echoes)
            found += echo.name == name;
        for (const std::string_view skipped : NotEchoed)
            found += skipped == name;
        if (found != 1) return false;
    }
    return true;
}());

// And the header's texts are those echoed, with the variant and the kind.
static_assert(MemberCount<EntryTexts>() == std::size(Echoes) + 2);

} // namespace

EntryTexts EntryTextsOf(const entries::TypedEntries& typed) {
    EntryTexts texts;
    for (const Echo& echo : Echoes) {
        const std::string& text = *typed.Text(echo.name);
        texts.*echo.text = text;
        // A box's choice as its list spells it, as the entries read it.
        if (const entries::Choice* choice = entries::FindChoice(echo.name))
            if (const auto index = entries::ChoiceIndex(choice->items, text))
                texts.*echo.text = std::string(choice->items[*index]);
    }
    texts.rb1 = typed.centreDistanceGiven;
    texts.internal = entries::ChoiceIndex(entries::PairKinds, *typed.Text("cbPair")) == 1u;
    return texts;
}

} // namespace gear
