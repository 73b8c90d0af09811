#include "calc_file.h"

#include "basic_geometry.h"
#include "entries.h"
#include "faults.h"
#include "json_writer.h"
#include "number_text.h"
#include "user_text.h"
#include "width_notice.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace gear::file {

namespace {

using entries::IndexOf;

// More than any window could hold; beyond it a file is no calculation file,
// and reading it would only cost time.
constexpr qsizetype MaxFileBytes = 1 << 20;
// A line edit's own limit.
constexpr qsizetype MaxTextLength = 32767;

std::string SectionName(int n) { return "chbP" + std::to_string(n); }

// The reason of a syntax error in words.
const char* SyntaxReason(QJsonParseError::ParseError error) {
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return "объект не закрыт или между полями нет запятой";
    case QJsonParseError::MissingNameSeparator:
        return "нет двоеточия после имени поля";
    case QJsonParseError::UnterminatedArray:
        return "массив не закрыт — файл обрезан?";
    case QJsonParseError::MissingValueSeparator:
        return "нет запятой между полями";
    case QJsonParseError::IllegalValue:
        return "недопустимое значение";
    case QJsonParseError::TerminationByNumber:
        return "файл обрывается на числе";
    case QJsonParseError::IllegalNumber:
        return "недопустимое число";
    case QJsonParseError::IllegalEscapeSequence:
        return "недопустимая escape-последовательность";
    case QJsonParseError::IllegalUTF8String:
        return "текст не в кодировке UTF-8";
    case QJsonParseError::UnterminatedString:
        return "строка не закрыта — файл обрезан?";
    case QJsonParseError::MissingObject:
        return "ожидался объект";
    case QJsonParseError::DeepNesting:
        return "слишком глубокая вложенность";
    case QJsonParseError::DocumentTooLarge:
        return "документ слишком велик";
    case QJsonParseError::GarbageAtEnd:
        return "лишние знаки после конца документа";
    case QJsonParseError::NoError:
        break;
    }
    return "ошибка синтаксиса";
}

// The kind of pair is the file's "pair", not one of its entries.
constexpr std::size_t PairIndex = [] {
    std::size_t i = 0;
    while (entries::Names[i] != "cbPair")
        ++i;
    return i;
}();

// The entries of an internal pair only (the shaper cutter, the rim), which a
// file from before internal pairs lacks: a bit for each.
constexpr std::uint32_t CutterEntries = [] {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < entries::Names.size(); ++i) {
        const std::string_view name = entries::Names[i];
        if (name == "eZ0" || name == "eX0" || name == "eDa0" || name == "eDr2")
            bits |= std::uint32_t{1} << i;
    }
    return bits;
}();

bool IsCutterEntry(std::size_t i) { return CutterEntries >> i & 1u; }

// The start text of text entry `i`, written with `separator`: the table is in
// the order of the names (entries.cpp holds it to that).
void AssignStartText(std::string& text, std::size_t i, char separator) {
    text.assign(entries::Table()[i].startText);
    std::replace(text.begin(), text.end(), '.', separator);
}

std::string CutterStartText(std::size_t i, char separator) {
    std::string text;
    AssignStartText(text, i, separator);
    return text;
}

// "external" or "internal" as the file writes the kind of pair.
constexpr std::string_view PairWords[] = {"external", "internal"};

ReadError Error(std::string text, std::string field = {}) {
    return ReadError{std::move(text), std::move(field)};
}

// A name from the file may hold any character: a new line in a key would
// make one message two lines on a terminal.
std::string Quoted(const std::string& field) { return "«" + Printable(field) + "»"; }

ReadError WrongKind(const std::string& field, const char* wanted, const QJsonValue& value) {
    return Error("Поле " + Quoted(field) + " должно быть " + wanted + ", а не " +
                     JsonKindName(value) + ".",
                 field);
}

std::string Utf8(const QString& text) { return text.toStdString(); }

