// The whole report against its expected text, with a value of its own in
// every field of the store, so that a label printing the wrong field, a
// wrong format or a lost conversion to degrees shows as a differing line.
#include "report_fixture.h"

namespace gear::testing {
namespace {

using G = TGearResults;

// Every number of the store, in its declared order.
constexpr double G::*kNumbers[] = {
    &G::M,
    &G::Alpha,
    &G::Beta,
    &G::HaStar,
    &G::HlStar,
    &G::CStar,
    &G::HgStar,
    &G::DeltaStar,
    &G::Aw,
    &G::X1,
    &G::X2,
    &G::B1,
    &G::B2,
    &G::Dy1,
    &G::Dy2,
    &G::A,
    &G::AlphaT,
    &G::InvAlphaT,
    &G::AlphaTw,
    &G::InvAlphaTw,
    &G::XSum,
    &G::AuxAngle,
    &G::H1,
    &G::H2,
    &G::PsiYv1,
    &G::PsiYv2,
    &G::Sy1,
    &G::Sy2,
    &G::Hay1,
    &G::Hay2,
    &G::D1,
    &G::D2,
    &G::U,
    &G::Dw1,
    &G::Dw2,
    &G::Y,
    &G::DeltaY,
    &G::Da1,
    &G::Da2,
    &G::Df1,
    &G::Df2,
    &G::Db1,
    &G::Db2,
    &G::Sc1,
    &G::Sc2,
    &G::RhoS1,
    &G::RhoS2,
    &G::RhoP1,
    &G::RhoP2,
    &G::BetaB,
    &G::AlphaA1,
    &G::AlphaA2,
    &G::AlphaTy1,
    &G::AlphaTy2,
    &G::Hc1,
    &G::Hc2,
    &G::AlphaX1,
    &G::AlphaX2,
    &G::Zw1,
    &G::Zw2,
    &G::W1,
    &G::W2,
    &G::RhoW1,
    &G::RhoW2,
    &G::Sty1,
    &G::Sty2,
    &G::RhoA1,
    &G::RhoA2,
    &G::RollerD,
    &G::AlphaD1,
    &G::AlphaD2,
    &G::DD1,
    &G::DD2,
    &G::RhoM1,
    &G::RhoM2,
    &G::Md1,
    &G::Md2,
    &G::BetaY1,
    &G::BetaY2,
    &G::Sny1,
    &G::Sny2,
    &G::PAlpha,
    &G::Px,
    &G::Pz1,
    &G::Pz2,
    &G::ZMin1,
    &G::ZMin2,
    &G::XMin1,
    &G::XMin2,
    &G::RhoL1,
    &G::RhoL2,
    &G::EpsAlpha,
    &G::EpsBeta,
    &G::EpsGamma,
    &G::BetaA1,
    &G::BetaA2,
    &G::Sna1,
    &G::Sna2,
    &G::InvAlphaA1,
    &G::InvAlphaA2,
    &G::HalfPitchAngle,
};

// Field k (from 1) holds (-1)^k * 1.125 k: exact in binary, no two alike,
// and with halves among the whole-number rows.
void FillDistinct(TGearResults& g) {
    double k = 0;
    for (const auto field : kNumbers) {
        ++k;
        g.*field = (static_cast<int>(k) % 2 == 0 ? 1.125 : -1.125) * k;
    }
}

TEST_F(ReportTest, WholeReportMatchesExpectedText) {
    FillDistinct(g);
    SetAllFlags(1);
    const auto lines = Build(AllTicked());
    EXPECT_EQ(lines.size(), 151u);
    ExpectSameLinesAsFile(lines, std::filesystem::path(KORVEL_REPORT_TESTS_DIR) /
                                     "report_all_sections.txt");
}

} // namespace
} // namespace gear::testing
