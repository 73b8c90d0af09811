#include "measurement_file.h"

#include "calc_file.h"
#include "json_writer.h"
#include "shortest_number.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <initializer_list>
#include <optional>

namespace gear::file {

namespace {

using measured::Measurements;

// A measurement file is a few lines; a larger text is no measurement file.
constexpr qsizetype MaxBytes = 1 << 16;

MeasurementError Error(std::string text) { return MeasurementError{std::move(text)}; }

std::string Quoted(std::string_view field) { return "«" + std::string(field) + "»"; }

// Unknown fields are refused: a misspelt "aw" would otherwise be silently
// left out of the search.
std::optional<MeasurementError> OnlyKnown(const QJsonObject& object, std::string_view where,
                                          std::initializer_list<std::string_view> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string name = it.key().toStdString();
        bool found = false;
        for (std::string_view k : known)
            found = found || k == name;
        if (!found)
            return Error("Неизвестное поле " +
                         Quoted(where.empty() ? name : std::string(where) + "." + name) + ".");
    }
    return std::nullopt;
}

// A number field: absent or null leaves `value` empty; positive when asked.
std::optional<MeasurementError> Number(const QJsonValue& value, const std::string& field,
                                       std::optional<double>& number, bool positive = true) {
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isDouble())
        return Error("Поле " + Quoted(field) + " должно быть числом, а не " + JsonKindName(value) +
                     ".");
    const double v = value.toDouble();
    if (positive && !(v > 0)) return Error("Поле " + Quoted(field) + " должно быть больше нуля.");
    number = v;
    return std::nullopt;
}

std::optional<MeasurementError> Teeth(const QJsonValue& value, const std::string& field,
                                      std::optional<int>& teeth) {
    std::optional<double> number;
    if (auto error = Number(value, field, number)) return error;
    if (!number) return std::nullopt;
    if (*number != std::floor(*number) || *number < 5 || *number > 100000)
        return Error("Поле " + Quoted(field) + " должно быть целым числом от 5 до 100000.");
    teeth = int(*number);
    return std::nullopt;
}

std::optional<MeasurementError> Object(const QJsonValue& value, const std::string& field,
                                       QJsonObject& object) {
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isObject())
        return Error("Поле " + Quoted(field) + " должно быть объектом, а не " +
                     JsonKindName(value) + ".");
    object = value.toObject();
    return std::nullopt;
}

std::optional<MeasurementError> ReadSpans(const QJsonValue& value, Measurements& in) {
    if (value.isUndefined())
        return Error("В файле нет поля «spans» с длинами общей нормали: [{\"k\": 2, \"W\": "
                     "4.708}, …].");
    if (!value.isArray())
        return Error("Поле «spans» должно быть массивом, а не " + std::string(JsonKindName(value)) +
                     ".");
    const QJsonArray spans = value.toArray();
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const std::string field = "spans[" + std::to_string(i + 1) + "]";
        QJsonObject span;
        if (!spans.at(i).isObject())
            return Error("Поле " + Quoted(field) + " должно быть объектом {\"k\": …, \"W\": …}.");
        span = spans.at(i).toObject();
        if (auto error = OnlyKnown(span, field, {"k", "W"})) return error;
        std::optional<double> k, w;
        if (auto error = Number(span.value(QLatin1String("k")), field + ".k", k)) return error;
        if (auto error = Number(span.value(QLatin1String("W")), field + ".W", w)) return error;
        if (!k || !w) return Error("В поле " + Quoted(field) + " нужны и «k», и «W».");
        if (*k != std::floor(*k) || *k > 10000)
            return Error("Поле " + Quoted(field + ".k") + " должно быть целым числом.");
        in.spans.push_back({int(*k), *w});
    }
    return std::nullopt;
}

