// The input record of one gear pair: the numbers the user typed, before the
// calculation turns them into the quantities it works with.
#pragma once

namespace gear {

// The kind of pair: an external pinion with an external wheel (GOST
// 16532-70), or an external pinion inside a ring gear cut by a shaper cutter
// (GOST 19274-73).
enum class PairKind { External, Internal };

// The numbers of one gear pair as typed; angles in degrees, lengths in mm.
// The variant not chosen carries zeros (Aw = 0, or X1 = X2 = 0); so does the
// shaper cutter of an external pair. Da0 = 0 asks for the nominal tip of the
// cutter.
struct TGearInput {
    double Z1 = 0, Z2 = 0;
    double M = 0;
    double Beta = 0;
    double Alpha = 0;
    double HaStar = 0, HlStar = 0, CStar = 0;
    double HgStar = 0, DeltaStar = 0;
    double Aw = 0;
    double X1 = 0, X2 = 0;
    double B1 = 0, B2 = 0;
    PairKind Pair = PairKind::External;
    double Z0 = 0, X0 = 0, Da0 = 0;
    // The ring's rim diameter for its drawings; 0 asks for the start value
    // (form::RimDiameterOf). No part of the calculation.
    double Dr2 = 0;
};

} // namespace gear
