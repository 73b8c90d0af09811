// The calculation file: what is written is read back entry for entry; a
// broken, foreign or newer file is refused with one message naming what is
// wrong; the calculation from the entries follows the window's rules.
#include "calc_file.h"

#include "entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace gear::file {
namespace {

CalcFile Changed(const std::function<void(CalcFile&)>& change, char separator = '.') {
    CalcFile file = StartFile(separator);
    *file.Text("eDy1") = separator == '.' ? "145.078" : "145,078";
    *file.Text("eDy2") = separator == '.' ? "450.926" : "450,926";
    change(file);
    return file;
}

struct RoundTrip {
    const char* name;
    CalcFile file;
};

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTest, ReadGivesBackEveryEntry) {
    const CalcFile& file = GetParam().file;
    auto read = Read(Write(file), file.separator);
    ASSERT_TRUE(std::holds_alternative<CalcFile>(read)) << std::get<ReadError>(read).message;
    EXPECT_EQ(std::get<CalcFile>(read), file);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RoundTripTest,
    ::testing::Values(RoundTrip{"start", StartFile('.')},
                      RoundTrip{"centre_distance", Changed([](CalcFile& f) {
                                    f.centreDistanceGiven = true;
                                    *f.Text("eAw") = "290";
                                })},
                      RoundTrip{"modification", Changed([](CalcFile& f) {
                                    *f.Text("cbM") = "Закругленная";
                                    *f.Text("eHg") = "0.4";
                                })},
                      RoundTrip{"sections_off", Changed([](CalcFile& f) {
                                    for (int n : {2, 5, 8})
                                        f.sections[std::size_t(n)] = false;
                                })},
                      RoundTrip{"comma", Changed([](CalcFile& f) { *f.Text("eX1") = "0,5"; }, ',')},
                      RoundTrip{"typed_oddities", Changed([](CalcFile& f) {
                                    *f.Text("eZ1") = " 18\"\\\t";
                                    *f.Text("cbN1") = "своё";
                                })}),
    [](const auto& row) { return std::string(row.param.name); });

// A text of the start file with one line replaced.
std::string WithLine(const std::string& find, const std::string& replace) {
    std::string text = Write(StartFile('.'));
    const auto at = text.find(find);
    EXPECT_NE(at, std::string::npos) << find;
    return text.replace(at, find.size(), replace);
}

struct Refusal {
    const char* name;
    std::string text;
    std::string message;
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, OneMessageNamesWhatIsWrong) {
    auto read = Read(GetParam().text, '.');
    ASSERT_TRUE(std::holds_alternative<ReadError>(read));
    EXPECT_EQ(std::get<ReadError>(read).message, GetParam().message);
}

const std::string Truncated = Write(StartFile('.')).substr(0, 200);

