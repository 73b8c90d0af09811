// The transverse tooth form of each gear as the generating rack cuts it: the
// exact envelope of the rack rolling on the reference circle, with the root
// fillet it leaves, any undercut, the tip circle of the blank and a relieved
// tip when the rack is modified. Lengths in mm, the gear's centre at the origin.
#pragma once

#include "gear_data.h"

#include <vector>

namespace gear::form {

// The line of the tip modification chosen on the rack page; the store keeps
// only its height and depth, so the kind travels beside it.
enum class TipModification {
    None,     // "Без модификации"
    Straight, // "Прямая"
    Rounded,  // "Закругленная"
};

enum class Member { Pinion, Wheel };

struct Point {
    double x = 0, y = 0;
};

// Largest deviation between the polyline and the true curve (mm).
inline constexpr double DefaultChordTolerance = 0.001;

// The generating rack in its normal section, in modules, and the blank it cuts.
struct CuttingSetup {
    double m = 0;         // normal module
    double alpha = 0;     // profile angle (rad)
    double beta = 0;      // helix angle (rad); the transverse section is cut
    double haStar = 0;    // addendum: the rack's root line lies this far out
    double hlStar = 0;    // boundary height of the straight flank
    double cStar = 0;     // clearance: the rack's tip cuts ha* + c* deep
    double hgStar = 0;    // height of the tip modification next to the root line
    double deltaStar = 0; // depth of the tip modification at the root line
    TipModification modification = TipModification::None;
    int z = 0;     // teeth
    double x = 0;  // shift coefficient
    double da = 0; // tip diameter of the blank (mm)
};

struct ToothForm {
    // One tooth centred on the +x axis, counter-clockwise from the middle of
    // the space below it (angle -pi/z) to the middle of the space above it.
    std::vector<Point> tooth;
    // All teeth, counter-clockwise, closed: the last point joins the first
    // (which is not repeated).
    std::vector<Point> outline;
    bool undercut = false; // the fillet cuts into the involute
    bool pointed = false;  // the flanks meet below the tip circle
    // The rack's fillet did not fit on its tip and was limited to the full
    // round: the two fillets meet in the middle of the rack tooth's tip.
    bool fullRoundTip = false;
    // A ring's teeth lost material outside the cutter's regular envelope:
    // their tip corners were taken by a cutter's tooth entering or leaving
    // the mesh (tooth_form_cutter.h). The rack never sets it.
    bool trimmed = false;
    double formDiameter = 0;   // where the involute flank starts (mm)
    double reliefDiameter = 0; // where the tip relief starts; 0 without one
    double tipDiameter = 0;    // largest diameter of the outline
    double rootDiameter = 0;   // smallest diameter of the outline
};

// The setup of one gear of a calculated pair (the store's rack and blank).
CuttingSetup SetupOf(const TGearResults& g, Member member, TipModification modification);

// The cut tooth form; throws std::domain_error, with the reason in Russian
// words for the user, for data that cut no gear (module, teeth or tolerance
// not positive, profile angle outside (0, 90), a rack tooth pointed before
// its full depth, a tip relief the rack's flank cannot hold).
ToothForm CutToothForm(const CuttingSetup& setup, double chordTolerance = DefaultChordTolerance);

// The same with one tooth only (`outline` left empty): a wheel of many
// thousand teeth has a whole outline of gigabytes, and a view of it needs
// only the teeth it shows.
ToothForm CutOneTooth(const CuttingSetup& setup, double chordTolerance = DefaultChordTolerance);

inline ToothForm CutToothForm(const TGearResults& g, Member member,
                              TipModification modification = TipModification::None,
                              double chordTolerance = DefaultChordTolerance) {
    return CutToothForm(SetupOf(g, member, modification), chordTolerance);
}

// The rounded tip of the basic rack: the largest fillet radius (in modules)
// that keeps the straight flank down to the boundary height,
// rho_f* = (2 ha* + c* - hl*) / (1 - sin(alpha)); 0 means a sharp corner.
double RackTipRadius(double haStar, double hlStar, double cStar, double alpha);

} // namespace gear::form