std::optional<ReadError> ReadEntries(const QJsonValue& value, CalcFile& file) {
    if (value.isUndefined())
        return Error("В файле нет поля «entries» с текстами полей ввода.", "entries");
    if (!value.isObject()) return WrongKind("entries", "объектом", value);
    const QJsonObject entries = value.toObject();
    // One pass over the members, names compared without copies: a batch
    // reads tens of thousands of these a second.
    std::array<std::optional<QJsonValue>, std::tuple_size_v<decltype(file.texts)>> found;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QString key = it.key();
        std::size_t i = 0;
        while (i < found.size() &&
               key != QLatin1String(EntryNameOf(i).data(), qsizetype(EntryNameOf(i).size())))
            ++i;
        if (i == found.size()) {
            const std::string name = "entries." + Utf8(key);
            return Error("Неизвестное поле " + Quoted(name) + ".", name);
        }
        found[i] = it.value();
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto field = [&] { return "entries." + std::string(EntryNameOf(i)); };
        if (i == PairIndex) {
            if (found[i]) {
                const std::string name = field();
                return Error("Неизвестное поле " + Quoted(name) +
                                 ": вид зацепления записывается "
                                 "в поле «pair».",
                             name);
            }
            continue;
        }
        if (!found[i] && IsCutterEntry(i)) {
            // A file from before internal pairs: the cutter's start entries.
            AssignStartText(file.texts[i], i, file.separator);
            continue;
        }
        if (!found[i]) {
            std::string what;
            if (const entries::Entry* entry = entries::Find(EntryNameOf(i)))
                what = " (" + std::string(entry->quantity) + ")";
            return Error("В файле нет поля " + Quoted(field()) + what + ".", field());
        }
        const QJsonValue& text = *found[i];
        if (!text.isString()) return WrongKind(field(), "строкой", text);
        const QString typed = text.toString();
        if (typed.size() > MaxTextLength)
            return Error("Текст поля " + Quoted(field()) + " длиннее " +
                             std::to_string(MaxTextLength) + " знаков.",
                         field());
        file.texts[i] = Utf8(typed);
    }
    return std::nullopt;
}

std::optional<ReadError> ReadSections(const QJsonValue& value, CalcFile& file) {
    if (value.isUndefined())
        return Error("В файле нет поля «sections» с выбранными разделами расчета.", "sections");
    if (!value.isObject()) return WrongKind("sections", "объектом", value);
    const QJsonObject sections = value.toObject();
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        const std::string name = Utf8(it.key());
        bool known = false;
        for (int n = 2; n <= 8; ++n)
            known = known || name == SectionName(n);
        if (!known)
            return Error("Неизвестное поле " + Quoted("sections." + name) + ".",
                         "sections." + name);
    }
    for (int n = 2; n <= 8; ++n) {
        const std::string field = "sections." + SectionName(n);
        const QJsonValue ticked = sections.value(QString::fromStdString(SectionName(n)));
        if (ticked.isUndefined()) return Error("В файле нет поля " + Quoted(field) + ".", field);
        if (!ticked.isBool()) return WrongKind(field, "true или false", ticked);
        file.sections[static_cast<std::size_t>(n)] = ticked.toBool();
    }
    return std::nullopt;
}

