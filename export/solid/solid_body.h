// One gear body as the solids are built from it: standard C++ only, shared by
// the programs (which compose the bodies) and the plug-in that builds them.
#pragma once

#include "tooth_form.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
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

// The loft of a helical body takes a section for at most this much twist,
// and at least six: OpenCASCADE approximates the sections along Z by one
// polynomial of degree five whatever their number, so sections a degree
// apart bought nothing but time (27 of them for the start pinion took 0.6 s of
// its 0.9 s) and six give the same surfaces within the outline's fit.
inline constexpr double TwistPerSection = 5.0 * std::numbers::pi / 180.0;
inline int LoftSteps(double twist) {
    return std::max(5, static_cast<int>(std::ceil(std::abs(twist) / TwistPerSection)));
}

// What building the body costs, in points of the outline times the sections
// they are lofted through (one for a straight body): time and memory grow
// with it. The start pinion is 3 933 points through 7 sections.
inline double BuildCost(const GearBody& body) {
    const double points = static_cast<double>(body.outline.size());
    return body.twist == 0 ? points : points * (LoftSteps(body.twist) + 1);
}

} // namespace gear::solid
