// The shortest text of a double that reads back to it, as the JSON results
// write their numbers.
#pragma once

namespace gear::file {

// Room ShortestNumber needs: "-2.2250738585072014e-308", and room past the
// text for the sixteen-byte stores it writes its digits with.
inline constexpr int ShortestNumberRoom = 64;

// Writes `value` (finite) at `first` exactly as std::to_chars(first, last,
// value) does, byte for byte, and returns the end. The decimal digits come
// from Dragonbox (fmt), several times faster than to_chars's own search;
// the choice between the fixed and the exponent form is to_chars's: the
// shorter, fixed on a tie. Whole numbers of 2^53 and more, whose fixed form
// needs the exact binary expansion, are left to to_chars itself.
char* ShortestNumber(char* first, double value);

} // namespace gear::file