std::optional<MeasurementError> ReadRoot(const QJsonObject& root, Measurements& in) {
    if (auto error = OnlyKnown(root, {},
                               {"format", "version", "z", "spans", "da", "df", "mate", "rollers",
                                "known", "resolution"}))
        return error;
    std::optional<int> z;
    if (auto error = Teeth(root.value(QLatin1String("z")), "z", z)) return error;
    if (!z) return Error("В файле нет поля «z» с числом зубьев колеса.");
    in.z = *z;
    if (auto error = ReadSpans(root.value(QLatin1String("spans")), in)) return error;
    if (auto error = Number(root.value(QLatin1String("da")), "da", in.da)) return error;
    if (auto error = Number(root.value(QLatin1String("df")), "df", in.df)) return error;

    QJsonObject mate;
    if (auto error = Object(root.value(QLatin1String("mate")), "mate", mate)) return error;
    if (auto error = OnlyKnown(mate, "mate", {"z", "aw"})) return error;
    if (auto error = Teeth(mate.value(QLatin1String("z")), "mate.z", in.mateZ)) return error;
    if (auto error = Number(mate.value(QLatin1String("aw")), "mate.aw", in.aw)) return error;

    QJsonObject rollers;
    if (auto error = Object(root.value(QLatin1String("rollers")), "rollers", rollers)) return error;
    if (auto error = OnlyKnown(rollers, "rollers", {"D", "M"})) return error;
    std::optional<double> d, m;
    if (auto error = Number(rollers.value(QLatin1String("D")), "rollers.D", d)) return error;
    if (auto error = Number(rollers.value(QLatin1String("M")), "rollers.M", m)) return error;
    if (d.has_value() != m.has_value())
        return Error("В поле «rollers» нужны и диаметр роликов «D», и размер по роликам «M».");
    if (d) in.rollers = measured::Rollers{*d, *m};

    QJsonObject known;
    if (auto error = Object(root.value(QLatin1String("known")), "known", known)) return error;
    if (auto error = OnlyKnown(known, "known", {"m", "alpha", "beta", "ha", "c"})) return error;
    if (auto error = Number(known.value(QLatin1String("m")), "known.m", in.known.module))
        return error;
    if (auto error = Number(known.value(QLatin1String("alpha")), "known.alpha", in.known.alpha))
        return error;
    if (auto error = Number(known.value(QLatin1String("beta")), "known.beta", in.known.beta, false))
        return error;
    std::optional<double> ha, c, resolution;
    if (auto error = Number(known.value(QLatin1String("ha")), "known.ha", ha)) return error;
    if (auto error = Number(known.value(QLatin1String("c")), "known.c", c, false)) return error;
    if (ha) in.known.haStar = *ha;
    if (c) in.known.cStar = *c;
    if (auto error = Number(root.value(QLatin1String("resolution")), "resolution", resolution))
        return error;
    if (resolution) in.resolution = *resolution;
    return std::nullopt;
}

void AppendNumber(std::string& out, double value) {
    char room[ShortestNumberRoom];
    out.append(room, ShortestNumber(room, value));
}

// To four decimals, where more would only show the measurements' noise.
double Rounded(double value) {
    const double r = std::round(value * 1e4) / 1e4;
    return r == 0 ? 0.0 : r;
}

} // namespace

std::variant<Measurements, MeasurementError> ReadMeasurements(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return Error("Файл пуст: в нем нет замеров.");
    if (text.size() > static_cast<std::size_t>(MaxBytes))
        return Error("Файл слишком велик для файла замеров (больше 64 КБ).");
    auto object = JsonObjectOf(text, "замеров");
    if (auto* refused = std::get_if<std::string>(&object)) return Error(std::move(*refused));
    const QJsonObject& root = std::get<QJsonObject>(object);
    if (root.value(QLatin1String("format")).toString().toStdString() != MeasurementFormatName)
        return Error("Файл не является файлом замеров Korvel: поле «format» должно быть \"" +
                     std::string(MeasurementFormatName) + "\".");
    const QJsonValue version = root.value(QLatin1String("version"));
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) ||
        version.toDouble() < 1)
        return Error("Поле «version» должно быть целым числом от 1.");
    if (version.toDouble() > MeasurementFormatVersion)
        return Error("Файл записан более новой версией программы (формат " +
                     std::to_string(version.toInteger()) + ", эта версия читает формат до " +
                     std::to_string(MeasurementFormatVersion) + "). Обновите программу.");
    Measurements in;
    if (auto error = ReadRoot(root, in)) return *error;
    return in;
}

std::string CandidatesJson(const measured::Search& search) {
    if (!search.error.empty()) return FailureJson("Замеры не годятся для поиска: " + search.error);
    std::string out = "{\"ok\":true,\"candidates\":[";
    bool firstCandidate = true;
    for (const measured::Candidate& c : search.candidates) {
        out += firstCandidate ? "{" : ",{";
        firstCandidate = false;
        out += "\"m\":";
        AppendNumber(out, c.m);
        if (c.source == measured::ModuleSource::DiametralPitch) {
            out += ",\"P\":";
            AppendNumber(out, c.pitch);
        }
        out += ",\"alpha\":";
        AppendNumber(out, c.alpha);
        out += ",\"beta\":";
        AppendNumber(out, Rounded(c.beta));
        out += ",\"x\":";
        AppendNumber(out, Rounded(c.x));
        if (c.mateX) {
            out += ",\"mate_x\":";
            AppendNumber(out, Rounded(*c.mateX));
        }
        out += ",\"residuals\":{";
        bool firstResidual = true;
        for (const measured::Residual& r : c.residuals) {
            if (!firstResidual) out += ',';
            firstResidual = false;
            static constexpr const char* Names[] = {"W", "da", "df", "M", "aw"};
            std::string name = Names[static_cast<int>(r.quantity)];
            if (r.quantity == measured::Quantity::CommonNormal) name += std::to_string(r.k);
            AppendJsonText(out, name);
            out += ':';
            AppendNumber(out, Rounded(r.Difference()));
        }
        out += "},\"verdict\":";
        AppendJsonText(out, c.verdictText);
        out += '}';
    }
    out += "]}";
    return out;
}

std::string FailureJson(std::string_view message) {
    std::string out = "{\"ok\":false,\"message\":";
    AppendJsonText(out, message);
    out += '}';
    return out;
}

} // namespace gear::file
