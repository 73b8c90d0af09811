// The rules an entry text must meet, at their boundaries, and the starting
// value of a measuring diameter.
#include "entries.h"

#include "basic_geometry.h"
#include "number_text.h"
#include "start_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace gear::entries {
namespace {

struct RuleCase {
    const char* name;
    const char* entry;
    const char* text;
    bool accepted;
    const char* inMessage; // a part of the message when refused
};

const RuleCase kRules[] = {
    {"teeth_zero", "eZ1", "0", false, "целое число от 1 до 100000"},
    {"teeth_one", "eZ1", "1", true, ""},
    {"teeth_fraction", "eZ2", "25.9", false, "Число зубьев колеса Z2"},
    {"teeth_negative", "eZ1", "-1", false, "целое число"},
    {"teeth_most", "eZ2", "100000", true, ""},
    {"teeth_too_many", "eZ2", "100001", false, "до 100000"},
    {"teeth_empty", "eZ1", "", false, "Ошибка конвертации числа!"},
    {"teeth_beyond_doubles", "eZ1", "1e400", false, "целое число"},
    {"module_zero", "eM", "0", false, "от 0.05 до 1000 мм"},
    {"module_negative", "eM", "-1", false, "Модуль зацепления m"},
    {"module_below_the_smallest_standard", "eM", "0.049", false, "от 0.05 до 1000 мм"},
    {"module_tiny", "eM", "0.00001", false, "от 0.05 до 1000 мм"},
    {"module_smallest_standard", "eM", "0.05", true, ""},
    {"module_most", "eM", "1000", true, ""},
    {"module_above", "eM", "1000.5", false, "от 0.05 до 1000 мм"},
    {"helix_zero", "eB", "0", true, ""},
    {"helix_eighty", "eB", "80", true, ""},
    {"helix_above", "eB", "80.5", false, "от 0 до 80°"},
    {"helix_negative_names_the_boxes", "eB", "-16", false, "«Направление»"},
    {"centre_distance_zero", "eAw", "0", false, "Межосевое расстояние aw"},
    {"face_width_zero", "eB1", "0", false, "больше 0 мм"},
    {"profile_zero", "eA", "0", false, "от 10 до 45°"},
    {"profile_below_ten", "eA", "9.9", false, "от 10 до 45°"},
    {"profile_ten", "eA", "10", true, ""},
    {"profile_usual", "eA", "20", true, ""},
    {"profile_forty_five", "eA", "45", true, ""},
    {"profile_above_forty_five", "eA", "45.1", false, "от 10 до 45°"},
    {"profile_eighty_nine", "eA", "89", false, "Угол профиля α"},
    {"profile_ninety", "eA", "89.9", false, "от 10 до 45°"},
    {"addendum_zero", "eHa", "0", false, "больше 0."},
    {"clearance_zero", "eC", "0", true, ""},
    {"clearance_negative", "eC", "-0.1", false, "0 или больше"},
    {"modification_negative", "eD", "-1", false, "0 или больше"},
    {"shift_free", "eX1", "-5", true, ""},
};

class EntryRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(EntryRules, AcceptOrNameTheRange) {
    const RuleCase& c = GetParam();
    const Entry* entry = Find(c.entry);
    ASSERT_NE(entry, nullptr);
    double value = 0;
    const auto message = Read(*entry, c.text, '.', value);
    EXPECT_EQ(!message.has_value(), c.accepted) << message.value_or("");
    if (message) {
        EXPECT_NE(message->find(c.inMessage), std::string::npos) << *message;
        EXPECT_EQ(message->find("Floating point"), std::string::npos) << *message;
    }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, EntryRules, ::testing::ValuesIn(kRules),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(EntryTable, EveryNumberEntryFillsItsOwnMember) {
    int members = 0;
    for (const Entry& e : Table()) {
        EXPECT_EQ(Find(e.name), &e);
        if (e.member != nullptr) ++members;
    }
    EXPECT_EQ(members, 19) << "each number of the input record comes from one entry";
}

TEST(PairCannotBeMade, TwoPinionTeethGiveANegativeRootDiameter) {
    TGearInput in = testing::StartValues();
    in.Z1 = 2;
    TGearResults g;
    CalcBasicGeometry(in, g);
    const auto message = PairCannotBeMade(g, ',');
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("Шестерню"), std::string::npos);
    EXPECT_NE(message->find("df1 = -2,936"), std::string::npos) << *message;

