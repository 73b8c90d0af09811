// The golden cases: each a calculation file in golden/cases with its expected
// result written with a point and with a comma. Every case is calculated from
// its file under both separators, as the command line and the window do; a
// change of any printed value or message shows as a differing line.
// KORVEL_REWRITE_GOLDEN=1 writes the expected files when a change is intended.
#include "calc_file.h"
#include "report_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace gear::testing {
namespace {

const std::filesystem::path CasesFolder = KORVEL_GOLDEN_CASES;

struct GoldenCase {
    std::string name;
    char separator;
};

std::vector<GoldenCase> AllCases() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(CasesFolder))
        if (entry.path().extension() == ".korvel") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    std::vector<GoldenCase> cases;
    for (const std::string& name : names)
        for (const char separator : {'.', ','})
            cases.push_back({name, separator});
    return cases;
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path Expected(const GoldenCase& c) {
    return CasesFolder / (c.name + (c.separator == '.' ? ".point.txt" : ".comma.txt"));
}

class GoldenCaseTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenCaseTest, ResultMatchesExpectedFile) {
    const GoldenCase& c = GetParam();
    auto read = file::Read(FileText(CasesFolder / (c.name + ".korvel")), c.separator);
    ASSERT_TRUE(std::holds_alternative<file::CalcFile>(read))
        << std::get<file::ReadError>(read).message;
    const file::FileCalculation result = file::Calculate(std::get<file::CalcFile>(read));
    // A case named for a fault must fail, every other must give its report.
    EXPECT_EQ(result.Ok(), c.name.rfind("fault_", 0) != 0) << result.message;
    ExpectSameLinesAsFile(file::ResultLines(result), Expected(c));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenCaseTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& row) {
                             return row.param.name +
                                    (row.param.separator == '.' ? "_point" : "_comma");
                         });

// The start pair from its file is the report the engine's own golden text
// keeps, byte for byte.
TEST(GoldenCases, StartPairIsTheEnginesGoldenReport) {
    EXPECT_EQ(FileText(CasesFolder / "start_pair.point.txt"),
              FileText(CasesFolder.parent_path() / "start_pair_report.txt"));
}

} // namespace
} // namespace gear::testing
