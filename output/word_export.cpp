#include "word_export.h"

#include <array>
#include <memory>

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

void AppendRows(std::span<const HeaderRow> rows, const EntryTexts& entries,
                std::vector<std::string>& lines) {
    for (const HeaderRow& row : rows) {
        std::string line(row.text);
        if (row.entry != nullptr) line += entries.*row.entry;
        lines.push_back(std::move(line));
    }
}

// Word's steps after the object exists: a new document receives the header
// from the clipboard, then the report, and is set in one typeface and size.
void RunWordSteps(automation::Object& word, std::string_view reportText, Clipboard& clipboard) {
    word.Fetch("documents")->Call("Add");
    word.Fetch("Selection")->Call("Paste");
    clipboard.SetText(std::string(reportText));
    word.Fetch("Selection")->Call("Paste");
    word.Fetch("Selection")->Call("WholeStory");
    word.Fetch("Selection")->Fetch("Font")->Put("Name", std::string("Courier New"));
    word.Fetch("Selection")->Fetch("Font")->Put("Size", std::int32_t{12});
    word.Put("Visible", true);
}

} // namespace

std::vector<std::string> HeaderBlock(const EntryTexts& entries) {
    std::vector<std::string> lines;
    AppendRows(BannerRows, entries, lines);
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

void ExportToWord(const EntryTexts& entries, TextControl& staging, std::string_view reportText,
                  Clipboard& clipboard, automation::Server& server, MessageSink& messages) {
    for (const std::string& line : HeaderBlock(entries))
        staging.AppendLine(line);
    clipboard.SetText(staging.Text());
    staging.DeleteAll();

    // The application reference lives in this scope and each selection and
    // font reference only for its own step, so leaving by an exception
    // releases them all as well.
    try {
        const std::unique_ptr<automation::Object> word = server.Create(WordProgramId);
        RunWordSteps(*word, reportText, clipboard);
    } catch (const automation::ServerException&) {
        messages.Warning(std::string(ServerExceptionMessage));
    } catch (const automation::CallFailed&) {
        messages.Warning(std::string(CallFailedMessage));
    }
}

} // namespace gear
