// The cut tooth outlines handed to CAD and to the wire-EDM shop: DXF through
// dxflib, SVG by a writer of our own. Millimetres, each gear's centre at the
// origin, one closed polyline per gear. Both give the file's bytes, the same
// for the same outlines; the checked writer puts them in place.
#pragma once

#include "tooth_form.h"

#include <string>
#include <vector>

namespace gear::cad {

// Layer names in ASCII: the files are AutoCAD 2000 DXF, whose names are in
// the reader's code page, so Cyrillic names come out garbled in LibreOffice
// and need the code page right in ezdxf; ASCII reads the same everywhere.
inline constexpr const char* PinionLayer = "PINION";
inline constexpr const char* WheelLayer = "WHEEL";
// The outer circle of an internal gear's ring.
inline constexpr const char* RimLayer = "RIM";

struct GearOutline {
    std::string layer;
    std::vector<form::Point> points; // closed: the last point joins the first
};

// A circle about the origin as a closed polygon whose chords stray from it
// by at most `chordTolerance`, its first point on +x.
std::vector<form::Point> CirclePoints(double radius, double chordTolerance);

// The wheel's outlines moved into mesh with the pinion's at the origin: the
// wheel's centre at aw on +x (an external wheel) or at -aw (a ring, which
// holds the pinion inside it), turned so that a space of each faces a tooth
// of the other on the line of centres, as the pair runs at aw.
void PlaceInMesh(const TGearResults& g, std::vector<GearOutline>& wheel);

// Each outline as a closed LWPOLYLINE on its own layer, AutoCAD 2000 DXF.
std::string DxfText(const std::vector<GearOutline>& outlines);

// The same outlines as SVG paths, y upwards as in the drawing, the document's
// width and height its view box in millimetres. Coordinates to the nanometre,
// so that the finest chord tolerance holds at any size.
std::string SvgText(const std::vector<GearOutline>& outlines);

} // namespace gear::cad
