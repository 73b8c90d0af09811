// The internal gear's (the ring's) transverse tooth form as a shaper cutter
// makes it, and the one way to cut a tooth form with either generating tool.
//
// The ring's outline is the inner boundary of its material: its tip circle is
// its SMALLEST circle and its root circle its LARGEST. In the `ToothForm` of a
// ring `tipDiameter` is therefore the smallest diameter of the outline (da2),
// `rootDiameter` the largest (df2 = 2 aw0 + da0), and `formDiameter` the
// largest diameter of the involute flank (where the fillet the cutter's tip
// rounding leaves begins). The tooth lies centred on the +x axis from the
// middle of the space below it to the middle of the space above it, as for a
// rack-cut gear; the ring's material lies outside the outline.
#pragma once

#include "tooth_form.h"

#include <variant>

namespace gear::form {

// The shaper cutter and the ring blank it cuts; plain numbers, lengths in mm,
// angles in radians. The cutter is an external involute gear of the ring's
// module and profile angle; a helical ring is cut by a helical cutter of the
// same helix, and its transverse section is what is cut here.
struct CutterSetup {
    double m = 0;     // normal module
    double alpha = 0; // normal profile angle
    double beta = 0;  // helix angle; the transverse section is cut
    int z0 = 0;       // cutter's teeth
    double x0 = 0;    // cutter's shift coefficient
    double da0 = 0;   // cutter's tip diameter
    // Radius of the rounding between the cutter's tip circle and its flanks,
    // in the transverse section; 0 = a sharp corner.
    double tipRadius = 0;
    // Cutter's root diameter; below its base circle the cutter's flank runs
    // radially down to it. 0 takes da0 - 5 m (a tooth 2.5 m deep, the ring's
    // 2.25 m and room below it).
    double df0 = 0;
    int z = 0;     // ring's teeth
    double x = 0;  // ring's shift coefficient (x > 0 widens its spaces)
    double da = 0; // ring's tip diameter (the blank's bore)
};

// The machine mesh of the cutter with the ring (GOST 19274-73; Bolotovsky):
// inv(alpha_tw0) = 2 (x - x0) tan(alpha) / (z - z0) + inv(alpha_t),
// aw0 = m (z - z0) cos(alpha_t) / (2 cos(beta) cos(alpha_tw0)),
// df = 2 aw0 + da0.
struct MachineMesh {
    double alphaT = 0;   // transverse profile angle
    double alphaTw0 = 0; // machine pressure angle, transverse
    double aw0 = 0;      // machine centre distance
    double df = 0;       // ring's root diameter, as the cutter's tip reaches
};

// Throws std::domain_error (Russian words) when the cutter and the ring make
// no machine mesh: teeth, module or angles out of range, z - z0 < 1, or no
// machine pressure angle.
MachineMesh MachineMeshOf(const CutterSetup& setup);

// The ring's tooth form: the exact envelope of the cutter's teeth (the
// involute flanks, the tip rounding, the tip circle and the flank below the
// base circle) rolling with the ring at aw0, bounded by the blank's tip
// circle da. Every position of the cutter's teeth counts, not only those
// near the pitch point, so a tooth's tip corners taken away as the cutter's
// teeth enter or leave the mesh appear in the outline (`trimmed`). Other flags
// in the ring's meaning:
// - `undercut`: the cutter's flank below its base circle cut into the ring's
//   involute next to its tip (the ring's tip lies past the machine mesh's
//   interference point N0);
// - `reliefDiameter`: with trimming or such a cut, the smallest diameter of
//   the ring's involute (where it leaves the tip side); 0 when the involute
//   reaches the tip circle;
// - `pointed`: the flanks meet outside the blank's tip circle;
// - `fullRoundTip`: never set (a rounding too large for the cutter's tip is
//   refused).
// Throws std::domain_error, with the reason in Russian words for the user, for
// data that cut no ring (those of MachineMeshOf, a tolerance below 1e-6 mm, a
// tip rounding the cutter's tooth cannot hold, a cutter's tip inside its base
// circle, a blank's bore not inside the root circle).
ToothForm CutToothForm(const CutterSetup& setup, double chordTolerance = DefaultChordTolerance);

// The same with one tooth only (`outline` left empty).
ToothForm CutOneTooth(const CutterSetup& setup, double chordTolerance = DefaultChordTolerance);

// The ring of a calculated internal pair as its cutter cuts it: the store's
// module, angles, cutter (Z0, X0, Da0 as used) and ring (Z2, X2, Da2). The
// cutter's tip is sharp: its rounding is no entry, and a sharp tip cuts the
// deepest fillet, the one the calculation's root diameter 2 aw0 + da0 names.
CutterSetup CutterSetupOf(const TGearResults& g);

// The ring's rim diameter as drawn: the typed one, or for 0 the start value
// df2 + 6 m, a rim 3 m thick under the tooth spaces. ISO 6336-3 takes a rim
// at least 1.2 tooth depths thick (2.7 m for a tooth 2.25 m deep) as not
// weakening the tooth root; 3 m keeps that with room for the drawing's
// tolerance. A start for the drawing, not a strength check.
double RimDiameterOf(const TGearResults& g, double typed);

// Either generating tool: the rack (an external gear) or the shaper cutter
// (an internal gear).
using GeneratingTool = std::variant<CuttingSetup, CutterSetup>;

inline ToothForm CutToothForm(const GeneratingTool& tool,
                              double chordTolerance = DefaultChordTolerance) {
    return std::visit([&](const auto& setup) { return CutToothForm(setup, chordTolerance); }, tool);
}

inline ToothForm CutOneTooth(const GeneratingTool& tool,
                             double chordTolerance = DefaultChordTolerance) {
    return std::visit([&](const auto& setup) { return CutOneTooth(setup, chordTolerance); }, tool);
}

} // namespace gear::form
