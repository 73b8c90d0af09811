// The wizard's start pair calculated and reported in full, against the text
// kept in golden/start_pair_report.txt: a change to any printed value, in the
// engine or in the report, shows as a differing line.
#include "report_fixture.h"
#include "start_values.h"

namespace gear::testing {
namespace {

TEST_F(ReportTest, StartPairReportMatchesGoldenText) {
    RunAsWizard(StartValues(), g);
    ExpectSameLinesAsFile(Build(AllTicked()), std::filesystem::path(KORVEL_REPORT_TESTS_DIR) /
                                                  "golden" / "start_pair_report.txt");
}

} // namespace
} // namespace gear::testing
