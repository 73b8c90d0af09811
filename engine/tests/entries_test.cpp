// The rules an entry text must meet, at their boundaries, and the starting
// value of a measuring diameter.
#include "entries.h"

#include "basic_geometry.h"
#include "start_values.h"

#include <gtest/gtest.h>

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
    {"module_zero", "eM", "0", false, "больше 0 и не больше 1000 мм"},
    {"module_negative", "eM", "-1", false, "Модуль зацепления m"},
    {"module_most", "eM", "1000", true, ""},
    {"helix_zero", "eB", "0", true, ""},
    {"helix_eighty", "eB", "80", true, ""},
    {"helix_above", "eB", "80.5", false, "от 0 до 80°"},
    {"helix_negative_names_the_boxes", "eB", "-16", false, "«Направление»"},
    {"centre_distance_zero", "eAw", "0", false, "Межосевое расстояние aw"},
    {"face_width_zero", "eB1", "0", false, "больше 0 мм"},
    {"profile_zero", "eA", "0", false, "больше 0° и меньше 90°"},
    {"profile_ninety", "eA", "90", false, "меньше 90°"},
    {"profile_usual", "eA", "20", true, ""},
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
    EXPECT_EQ(members, 15) << "each number of the input record comes from one entry";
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

} // namespace
} // namespace gear::entries
