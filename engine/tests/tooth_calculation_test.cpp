// The tooth dimensions as one calculation: the wizard's start pair, the
// spans moved onto the active profile, raised face widths, left-hand helices,
// values outside the domain, faults that keep the earlier steps, and entries
// that would search forever.
#include "processor_time.h"
#include "tooth_dimensions.h"
#include "tooth_support.h"

#include <cmath>
#include <functional>
#include <optional>

namespace gear::testing {
namespace {

class ToothCalculationTest : public StoreTest {};

TEST_F(ToothCalculationTest, StartPairRunsThroughEveryBlock) {
    ASSERT_NO_THROW(RunAsWizard(StartValues(), g));
    EXPECT_EQ(g.B1, 105.0);
    EXPECT_EQ(g.B2, 100.0);
    EXPECT_EQ(g.FaceWidthOk, 1);
    EXPECT_EQ(g.Zw1, 3.0);
    EXPECT_EQ(g.Zw2, 8.0);
    EXPECT_EQ(g.RollerD, 12.423); // nearest to 1.7 * 7 = 11.9
    EXPECT_GT(g.EpsBeta, 0.0);
    EXPECT_EQ(g.EpsGamma, g.EpsAlpha + g.EpsBeta);
}

TEST_F(ToothCalculationTest, SpansMoveOntoTheActiveProfileAndMayStopBelowIt) {
    // A negative addendum puts the pinion's tip below its base circle and
    // shortens both active profiles.
    TGearInput in = SpurPair();
    in.HaStar = -1;
    PrepareStore(in, "38", "78", g);
    ASSERT_NO_THROW(CalcToothDimensions(g));
    EXPECT_EQ(g.AlphaA1, NoValue);
    // Pinion: up from 3 past the lower point to 6, then down from the tip to
    // 5, again below the lower point; that result stands.
    EXPECT_EQ(g.Zw1, 5.0);
    EXPECT_LE(g.RhoW1, g.RhoP1);
    EXPECT_LT(g.RhoW1, g.RhoA1);
    // Wheel: down from 5 to 2.
    EXPECT_EQ(g.Zw2, 2.0);
    EXPECT_LT(g.RhoW2, g.RhoA2);
    // The moved spans are measured exactly as a span of that many teeth.
    EXPECT_EQ(g.W1, CommonNormalLength(g, 5, g.X1, g.Z1));
    EXPECT_EQ(g.RhoW1, RhoAtCommonNormal(g, g.W1));
    EXPECT_EQ(g.W2, CommonNormalLength(g, 2, g.X2, g.Z2));
    EXPECT_EQ(g.RhoW2, RhoAtCommonNormal(g, g.W2));
}

TEST_F(ToothCalculationTest, NarrowHelicalFacesAreRaisedOnceAndKept) {
    TGearInput in = SpurPair();
    in.Beta = 30;
    in.B1 = 1;
    in.B2 = 2;
    RunAsWizard(in, g);
    EXPECT_EQ(g.B1, 7.5);
    EXPECT_EQ(g.B2, 16.5);
    EXPECT_EQ(g.FaceWidthOk, 1);
    // The overlap ratio counts the raised, narrower face.
    EXPECT_EQ(g.EpsBeta, 7.5 / g.Px);

    // Going back and forward again reruns on the raised widths: nothing moves.
    const TGearResults first = g;
    CalcToothDimensions(g);
    EXPECT_EQ(g.B1, first.B1);
    EXPECT_EQ(g.B2, first.B2);
    EXPECT_EQ(g.EpsBeta, first.EpsBeta);
    EXPECT_EQ(g.Md1, first.Md1);
}

TEST_F(ToothCalculationTest, LeftHandHelixMeasuresLikeItsMirrorImage) {
    TGearInput in = SpurPair();
    in.Z1 = 21; // odd: rollers along the helix
    in.Beta = 15;
    in.B1 = 1;
    in.B2 = 1;
    RunAsWizard(in, g);
    const TGearResults right = g;
    in.Beta = -15;
    RunAsWizard(in, g);
    EXPECT_EQ(g.B1, right.B1);
    EXPECT_EQ(g.B2, right.B2);
    EXPECT_GT(g.B1, 1.0);
    EXPECT_EQ(g.W1, right.W1);
    EXPECT_EQ(g.Zw2, right.Zw2);
    EXPECT_EQ(g.AuxAngle, right.AuxAngle);
    EXPECT_EQ(g.Md1, right.Md1);
    EXPECT_EQ(g.Md2, right.Md2);
    // Pitches, leads and the overlap ratio are lengths and counts, not signed.
    EXPECT_EQ(g.Px, right.Px);
    EXPECT_EQ(g.Pz1, right.Pz1);
    EXPECT_EQ(g.Pz2, right.Pz2);
    EXPECT_GT(g.EpsBeta, 0.0);
    EXPECT_EQ(g.EpsBeta, right.EpsBeta);
    EXPECT_EQ(g.EpsGamma, right.EpsGamma);
}

TEST_F(ToothCalculationTest, ProfileAngleZeroFaultsAtTheUndercutLimitKeepingEarlierSteps) {
    TGearInput in = SpurPair();
    in.Alpha = 0;
    PrepareStore(in, "42", "82", g);
    g.ZMin1 = -1;
    g.XMin1 = -1;
    g.EpsAlpha = -1;
    try {
        CalcToothDimensions(g);
        FAIL() << "no error";
    } catch (const ArithmeticFault& e) {
        EXPECT_EQ(e.kind(), FaultKind::DivisionByZero);
        EXPECT_STREQ(e.what(), "Расчет не выполнен: деление на ноль при расчете показателей "
                               "качества зацепления.");
    }
    // cos(alpha_t) = 1 makes c1 exactly 1: on the base circle.
    EXPECT_EQ(g.DxWithinBase1, 1);
    EXPECT_EQ(g.AlphaX1, SafeArcCos(1));
    EXPECT_EQ(g.Zw1, 3.0); // t1 = 0.5 rounds to 0, raised to 3
    // Steps before the fault keep their new values, the faulting one and
    // those after it their old ones.
    EXPECT_EQ(Rounded(g.PAlpha, "6.283"), "6.283");
    EXPECT_EQ(Rounded(g.Sny1, "3.142"), "3.142");
    EXPECT_EQ(g.ZMin1, -1.0);
    EXPECT_EQ(g.XMin1, -1.0);
    EXPECT_EQ(g.EpsAlpha, -1.0);
}

TEST_F(ToothCalculationTest, MeasuringAtTheTipCircle) {
    PrepareStore(SpurPair(), "42", "82", g);
    g.Dy1 = g.Da1;
    CalcToothDimensions(g);
    EXPECT_EQ(g.AlphaTy1, g.AlphaA1);
    // Only the rise of the arc over the chord is left of the chordal height.
    const double c = std::cos(g.BetaY1);
    EXPECT_NEAR(g.Hay1, 0.5 * g.Dy1 * (1 - std::cos(g.PsiYv1)) / (c * c), 1e-15);
}

// Entries the wizard accepts whose searches would never end. Each whole
// calculation ends within its bound of processor time, with an error of ours or
// with results.
struct Hostile {
    const char* name;
    std::function<void(TGearInput&)> change;
    std::optional<const char*> message; // none: the calculation completes
};

constexpr const char* SpannedTeethMessage =
    "Не удалось определить число зубьев в длине общей нормали для этих данных.";

TEST_F(ToothCalculationTest, EntriesThatWouldSearchForeverEndInTime) {
    const Hostile rows[] = {
        {"module 0", [](TGearInput& in) { in.M = 0; },
         "Расчет не выполнен: недопустимая арифметическая операция при расчете диаметров шестерни "
         "и колеса."},
        {"module 0, centre distance", [](TGearInput& in) { in.M = 0, in.Aw = 290; },
         "Расчет не выполнен: деление на ноль при расчете диаметров шестерни и колеса."},
        {"module -1", [](TGearInput& in) { in.M = -1; }, SpannedTeethMessage},
        {"module -1, centre distance", [](TGearInput& in) { in.M = -1, in.Aw = 290; },
         SpannedTeethMessage},
        {"profile 90", [](TGearInput& in) { in.Alpha = 90; },
         "Не удалось определить угол зацепления для этих данных."},
        {"profile 90, centre distance", [](TGearInput& in) { in.Alpha = 90, in.Aw = 290; },
         SpannedTeethMessage},
        {"profile 120", [](TGearInput& in) { in.Alpha = 120; }, SpannedTeethMessage},
        {"profile 120, centre distance", [](TGearInput& in) { in.Alpha = 120, in.Aw = 290; },
         SpannedTeethMessage},
        {"helix -16", [](TGearInput& in) { in.Beta = -16; }, std::nullopt},
        {"helix -16, odd pinion, narrow faces",
         [](TGearInput& in) { in.Beta = -16, in.Z1 = 19, in.B1 = 0, in.B2 = 0; }, std::nullopt},
        {"a billion teeth each", [](TGearInput& in) { in.Z1 = 1e9, in.Z2 = 1e9; },
         SpannedTeethMessage},
    };
    for (const Hostile& row : rows) {
        SCOPED_TRACE(row.name);
        TGearInput in = StartValues();
        row.change(in);
        g = TGearResults{};
        const double start = gear::testing::ThreadProcessorSeconds();
        std::optional<std::string> message;
        try {
            RunAsWizard(in, g);
        } catch (const GearError& e) {
            message = e.what();
        }
        EXPECT_LT(gear::testing::ThreadProcessorSeconds() - start,
                  gear::testing::kWholeCalculationProcessorSeconds);
        if (row.message) {
            EXPECT_EQ(message, std::string(*row.message));
        } else {
            EXPECT_EQ(message, std::nullopt);
        }
    }
}

TEST_F(ToothCalculationTest, AModuleOfZeroInTheStoreEndsTheSpannedTeethSearch) {
    RunAsWizard(StartValues(), g);
    g.M = 0; // every span then measures 0
    try {
        CalcToothDimensions(g);
        FAIL() << "no error";
    } catch (const SearchLimitError& e) {
        EXPECT_EQ(e.quantity(), SearchQuantity::SpannedTeeth);
    }
}

} // namespace
} // namespace gear::testing