    CalcBasicGeometry(testing::StartValues(), g);
    EXPECT_EQ(PairCannotBeMade(g, '.'), std::nullopt);
}

TEST(MeasuringDiameter, StartsAtTheReferenceDiameterAndKeepsATypedOne) {
    // Start pair pinion: d = 131.078, da = 145.078, df = 113.578.
    const double d = 131.0783, da = 145.0777, df = 113.5777;
    EXPECT_EQ(MeasuringDiameterText("0.0", d, da, df, '.'), "131.078");
    EXPECT_EQ(MeasuringDiameterText("0,0", d, da, df, ','), "131,078");
    EXPECT_EQ(MeasuringDiameterText("не число", d, da, df, '.'), "131.078");
    EXPECT_EQ(MeasuringDiameterText("140", d, da, df, '.'), "140");
    EXPECT_EQ(MeasuringDiameterText("145.078", d, da, df, '.'), "145.078") << "the bound as shown";
    // A reference diameter outside the range: the middle of it.
    EXPECT_EQ(MeasuringDiameterText("0.0", 200, da, df, '.'), "129.328");
}

// The directions agree with the helix angle; the box to blame is named.
struct DirectionCase {
    const char* name;
    const char* pinion;
    const char* wheel;
    double beta;
    const char* blamed; // empty: accepted
};

const DirectionCase kDirections[] = {
    {"spur_both_straight", "Прямое", "Прямое", 0, ""},
    {"helical_right_left", "Правое", "Левое", 16, ""},
    {"helical_left_right", "Левое", "Правое", 16, ""},
    {"helical_both_straight", "Прямое", "Прямое", 16, "cbN1"},
    {"helical_both_right", "Правое", "Правое", 16, "cbN2"},
    {"helical_wheel_straight", "Левое", "Прямое", 8, "cbN2"},
    {"spur_pinion_right", "Правое", "Левое", 0, "cbN1"},
    {"spur_wheel_left", "Прямое", "Левое", 0, "cbN2"},
    {"typed_text", "Косое", "Левое", 16, "cbN1"},
    {"typed_small_with_blanks", "правое", " левое ", 16, ""},
    {"typed_capitals", "ПРЯМОЕ", "прямое", 0, ""},
};

class DirectionRule : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionRule, AgreesWithTheHelixAngle) {
    const DirectionCase& c = GetParam();
    const auto refused = DirectionViolation(c.pinion, c.wheel, c.beta);
    EXPECT_EQ(refused ? std::string(refused->field) : std::string(), c.blamed);
    if (refused) {
        EXPECT_TRUE(refused->message.starts_with("Недопустимое значение поля «Направление зубьев"))
            << refused->message;
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, DirectionRule, ::testing::ValuesIn(kDirections),
                         [](const auto& row) { return std::string(row.param.name); });

// The start pair's pinion: its boundary points lie on a circle above the base
// circle and far above df = 113.578: the range starts there, rounded up to
// what the page shows.
TEST(MeasuringRange, StartsWhereTheInvoluteBegins) {
    TGearResults g;
    testing::RunAsWizard(testing::StartValues(), g);
    const MeasuringRange range = MeasuringRangeOf(g, 1, ',');
    EXPECT_TRUE(range.fromInvolute);
    EXPECT_EQ(range.to, "145,078");
    const double rhoL = g.RhoL1;
    const double involute = std::hypot(g.Db1, 2 * rhoL);
    const double from = TextToNumber(range.from, ',');
    EXPECT_GE(from, involute);
    EXPECT_LT(from, involute + 0.001);
    EXPECT_FALSE(MeasuringRangeViolation(1, from, range, ','));
    EXPECT_TRUE(MeasuringRangeViolation(1, from - 0.001, range, ','));
    EXPECT_TRUE(MeasuringRangeViolation(1, 120, range, ','));
    const auto message = MeasuringRangeViolation(1, 120, range, ',');
    EXPECT_NE(message->find("от " + range.from + " до 145,078 мм."), std::string::npos) << *message;
}

} // namespace
} // namespace gear::entries
