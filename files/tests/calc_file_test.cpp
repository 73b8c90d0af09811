// The calculation file: what is written is read back entry for entry; a
// broken, foreign or newer file is refused with one message naming what is
// wrong; the calculation from the entries follows the window's rules.
#include "calc_file.h"

#include "entries.h"
#include "json_writer.h"
#include "result_json.h"
#include "user_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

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
                                })},
                      // The cutter typed, then the pair made external: kept.
                      RoundTrip{"external_typed_cutter", Changed([](CalcFile& f) {
                                    *f.Text("eZ0") = "30";
                                    *f.Text("eX0") = "0.2";
                                })},
                      RoundTrip{"external_typed_cutter_comma",
                                Changed([](CalcFile& f) { *f.Text("eDa0") = "65,5"; }, ',')}),
    [](const auto& row) { return std::string(row.param.name); });

// An external pair whose cutter was never typed is written as files were
// before internal pairs: without the cutter's entries.
TEST(CalcFileWrite, ExternalPairWithoutTypedCutterWritesNoCutter) {
    for (char separator : {'.', ','}) {
        const std::string text = Write(StartFile(separator));
        for (const char* name : {"eZ0", "eX0", "eDa0", "eDr2", "\"pair\""})
            EXPECT_EQ(text.find(name), std::string::npos) << name << " " << separator;
    }
}

// Where the plain reader takes a text, it must read what the document reader
// reads; elsewhere it must leave the text alone, so that every refusal keeps
// its message.
void ExpectPlainAgrees(const std::string& text) {
    const auto plain = ReadPlain(text);
    if (!plain) return;
    const auto document = ReadDocument(text);
    ASSERT_TRUE(std::holds_alternative<CalcFile>(document))
        << "plain reader took a text the document reader refuses: "
        << std::get<ReadError>(document).message << "\n"
        << text;
    EXPECT_EQ(*plain, std::get<CalcFile>(document)) << text;
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct PlainCase {
    const char* name;
    std::string text;
    bool plain; // whether the plain reader takes it
};

class PlainReaderTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainReaderTest, TakesOnlyWhatItReadsAsTheDocumentReaderDoes) {
    const PlainCase& c = GetParam();
    EXPECT_EQ(ReadPlain(c.text).has_value(), c.plain);
    ExpectPlainAgrees(c.text);
}

const std::string Written = Write(Changed([](CalcFile& f) {
    f.centreDistanceGiven = true;
    f.sections[4] = false;
}));

std::string OneLine(std::string text) {
    std::erase(text, '\n');
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlainReaderTest,
    ::testing::Values(
        PlainCase{"written", Written, true}, PlainCase{"one_line", OneLine(Written), true},
        PlainCase{"crlf", Replaced(Written, "\n", "\r\n\t"), true},
        PlainCase{"comma", Write(StartFile(',')), true},
        PlainCase{"members_reordered",
                  Replaced(Replaced(Written, "\"version\": 1,", ""), "\"variant\"",
                           "\"version\": 1, \"variant\""),
                  true},
        PlainCase{"escape", Replaced(Written, "\"18\"", "\"1\\u0038\""), false},
        PlainCase{"duplicate_entry", Replaced(Written, "\"eZ2\"", "\"eZ1\""), false},
        PlainCase{"duplicate_root",
                  Replaced(Written, "\"format\"", "\"variant\": \"rb1\", \"format\""), false},
        PlainCase{"missing_entry", Replaced(Written, "\"eZ2\": \"60\",", ""), false},
        PlainCase{"missing_section", Replaced(Written, "\"chbP2\": true,", ""), false},
        PlainCase{"unknown_field", Replaced(Written, "\"format\"", "\"x\": 1, \"format\""), false},
        PlainCase{"version_real", Replaced(Written, "\"version\": 1", "\"version\": 1.0"), false},
        PlainCase{"version_exponent", Replaced(Written, "\"version\": 1", "\"version\": 1e0"),
                  false},
        PlainCase{"version_two", Replaced(Written, "\"version\": 1", "\"version\": 2"), false},
        PlainCase{"version_ten", Replaced(Written, "\"version\": 1", "\"version\": 10"), false},
        PlainCase{"bom", "\xEF\xBB\xBF" + Written, false},
        PlainCase{"three_byte_text", Replaced(Written, "\"18\"", "\"18\xE2\x80\x89\""), false},
        PlainCase{"broken_utf8", Replaced(Written, "\"18\"", "\"18\xD0\""), false},
        PlainCase{"overlong_utf8", Replaced(Written, "\"18\"", "\"\xC0\xB1\""), false},
        PlainCase{"tab_in_text", Replaced(Written, "\"18\"", "\"1\t8\""), false},
        PlainCase{"garbage_after", Written + "x", false},
        PlainCase{"second_object", Written + "{}", false},
        PlainCase{"cut", Written.substr(0, Written.size() / 2), false},
        PlainCase{"section_number", Replaced(Written, "\"chbP2\": true", "\"chbP2\": 1"), false},
        PlainCase{"section_trueish", Replaced(Written, "\"chbP2\": true", "\"chbP2\": truex"),
                  false},
        PlainCase{"section_one", Replaced(Written, "\"chbP2\"", "\"chbP1\""), false},
        PlainCase{"separator_other",
                  Replaced(Written, "\"separator\": \".\"", "\"separator\": \";\""), false},
        PlainCase{"variant_other", Replaced(Written, "\"rb1\"", "\"rb3\""), false},
        PlainCase{"entry_name_longer", Replaced(Written, "\"eZ1\"", "\"eZ1x\""), false},
        PlainCase{"entry_name_prefix", Replaced(Written, "\"eZ1\"", "\"eZ\""), false},
        PlainCase{"entry_name_nine_bytes", Replaced(Written, "\"eZ1\"", "\"eZ1eZ1eZ1\""), false},
        PlainCase{"foreign_format", Replaced(Written, "korvel-calculation", "korvel"), false},
        PlainCase{"text_too_long",
                  Replaced(Written, "\"18\"", "\"" + std::string(32768, '1') + "\""), false},
        PlainCase{"text_longest",
                  Replaced(Written, "\"18\"", "\"" + std::string(32767, '1') + "\""), true},
        PlainCase{"delete_in_text",
                  Replaced(Written, "\"18\"",
                           "\"1\x7F"
                           "8\""),
                  true},
        PlainCase{"nul_in_text", Replaced(Written, "\"18\"", std::string("\"1\0008\"", 5)), false},
        PlainCase{"long_cyrillic_text",
                  Replaced(Written, "\"Без модификации\"",
                           "\"Без модификации, без модификации, Без модификации\""),
                  true},
        PlainCase{"cyrillic_then_escape", Replaced(Written, "\"Левое\"", "\"Лев\\u043eе\""), false},
        PlainCase{"lone_continuation", Replaced(Written, "\"Левое\"", "\"Лев\x80ое\""), false},
        PlainCase{"lead_before_quote", Replaced(Written, "\"Левое\"", "\"Лево\xD0\""), false}),
    [](const auto& param) { return std::string(param.param.name); });

