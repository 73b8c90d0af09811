// The command line as a user runs it: the real executable, real files, its
// output, error lines and exit codes.
#include "calc_file.h"
#include "cli_run.h"
#include "store_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path Cases = KORVEL_GOLDEN_CASES;

using korvel::clitest::FileText;
using korvel::clitest::Outcome;

// Runs korvel-cli with `arguments` (shell words) and `input` on its standard input.
Outcome RunCli(const std::string& arguments, const std::string& input = {}) {
    const fs::path dir =
        fs::temp_directory_path() / ("korvel-cli-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return korvel::clitest::RunCliIn(dir, arguments, input);
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Cases))
        if (entry.path().extension() == ".korvel") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class CliGoldenTest : public ::testing::TestWithParam<std::string> {};

// The report of the command line is the golden report byte for byte under
// either separator; a fault is one line on standard error and exit code 1.
TEST_P(CliGoldenTest, SameAsTheExpectedFile) {
    const std::string& name = GetParam();
    for (const auto& [separator, suffix] : {std::pair{".", ".point.txt"}, {",", ".comma.txt"}}) {
        const Outcome run = RunCli(std::string("--separator ") + separator + " " +
                                   Quoted(Cases / (name + ".korvel")));
        const std::string expected = FileText(Cases / (name + suffix));
        if (name.rfind("fault_", 0) != 0) {
            EXPECT_EQ(run.exit, 0) << run.err;
            EXPECT_EQ(run.out, expected) << separator;
            EXPECT_EQ(run.err, "");
            continue;
        }
        EXPECT_EQ(run.exit, 1);
        EXPECT_EQ(run.out, "");
        const auto errors = Lines(run.err);
        ASSERT_EQ(errors.size(), 2u) << run.err;
        // The message's own lines, joined: the first names the field.
        const auto messageLines = Lines(expected);
        std::string last = messageLines.back();
        EXPECT_NE(errors[0].find((Cases / (name + ".korvel")).string()), std::string::npos);
        EXPECT_NE(errors[0].find(last), std::string::npos) << errors[0];
        EXPECT_EQ(errors[1], "korvel-cli: с ошибками 1 из 1");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliGoldenTest, ::testing::ValuesIn(CaseNames()),
                         [](const auto& row) { return row.param; });

QJsonObject JsonLine(const std::string& line) {
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    return document.object();
}

TEST(Cli, JsonHoldsEveryQuantityWithUnitChecksAndReport) {
    const Outcome run = RunCli("--json --separator . " + Quoted(Cases / "start_pair.korvel"));
    ASSERT_EQ(run.exit, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    const QJsonObject result = JsonLine(lines[0]);
    EXPECT_TRUE(result["ok"].toBool());
    const QJsonObject quantities = result["quantities"].toObject();
    EXPECT_EQ(quantities.size(), qsizetype(gear::fields::Quantities().size()));
    EXPECT_EQ(quantities["Da1"].toObject()["unit"].toString(), "mm");
    EXPECT_EQ(quantities["AlphaTw"].toObject()["unit"].toString(), "rad");
    EXPECT_EQ(quantities["Z1"].toObject()["value"].toDouble(), 18.0);
    EXPECT_NEAR(quantities["Da1"].toObject()["value"].toDouble(), 145.078, 5e-4);
    const QJsonObject checks = result["checks"].toObject();
    EXPECT_EQ(checks.size(), qsizetype(gear::fields::Checks().size()));
    for (const auto& check : checks)
        EXPECT_TRUE(check.isBool());
    QStringList report;
    for (const auto& line : result["report"].toArray())
        report << line.toString();
    EXPECT_EQ(report.join('\n') + '\n',
              QString::fromStdString(FileText(Cases / "start_pair.point.txt")));
}

TEST(Cli, SectionsOnTheCommandLineReplaceTheFilesBoxes) {
    const Outcome chosen =
        RunCli("--separator . --sections 1,6,7 " + Quoted(Cases / "start_pair.korvel"));
    const Outcome off = RunCli("--separator . " + Quoted(Cases / "sections_off.korvel"));
    ASSERT_EQ(chosen.exit, 0) << chosen.err;
    // sections_off is the start pair with 2, 3, 4, 5 and 8 cleared.
    EXPECT_EQ(chosen.out, off.out);
}

TEST(Cli, BatchGoesOnAfterBadLinesAndCountsThem) {
    std::string good = FileText(Cases / "spur_20_40.korvel");
    good.erase(std::remove(good.begin(), good.end(), '\n'), good.end());
    std::string fault = FileText(Cases / "fault_teeth_letters.korvel");
    fault.erase(std::remove(fault.begin(), fault.end(), '\n'), fault.end());
    const std::string input = good + "\n{\"format\": \n\n" + fault + "\n" + good + "\n";
    const Outcome run = RunCli("--separator . -", input);
    EXPECT_EQ(run.exit, 1);
    const auto results = Lines(run.out);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(JsonLine(results[0])["ok"].toBool());
    EXPECT_FALSE(JsonLine(results[1])["ok"].toBool());
    EXPECT_EQ(JsonLine(results[1])["source"].toString(), "строка 2");
    EXPECT_EQ(JsonLine(results[2])["field"].toString(), "eZ1");
    EXPECT_EQ(JsonLine(results[2])["line"].toInt(), 4);
    EXPECT_EQ(JsonLine(results[2])["entries"].toObject()["eZ1"],
              JsonLine(fault)["entries"].toObject()["eZ1"]);
    EXPECT_EQ(JsonLine(results[3])["source"].toString(), "строка 5");
    EXPECT_EQ(results[0].substr(results[0].find("\"ok\"")),
              results[3].substr(results[3].find("\"ok\"")));
    const auto errors = Lines(run.err);
    ASSERT_EQ(errors.size(), 3u) << run.err;
    EXPECT_EQ(errors[0].rfind(
                  "korvel-cli: строка 2: Файл поврежден или не является файлом расчета: ошибка в "
                  "строке 1",
                  0),
              0u)
        << errors[0];
    EXPECT_EQ(errors[1],
              "korvel-cli: строка 4: поле eZ1 «Число зубьев шестерни Z1»: Текст «18abc» не "
              "является числом: ожидается число с точкой или запятой, например 7.5 или 7,5.");
    EXPECT_EQ(errors[2], "korvel-cli: с ошибками 2 из 4");
}

struct Usage {
    const char* name;
    const char* arguments;
    int exit;
    const char* errorStart;
};

class CliUsageTest : public ::testing::TestWithParam<Usage> {};

TEST_P(CliUsageTest, ExitCodeAndMessage) {
#ifndef KORVEL_CLI_SHEET_PDF
    if (std::string_view(GetParam().arguments).find("--pdf") != std::string_view::npos)
        GTEST_SKIP() << "this korvel-cli writes no PDF";
#endif
    const Outcome run = RunCli(GetParam().arguments);
    EXPECT_EQ(run.exit, GetParam().exit) << run.err;
    EXPECT_EQ(run.err.rfind(GetParam().errorStart, 0), 0u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliUsageTest,
    ::testing::Values(
        Usage{"no_files", "", 2, "korvel-cli: не указан ни один файл расчета"},
        Usage{"unknown_option", "--dfx a.dxf", 2, "korvel-cli: неизвестный параметр «--dfx»"},
        Usage{"bad_separator", "--separator ';' x", 2,
              "korvel-cli: --separator: разделитель должен быть «.» или «,»"},
        Usage{"bad_section", "--sections 1,9 x", 2, "korvel-cli: --sections: раздел «9»"},
        Usage{"missing_value", "--sections", 2, "korvel-cli: параметру --sections нужно значение"},
        Usage{"missing_file", "/nonexistent/pair.korvel", 1,
              "korvel-cli: /nonexistent/pair.korvel: не удалось прочитать: папка не найдена"},
        Usage{"stdin_among_files", "- x", 2, "korvel-cli: «-» (строки JSON со стандартного ввода)"},
        Usage{"no_report_without_json", "--no-report x", 2,
              "korvel-cli: --no-report: действует только с --json"},
        Usage{"pdf_with_json", "--json --pdf a.pdf x", 2,
              "korvel-cli: --json не сочетается с --dxf, --svg, --step и --sheet"},
        Usage{"pdf_of_the_pair", "--pdf a.pdf --gear pair x", 2,
              "korvel-cli: --gear pair: пару в зацеплении записывают только --dxf, --svg и --step"},
        Usage{"pdf_of_two_files", "--pdf a.pdf x y", 2,
              "korvel-cli: --dxf, --svg, --step и --sheet записывают по одному файлу расчета"},
        Usage{"help", "--help", 0, ""}, Usage{"version", "--version", 0, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Cli, HelpNamesEveryOptionAndVersionTheRelease) {
    const std::string help = RunCli("--help").out;
    for (const char* option :
         {"--separator ,|.", "--dxf ФАЙЛ", "--svg ФАЙЛ", "--step ФАЙЛ", "--sheet ФАЙЛ",
          "--gear 1|2|pair", "--tolerance ММ", "--accuracy ТЕКСТ", "--deviations ВЕРХН,НИЖН",
          "--no-report", "==> ФАЙЛ <==", "--sections=1,2,8", "  --  ",
          "3 — результат не удалось записать (файл контура, тела или чертежа или"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
#ifdef KORVEL_CLI_SHEET_PDF
    EXPECT_NE(help.find("--pdf ФАЙЛ"), std::string::npos);
#endif
    EXPECT_EQ(RunCli("--version").out.rfind("korvel-cli 2.", 0), 0u);
}

} // namespace
