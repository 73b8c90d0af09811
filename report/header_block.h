// The header block of an exported report: a framed banner, then the entry
// fields as they were typed behind their labels.
#pragma once

#include <string>
#include <vector>

namespace gear {

namespace entries {
struct TypedEntries;
} // namespace entries

// The entry fields as they stand at the moment of the export, unconverted;
// for the combo boxes the text they show.
struct EntryTexts {
    std::string eZ1, eZ2, eB1, eB2, cbN1, cbN2, eM, eB;
    bool rb1 = false; // the centre distance is given: eAw instead of eX1, eX2
    std::string eAw, eX1, eX2;
    std::string eA, eHa, eHl, eC;
    std::string cbM, eHg, eD;
    // The kind of pair as its list spells it, and the ring's shaper cutter,
    // echoed for an internal pair only.
    std::string cbPair, eZ0, eX0, eDa0;
    bool internal = false; // cbPair chose «Внутреннее зацепление»
};

// The entry texts of `typed` as the header block echoes them.
EntryTexts EntryTextsOf(const entries::TypedEntries& typed);

// The header block: a framed banner, then the entry texts behind their labels;
// 39 lines with the shift coefficients given, 38 with the centre distance;
// an internal pair's banner names its standard, and five lines more give the
// kind of pair and the cutter.
std::vector<std::string> HeaderBlock(const EntryTexts& entries);

// Lines joined as a text control copies them: CR LF after every line.
std::string JoinCrLf(const std::vector<std::string>& lines);

} // namespace gear
