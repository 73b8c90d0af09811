#include "header_block.h"

#include <array>
#include <span>

namespace gear {
namespace {

using EntryField = std::string EntryTexts::*;

// One line of the header: a fixed text, with the entry text appended where
// the line echoes an entry field.
struct HeaderRow {
    std::string_view text;
    EntryField entry = nullptr;
};

constexpr std::string_view Frame = "##########################################################";

constexpr std::array BannerRows = std::to_array<HeaderRow>({
    {Frame},
    {"# ________________ Программа \" KORVEL \" ________________ #"},
    {"#     Расчет геометрии зубчатых передач, версия 2.01     #"},
    {"#              Brenvo. Все права защищены.               #"},
    {Frame},
    {""},
    {Frame},
    {"#      Передачи зубчатые цилиндрические эвольвентные     #"},
    {"#             внешнего зацепления ГОСТ 16532-70          #"},
    {Frame},
    {""},
    {"##################### Исходные данные ####################"},
    {""},
    {"Число зубьев                    шестерни  = ", &EntryTexts::eZ1},
    {"                                колеса    = ", &EntryTexts::eZ2},
    {"Ширина зубчатого венца          шестерни  = ", &EntryTexts::eB1},
    {"                                колеса    = ", &EntryTexts::eB2},
    {"Направление зубьев              шестерни  = ", &EntryTexts::cbN1},
    {"                                колеса    = ", &EntryTexts::cbN2},
    {"Модуль зубчатого зацепления               = ", &EntryTexts::eM},
    {"Угол наклона зуба                         = ", &EntryTexts::eB},
    {""},
});

constexpr std::array ShiftRows = std::to_array<HeaderRow>({
    {"Коэффициент смещения            шестерни  = ", &EntryTexts::eX1},
    {"                                колеса    = ", &EntryTexts::eX2},
});

constexpr std::array CentreDistanceRows = std::to_array<HeaderRow>({
    {"Межосевое расстояние                      = ", &EntryTexts::eAw},
});

constexpr std::array RackRows = std::to_array<HeaderRow>({
    {""},
    {"Нормальный исходный контур:"},
    {"Угол профиля                              = ", &EntryTexts::eA},
    {"Коэффициент головки зуба                  = ", &EntryTexts::eHa},
    {"Коэффициент граничной высоты зуба         = ", &EntryTexts::eHl},
    {"Коэффициент радиального зазора            = ", &EntryTexts::eC},
    {""},
    {"Параметры модификации зуба:"},
    {"Линия модификации головки                 = ", &EntryTexts::cbM},
    {"Коэффициент высоты модификации головки    = ", &EntryTexts::eHg},
    {"Коэффициент глубины модификации головки   = ", &EntryTexts::eD},
    {""},
    {"################### Результаты расчета ###################"},
    {""},
    {""},
});

// An internal pair: its standard in the banner, its kind and the ring's
// shaper cutter before the shifts.
constexpr std::size_t StandardLine = 8;
constexpr std::string_view InternalStandard =
    "#           внутреннего зацепления ГОСТ 19274-73         #";

constexpr std::array CutterRows = std::to_array<HeaderRow>({
    {"Вид зацепления                            = ", &EntryTexts::cbPair},
    {"Число зубьев долбяка                      = ", &EntryTexts::eZ0},
    {"Коэффициент смещения долбяка              = ", &EntryTexts::eX0},
    {"Диаметр вершин зубьев долбяка             = ", &EntryTexts::eDa0},
    {""},
});

void AppendRows(std::span<const HeaderRow> rows, const EntryTexts& entries,
                std::vector<std::string>& lines) {
    for (const HeaderRow& row : rows) {
        std::string line(row.text);
        if (row.entry != nullptr) line += entries.*row.entry;
        lines.push_back(std::move(line));
    }
}

} // namespace

std::vector<std::string> HeaderBlock(const EntryTexts& entries) {
    std::vector<std::string> lines;
    AppendRows(BannerRows, entries, lines);
    if (entries.internal) {
        lines[StandardLine] = InternalStandard;
        AppendRows(CutterRows, entries, lines);
    }
    if (entries.rb1)
        AppendRows(CentreDistanceRows, entries, lines);
    else
        AppendRows(ShiftRows, entries, lines);
    AppendRows(RackRows, entries, lines);
    return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    return text;
}

} // namespace gear
