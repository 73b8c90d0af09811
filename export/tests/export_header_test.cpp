// The header block: banner and echo of the entry texts, line for line.
#include "word_export.h"

#include "entry_input.h"
#include "header_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gear {
namespace {

// Texts as a user might leave them: not all tidy numbers, a typed direction
// that is no item of its box, and modification values although "Без
// модификации" is chosen; the echo must show every one of them as it is.
EntryTexts TypedEntries() {
    EntryTexts e;
    e.eZ1 = "18";
    e.eZ2 = "60";
    e.eB1 = "105";
    e.eB2 = " 100";
    e.cbN1 = "Правое";
    e.cbN2 = "левое ";
    e.eM = "7,0";
    e.eB = "16.0";
    e.eAw = "285.5";
    e.eX1 = "0.35";
    e.eX2 = "-0.2";
    e.eA = "20.0";
    e.eHa = "1.0";
    e.eHl = "2.0";
    e.eC = "0.25";
    e.cbM = "Без модификации";
    e.eHg = "0.45";
    e.eD = "0.02";
    return e;
}

const std::vector<std::string> ExpectedBanner = {
    "##########################################################",
    "# ________________ Программа \" KORVEL \" ________________ #",
    "#     Расчет геометрии зубчатых передач, версия 2.01     #",
    "#              Brenvo. Все права защищены.               #",
    "##########################################################",
    "",
    "##########################################################",
    "#      Передачи зубчатые цилиндрические эвольвентные     #",
    "#             внешнего зацепления ГОСТ 16532-70          #",
    "##########################################################",
    "",
    "##################### Исходные данные ####################",
    "",
    "Число зубьев                    шестерни  = 18",
    "                                колеса    = 60",
    "Ширина зубчатого венца          шестерни  = 105",
    "                                колеса    =  100",
    "Направление зубьев              шестерни  = Правое",
    "                                колеса    = левое ",
    "Модуль зубчатого зацепления               = 7,0",
    "Угол наклона зуба                         = 16.0",
    "",
};

const std::vector<std::string> ExpectedTail = {
    "",
    "Нормальный исходный контур:",
    "Угол профиля                              = 20.0",
    "Коэффициент головки зуба                  = 1.0",
    "Коэффициент граничной высоты зуба         = 2.0",
    "Коэффициент радиального зазора            = 0.25",
    "",
    "Параметры модификации зуба:",
    "Линия модификации головки                 = Без модификации",
    "Коэффициент высоты модификации головки    = 0.45",
    "Коэффициент глубины модификации головки   = 0.02",
    "",
    "################### Результаты расчета ###################",
    "",
    "",
};

std::vector<std::string> Concat(std::vector<std::string> head,
                                const std::vector<std::string>& middle) {
    head.insert(head.end(), middle.begin(), middle.end());
    head.insert(head.end(), ExpectedTail.begin(), ExpectedTail.end());
    return head;
}

// Characters, not bytes: the Cyrillic letters take two bytes each in UTF-8.
std::size_t Width(const std::string& utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

TEST(HeaderBlock, ShiftCoefficientsGivenEchoesBothShifts) {
    EntryTexts entries = TypedEntries();
    entries.rb1 = false;
    const std::vector<std::string> expected =
        Concat(ExpectedBanner, {"Коэффициент смещения            шестерни  = 0.35",
                                "                                колеса    = -0.2"});
    ASSERT_EQ(expected.size(), 39u);
    EXPECT_EQ(HeaderBlock(entries), expected);
}

// The boxes as the entries read them, whatever their case and blanks: the
// header writes each choice as its list spells it; a text outside its list,
// which the calculation refuses, stays as typed.
TEST(HeaderBlock, BoxesEchoedAsTheirListsSpellThem) {
    entries::TypedEntries typed;
    *typed.Text("eM") = "7,0";
    *typed.Text("cbN1") = " правое";
    *typed.Text("cbN2") = "ЛЕВОЕ ";
    *typed.Text("cbM") = "прямая ";
    EntryTexts texts = EntryTextsOf(typed);
    EXPECT_EQ(texts.eM, "7,0");
    EXPECT_EQ(texts.cbN1, "Правое");
    EXPECT_EQ(texts.cbN2, "Левое");
    EXPECT_EQ(texts.cbM, "Прямая");
    *typed.Text("cbN1") = "Кривое";
    texts = EntryTextsOf(typed);
    EXPECT_EQ(texts.cbN1, "Кривое");
}

TEST(HeaderBlock, CentreDistanceGivenEchoesItInPlaceOfTheShifts) {
    EntryTexts entries = TypedEntries();
    entries.rb1 = true;
    const std::vector<std::string> expected =
        Concat(ExpectedBanner, {"Межосевое расстояние                      = 285.5"});
    ASSERT_EQ(expected.size(), 38u);
    EXPECT_EQ(HeaderBlock(entries), expected);
}

TEST(HeaderBlock, BannerIsFramedFiftyEightWide) {
    const std::vector<std::string> lines = HeaderBlock(TypedEntries());
    for (const std::size_t row : {0u, 1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u, 11u, 36u}) {
        SCOPED_TRACE(lines[row]);
        EXPECT_EQ(Width(lines[row]), 58u);
        EXPECT_EQ(lines[row].front(), '#');
        EXPECT_EQ(lines[row].back(), '#');
    }
    EXPECT_NE(lines[1].find(" \" KORVEL \" "), std::string::npos);
}

TEST(HeaderBlock, EveryEchoLabelIsFortyFourWide) {
    EntryTexts blank; // every entry text empty leaves the bare labels
    for (const bool rb1 : {false, true}) {
        blank.rb1 = rb1;
        for (const std::string& line : HeaderBlock(blank)) {
            if (line.find("= ") == std::string::npos) continue;
            SCOPED_TRACE(line);
            EXPECT_EQ(Width(line), 44u);
            EXPECT_EQ(line.substr(line.size() - 2), "= ");
        }
    }
}

TEST(JoinCrLf, EndsEveryLineTheLastIncluded) {
    EXPECT_EQ(JoinCrLf({"a", "", "б"}), "a\r\n\r\nб\r\n");
    EXPECT_EQ(JoinCrLf({}), "");
}

} // namespace
} // namespace gear
