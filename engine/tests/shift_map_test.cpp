// The map of shift coefficients against the whole calculation: the short
// path, the traced lines and the regions the map shows.
#include "shift_map.h"
#include "start_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace gear::shiftmap {
namespace {

TGearInput TwelveToothPinion() {
    TGearInput in = testing::StartValues();
    in.Z1 = 12;
    in.Z2 = 30;
    in.M = 5;
    in.Beta = 0;
    return in;
}

struct PairCase {
    const char* name;
    TGearInput (*pair)();
};

const PairCase Pairs[] = {{"start_pair", testing::StartValues},
                          {"twelve_tooth_pinion", TwelveToothPinion}};

class ShiftMapOfPair : public ::testing::TestWithParam<PairCase> {
protected:
    static const ShiftMap& Map(const PairCase& c) {
        static std::optional<ShiftMap> maps[2];
        const std::size_t k = c.pair == Pairs[0].pair ? 0 : 1;
        if (!maps[k]) maps[k] = ComputeMap(c.pair(), Window{-1, 2, -1, 2}, 61);
        return *maps[k];
    }
};

void ExpectSame(const PointValues& a, const PointValues& b) {
    ASSERT_EQ(a.ok, b.ok);
    if (!a.ok) return;
    EXPECT_EQ(a.aw, b.aw);
    EXPECT_EQ(a.epsAlpha, b.epsAlpha);
    EXPECT_EQ(a.sna1, b.sna1);
    EXPECT_EQ(a.sna2, b.sna2);
    EXPECT_EQ(a.xMin1, b.xMin1);
    EXPECT_EQ(a.xMin2, b.xMin2);
    EXPECT_EQ(a.rhoL1, b.rhoL1);
    EXPECT_EQ(a.rhoP1, b.rhoP1);
    EXPECT_EQ(a.rhoL2, b.rhoL2);
    EXPECT_EQ(a.rhoP2, b.rhoP2);
    EXPECT_EQ(a.noUndercut1, b.noUndercut1);
    EXPECT_EQ(a.noUndercut2, b.noUndercut2);
    EXPECT_EQ(a.noInterference1, b.noInterference1);
    EXPECT_EQ(a.noInterference2, b.noInterference2);
    EXPECT_EQ(a.onInvolute1, b.onInvolute1);
    EXPECT_EQ(a.onInvolute2, b.onInvolute2);
}

TEST_P(ShiftMapOfPair, ShortPathGivesTheValuesOfTheWholeCalculation) {
    const TGearInput pair = GetParam().pair();
    for (double x1 = -3; x1 <= 4; x1 += 0.173)
        for (double x2 = -3; x2 <= 4; x2 += 0.191) {
            SCOPED_TRACE(std::to_string(x1) + " " + std::to_string(x2));
            ExpectSame(EvaluatePoint(pair, x1, x2), EvaluateFully(pair, x1, x2));
        }
}

// A verdict line: the whole calculation's verdict differs on either side of
// the traced point, 1e-4 away along one of the axes. A value line: the
// value of the whole calculation there is its level.
TEST_P(ShiftMapOfPair, TracedPointsLieWhereTheWholeCalculationFlips) {
    const ShiftMap& map = Map(GetParam());
    const TGearInput pair = GetParam().pair();
    const double m = pair.M;
    int checked = 0, jumps = 0;
    for (const TracedLine& line : map.lines) {
        std::vector<TracedPoint> points;
        for (const Segment& s : line.segments)
            points.push_back(s.a);
        // A sample of each line keeps the test short; the lines have hundreds.
        const std::size_t stride = std::max<std::size_t>(1, points.size() / 25);
        for (std::size_t n = 0; n < points.size(); n += stride) {
            const TracedPoint p = points[n];
            const PointValues at = EvaluateFully(pair, p.x1, p.x2);
            SCOPED_TRACE("line " + std::to_string(static_cast<int>(line.definition.kind)) +
                         " level " + std::to_string(line.definition.level) + " at " +
                         std::to_string(p.x1) + " " + std::to_string(p.x2));
            const double d = TraceTolerance;
            const auto side = [&](double x1, double x2) {
                return LineValue(line.definition, EvaluateFully(pair, x1, x2), m) >= 0;
            };
            const bool flips = side(p.x1 - d, p.x2) != side(p.x1 + d, p.x2) ||
                               side(p.x1, p.x2 - d) != side(p.x1, p.x2 + d);
            double value = 0;
            switch (line.definition.kind) {
            case LineKind::Contact:
                value = at.epsAlpha;
                break;
            case LineKind::TipThickness1:
                value = at.sna1 / m;
                break;
            case LineKind::TipThickness2:
                value = at.sna2 / m;
                break;
            case LineKind::CentreDistance:
                value = at.aw;
                break;
            default:
                // A verdict: where it flips.
                ASSERT_TRUE(flips);
                ++checked;
                continue;
            }
            // Every value that depends on the working angle moves in steps:
            // the search for it stops within 1e-7 of inv(alpha_tw). A value
            // line meets its level within one such step, or the value jumps
            // across it where the calculation leaves the involute (the tip
            // inside the base circle); either way its verdict flips here.
            ASSERT_TRUE(flips) << "value " << value;
            const double step = line.definition.kind == LineKind::CentreDistance ? 5e-4 : 5e-5;
            if (std::fabs(value - line.definition.level) > step) ++jumps;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_LT(jumps, checked / 10);
}

TEST_P(ShiftMapOfPair, UndercutLinesAreTheStraightLinesOfTheLeastShift) {
    const ShiftMap& map = Map(GetParam());
    const PointValues reference = EvaluateFully(GetParam().pair(), 0, 0);
    int checked = 0;
    for (const TracedLine& line : map.lines) {
        if (line.definition.kind != LineKind::Undercut1 &&
            line.definition.kind != LineKind::Undercut2)
            continue;
        const bool pinion = line.definition.kind == LineKind::Undercut1;
        for (const Segment& s : line.segments)
            for (const TracedPoint& p : {s.a, s.b}) {
                ASSERT_NEAR(pinion ? p.x1 : p.x2, pinion ? reference.xMin1 : reference.xMin2,
                            TraceTolerance);
                ++checked;
            }
    }
    // The pinion's least shift lies inside the window for both pairs.
    EXPECT_GT(checked, 0);
}

double DistanceToSegment(TracedPoint p, const Segment& s) {
    const double dx = s.b.x1 - s.a.x1, dy = s.b.x2 - s.a.x2;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x1 - s.a.x1) * dx + (p.x2 - s.a.x2) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x1 - s.a.x1 - t * dx, p.x2 - s.a.x2 - t * dy);
}

TEST_P(ShiftMapOfPair, RegionsShownAgreeWithTheVerdictsOfTheWholeCalculation) {
    const ShiftMap& map = Map(GetParam());
    const TGearInput pair = GetParam().pair();
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> x(-1, 2);
    int compared = 0, allowed = 0;
    while (compared < 1000) {
        const TracedPoint p{x(random), x(random)};
        bool nearLine = false;
        for (const TracedLine& line : map.lines)
            for (const Segment& s : line.segments)
                if (line.definition.bounds && DistanceToSegment(p, s) < 1e-3) nearLine = true;
        if (nearLine) continue;
        // Where the map hatches a pair that cannot be made (a pinion tip
        // inside its base circle lies within this square), and in the cells
        // touching it, no check has a side to show.
        const auto cell = [&](double at, double low, double high, int n) {
            return std::clamp(static_cast<int>((at - low) / (high - low) * (n - 1)), 0, n - 2);
        };
        const int i = cell(p.x1, map.window.x1Min, map.window.x1Max, map.n1);
        const int j = cell(p.x2, map.window.x2Min, map.window.x2Max, map.n2);
        if (!map.At(i, j).ok || !map.At(i + 1, j).ok || !map.At(i, j + 1).ok ||
            !map.At(i + 1, j + 1).ok)
            continue;
        const PointValues full = EvaluateFully(pair, p.x1, p.x2);
        bool allVerdictsHold = true;
        for (std::size_t k = 0; k < map.definitions.size(); ++k) {
            if (!map.definitions[k].bounds) continue;
            const bool holds = LineValue(map.definitions[k], full, pair.M) >= 0;
            allVerdictsHold = allVerdictsHold && holds;
            ASSERT_EQ(map.SideAt(k, p.x1, p.x2), holds ? 1 : -1)
                << "line " << k << " at " << p.x1 << " " << p.x2;
        }
        ASSERT_EQ(map.AllowedAt(p.x1, p.x2), allVerdictsHold) << p.x1 << " " << p.x2;
        // The allowed region is that of the report: every check passed.
        if (allVerdictsHold) {
            EXPECT_TRUE(full.noUndercut1 && full.noUndercut2 && full.noInterference1 &&
                        full.noInterference2 && full.epsAlpha >= 1 && full.sna1 >= 0 &&
                        full.sna2 >= 0);
            ++allowed;
        }
        ++compared;
    }
    EXPECT_GT(allowed, 20);
}

// How far from its level a line's quantity may lie on a chord of one cell of
// the map the window shows: far below the jumps of a guarded value to its
// stand-in, above the chord's sag where the level runs steeply along the
// edge of the domain.
// The same figure serves the contact ratio, lengths in modules and the
// centre distance in mm.
constexpr double ChordTolerance = 0.1;

TEST_P(ShiftMapOfPair, TracedSegmentsLieOnTheLevelOfTheirLine) {
    const TGearInput pair = GetParam().pair();
    const std::optional<ShiftMap> map = ComputeMap(pair, SuggestWindow(pair), 120);
    ASSERT_TRUE(map);
    int checked = 0;
    for (const TracedLine& line : map->lines) {
        if (!Continuous(line.definition.kind)) continue;
        for (const Segment& s : line.segments)
            for (const double t : {0.0, 0.5, 1.0}) {
                const double x1 = s.a.x1 + (s.b.x1 - s.a.x1) * t;
                const double x2 = s.a.x2 + (s.b.x2 - s.a.x2) * t;
                SCOPED_TRACE(std::to_string(static_cast<int>(line.definition.kind)) + " at " +
                             std::to_string(x1) + " " + std::to_string(x2));
                const PointValues p = EvaluateFully(pair, x1, x2);
                ASSERT_TRUE(p.ok);
                EXPECT_LE(std::fabs(LineValue(line.definition, p, pair.M)), ChordTolerance);
                ++checked;
            }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ShiftMapOfPair, ::testing::ValuesIn(Pairs),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ShiftMap, GivenCentreDistanceAllowsOneSum) {
    TGearInput pair = testing::StartValues();
    pair.Aw = 290;
    const auto map = ComputeMap(pair, Window{-1, 2, -1, 2}, 11);
    ASSERT_TRUE(map && map->xSum);
    // Within one step of the working angle search of the shifts-given path.
    EXPECT_NEAR(EvaluateFully(pair, *map->xSum, 0).aw, 290, 5e-4);
}

TEST(ShiftMap, CancelledMapGivesNothing) {
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(ComputeMap(testing::StartValues(), Window{}, 50, ThreadsFor, &cancel));
}

TEST(ShiftMap, SuggestedWindowHoldsTheAllowedRegion) {
    const Window w = SuggestWindow(testing::StartValues());
    EXPECT_LT(w.x1Min, 0);
    EXPECT_GT(w.x1Max, 0.5);
    EXPECT_LT(w.x2Min, 0);
    EXPECT_GT(w.x2Max, 0.5);
}

} // namespace
} // namespace gear::shiftmap
