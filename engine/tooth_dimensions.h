// Tooth dimensions for making and measuring the pair: transverse profile,
// constant chord, common normal, chordal thickness, dimension over rollers,
// pitches and the meshing quality checks.
#pragma once

#include "basic_angles.h"
#include "gear_data.h"

#include <array>
#include <cstdint>

namespace gear {

// Computes every block from the basic geometry and measuring diameters in the
// store `g`, in the fixed order, into it. May raise the face widths of a
// helical pair. Arithmetic faults end it at the faulting step with the steps
// before kept; a search that would not end raises SearchLimitError.
void CalcToothDimensions(TGearResults& g);
// The same with the functions of the angles its basic geometry took.
void CalcToothDimensions(TGearResults& g, const BasicAngles& taken);

// Common normal over zw spanned teeth of a gear with shift x and z teeth (mm):
// W = m cos(alpha) (pi (zw - 0.5) + 2 x tan(alpha) + z inv(alpha_t)).
// Module, profile angle and inv(alpha_t) come from the store.
double CommonNormalLength(const TGearResults& g, double zw, double x, double z);

// Curvature radius of the profile where a common normal of length w (mm)
// touches it: w / (2 cos(beta_b)), with beta_b from the store.
double RhoAtCommonNormal(const TGearResults& g, double w);

// The spanned-teeth number from its estimate t: t rounded to the nearest
// whole number, an exact half to the even neighbour; at least 3 when the
// circle d + 2 x m lies on or inside the base circle.
double SpannedTeethFromEstimate(double t, bool withinBase);

// The face-width step of a helical pair: raises the face width b (mm) in
// steps of 0.5 mm until b / s >= w, so that a common normal of length w fits
// on the face at the base helix slope s = sin(beta_b); sets faceWidthOk.
void FaceWidthStep(double s, double w, double& b, Flag& faceWidthOk);

// Most passes the spanned-teeth moves of one gear and the face-width step of
// one face may take. A sound gear pair needs a handful; these bounds allow
// millions and still end a hopeless search (a module that is not positive,
// a profile angle of 90 degrees or more, a NoValue far off) within tens of
// milliseconds, instead of freezing the window.
inline constexpr long SpannedTeethWorkLimit = 2'000'000;
inline constexpr long FaceWidthWorkLimit = 2'000'000;

// An external gear 1 (the pinion or the shaper cutter) in mesh inside a ring
// gear 2: teeth, tip and base diameters (transverse, mm), centre distance
// (mm) and working pressure angle (radians).
struct RingMesh {
    double z1 = 0, da1 = 0, db1 = 0;
    double z2 = 0, da2 = 0, db2 = 0;
    double aw = 0, alphaTw = 0;
};

// No tip (trochoid) interference as gear 1 enters and leaves the ring's
// mesh: SDP-SI "Elements of Metric Gear Technology", section 5, eq. (5-6) to
// (5-8). Tip circles that do not cross fail.
bool FreeOfTipInterference(const RingMesh& m);

// No trimming of the ring's teeth when gear 1 is moved into mesh radially
// (the shaper cutter's radial feed, or the pinion assembled radially): SDP-SI
// ibid., eq. (5-9), (5-10). A root of a negative number fails.
bool FreeOfRadialTrimming(const RingMesh& m);

// Measuring roller diameters (mm), strictly ascending.
inline constexpr int RollerDiameterCount = 104;
extern const std::array<double, RollerDiameterCount> RollerDiameters;

// The roller diameter of the table nearest to 1.7 m (m the module in mm); an
// exact tie goes to the larger one, a module beyond the table to its largest.
double PickRollerDiameter(double m);

// The auxiliary angle theta >= 0 (radians) of the dimension over rollers of a
// helical gear with an odd teeth number: theta = tanBetaD^2 sin(halfPitch +
// theta), met by a search upward from 0 on a degree grid that never steps
// back. tanBetaD is the tangent of the helix angle on the roller-centre
// circle, halfPitch = pi / z in radians.
double SolveRollerAuxAngle(double tanBetaD, double halfPitch);

// Dimension over rollers (mm) of a helical gear with an odd teeth number z,
// the roller-centre circle dd and the tangent tb of the helix angle on it,
// with the store's roller diameter; stores HalfPitchAngle and AuxAngle in it.
double OddHelicalSpanOverRollers(TGearResults& g, double dd, double tb, std::int32_t z);

// The three steps of the dimension over rollers of one gear, with the
// store's roller diameter RollerD on its rack and helix (M, Alpha, Beta,
// AlphaT, InvAlphaT): the profile angle on the roller-centre circle of a
// gear with z teeth and shift x (radians), that circle's diameter from the
// reference diameter d, and the span over the rollers (mm), which for an odd
// helical gear stores HalfPitchAngle and AuxAngle in the store.
double RollerCentreAngle(const TGearResults& g, std::int32_t z, double x);
// The same for the ring gear of an internal pair (z2, x2 of the store).
double RingRollerCentreAngle(const TGearResults& g);
double RollerCentreDiameter(const TGearResults& g, double d, double alphaD);
double SpanOverRollers(TGearResults& g, std::int32_t z, double dd, double alphaD);

} // namespace gear
