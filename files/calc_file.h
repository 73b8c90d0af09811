// The calculation file (.korvel): every entry of the window exactly as it was
// typed, so that opening the file gives back the same window and the same
// report. UTF-8 JSON with a format name and version:
//
//   {
//     "format": "korvel-calculation", "version": 1, "separator": ".",
//     "variant": "rb2",
//     "entries": {"eZ1": "18", ..., "cbN1": "Правое", "cbN2": "Левое",
//                 "cbM": "Без модификации"},
//     "sections": {"chbP2": true, ..., "chbP8": true}
//   }
//
// An internal pair adds "pair": "internal" after the variant and the ring's
// shaper cutter (eZ0, eX0, eDa0) to the entries; a file without "pair" is an
// external pair, as every file before internal pairs, and takes the cutter's
// start entries. The kind of pair is no member of "entries".
//
// The texts stay texts: a file keeps a typo as typed, and the calculation
// names it as the window would.
#pragma once

#include "calculation.h"
#include "entry_input.h"
#include "header_block.h"

#include <QJsonObject>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class QJsonValue;

namespace gear::file {

inline constexpr std::string_view FormatName = "korvel-calculation";
inline constexpr int FormatVersion = 1;
inline constexpr std::string_view Extension = ".korvel";

// The names of the entries the file holds, as the window's controls are named.
inline constexpr auto NumberEntries = [] {
    std::array<std::string_view, entries::TextEntryCount> names{};
    std::copy_n(entries::Names.begin(), names.size(), names.begin());
    return names;
}();
inline constexpr auto ComboEntries = [] {
    std::array<std::string_view, entries::ChoiceCount> names{};
    std::copy_n(entries::Names.begin() + entries::TextEntryCount, names.size(), names.begin());
    return names;
}();

// The name of CalcFile::texts[i].
constexpr std::string_view EntryNameOf(std::size_t i) { return entries::Names[i]; }

// A file keeps the entries as typed: texts of NumberEntries, then
// ComboEntries, the variant, the sections and the separator.
using CalcFile = entries::TypedEntries;

// The window's start entries, written with `separator`.
CalcFile StartFile(char separator);

// The file's text: UTF-8 JSON, indented, ending with a new line.
std::string Write(const CalcFile& file);

// Why a file cannot be read: one Russian sentence naming the field, or the
// line of a syntax error.
struct ReadError {
    std::string message;
    std::string field; // the field it names ("entries.eM"), empty for a syntax error
};

// Reads a file's text. A broken, foreign or newer file gives its error and
// nothing half-read. When `separator` differs from the one the texts were
// typed with, the number texts are given with `separator` instead.
std::variant<CalcFile, ReadError> Read(std::string_view text, char separator);
// The same with the number texts as typed, in the file's own separator.
std::variant<CalcFile, ReadError> ReadAsTyped(std::string_view text);
// The same into `file`, a CalcFile as constructed: the error, or nothing and
// `file` read (after an error it holds what was read so far). For the batch,
// which reads a line's entries into the value that calculates them.
std::optional<ReadError> ReadAsTyped(std::string_view text, CalcFile& file);

// Read's two parsers, for the tests that hold them to the same results: the
// plain reader gives nothing where it leaves a text to the document reader;
// neither swaps the separator.
std::optional<CalcFile> ReadPlain(std::string_view text);
std::variant<CalcFile, ReadError> ReadDocument(std::string_view text);

// The JSON object of a file's `text`, or why it is none, naming the kind of
// file ("расчета", "замеров"): "Файл поврежден или не является файлом
// расчета: ошибка в строке 3: нет запятой между полями."
std::variant<QJsonObject, std::string> JsonObjectOf(std::string_view text,
                                                    std::string_view fileKind);

// What a JSON value is, in the words of a message: "должно быть строкой, а не
// числом".
const char* JsonKindName(const QJsonValue& value);

// The number texts written with `separator` instead of the file's own; every
// other text is kept.
CalcFile WithSeparator(CalcFile file, char separator);

// The entry texts as the export's header block echoes them.
using gear::EntryTextsOf;

// The report's sections as the file ticks them.
ReportSections SectionsOf(const CalcFile& file);

// A calculation of a file's entries: the one calculated pair, with the
// message the window shows for a refusal or fault and the entry it names
// (empty for a fault of the calculation itself); both empty when it went
// through.
struct FileCalculation : CalculatedPair {
    std::string message;
    std::string field;
    bool Ok() const { return message.empty(); }
};

// The calculation of `file`, its numbers read and written with the file's
// separator.
FileCalculation Calculate(const CalcFile& file);

// The same without the report's lines, for the batch, which composes them
// from the store straight into its output.
FileCalculation CalculateWithoutReport(const CalcFile& file);
// The same of `result.typed` in place, the rest of `result` as constructed.
void CalculateWithoutReportIn(FileCalculation& result);

// The lines the result is shown as: the report, or for a failure the entry's
// name and quantity on the first line, then the message's lines.
std::vector<std::string> ResultLines(const FileCalculation& result);

// The failure on one line, for a terminal: "eZ1 «Число зубьев шестерни Z1»: ..."
std::string FaultLine(const FileCalculation& result);

} // namespace gear::file