// JSON strings as a byte at a time would escape them, for bytes that need it
// at every place of texts long enough for the block-wise scan, and for the
// bytes just beside them that do not.
std::string EscapedByteAtATime(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 0x20)
            out +=
                "\\u00" + std::string(1, "0123456789abcdef"[u >> 4]) + "0123456789abcdef"[u & 0xF];
        else
            out += c;
    }
    return out + "\"";
}

TEST(ResultJson, EveryByteAtEveryPlaceIsEscapedAsAByteAtATime) {
    static constexpr unsigned char Bytes[] = {0x00, 0x01, 0x09, 0x0A, 0x0D, 0x1F, 0x20, 0x21,
                                              0x22, 0x23, 0x5B, 0x5C, 0x5D, 0x7F, 0x80, 0x9F,
                                              0xA0, 0xBF, 0xC2, 0xD0, 0xDF, 0xE2, 0xFF};
    const std::string plain = "Делительный диаметр d1 = 129.60, мм";
    std::string long_plain;
    while (long_plain.size() < 300)
        long_plain += plain;
    for (std::size_t length : {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,   15,  16,  17, 18,
                               24, 31, 32, 33, 47, 48, 49, 64, 71, 255, 256, 257, 300}) {
        const std::string base = long_plain.substr(0, length);
        for (std::size_t at = 0; at < length; ++at)
            for (const unsigned char byte : Bytes) {
                std::string text = base;
                text[at] = static_cast<char>(byte);
                std::string out = "x";
                AppendJsonText(out, text);
                ASSERT_EQ(out, "x" + EscapedByteAtATime(text))
                    << length << " " << at << " " << int(byte);
            }
        std::string out;
        AppendJsonText(out, base);
        EXPECT_EQ(out, EscapedByteAtATime(base));
    }
}

// Every text one byte away from a written file, with bytes that matter to
// JSON: the plain reader must never read one differently.
TEST(PlainReader, EveryOneByteChangeReadsAsTheDocumentReaderDoes) {
    const std::string text = OneLine(Written);
    static constexpr char Bytes[] = {'"', '\\',   ',',    ':',    '{', '}', ' ', '1',  'e',
                                     '.', '\x01', '\xD0', '\x80', 't', 'f', '[', '\0', '2'};
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string removed = text;
        removed.erase(i, 1);
        ExpectPlainAgrees(removed);
        for (const char byte : Bytes) {
            std::string changed = text;
            changed[i] = byte;
            ExpectPlainAgrees(changed);
            std::string inserted = text;
            inserted.insert(i, 1, byte);
            ExpectPlainAgrees(inserted);
        }
        if (HasFailure()) return;
    }
}

// Every cut of a written file, so that a text, an escape or a two-byte
// letter ends at the end of the text, where the reader's scan must stop.
TEST(PlainReader, EveryCutReadsAsTheDocumentReaderDoes) {
    for (const std::string& text : {OneLine(Written), Write(StartFile(','))}) {
        for (std::size_t size = 0; size <= text.size(); ++size)
            ExpectPlainAgrees(text.substr(0, size));
        EXPECT_FALSE(ReadPlain(text.substr(0, text.size() - 3)).has_value());
        if (HasFailure()) return;
    }
}