std::variant<CalcFile, ReadError> ReadObject(const QJsonObject& root) {
    static constexpr std::string_view Known[] = {"format",  "version",  "separator", "variant",
                                                 "entries", "sections", "pair"};
    const QJsonValue format = root.value(QLatin1String("format"));
    if (!format.isString() || Utf8(format.toString()) != FormatName)
        return Error("Файл не является файлом расчета Korvel: поле «format» должно быть \"" +
                         std::string(FormatName) + "\".",
                     "format");
    const QJsonValue version = root.value(QLatin1String("version"));
    if (version.isUndefined())
        return Error("В файле нет поля «version» с версией формата.", "version");
    const double number = version.toDouble(-1);
    if (!version.isDouble() || number < 1 || number != static_cast<double>(version.toInteger()))
        return Error("Поле «version» должно быть целым числом от 1.", "version");
    if (number > FormatVersion)
        return Error("Файл записан более новой версией программы (формат " +
                         std::to_string(version.toInteger()) + ", эта версия читает формат до " +
                         std::to_string(FormatVersion) + "). Обновите программу.",
                     "version");
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string name = Utf8(it.key());
        if (std::find(std::begin(Known), std::end(Known), name) == std::end(Known))
            return Error("Неизвестное поле " + Quoted(name) + ".", name);
    }

    CalcFile file;
    const QJsonValue separator = root.value(QLatin1String("separator"));
    const QString point = separator.toString();
    if (!separator.isString() || (point != QLatin1String(".") && point != QLatin1String(",")))
        return Error("Поле «separator» должно быть \".\" или \",\" — десятичный разделитель, "
                     "с которым набраны числа.",
                     "separator");
    file.separator = point.at(0).toLatin1();

    const QJsonValue variant = root.value(QLatin1String("variant"));
    if (variant == QJsonValue(QLatin1String("rb1")))
        file.centreDistanceGiven = true;
    else if (variant == QJsonValue(QLatin1String("rb2")))
        file.centreDistanceGiven = false;
    else
        return Error("Поле «variant» должно быть \"rb1\" (задано межосевое расстояние) или "
                     "\"rb2\" (заданы коэффициенты смещения).",
                     "variant");

    if (auto error = ReadEntries(root.value(QLatin1String("entries")), file)) return *error;
    if (auto error = ReadSections(root.value(QLatin1String("sections")), file)) return *error;
    const QJsonValue pair = root.value(QLatin1String("pair"));
    file.texts[PairIndex] = std::string(entries::PairKinds[0]);
    if (pair == QJsonValue(QLatin1String("internal")))
        file.texts[PairIndex] = std::string(entries::PairKinds[1]);
    else if (!pair.isUndefined() && pair != QJsonValue(QLatin1String("external")))
        return Error("Поле «pair» должно быть \"external\" (внешнее зацепление) или "
                     "\"internal\" (внутреннее зацепление).",
                     "pair");
    return file;
}

// A plain calculation file, as the program writes it, read without the
// document tree: every known field once and no other, strings without escapes
// or control bytes, ASCII and two-byte UTF-8 only, version 1. Anything else,
// and every error, is left to the full reader, so both give the same result
// for any text; a batch reads tens of thousands of files a second.
class PlainReader {
public:
    explicit PlainReader(std::string_view text)
        : p_(text.data()), end_(text.data() + text.size()) {}

