// Pairs at the edges of the basic geometry: no working pressure angle for the
// shifts or the centre distance, a tip circle inside its base circle. They
// are refused as pairs that cannot be made, naming the entry that mends
// them, and the map hatches them instead of drawing lines from stand-ins.
#include "entries.h"
#include "entry_input.h"
#include "number_text.h"
#include "shift_map.h"
#include "shift_map_values.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gear::entries {
namespace {

// The start texts, with `changes` typed over them.
TypedEntries Typed(std::vector<std::pair<std::string_view, std::string>> changes,
                   bool centreDistanceGiven, char separator) {
    TypedEntries typed;
    typed.separator = separator;
    typed.centreDistanceGiven = centreDistanceGiven;
    for (const Entry& entry : Table())
        *typed.Text(entry.name) = WithSeparator(entry.startText, separator);
    *typed.Text("cbN1") = std::string(Directions[1]);
    *typed.Text("cbN2") = std::string(Directions[2]);
    *typed.Text("cbM") = std::string(Modifications[0]);
    for (auto& [name, text] : changes)
        *typed.Text(name) = WithSeparator(text, separator);
    return typed;
}

// The spur pair of z 18/60, m 7 and a 25° rack.
std::vector<std::pair<std::string_view, std::string>> Spur25(std::string aw) {
    return {{"eB", "0"},        {"eA", "25"},  {"eAw", std::move(aw)}, {"cbN1", "Прямое"},
            {"cbN2", "Прямое"}, {"eZ1", "18"}, {"eZ2", "60"},          {"eM", "7"}};
}

struct EdgeCase {
    const char* name;
    std::vector<std::pair<std::string_view, std::string>> changes;
    bool centreDistanceGiven;
    std::string_view mend;
    std::vector<std::string> said; // with a point; the comma run writes a comma
};

class PairEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(PairEdges, RefusedWithTheEntryThatMendsIt) {
    const EdgeCase& c = GetParam();
    for (const char separator : {'.', ','}) {
        const auto read = ReadInput(Typed(c.changes, c.centreDistanceGiven, separator), Upto::Pair);
        const auto* refused = std::get_if<Refusal>(&read);
        ASSERT_NE(refused, nullptr) << c.name;
        EXPECT_EQ(refused->kind, Refusal::Kind::Pair);
        EXPECT_EQ(refused->mend, c.mend);
        for (const std::string& words : c.said)
            EXPECT_NE(refused->message.find(WithSeparator(words, separator)), std::string::npos)
                << refused->message;
        EXPECT_EQ(refused->message.find('E'), std::string::npos) << refused->message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairEdges,
    ::testing::Values(
        // x1 = -2.424 split from aw = 250: da1 = 94 inside db1 = 114.195.
        EdgeCase{"tip inside base circle",
                 Spur25("250"),
                 true,
                 "eAw",
                 {"Шестерню с такими данными изготовить нельзя", "da1 = 94.000", "db1 = 114.195",
                  "Увеличьте межосевое расстояние"}},
        // Below a cos(alpha_t) = 247.420 the base circles overlap.
        EdgeCase{"centre distance below the base radii",
                 Spur25("200"),
                 true,
                 "eAw",
                 {"aw = 200.000 мм не больше", "= 247.422 мм", "угла зацепления при нем нет"}},
        EdgeCase{"shifts without a working angle",
                 {{"eX1", "-1.407"}, {"eX2", "-1.357"}},
                 false,
                 "eX1",
                 {"x1 + x2 = -2.764 не больше", "угла зацепления при ней нет"}},
        EdgeCase{"the wheel shift the more negative",
                 {{"eX1", "0"}, {"eX2", "-3"}},
                 false,
                 "eX2",
                 {"угла зацепления при ней нет"}},
        // Unchanged: two teeth give a negative root diameter at zero shift.
        EdgeCase{"two pinion teeth", {{"eZ1", "2"}}, false, "eZ1", {"df1 = -2.936"}},
        EdgeCase{"negative pinion shift under its root",
                 {{"eX1", "-9"}, {"eX2", "10"}},
                 false,
                 "eX1",
                 {"df1 = "}}),
    [](const ::testing::TestParamInfo<EdgeCase>& row) {
        std::string name = row.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(PairEdges, SoundPairsPass) {
    EXPECT_TRUE(std::holds_alternative<InputRecord>(ReadInput(Typed({}, false, '.'), Upto::Pair)));
    EXPECT_TRUE(std::holds_alternative<InputRecord>(
        ReadInput(Typed(Spur25("290"), true, ','), Upto::Pair)));
}

TEST(PairEdges, TheMapHatchesWhereNoWorkingAngleExists) {
    TGearInput pair;
    pair.Z1 = 18;
    pair.Z2 = 60;
    pair.M = 7;
    pair.Beta = 16;
    pair.Alpha = 20;
    pair.HaStar = 1;
    pair.HlStar = 2;
    pair.CStar = 0.25;
    pair.B1 = 105;
    pair.B2 = 100;
    const shiftmap::PointValues none = shiftmap::EvaluatePoint(pair, -1.407, -1.357);
    EXPECT_FALSE(none.ok);
    EXPECT_NE(shiftmap::FaultAt(pair, -1.407, -1.357, ',').find("x1 + x2 = -2,764"),
              std::string::npos);
    EXPECT_TRUE(shiftmap::EvaluatePoint(pair, 0, 0).ok);
    EXPECT_EQ(shiftmap::FaultAt(pair, 0, 0), "");

    // No centre-distance line is drawn from the stand-in aw of that region.
    const auto map = shiftmap::ComputeMap(pair, {-3, 1, -3, 1}, 24);
    ASSERT_TRUE(map.has_value());
    for (const shiftmap::TracedLine& line : map->lines) {
        if (line.definition.kind != shiftmap::LineKind::CentreDistance) continue;
        for (const shiftmap::Segment& s : line.segments)
            EXPECT_TRUE(shiftmap::EvaluatePoint(pair, s.a.x1, s.a.x2).ok ||
                        shiftmap::EvaluatePoint(pair, s.b.x1, s.b.x2).ok);
    }

    // A given centre distance without a working angle allows no sum.
    pair.Aw = 200;
    EXPECT_FALSE(shiftmap::ComputeMap(pair, {-3, 1, -3, 1}, 8)->xSum.has_value());
}

} // namespace
} // namespace gear::entries

namespace gear {
namespace {

struct MessageNumber {
    double value;
    int p, d;
    const char* text;
};

class MessageNumbers : public ::testing::TestWithParam<MessageNumber> {};

// Never the exponent form; where FormatFixed writes none, its text.
TEST_P(MessageNumbers, WrittenWithEveryIntegerDigit) {
    const MessageNumber& c = GetParam();
    EXPECT_EQ(FormatMessageNumber(c.value, c.p, c.d, ','), c.text);
    const std::string fixed = FormatFixed(c.value, c.p, c.d, ',');
    if (fixed.find('E') == std::string::npos) {
        EXPECT_EQ(fixed, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, MessageNumbers,
                         ::testing::Values(MessageNumber{-117090800.25, 7, 3, "-117090800,250"},
                                           MessageNumber{12345.678, 7, 3, "12345,680"},
                                           MessageNumber{94, 7, 3, "94,000"},
                                           MessageNumber{0, 7, 3, "0,000"},
                                           MessageNumber{1e20, 7, 3, "100000000000000000000,000"},
                                           MessageNumber{-2.5e16, 7, 1, "-25000000000000000,0"}));

} // namespace
} // namespace gear