INSTANTIATE_TEST_SUITE_P(
    Files, RefusalTest,
    ::testing::Values(
        Refusal{"empty", "\n", "Файл пуст: в нем нет данных расчета."},
        Refusal{"not_json", "Z1 = 18\n",
                "Файл поврежден или не является файлом расчета: ошибка в строке 1: "
                "недопустимое значение."},
        Refusal{"truncated", Truncated,
                "Файл поврежден или не является файлом расчета: ошибка в строке " +
                    std::to_string(1 + std::count(Truncated.begin(), Truncated.end(), '\n')) +
                    ": строка не закрыта — файл обрезан?."},
        Refusal{"syntax_line_7", WithLine("\"eZ1\": \"18\",", "\"eZ1\": \"18\" \"eZ2\","),
                "Файл поврежден или не является файлом расчета: ошибка в строке 7: "
                "объект не закрыт или между полями нет запятой."},
        Refusal{"array", "[1, 2]",
                "Файл не является файлом расчета Korvel: в нем нет объекта JSON."},
        Refusal{"foreign", "{\"name\": \"x\"}",
                "Файл не является файлом расчета Korvel: поле «format» должно быть "
                "\"korvel-calculation\"."},
        Refusal{"newer_version", WithLine("\"version\": 1", "\"version\": 2"),
                "Файл записан более новой версией программы (формат 2, эта версия читает "
                "формат до 1). Обновите программу."},
        Refusal{"version_text", WithLine("\"version\": 1", "\"version\": \"1\""),
                "Поле «version» должно быть целым числом от 1."},
        Refusal{"wrong_type", WithLine("\"eZ1\": \"18\"", "\"eZ1\": 18"),
                "Поле «entries.eZ1» должно быть строкой, а не числом."},
        Refusal{"missing_entry", WithLine("\"eZ2\": \"60\",", ""),
                "В файле нет поля «entries.eZ2» (Число зубьев колеса Z2)."},
        Refusal{"unknown_entry", WithLine("\"eZ1\"", "\"eZ3\""), "Неизвестное поле «entries.eZ3»."},
        Refusal{"section_text", WithLine("\"chbP3\": true", "\"chbP3\": \"да\""),
                "Поле «sections.chbP3» должно быть true или false, а не строкой."},
        Refusal{"separator", WithLine("\"separator\": \".\"", "\"separator\": \";\""),
                "Поле «separator» должно быть \".\" или \",\" — десятичный разделитель, с "
                "которым набраны числа."},
        Refusal{"variant", WithLine("\"variant\": \"rb2\"", "\"variant\": \"rb3\""),
                "Поле «variant» должно быть \"rb1\" (задано межосевое расстояние) или "
                "\"rb2\" (заданы коэффициенты смещения)."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CalcFile, OpenedUnderAnotherSeparatorTheNumberTextsFollow) {
    const CalcFile typed = Changed([](CalcFile& f) {
        *f.Text("eX1") = "0,5"; // no number with a point: stays none
        *f.Text("cbN1") = "a.b,c";
    });
    auto read = Read(Write(typed), ',');
    ASSERT_TRUE(std::holds_alternative<CalcFile>(read));
    const CalcFile& file = std::get<CalcFile>(read);
    EXPECT_EQ(file.separator, ',');
    EXPECT_EQ(*file.Text("eM"), "7,0");
    EXPECT_EQ(*file.Text("eDy1"), "145,078");
    EXPECT_EQ(*file.Text("eX1"), "0.5");
    EXPECT_EQ(*file.Text("cbN1"), "a.b,c");
    EXPECT_EQ(Calculate(file).message,
              Calculate(Changed([](CalcFile& f) { *f.Text("eX1") = "0,5"; })).message);
}

struct Rule {
    const char* name;
    std::function<void(CalcFile&)> change;
    std::string field; // the entry named, empty when none
    bool ok;
};

class RuleTest : public ::testing::TestWithParam<Rule> {};

TEST_P(RuleTest, FailsWhereTheWindowWould) {
    const FileCalculation result = Calculate(Changed(GetParam().change));
    EXPECT_EQ(result.Ok(), GetParam().ok) << result.message;
    EXPECT_EQ(result.field, GetParam().field) << result.message;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RuleTest,
    ::testing::Values(Rule{"first_failing_entry_in_wizard_order",
                           [](CalcFile& f) {
                               *f.Text("eB2") = "x";
                               *f.Text("eM") = "x";
                               *f.Text("eA") = "x";
                           },
                           "eM", false},
                      Rule{"shifts_unread_with_centre_distance",
                           [](CalcFile& f) {
                               f.centreDistanceGiven = true;
                               *f.Text("eAw") = "290";
                               *f.Text("eX1") = "junk";
                           },
                           "", true},
                      Rule{"centre_distance_unread_with_shifts",
                           [](CalcFile& f) { *f.Text("eAw") = "junk"; }, "", true},
                      Rule{"modification_unread_without_it",
                           [](CalcFile& f) { *f.Text("eHg") = "junk"; }, "", true},
                      Rule{"modification_read_with_it",
                           [](CalcFile& f) {
                               *f.Text("cbM") = "Прямая";
                               *f.Text("eHg") = "junk";
                           },
                           "eHg", false},
                      Rule{"measuring_read_after_the_pair",
                           [](CalcFile& f) {
                               *f.Text("eZ1") = "5";
                               *f.Text("eX1") = "-1.5";
                               *f.Text("eDy1") = "junk";
                           },
                           "", false},
                      Rule{"measuring_at_the_tip_without_section_5",
                           [](CalcFile& f) {
                               f.sections[5] = false;
                               *f.Text("eDy1") = "junk";
                           },
                           "", true},
                      Rule{"wheel_measuring_outside",
                           [](CalcFile& f) { *f.Text("eDy2") = "450.927"; }, "eDy2", false},
                      Rule{"pinion_measuring_at_the_root",
                           [](CalcFile& f) { *f.Text("eDy1") = "113.578"; }, "", true},
                      Rule{"overflow_is_out_of_range",
                           [](CalcFile& f) { *f.Text("eB1") = "1e400"; }, "eB1", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CalcFile, MeasuringOutsideNamesGearAndRange) {
    const FileCalculation result = Calculate(Changed([](CalcFile& f) { *f.Text("eDy1") = "0"; }));
    EXPECT_EQ(result.message, entries::MeasuringRangeMessage(1, "145.078", "113.578"));
    EXPECT_EQ(FaultLine(result),
              "поле eDy1 «Диаметр заданной окружности шестерни Dy»: Значение Dy должно находится "
              "между диаметрами вершин и впадин зубьев! Шестерня: от 113.578 до 145.078 мм.");
}

} // namespace
} // namespace gear::file