    // Reads into `file`, which holds the start of a CalcFile: false, with
    // `file` half read, for a text it leaves to the document reader.
    bool Read(CalcFile& file) {
        unsigned seen = 0; // a bit for each root field
        bool ok = Object([&](std::string_view key) {
            int bit = -1;
            if (key == "format") {
                std::string_view value;
                if (!String(value) || value != FormatName) return false;
                bit = 0;
            } else if (key == "version") {
                if (!Take('1') || (p_ != end_ && *p_ >= '0' && *p_ <= '9') ||
                    (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')))
                    return false;
                bit = 1;
            } else if (key == "separator") {
                std::string_view value;
                if (!String(value) || (value != "." && value != ",")) return false;
                file.separator = value[0];
                bit = 2;
            } else if (key == "variant") {
                std::string_view value;
                if (!String(value) || (value != "rb1" && value != "rb2")) return false;
                file.centreDistanceGiven = value == "rb1";
                bit = 3;
            } else if (key == "entries") {
                if (!Entries(file)) return false;
                bit = 4;
            } else if (key == "sections") {
                if (!Sections(file)) return false;
                bit = 5;
            } else if (key == "pair") {
                std::string_view value;
                if (!String(value) || (value != PairWords[0] && value != PairWords[1]))
                    return false;
                file.texts[PairIndex].assign(entries::PairKinds[value == PairWords[1]]);
                bit = 6;
            } else {
                return false;
            }
            if (seen & (1u << bit)) return false;
            seen |= 1u << bit;
            return true;
        });
        Space();
        if (!ok || p_ != end_ || (seen & 0x3F) != 0x3F) return false;
        if (!(seen & 0x40)) file.texts[PairIndex].assign(entries::PairKinds[0]);
        for (std::uint32_t missing = missingCutter_; missing != 0; missing &= missing - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(missing));
            // Into the empty text of an entry the file lacks.
            file.texts[i].append(entries::Table()[i].startText);
            if (file.separator != '.')
                std::replace(file.texts[i].begin(), file.texts[i].end(), '.', file.separator);
        }
        return true;
    }

private:
    const char* p_;
    const char* const end_;
    std::uint32_t missingCutter_ = 0; // the entries to take their start texts

    void Space() {
        // Mostly one blank or none: anything above a blank ends it at once.
        while (p_ != end_ && static_cast<unsigned char>(*p_) <= ' ' &&
               (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    bool Take(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    bool Word(std::string_view word) {
        if (std::size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // Inlined at each of its few callers: a batch line has some fifty strings.
    [[gnu::always_inline]] bool String(std::string_view& value) {
        if (!Take('"')) return false;
        const char* const first = p_;
        for (;;) {
            SkipPlain();
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                value = std::string_view(first, std::size_t(p_ - first));
                ++p_;
                return true;
            }
            if (c < 0x20 || c == '\\') return false;
            // Two-byte sequences only, Cyrillic and the quotation marks, as
            // many as follow one another.
            for (auto b = c; b >= 0x80; b = static_cast<unsigned char>(*p_)) {
                if (b < 0xC2 || b > 0xDF || end_ - p_ < 2 ||
                    (static_cast<unsigned char>(p_[1]) & 0xC0) != 0x80)
                    return false;
                p_ += 2;
                if (p_ == end_) return false;
            }
        }
    }

    // Past the bytes of a string that need no look: printable ASCII but the
    // quote and the backslash, by a table of them. The strings of a file are
    // a few bytes each: eight at a time by masks was slower.
    void SkipPlain() {
        const auto plain = [](const char* at) {
            return PlainBytes[static_cast<unsigned char>(*at)];
        };
        // Four at a time while four are left, the end checked once for them.
        for (; end_ - p_ >= 4; p_ += 4) {
            if (!plain(p_)) return;
            if (!plain(p_ + 1)) {
                p_ += 1;
                return;
            }
            if (!plain(p_ + 2)) {
                p_ += 2;
                return;
            }
            if (!plain(p_ + 3)) {
                p_ += 3;
                return;
            }
        }
        while (p_ != end_ && plain(p_))
            ++p_;
    }

    static constexpr auto PlainBytes = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c)
            plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
        return plain;
    }();

    // { "key": value, ... } with at least one member; `member` reads the value.
    template <typename Member> bool Object(Member&& member) {
        if (!SpaceTake('{')) return false;
        do {
            Space();
            std::string_view key;
            if (!String(key)) return false;
            if (!SpaceTake(':')) return false;
            Space();
            if (!member(key)) return false;
        } while (SpaceTake(','));
        return SpaceTake('}');
    }

    // Blanks, then `c`: mostly `c` is the very next byte, and no blank is
    // `c`, so that taking it at once is the same.
    bool SpaceTake(char c) {
        if (p_ != end_ && *p_ == c) {
            ++p_;
            return true;
        }
        Space();
        return Take(c);
    }

    bool Entries(CalcFile& file) {
        std::uint32_t seen = 0;
        const bool ok = Object([&](std::string_view key) {
            const auto index = IndexOf(key);
            std::string_view value;
            if (!index || (seen >> *index & 1u) || !String(value) ||
                value.size() > std::size_t(MaxTextLength))
                return false;
            if (*index == PairIndex) return false;
            seen |= 1u << *index;
            // Each text once, into the empty string of a new CalcFile: an
            // append, which need not guard against the text overlapping it.
            file.texts[*index].append(value);
            return true;
        });
        if (!ok) return false;
        // A file from before internal pairs lacks the cutter: its start
        // texts, in the file's separator once the whole file is read.
        for (std::size_t i = 0; i < file.texts.size(); ++i)
            if (!(seen >> i & 1u) && IsCutterEntry(i)) {
                missingCutter_ |= 1u << i;
                seen |= 1u << i;
            }
        return seen == ((1u << file.texts.size()) - 1) - (1u << PairIndex);
    }

    bool Sections(CalcFile& file) {
        unsigned seen = 0;
        const bool ok = Object([&](std::string_view key) {
            if (key.size() != 5 || !key.starts_with("chbP") || key[4] < '2' || key[4] > '8')
                return false;
            const auto n = static_cast<std::size_t>(key[4] - '0');
            if (seen >> n & 1u) return false;
            seen |= 1u << n;
            if (Word("true"))
                file.sections[n] = true;
            else if (Word("false"))
                file.sections[n] = false;
            else
                return false;
            return true;
        });
        return ok && seen == 0x1FC;
    }
};

// The message and field of a calculated pair as the file's result gives them.
void NameFailure(FileCalculation& result) {
    result.message = result.CalculatedPair::Message();
    result.field = result.CalculatedPair::Field();
}

FileCalculation CalculateFile(const CalcFile& file, ReportLines lines) {
    FileCalculation result{CalculatePair(file, lines), {}, {}};
    NameFailure(result);
    return result;
}

} // namespace

CalcFile StartFile(char separator) {
    CalcFile file;
    for (const entries::Entry& entry : entries::Table())
        *file.Text(entry.name) = std::string(entry.startText);
    *file.Text("cbN1") = std::string(entries::Directions[1]);
    *file.Text("cbN2") = std::string(entries::Directions[2]);
    *file.Text("cbM") = std::string(entries::Modifications[0]);
    *file.Text("cbPair") = std::string(entries::PairKinds[0]);
    return WithSeparator(file, separator);
}

std::string Write(const CalcFile& file) {
    std::string out = "{\n  \"format\": ";
    AppendJsonText(out, FormatName);
    out += ",\n  \"version\": " + std::to_string(FormatVersion) + ",\n  \"separator\": ";
    AppendJsonText(out, std::string(1, file.separator));
    out += ",\n  \"variant\": ";
    out += file.centreDistanceGiven ? "\"rb1\"" : "\"rb2\"";
    // An external pair is written as every file before internal pairs was:
    // without "pair" and without the cutter, which it does not use, unless
    // the cutter's entries were typed: they are kept for the day the pair is
    // made internal again, and read back as typed.
    const bool internal = entries::ChoiceIndex(entries::PairKinds, file.texts[PairIndex]) ==
                          std::optional<std::size_t>(1);
    if (internal) out += ",\n  \"pair\": \"internal\"";
    out += ",\n  \"entries\": {";
    for (std::size_t i = 0; i < file.texts.size(); ++i) {
        if (i == PairIndex ||
            (!internal && IsCutterEntry(i) && file.texts[i] == CutterStartText(i, file.separator)))
            continue;
        out += i == 0 ? "\n    " : ",\n    ";
        AppendJsonText(out, EntryNameOf(i));
        out += ": ";
        AppendJsonText(out, file.texts[i]);
    }
    out += "\n  },\n  \"sections\": {";
    for (int n = 2; n <= 8; ++n) {
        out += n == 2 ? "\n    " : ",\n    ";
        AppendJsonText(out, SectionName(n));
        out += file.sections[static_cast<std::size_t>(n)] ? ": true" : ": false";
    }
    out += "\n  }\n}\n";
    return out;
}

const char* JsonKindName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "логическим значением";
    case QJsonValue::Double:
        return "числом";
    case QJsonValue::String:
        return "строкой";
    case QJsonValue::Array:
        return "массивом";
    case QJsonValue::Object:
        return "объектом";
    case QJsonValue::Undefined:
        break;
    }
    return "неизвестным значением";
}

std::variant<QJsonObject, std::string> JsonObjectOf(std::string_view text,
                                                    std::string_view fileKind) {
    const QByteArray bytes = QByteArray::fromRawData(text.data(), qsizetype(text.size()));
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        const auto at =
            std::clamp<std::size_t>(static_cast<std::size_t>(parse.offset), 0, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n');
        const std::string reason = SyntaxReason(parse.error);
        // "файл обрезан?" is a sentence of its own: no full stop after it.
        return "Файл поврежден или не является файлом " + std::string(fileKind) +
               ": ошибка в строке " + std::to_string(line) + ": " + reason +
               (reason.ends_with('?') ? "" : ".");
    }
    if (!document.isObject())
        return "Файл не является файлом " + std::string(fileKind) +
               " Korvel: в нем нет объекта JSON.";
    return document.object();
}

std::optional<CalcFile> ReadPlain(std::string_view text) {
    std::optional<CalcFile> file(std::in_place);
    if (!PlainReader(text).Read(*file)) file.reset();
    return file;
}

std::variant<CalcFile, ReadError> ReadDocument(std::string_view text) {
    auto object = JsonObjectOf(text, "расчета");
    if (auto* refused = std::get_if<std::string>(&object)) return Error(std::move(*refused));
    return ReadObject(std::get<QJsonObject>(object));
}

std::optional<ReadError> ReadAsTyped(std::string_view text, CalcFile& file) {
    // Looked at byte by byte: a search for any of four bytes looked at each
    // of them for every byte, and every batch line starts with "{".
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }))
        return Error("Файл пуст: в нем нет данных расчета.");
    if (text.size() > static_cast<std::size_t>(MaxFileBytes))
        return Error("Файл слишком велик для файла расчета (больше 1 МБ).");
    if (PlainReader(text).Read(file)) return std::nullopt;
    auto read = ReadDocument(text);
    if (auto* refused = std::get_if<ReadError>(&read)) return std::move(*refused);
    file = std::move(std::get<CalcFile>(read));
    return std::nullopt;
}

