// Each gear as a solid for CAD: the cut transverse outline extruded over the
// face width, twisted along the helix for a helical gear, written as STEP
// (AP214) through OpenCASCADE. Millimetres, the gear's axis on Z, the face
// centred on the origin.
#pragma once

#include "checked_file.h"
#include "gear_data.h"
#include "tooth_form.h"

#include <optional>
#include <string>
#include <vector>

class TopoDS_Shape; // OpenCASCADE's, for the writer and the tests that measure it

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

// The turn of the section over the face width b: b tan(beta) / r with r the
// reference radius; its sign from the hand.
double TwistOver(double faceWidth, double beta, double referenceDiameter, Hand hand);

// The body of one gear of a calculated pair, on its own at the origin.
GearBody BodyOf(const TGearResults& g, form::Member member, Hand hand, form::TipModification tip,
                double chordTolerance);

// Both gears in mesh as the mesh view shows them: the pinion at the origin,
// the wheel at the centre distance on +X, turned so that the teeth engage.
std::vector<GearBody> PairBodies(const TGearResults& g, Hand pinionHand, Hand wheelHand,
                                 form::TipModification tip, double chordTolerance);

// Writes the bodies, one solid each, to `path` through the checked writer: an
// old file is replaced only by a complete one. Gives nothing when written,
// otherwise why not (without the file's name).
std::optional<file::WriteRefusal> WriteStep(const std::string& path,
                                            const std::vector<GearBody>& bodies);

// The body as one solid; throws std::runtime_error (a Russian line) when
// OpenCASCADE builds none or its checker finds the solid invalid.
TopoDS_Shape BuildSolid(const GearBody& body);

// The hand a direction box's text names; nullopt for any other text.
std::optional<Hand> HandOf(const std::string& directionText);

} // namespace gear::solid