// Printable and ValidUtf8 as a character at a time would make them, for
// bytes that need it at every place of texts long and short, Cyrillic and
// not: the runs they copy whole must end exactly where a character needs a
// look.
std::string CleanedByteAtATime(std::string_view text, bool printable) {
    std::string out;
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        const unsigned char b = at(i);
        std::size_t length = 0;
        if (b < 0x80) {
            length = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
        }
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (at(i + k) & 0xC0) == 0x80;
        if (valid && length > 1) {
            const unsigned char second = at(i + 1);
            valid = !(b == 0xE0 && second < 0xA0) && !(b == 0xED && second > 0x9F) &&
                    !(b == 0xF0 && second < 0x90) && !(b == 0xF4 && second > 0x8F);
        }
        if (!valid) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        const bool c1 = length == 2 && b == 0xC2 && at(i + 1) < 0xA0;
        const bool control = (length == 1 && (b < 0x20 || b == 0x7F)) || c1;
        if (printable && control) {
            const unsigned char code = c1 ? at(i + 1) : b;
            if (code == '\n')
                out += "\\n";
            else if (code == '\r')
                out += "\\r";
            else if (code == '\t')
                out += "\\t";
            else
                out += std::string(c1 ? "\\u00" : "\\x") + "0123456789abcdef"[code >> 4] +
                       "0123456789abcdef"[code & 0xF];
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

TEST(UserText, PrintableAndValidUtf8AsACharacterAtATime) {
    static constexpr unsigned char Bytes[] = {0x00, 0x09, 0x0A, 0x0D, 0x1B, 0x20, 0x7E, 0x7F,
                                              0x80, 0x9B, 0xA0, 0xBF, 0xC0, 0xC2, 0xD0, 0xDF,
                                              0xE0, 0xE2, 0xED, 0xF0, 0xF4, 0xF5, 0xFF};
    const std::string plain = "Шестерня: от 122.778 до 145.078 мм — «eDy1» ≥ 𝑥";
    for (std::size_t length : {0, 1, 2, 3, 4, 7, 8, 9, 16, 17, 33, 48, 63}) {
        const std::string base = (plain + plain).substr(0, length);
        for (std::size_t at = 0; at <= length; ++at)
            for (const unsigned char byte : Bytes)
                for (const bool insert : {false, true}) {
                    if (!insert && at == length) continue;
                    std::string text = base;
                    if (insert)
                        text.insert(at, 1, static_cast<char>(byte));
                    else
                        text[at] = static_cast<char>(byte);
                    ASSERT_EQ(Printable(text), CleanedByteAtATime(text, true))
                        << length << " " << at << " " << int(byte);
                    ASSERT_EQ(ValidUtf8(text), CleanedByteAtATime(text, false))
                        << length << " " << at << " " << int(byte);
                    std::string appended = "x";
                    AppendPrintable(appended, text);
                    ASSERT_EQ(appended, "x" + Printable(text));
                }
    }
}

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
                    ": строка не закрыта — файл обрезан?"},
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
        *f.Text("eX1") = "0,5"; // the other mark: swapped with the point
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
    // Either mark is read as meant, so x1 is 0.5 under both; the box's
    // text, kept as typed, is no choice of its list.
    EXPECT_EQ(Calculate(file).field, "cbN1");
    CalcFile boxOnly = file;
    *boxOnly.Text("eX1") = "0,5";
    EXPECT_EQ(Calculate(boxOnly).field, "cbN1");
    CalcFile chosen = file;
    *chosen.Text("cbN1") = "Правое";
    CalcFile commaChosen = chosen;
    *commaChosen.Text("eX1") = "0,5";
    EXPECT_EQ(Calculate(chosen).message, Calculate(commaChosen).message);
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
                           [](CalcFile& f) { *f.Text("eDy1") = "113.578"; }, "eDy1", false},
                      Rule{"pinion_measuring_below_the_involute",
                           [](CalcFile& f) { *f.Text("eDy1") = "122.777"; }, "eDy1", false},
                      Rule{"pinion_measuring_where_the_involute_begins",
                           [](CalcFile& f) { *f.Text("eDy1") = "122.778"; }, "", true},
                      Rule{"overflow_is_out_of_range",
                           [](CalcFile& f) { *f.Text("eB1") = "1e400"; }, "eB1", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CalcFile, MeasuringOutsideNamesGearAndRange) {
    const FileCalculation result = Calculate(Changed([](CalcFile& f) { *f.Text("eDy1") = "0"; }));
    EXPECT_EQ(result.message, entries::MeasuringRangeMessage(1, {"122.778", "145.078", true}));
    EXPECT_EQ(FaultLine(result),
              "поле eDy1 «Диаметр заданной окружности шестерни Dy»: Значение Dy должно находится "
              "между диаметром вершин зубьев и диаметром начала эвольвенты! Шестерня: от 122.778 "
              "до 145.078 мм.");
}

} // namespace
} // namespace gear::file