std::variant<CalcFile, ReadError> ReadAsTyped(std::string_view text) {
    // Read where it is returned, by the one return that lets it be: moving
    // the forty strings of a batch line cost as much as reading a fifth of
    // them.
    std::variant<CalcFile, ReadError> read(std::in_place_index<0>);
    if (auto refused = ReadAsTyped(text, std::get<0>(read))) read = std::move(*refused);
    return read;
}

std::variant<CalcFile, ReadError> Read(std::string_view text, char separator) {
    auto read = ReadAsTyped(text);
    if (auto* file = std::get_if<CalcFile>(&read))
        *file = WithSeparator(std::move(*file), separator);
    return read;
}

CalcFile WithSeparator(CalcFile file, char separator) {
    const char from = file.separator;
    if (from == separator) return file;
    // Swapped both ways, so that a text that was no number stays none.
    for (std::size_t i = 0; i < NumberEntries.size(); ++i)
        for (char& c : file.texts[i])
            c = c == from ? separator : c == separator ? from : c;
    file.separator = separator;
    return file;
}

ReportSections SectionsOf(const CalcFile& file) {
    ReportSections sections;
    sections.ticked = file.sections;
    return sections;
}

FileCalculation Calculate(const CalcFile& file) {
    return CalculateFile(file, ReportLines::Composed);
}

FileCalculation CalculateWithoutReport(const CalcFile& file) {
    return CalculateFile(file, ReportLines::Left);
}

void CalculateWithoutReportIn(FileCalculation& result) {
    CalculatePairIn(result, ReportLines::Left);
    NameFailure(result);
}

std::vector<std::string> ResultLines(const FileCalculation& result) {
    if (result.Ok()) return result.calc.report.Lines();
    std::vector<std::string> lines;
    if (!result.field.empty()) {
        const std::string_view quantity = entries::Quantity(result.field);
        lines.push_back("Поле " + result.field +
                        (quantity.empty() ? ":" : " «" + std::string(quantity) + "»:"));
    }
    std::string_view rest = result.message;
    for (;;) {
        const auto end = rest.find('\r');
        lines.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

std::string FaultLine(const FileCalculation& result) {
    entries::Refusal refusal;
    refusal.field = result.field;
    refusal.message = result.message;
    return entries::RefusalText(refusal, entries::Shown::Line);
}

} // namespace gear::file
