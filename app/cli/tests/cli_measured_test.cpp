// korvel-cli --measured as a user runs it: the real executable, a real file
// or JSON Lines on its standard input, its output, error lines and exit codes.
#include "cli_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using korvel::clitest::Outcome;

// Writes `file` (when given) as "measured.json", runs korvel-cli with
// `arguments` there and `input` on its standard input.
Outcome RunCli(const std::string& arguments, const std::string& file = {},
               const std::string& input = {}) {
    const fs::path dir =
        fs::temp_directory_path() / ("korvel-measured-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    if (!file.empty()) std::ofstream(dir / "measured.json", std::ios::binary) << file;
    return korvel::clitest::RunCliIn(dir, arguments, input);
}

// m = 1, z = 20, alpha = 20°, x = 0 as a commercial calculator's manual
// publishes it, with W over 3 teeth as the report gives it.
const std::string Published =
    R"({"format": "korvel-measurement", "version": 1, "z": 20,
        "spans": [{"k": 2, "W": 4.708}, {"k": 3, "W": 7.660}],
        "da": 22.0, "df": null, "mate": {"z": null, "aw": null},
        "rollers": {"D": 1.7, "M": 22.294}, "known": {"alpha": null, "beta": null}})";

QJsonObject Parsed(const std::string& line) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
}

TEST(Measured, AFileGivesTheGearFirstWithItsResiduals) {
    const Outcome run = RunCli("--measured measured.json", Published);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.out.back(), '\n');
    const QJsonObject result = Parsed(run.out);
    EXPECT_TRUE(result.value("ok").toBool());
    const QJsonObject best = result.value("candidates").toArray().at(0).toObject();
    EXPECT_EQ(best.value("m").toDouble(), 1.0);
    EXPECT_EQ(best.value("alpha").toDouble(), 20.0);
    EXPECT_EQ(best.value("beta").toDouble(), 0.0);
    EXPECT_NEAR(best.value("x").toDouble(), 0.0, 0.005);
    const QJsonObject residuals = best.value("residuals").toObject();
    // W and M read with a micrometer, da with a caliper.
    for (const char* name : {"W2", "W3", "M"})
        EXPECT_LE(std::abs(residuals.value(name).toDouble(1)), 0.001) << name;
    EXPECT_LE(std::abs(residuals.value("da").toDouble(1)), 0.01);
    EXPECT_TRUE(best.value("verdict").toString().startsWith("Подходит"));
}

TEST(Measured, JsonLinesGiveOneLineEachAndNameTheBadLine) {
    const std::string good = QJsonDocument(QJsonDocument::fromJson(Published.c_str()).object())
                                 .toJson(QJsonDocument::Compact)
                                 .toStdString();
    const Outcome run = RunCli("--measured -", {}, good + "\n\n{\"format\": 1}\n");
    EXPECT_EQ(run.exit, 1);
    std::istringstream lines(run.out);
    std::string first, second, third;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_FALSE(std::getline(lines, third));
    EXPECT_TRUE(Parsed(first).value("ok").toBool());
    EXPECT_FALSE(Parsed(second).value("ok").toBool());
    EXPECT_EQ(run.err, "korvel-cli: строка 3: Файл не является файлом замеров Korvel: поле "
                       "«format» должно быть \"korvel-measurement\".\n");
}

struct Refused {
    const char* name;
    std::string file;
    const char* message;
};

class MeasuredRefused : public testing::TestWithParam<Refused> {};

TEST_P(MeasuredRefused, OneRussianLineNamingTheFileAndField) {
    const Outcome run = RunCli("--measured measured.json", GetParam().file);
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, std::string("korvel-cli: measured.json: ") + GetParam().message + "\n");
    EXPECT_FALSE(Parsed(run.out).value("ok").toBool(true));
}

std::string Changed(const std::string& from, const std::string& to) {
    std::string text = Published;
    text.replace(text.find(from), from.size(), to);
    return text;
}

const Refused RefusedFiles[] = {
    {"empty", " \n", "Файл пуст: в нем нет замеров."},
    {"cut_short", Published.substr(0, 60),
     "Файл поврежден или не является файлом замеров: ошибка в строке 2: объект не закрыт или "
     "между полями нет запятой."},
    {"calculation_file", R"({"format": "korvel-calculation", "version": 1})",
     "Файл не является файлом замеров Korvel: поле «format» должно быть "
     "\"korvel-measurement\"."},
    {"newer", Changed("\"version\": 1", "\"version\": 2"),
     "Файл записан более новой версией программы (формат 2, эта версия читает формат до 1). "
     "Обновите программу."},
    {"unknown_field", Changed("\"df\"", "\"dff\""), "Неизвестное поле «dff»."},
    {"unknown_mate_field", Changed("\"aw\"", "\"a\""), "Неизвестное поле «mate.a»."},
    {"w_as_text", Changed("4.708", "\"4,708\""),
     "Поле «spans[1].W» должно быть числом, а не строкой."},
    {"teeth_fraction", Changed("\"z\": 20", "\"z\": 20.5"),
     "Поле «z» должно быть целым числом от 5 до 100000."},
    {"no_teeth", Changed("\"z\": 20,", ""), "В файле нет поля «z» с числом зубьев колеса."},
    {"roller_without_m", Changed(", \"M\": 22.294", ""),
     "В поле «rollers» нужны и диаметр роликов «D», и размер по роликам «M»."},
    {"one_span", Changed(", {\"k\": 3, \"W\": 7.660}", ""),
     "замеры не годятся для поиска: без известных модуля и угла профиля нужны общие нормали "
     "по k и k + 1 зубьям"},
};

INSTANTIATE_TEST_SUITE_P(Files, MeasuredRefused, testing::ValuesIn(RefusedFiles),
                         [](const testing::TestParamInfo<Refused>& param) {
                             return std::string(param.param.name);
                         });

TEST(Measured, DoesNotMixWithCalculationFiles) {
    const Outcome run = RunCli("--measured measured.json other.korvel", Published);
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("--measured не сочетается"), std::string::npos) << run.err;
}

TEST(Measured, AMissingFileIsNamed) {
    const Outcome run = RunCli("--measured absent.json");
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "korvel-cli: absent.json: не удалось прочитать: файл не найден\n");
}

} // namespace
