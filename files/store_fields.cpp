#include "store_fields.h"

#include "member_count.h"

namespace gear::fields {

namespace {

using G = TGearResults;

constexpr Quantity kQuantities[] = {
    {"Z1", &G::Z1, ""},
    {"Z2", &G::Z2, ""},
    {"M", &G::M, "mm"},
    {"Alpha", &G::Alpha, "rad"},
    {"Beta", &G::Beta, "rad"},
    {"HaStar", &G::HaStar, ""},
    {"HlStar", &G::HlStar, ""},
    {"CStar", &G::CStar, ""},
    {"HgStar", &G::HgStar, ""},
    {"DeltaStar", &G::DeltaStar, ""},
    {"Aw", &G::Aw, "mm"},
    {"X1", &G::X1, ""},
    {"X2", &G::X2, ""},
    {"B1", &G::B1, "mm"},
    {"B2", &G::B2, "mm"},
    {"Dy1", &G::Dy1, "mm"},
    {"Dy2", &G::Dy2, "mm"},
    {"A", &G::A, "mm"},
    {"AlphaT", &G::AlphaT, "rad"},
    {"InvAlphaT", &G::InvAlphaT, ""},
    {"AlphaTw", &G::AlphaTw, "rad"},
    {"InvAlphaTw", &G::InvAlphaTw, ""},
    {"XSum", &G::XSum, ""},
    {"AuxAngle", &G::AuxAngle, "rad"},
    {"H1", &G::H1, "mm"},
    {"H2", &G::H2, "mm"},
    {"PsiYv1", &G::PsiYv1, "rad"},
    {"PsiYv2", &G::PsiYv2, "rad"},
    {"Sy1", &G::Sy1, "mm"},
    {"Sy2", &G::Sy2, "mm"},
    {"Hay1", &G::Hay1, "mm"},
    {"Hay2", &G::Hay2, "mm"},
    {"D1", &G::D1, "mm"},
    {"D2", &G::D2, "mm"},
    {"U", &G::U, ""},
    {"Dw1", &G::Dw1, "mm"},
    {"Dw2", &G::Dw2, "mm"},
    {"Y", &G::Y, ""},
    {"DeltaY", &G::DeltaY, ""},
    {"Da1", &G::Da1, "mm"},
    {"Da2", &G::Da2, "mm"},
    {"Df1", &G::Df1, "mm"},
    {"Df2", &G::Df2, "mm"},
    {"Db1", &G::Db1, "mm"},
    {"Db2", &G::Db2, "mm"},
    {"Sc1", &G::Sc1, "mm"},
    {"Sc2", &G::Sc2, "mm"},
    {"RhoS1", &G::RhoS1, "mm"},
    {"RhoS2", &G::RhoS2, "mm"},
    {"RhoP1", &G::RhoP1, "mm"},
    {"RhoP2", &G::RhoP2, "mm"},
    {"BetaB", &G::BetaB, "rad"},
    {"AlphaA1", &G::AlphaA1, "rad"},
    {"AlphaA2", &G::AlphaA2, "rad"},
    {"AlphaTy1", &G::AlphaTy1, "rad"},
    {"AlphaTy2", &G::AlphaTy2, "rad"},
    {"Hc1", &G::Hc1, "mm"},
    {"Hc2", &G::Hc2, "mm"},
    {"AlphaX1", &G::AlphaX1, "rad"},
    {"AlphaX2", &G::AlphaX2, "rad"},
    {"Zw1", &G::Zw1, ""},
    {"Zw2", &G::Zw2, ""},
    {"W1", &G::W1, "mm"},
    {"W2", &G::W2, "mm"},
    {"RhoW1", &G::RhoW1, "mm"},
    {"RhoW2", &G::RhoW2, "mm"},
    {"Sty1", &G::Sty1, "mm"},
    {"Sty2", &G::Sty2, "mm"},
    {"RhoA1", &G::RhoA1, "mm"},
    {"RhoA2", &G::RhoA2, "mm"},
    {"RollerD", &G::RollerD, "mm"},
    {"AlphaD1", &G::AlphaD1, "rad"},
    {"AlphaD2", &G::AlphaD2, "rad"},
    {"DD1", &G::DD1, "mm"},
    {"DD2", &G::DD2, "mm"},
    {"RhoM1", &G::RhoM1, "mm"},
    {"RhoM2", &G::RhoM2, "mm"},
    {"Md1", &G::Md1, "mm"},
    {"Md2", &G::Md2, "mm"},
    {"BetaY1", &G::BetaY1, "rad"},
    {"BetaY2", &G::BetaY2, "rad"},
    {"Sny1", &G::Sny1, "mm"},
    {"Sny2", &G::Sny2, "mm"},
    {"PAlpha", &G::PAlpha, "mm"},
    {"Px", &G::Px, "mm"},
    {"Pz1", &G::Pz1, "mm"},
    {"Pz2", &G::Pz2, "mm"},
    {"ZMin1", &G::ZMin1, ""},
    {"ZMin2", &G::ZMin2, ""},
    {"XMin1", &G::XMin1, ""},
    {"XMin2", &G::XMin2, ""},
    {"RhoL1", &G::RhoL1, "mm"},
    {"RhoL2", &G::RhoL2, "mm"},
    {"EpsAlpha", &G::EpsAlpha, ""},
    {"EpsBeta", &G::EpsBeta, ""},
    {"EpsGamma", &G::EpsGamma, ""},
    {"BetaA1", &G::BetaA1, "rad"},
    {"BetaA2", &G::BetaA2, "rad"},
    {"Sna1", &G::Sna1, "mm"},
    {"Sna2", &G::Sna2, "mm"},
    {"InvAlphaA1", &G::InvAlphaA1, ""},
    {"InvAlphaA2", &G::InvAlphaA2, ""},
    {"HalfPitchAngle", &G::HalfPitchAngle, "rad"},
    // The ring's shaper cutter and machine mesh; zeros for an external pair.
    {"Z0", &G::Z0, ""},
    {"X0", &G::X0, ""},
    {"D0", &G::D0, "mm"},
    {"Da0", &G::Da0, "mm"},
    {"Db0", &G::Db0, "mm"},
    {"AlphaTw0", &G::AlphaTw0, "rad"},
    {"InvAlphaTw0", &G::InvAlphaTw0, ""},
    {"Aw0", &G::Aw0, "mm"},
    {"AlphaA0", &G::AlphaA0, "rad"},
    {"RhoA0", &G::RhoA0, "mm"},
};

constexpr Check kChecks[] = {
    {"FaceWidthOk", &G::FaceWidthOk},
    {"ChordOk1", &G::ChordOk1},
    {"ChordOk2", &G::ChordOk2},
    {"DxWithinBase1", &G::DxWithinBase1},
    {"DxWithinBase2", &G::DxWithinBase2},
    {"RollerOk1", &G::RollerOk1},
    {"RollerOk2", &G::RollerOk2},
    {"NoUndercut1", &G::NoUndercut1},
    {"NoUndercut2", &G::NoUndercut2},
    {"NoInterference1", &G::NoInterference1},
    {"NoInterference2", &G::NoInterference2},
    {"BoundaryOnInvolute1", &G::BoundaryOnInvolute1},
    {"BoundaryOnInvolute2", &G::BoundaryOnInvolute2},
    {"InvoluteClear", &G::InvoluteClear},
    {"TipClear", &G::TipClear},
    {"CutterTipClear", &G::CutterTipClear},
    {"NoTrimming", &G::NoTrimming},
    {"RadialAssemblyClear", &G::RadialAssemblyClear},
    {"TipsNotPointed", &G::TipsNotPointed},
    {"ContactRatioOk", &G::ContactRatioOk},
    {"TipOutsideN0", &G::TipOutsideN0},
};

// Members that are neither a quantity nor a check of the pair: the variant
// it was given in says how the pair was entered, not what it is.
// The kind of pair is the result's "pair".
constexpr Flag G::*kLeftOut[] = {&G::CentreDistanceGiven, &G::Internal};

// Every member of the store once: as many rows as members, none twice.
static_assert(std::size(kQuantities) + std::size(kChecks) + std::size(kLeftOut) ==
                  MemberCount<TGearResults>(),
              "a member of the store without its row here, or a row too many");
static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(kQuantities); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (kQuantities[i].member == kQuantities[j].member ||
                    kQuantities[i].name == kQuantities[j].name)
                    return false;
        for (std::size_t i = 0; i < std::size(kChecks); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (kChecks[i].member == kChecks[j].member || kChecks[i].name == kChecks[j].name)
                    return false;
        return true;
    }(),
    "a member or a name of the store twice");

} // namespace

std::span<const Quantity> Quantities() { return kQuantities; }
std::span<const Check> Checks() { return kChecks; }

} // namespace gear::fields
