// The names of every entry, written once: the window's controls, the keys of
// calculation files, the header block and the readers all take them from
// here or are checked against them when compiling.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace gear::entries {

// Every entry a calculation is typed in: the text entries in the order of the
// table, then the drop-down boxes. The table (entries.cpp) is checked against
// this list when compiling; every other list of names is taken from here.
// The shaper cutter of an internal pair's ring came after the others, so
// that the entries every file before it holds keep their places.
// The ring's rim diameter came after the cutter.
inline constexpr std::array<std::string_view, 25> Names = {
    "eZ1", "eZ2",  "eM",   "eB",   "eAw",  "eX1", "eX2",   "eB1",  "eB2",
    "eA",  "eHa",  "eHl",  "eC",   "eHg",  "eD",  "eDy1",  "eDy2", "eZ0",
    "eX0", "eDa0", "eDr2", "cbN1", "cbN2", "cbM", "cbPair"};
// The drop-down boxes come last.
inline constexpr std::size_t ChoiceCount = 4;
inline constexpr std::size_t TextEntryCount = Names.size() - ChoiceCount;

} // namespace gear::entries
