#include "elementary.h"
#include "extended.h"
#include "gear_data.h"
#include "processor_time.h"
#include "written_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace gear {
namespace {

TEST(AngleConversion, HalfTurnIsPi) {
    EXPECT_DOUBLE_EQ(DegToRad(180), std::numbers::pi);
    EXPECT_DOUBLE_EQ(RadToDeg(std::numbers::pi), 180.0);
    EXPECT_NEAR(RadToDeg(NoValue), 5729520.6555, 1e-4);
}

struct GuardedCase {
    const char* name;
    double (*function)(double);
    double argument;
    double expected;
};

class GuardedFunctions : public ::testing::TestWithParam<GuardedCase> {};

TEST_P(GuardedFunctions, GiveValueOrNoValue) {
    const auto& c = GetParam();
    EXPECT_NEAR(c.function(c.argument), c.expected, 1e-10) << c.name;
}

const double kNearestHalfPi = std::numbers::pi / 2;

INSTANTIATE_TEST_SUITE_P(
    Edges, GuardedFunctions,
    ::testing::Values(
        GuardedCase{"tan_zero", SafeTan, 0.0, 0.0},
        GuardedCase{"cot_zero_is_novalue", SafeCot, 0.0, NoValue},
        GuardedCase{"cot_huge_is_novalue", SafeCot, 1e19, NoValue},
        GuardedCase{"tan_huge_is_novalue", SafeTan, -1e19, NoValue},
        GuardedCase{"cot_quarter", SafeCot, std::numbers::pi / 4, 1.0},
        GuardedCase{"arcsin_minus_half", SafeArcSin, -0.5, -0.5235987756},
        GuardedCase{"arcsin_above_one", SafeArcSin, 1.5, NoValue},
        GuardedCase{"arcsin_below_minus_one_stays_positive", SafeArcSin, -1.5, NoValue},
        GuardedCase{"arcsin_one_is_limit", SafeArcSin, 1.0, std::numbers::pi / 2},
        GuardedCase{"arcsin_minus_one_is_limit", SafeArcSin, -1.0, -std::numbers::pi / 2},
        GuardedCase{"arccos_half", SafeArcCos, 0.5, 1.0471975512},
        GuardedCase{"arccos_one", SafeArcCos, 1.0, 0.0},
        GuardedCase{"arccos_minus_one", SafeArcCos, -1.0, std::numbers::pi},
        GuardedCase{"arccos_just_below_minus_one", SafeArcCos, -1.0000001, NoValue}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(GuardedFunctions, TangentNearQuarterTurnIsLargeNotNoValue) {
    const double t = SafeTan(kNearestHalfPi);
    EXPECT_NE(t, NoValue);
    EXPECT_NEAR(t / 1.633e16, 1.0, 1e-3);
}

struct InvoluteCase {
    const char* name;
    double target;
    double angle;
    double tolerance;
};

class InvoluteInverseCases : public ::testing::TestWithParam<InvoluteCase> {};

TEST_P(InvoluteInverseCases, FindsTheWrittenAngle) {
    const auto& c = GetParam();
    EXPECT_NEAR(InvoluteInverse(c.target), c.angle, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, InvoluteInverseCases,
    ::testing::Values(InvoluteCase{"zero_stops_at_finest_first_point", 0.0, 0.001, 1e-15},
                      InvoluteCase{"below_tolerance_returns_zero", -2e-7, 0.0, 0.0},
                      InvoluteCase{"very_negative_returns_zero", -5.0, 0.0, 0.0},
                      InvoluteCase{"twenty_degrees", 0.0149043839, 0.349066, 1e-12},
                      InvoluteCase{"point_zero_five", 0.05, 0.51204, 1e-12},
                      InvoluteCase{"last_on_first_branch", 12.6, 1.4999928, 1e-12},
                      InvoluteCase{"thirteen_on_a_later_branch", 13.0, 4.6558108, 1e-12}),
    [](const auto& row) { return std::string(row.param.name); });

using gear::testing::WrittenSearch;

TEST(InvoluteInverse, AgreesBitForBitWithTheWrittenSearch) {
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> small(-0.01, 0.3);
    std::uniform_real_distribution<double> logScale(-18.0, 7.0);
    for (int i = 0; i < 400; ++i) {
        const double v = i % 2 == 0 ? small(random) : std::exp(logScale(random));
        ASSERT_EQ(InvoluteInverse(v), WrittenSearch(v)) << "target " << v;
    }
    for (double v : {1e3, 1e4, 1e5})
        ASSERT_EQ(InvoluteInverse(v), WrittenSearch(v)) << "target " << v;
}

TEST(InvoluteInverse, GivesUpOnHugeTargetsQuickly) {
    // A profile angle typed as 90 degrees gives a target near 1e16.
    const double start = gear::testing::ThreadProcessorSeconds();
    try {
        InvoluteInverse(1e16, SearchQuantity::RollerCentreAngle);
        FAIL() << "expected the search to give up";
    } catch (const SearchLimitError& e) {
        EXPECT_EQ(e.quantity(), SearchQuantity::RollerCentreAngle);
        EXPECT_STREQ(e.what(),
                     "Не удалось определить угол профиля на окружности центров роликов для "
                     "этих данных.");
    }
    // Processor time, not wall time: a loaded machine must not fail it.
    EXPECT_LT(gear::testing::ThreadProcessorSeconds() - start,
              gear::testing::kWholeCalculationProcessorSeconds);
}

} // namespace
} // namespace gear
