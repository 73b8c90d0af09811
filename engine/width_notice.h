// What the calculation changed of the typed entries without being asked: the
// face width of a helical gear raised, in steps of 0.5 mm, until the common
// normal fits on its face. Every output that uses the widths states them.
#pragma once

#include "gear_data.h"
#include "gear_input.h"

#include <string>
#include <vector>

namespace gear {

// One Russian sentence per raised width, pinion first, numbers written with
// `separator`: which width, from what to what and why. None when both
// widths are as typed (`typed` is the input, `g` a calculated store).
std::vector<std::string> RaisedWidthNotices(const TGearInput& typed, const TGearResults& g,
                                            char separator);

// The widths a drawing or a solid of the pair uses, as one line: "Ширина
// венца: шестерни b1 = 105,000 мм, колеса b2 = 141,000 мм (увеличена с
// 100,000 мм)."
std::string WidthsUsed(const TGearInput& typed, const TGearResults& g, char separator);

} // namespace gear
