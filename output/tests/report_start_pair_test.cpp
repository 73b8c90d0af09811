// The wizard's start pair calculated and reported in full, against the text
// kept in golden/start_pair_report.txt: a change to any printed value, in the
// engine or in the report, shows as a differing line.
#include "basic_geometry.h"
#include "report_fixture.h"
#include "tooth_dimensions.h"

#include <filesystem>
#include <fstream>

namespace gear::testing {
namespace {

// Z1 = 18, Z2 = 60, m = 7, beta = 16, alpha = 20, ha* = 1, hl* = 2,
// c* = 0.25, zero shifts, faces 105 / 100.
TGearInput StartPair() {
    TGearInput in;
    in.Z1 = 18;
    in.Z2 = 60;
    in.M = 7;
    in.Beta = 16;
    in.Alpha = 20;
    in.HaStar = 1;
    in.HlStar = 2;
    in.CStar = 0.25;
    in.B1 = 105;
    in.B2 = 100;
    return in;
}

std::vector<std::string> GoldenLines() {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "golden" /
                     "start_pair_report.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(ReportTest, StartPairReportMatchesGoldenText) {
    // As the wizard runs it, measuring the chordal thickness at the tip
    // diameters as the sections page shows them.
    CalcBasicGeometry(StartPair());
    const auto shown = FormatTipRootDiameters();
    SetMeasureDiameters(shown[0], shown[1]);
    CalcToothDimensions();

    const auto expected = GoldenLines();
    ASSERT_EQ(expected.size(), 151u) << "golden text missing or cut";
    const auto lines = Build(AllTicked());
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

} // namespace
} // namespace gear::testing
