// The engine's results store: everything one calculation knows. Each
// calculation owns its store; the routines are given it.
#pragma once

#include "gear_input.h"

#include <cstdint>

namespace gear {

// The value the guarded trigonometric functions give outside their domain.
// It is an ordinary number: nothing tests for it, later formulas use it.
inline constexpr double NoValue = 99999.0;

using Flag = std::uint8_t;

// Everything a calculation knows: inputs as used (integers, radians), the
// measuring diameters, each computed quantity and the check flags.
// Suffix 1 is the pinion, 2 the wheel. Lengths in mm, angles in radians.
struct TGearResults {
    std::int32_t Z1 = 0, Z2 = 0;
    double M = 0;
    double Alpha = 0;
    double Beta = 0;
    double HaStar = 0, HlStar = 0, CStar = 0;
    double HgStar = 0, DeltaStar = 0;
    double Aw = 0;
    double X1 = 0, X2 = 0;
    double B1 = 0, B2 = 0;
    double Dy1 = 0, Dy2 = 0;
    double A = 0;
    double AlphaT = 0, InvAlphaT = 0;
    double AlphaTw = 0, InvAlphaTw = 0;
    double XSum = 0;
    double AuxAngle = 0;
    double H1 = 0, H2 = 0;
    double PsiYv1 = 0, PsiYv2 = 0;
    double Sy1 = 0, Sy2 = 0;
    double Hay1 = 0, Hay2 = 0;
    double D1 = 0, D2 = 0;
    double U = 0;
    double Dw1 = 0, Dw2 = 0;
    double Y = 0;
    double DeltaY = 0;
    double Da1 = 0, Da2 = 0;
    double Df1 = 0, Df2 = 0;
    double Db1 = 0, Db2 = 0;
    double Sc1 = 0, Sc2 = 0;
    double RhoS1 = 0, RhoS2 = 0;
    double RhoP1 = 0, RhoP2 = 0;
    double BetaB = 0;
    double AlphaA1 = 0, AlphaA2 = 0;
    double AlphaTy1 = 0, AlphaTy2 = 0;
    double Hc1 = 0, Hc2 = 0;
    double AlphaX1 = 0, AlphaX2 = 0;
    double Zw1 = 0, Zw2 = 0;
    double W1 = 0, W2 = 0;
    double RhoW1 = 0, RhoW2 = 0;
    double Sty1 = 0, Sty2 = 0;
    double RhoA1 = 0, RhoA2 = 0;
    double RollerD = 0;
    double AlphaD1 = 0, AlphaD2 = 0;
    double DD1 = 0, DD2 = 0;
    double RhoM1 = 0, RhoM2 = 0;
    double Md1 = 0, Md2 = 0;
    double BetaY1 = 0, BetaY2 = 0;
    double Sny1 = 0, Sny2 = 0;
    double PAlpha = 0;
    double Px = 0;
    double Pz1 = 0, Pz2 = 0;
    double ZMin1 = 0, ZMin2 = 0;
    double XMin1 = 0, XMin2 = 0;
    double RhoL1 = 0, RhoL2 = 0;
    double EpsAlpha = 0, EpsBeta = 0, EpsGamma = 0;
    double BetaA1 = 0, BetaA2 = 0;
    double Sna1 = 0, Sna2 = 0;
    double InvAlphaA1 = 0, InvAlphaA2 = 0;
    double HalfPitchAngle = 0;
    Flag FaceWidthOk = 0;
    Flag ChordOk1 = 0, ChordOk2 = 0;
    Flag DxWithinBase1 = 0, DxWithinBase2 = 0;
    Flag RollerOk1 = 0, RollerOk2 = 0;
    Flag NoUndercut1 = 0, NoUndercut2 = 0;
    Flag NoInterference1 = 0, NoInterference2 = 0;
    Flag BoundaryOnInvolute1 = 0, BoundaryOnInvolute2 = 0;
    // The variant the pair was given in: the centre distance (the shifts
    // were split from it) rather than the shifts. Not a check of the pair,
    // so the result's list of checks leaves it out.
    Flag CentreDistanceGiven = 0;
    // The kind of pair: 1 when the wheel is a ring gear (internal pair).
    // Like the variant, it says what was entered, not whether it is good.
    Flag Internal = 0;
    // The shaper cutter of the ring gear and its machine mesh with the ring
    // (zeros for an external pair): teeth, shift, reference, tip and base
    // diameters, the machine working angle and centre distance, the
    // cutter's tip profile angle and curvature radius.
    std::int32_t Z0 = 0;
    double X0 = 0;
    double D0 = 0, Da0 = 0, Db0 = 0;
    double AlphaTw0 = 0, InvAlphaTw0 = 0, Aw0 = 0;
    double AlphaA0 = 0, RhoA0 = 0;
    // The meshing checks an internal pair adds (set for an external one):
    // the mating tip not past the base point of the line of action, no tip
    // (trochoid) interference of the pinion or of the cutter with the ring
    // as they enter and leave mesh, no trimming of the ring by the cutter's
    // radial feed nor by the pinion moved in radially, no pointed tips, a
    // transverse contact ratio of at least 1.
    Flag InvoluteClear = 0;
    Flag TipClear = 0, CutterTipClear = 0;
    Flag NoTrimming = 0, RadialAssemblyClear = 0;
    Flag TipsNotPointed = 0;
    Flag ContactRatioOk = 0;
    // The ring's tip circle reaches no farther in than the machine mesh's
    // interference point N0, so the cutter's involute reaches the ring's tip.
    Flag TipOutsideN0 = 0;
};

} // namespace gear
