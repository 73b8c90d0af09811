// The worked pairs through every block of the tooth dimensions: each value as
// it is given, to its decimals.
#include "tooth_dimensions.h"
#include "tooth_support.h"

#include <vector>

namespace gear::testing {
namespace {

struct Worked {
    const char* name;
    double TGearResults::*field;
    const char* value; // as given, in degrees for an angle
    bool angle = false;
};

void ExpectWorked(const TGearResults& g, const std::vector<Worked>& rows) {
    for (const Worked& row : rows) {
        const double v = g.*row.field;
        EXPECT_EQ(row.angle ? RoundedDegrees(v, row.value) : Rounded(v, row.value), row.value)
            << row.name << " = " << v;
    }
}

struct Flagged {
    const char* name;
    Flag TGearResults::*field;
    Flag value;
};

void ExpectFlags(const TGearResults& g, const std::vector<Flagged>& rows) {
    for (const Flagged& row : rows)
        EXPECT_EQ(g.*row.field, row.value) << row.name;
}

#define FIELD(f) #f, &TGearResults::f

class SpurPairTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        PrepareStore(SpurPair(), "42", "82", g);
        CalcToothDimensions(g);
    }
};

TEST_F(SpurPairTest, TransverseProfileAndConstantChord) {
    ExpectWorked(g, {
                        {FIELD(Db1), "37.588"},
                        {FIELD(Db2), "75.175"},
                        {FIELD(AlphaA1), "31.321", true},
                        {FIELD(AlphaA2), "26.499", true},
                        {FIELD(RhoA1), "11.436"},
                        {FIELD(RhoA2), "18.739"},
                        {FIELD(RhoP1), "1.782"},
                        {FIELD(RhoP2), "9.085"},
                        {FIELD(Sc1), "2.774"},
                        {FIELD(Sc2), "2.774"},
                        {FIELD(Hc1), "1.495"},
                        {FIELD(Hc2), "1.495"},
                        {FIELD(RhoS1), "8.316"},
                        {FIELD(RhoS2), "15.157"},
                    });
    EXPECT_EQ(g.BetaB, 0.0);
    ExpectFlags(g, {{FIELD(ChordOk1), 1}, {FIELD(ChordOk2), 1}});
}

TEST_F(SpurPairTest, CommonNormalNeedsNoMove) {
    ExpectWorked(g, {
                        {FIELD(AlphaX1), "20.000", true},
                        {FIELD(AlphaX2), "20.000", true},
                        {FIELD(W1), "15.321"},
                        {FIELD(RhoW1), "7.660"},
                        {FIELD(W2), "27.690"},
                        {FIELD(RhoW2), "13.845"},
                    });
    EXPECT_EQ(g.Zw1, 3.0);
    EXPECT_EQ(g.Zw2, 5.0);
    ExpectFlags(g, {{FIELD(DxWithinBase1), 0}, {FIELD(DxWithinBase2), 0}});
    // Spur: the face widths stay as typed.
    EXPECT_EQ(g.B1, 40.0);
    EXPECT_EQ(g.B2, 30.0);
}

TEST_F(SpurPairTest, ChordalThicknessAtMeasuringDiameter) {
    ExpectWorked(g, {
                        {FIELD(AlphaTy1), "26.499", true},
                        {FIELD(Sty1), "2.410"},
                        {FIELD(PsiYv1), "3.288", true},
                        {FIELD(Sy1), "2.409"},
                        {FIELD(Hay1), "1.035"},
                        {FIELD(Sny1), "3.142"},
                        {FIELD(Sny2), "3.142"},
                    });
    // A spur gear: the measuring cylinder has no helix, and the virtual gear
    // is the gear itself.
    EXPECT_EQ(g.BetaY1, 0.0);
    EXPECT_EQ(g.PsiYv1, g.Sty1 / g.Dy1);
}

TEST_F(SpurPairTest, DimensionOverRollers) {
    EXPECT_EQ(g.RollerD, 3.464);
    ExpectWorked(g, {
                        {FIELD(AlphaD1), "24.610", true},
                        {FIELD(DD1), "41.343"},
                        {FIELD(RhoM1), "6.877"},
                        {FIELD(Md1), "44.807"},
                        {FIELD(AlphaD2), "22.566", true},
                        {FIELD(DD2), "81.408"},
                        {FIELD(RhoM2), "13.888"},
                        {FIELD(Md2), "84.872"},
                    });
    ExpectFlags(g, {{FIELD(RollerOk1), 1}, {FIELD(RollerOk2), 1}});
}

TEST_F(SpurPairTest, PitchesAndMeshingChecks) {
    ExpectWorked(g, {
                        {FIELD(PAlpha), "5.904"},
                        {FIELD(ZMin1), "17.097"},
                        {FIELD(ZMin2), "17.097"},
                        {FIELD(XMin1), "-0.170"},
                        {FIELD(XMin2), "-1.340"},
                        {FIELD(RhoL1), "0.993"},
                        {FIELD(RhoL2), "7.833"},
                        {FIELD(EpsAlpha), "1.635"},
                        {FIELD(EpsGamma), "1.635"},
                        {FIELD(Sna1), "1.390"},
                        {FIELD(Sna2), "1.521"},
                    });
    EXPECT_EQ(g.Px, 0.0);
    EXPECT_EQ(g.Pz1, 0.0);
    EXPECT_EQ(g.Pz2, 0.0);
    EXPECT_EQ(g.EpsBeta, 0.0);
    EXPECT_EQ(g.BetaA1, 0.0);
    ExpectFlags(g, {
                       {FIELD(NoUndercut1), 1},
                       {FIELD(NoUndercut2), 1},
                       {FIELD(NoInterference1), 1},
                       {FIELD(NoInterference2), 1},
                       {FIELD(BoundaryOnInvolute1), 1},
                       {FIELD(BoundaryOnInvolute2), 1},
                   });
}

TEST_F(StoreTest, OddSpurGearMeasuresOverRollersAcrossHalfAPitch) {
    TGearInput in = SpurPair();
    in.Z1 = 21;
    PrepareStore(in, "44", "82", g);
    ASSERT_EQ(Rounded(g.D1, "42.000"), "42.000");
    ASSERT_EQ(Rounded(g.Da1, "46.000"), "46.000");
    CalcToothDimensions(g);
    ExpectWorked(g, {
                        {FIELD(AlphaD1), "24.432", true},
                        {FIELD(DD1), "43.349"},
                        {FIELD(Md1), "46.692"},
                    });
}

TEST_F(StoreTest, HelicalPairPitchesAndUndercutLimits) {
    PrepareStore(HelicalPair(), "42", "82", g);
    CalcToothDimensions(g);
    ExpectWorked(g, {
                        {FIELD(Px), "24.276"},
                        {FIELD(Pz1), "485.527"},
                        {FIELD(Pz2), "971.055"},
                        {FIELD(ZMin1), "15.538"},
                        {FIELD(ZMin2), "15.538"},
                        {FIELD(XMin1), "-0.287"},
                        {FIELD(XMin2), "-1.574"},
                        {FIELD(EpsBeta), "1.236"},
                    });
    // The narrower face sets the overlap; both faces already carry the normal.
    EXPECT_EQ(g.EpsBeta, 30 / g.Px);
    EXPECT_EQ(g.B1, 40.0);
    EXPECT_EQ(g.B2, 30.0);
    EXPECT_EQ(g.FaceWidthOk, 1);
}

} // namespace
} // namespace gear::testing
