// One gear body as the solids are built from it: standard C++ only, shared by
// the programs (which compose the bodies) and the plug-in that builds them.
#pragma once

#include "tooth_form.h"

#include <string>
#include <vector>

namespace gear::solid {

// The hand of the helix as the direction boxes give it.
enum class Hand { Straight, Right, Left };

// One gear body: the outline of its mid section and how it runs along Z.
struct GearBody {
    std::string name;                 // the product's name in the STEP file
    std::vector<form::Point> outline; // closed, counter-clockwise, centre at the origin
    double faceWidth = 0;             // mm
    // The turn of the section over the whole width (rad), counter-clockwise
    // looking down on +Z; positive for a right hand.
    double twist = 0;
    // Where the axis stands and how far the body is turned about it.
    double centreX = 0, centreY = 0;
    double turn = 0; // rad
};

} // namespace gear::solid
