// The solids through OpenCASCADE: each body built and checked, then all of
// them composed as the text of one STEP file (AP214). Built only into the
// plug-in (libkorvel-solid.so) and the tests that measure its solids.
#pragma once

#include "solid_body.h"

#include <functional>
#include <string>
#include <vector>

class TopoDS_Shape;

namespace gear::solid {

// Told the share of the work done (0 to 1); false stops the work.
using Progress = std::function<bool(double done)>;

// The body as one solid; throws std::runtime_error (a Russian line) when
// OpenCASCADE builds none or its checker finds the solid invalid.
TopoDS_Shape BuildSolid(const GearBody& body);

// The STEP text of the bodies, one solid each, or why not.
struct StepText {
    std::string text;
    std::string refusal; // one Russian line, empty when composed
    bool stopped = false;
};
StepText ComposeStep(const std::vector<GearBody>& bodies, const Progress& progress = {});

} // namespace gear::solid
