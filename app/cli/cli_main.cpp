// korvel-cli: the calculation of gear pairs from calculation files, without
// the window. Reports are written exactly as the window shows them; --json
// writes every quantity of the store; --dxf and --svg one gear's cut outline
// for CAM scripts. See korvel-cli.1 for the options.
#include "cad_export.h"
#include "calc_batch.h"
#include "tooth_form.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// Exit codes, as the manual page lists them.
constexpr int ExitOk = 0;
constexpr int ExitFailedInput = 1; // a file or line refused or not calculable
constexpr int ExitUsage = 2;       // the command line itself is wrong
constexpr int ExitNotWritten = 3;  // an outline file could not be written

// The window's limits of the chord tolerance: finer only swells the file,
// coarser is no tooth form.
constexpr double FinestTolerance = 0.0001;
constexpr double CoarsestTolerance = 1.0;

constexpr std::string_view Program = "korvel-cli";

struct Settings {
    gear::file::RunOptions run;
    std::vector<std::string> inputs; // file names; "-" for the JSON Lines of standard input
    bool help = false;
    bool version = false;
    // The outline export; no report is written with it.
    std::string dxf, svg;
    gear::form::Member member = gear::form::Member::Pinion;
    double tolerance = gear::form::DefaultChordTolerance;
    bool memberGiven = false, toleranceGiven = false;
};

// An option; `apply` gives the message when its value is wrong. New options
// (a drawing export, say) are one more row.
struct Option {
    std::string_view name;
    std::string_view value; // the value's name in the help; empty for a switch
    std::string_view help;
    std::function<std::optional<std::string>(Settings&, std::string_view)> apply;
};

std::optional<std::string> ParseSections(Settings& settings, std::string_view list) {
    std::array<bool, 9> ticked{};
    ticked.fill(false);
    ticked[1] = true;
    std::string item;
    std::istringstream in{std::string(list)};
    while (std::getline(in, item, ',')) {
        if (item.size() != 1 || item[0] < '1' || item[0] > '8')
            return "раздел «" + item + "»: ожидаются номера от 1 до 8 через запятую";
        ticked[std::size_t(item[0] - '0')] = true;
    }
    settings.run.sections = ticked;
    return std::nullopt;
}

std::optional<std::string> ParseTolerance(Settings& settings, std::string_view text) {
    // Either separator: a script's numbers need not follow the locale.
    std::string number(text);
    for (char& c : number)
        if (c == ',') c = '.';
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc{} || end != number.data() + number.size() || number.empty() ||
        !(value >= FinestTolerance && value <= CoarsestTolerance))
        return "допуск на хорду «" + std::string(text) + "» должен быть числом от 0.0001 до 1 мм";
    settings.tolerance = value;
    settings.toleranceGiven = true;
    return std::nullopt;
}

const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"--json", "",
         "писать каждый расчет одной строкой JSON: все величины с единицами, проверки, отчет",
         [](Settings& s, std::string_view) -> std::optional<std::string> {
             s.run.json = true;
             return std::nullopt;
         }},
        {"--sections", "1,2,8",
         "выбрать разделы отчета (раздел 1 выводится всегда) вместо отмеченных в файле",
         ParseSections},
        {"--separator", ",|.",
         "десятичный разделитель чисел отчета вместо разделителя региональных настроек",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             if (v != "." && v != ",") return "разделитель должен быть «.» или «,»";
             s.run.separator = v[0];
             return std::nullopt;
         }},
        {"--dxf", "ФАЙЛ",
         "записать вместо отчета замкнутый контур всех зубьев колеса --gear в файл DXF",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             if (v.empty()) return "нужно имя файла";
             s.dxf = v;
             return std::nullopt;
         }},
#ifdef KORVEL_CLI_SVG
        {"--svg", "ФАЙЛ", "то же в файл SVG",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             if (v.empty()) return "нужно имя файла";
             s.svg = v;
             return std::nullopt;
         }},
#endif
        {"--gear", "1|2", "контур шестерни (1, по умолчанию) или колеса (2)",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             if (v != "1" && v != "2")
                 return "номер колеса «" + std::string(v) +
                        "»: ожидается 1 (шестерня) или 2 (колесо)";
             s.member = v == "1" ? gear::form::Member::Pinion : gear::form::Member::Wheel;
             s.memberGiven = true;
             return std::nullopt;
         }},
        {"--tolerance", "ММ", "допуск на хорду контура, мм, от 0.0001 до 1 (по умолчанию 0.001)",
         ParseTolerance},
        {"--help", "", "показать эту справку",
         [](Settings& s, std::string_view) -> std::optional<std::string> {
             s.help = true;
             return std::nullopt;
         }},
        {"--version", "", "показать версию программы",
         [](Settings& s, std::string_view) -> std::optional<std::string> {
             s.version = true;
             return std::nullopt;
         }},
    };
    return options;
}

void PrintHelp() {
    std::string text = "Использование: korvel-cli [параметры] ФАЙЛ.korvel…\n"
                       "       korvel-cli [параметры] -   (строки JSON со стандартного ввода)\n\n"
                       "Рассчитывает зубчатые передачи по файлам расчета программы Korvel и\n"
                       "выводит отчет так, как его показывает окно программы.\n\n"
                       "Параметры:\n";
    for (const Option& option : Options()) {
        std::string name = "  " + std::string(option.name);
        if (!option.value.empty()) name += " " + std::string(option.value);
        // Padded by letters, not bytes: the value names may be Cyrillic.
        const auto letters = static_cast<std::size_t>(
            std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        name.append(std::max<std::size_t>(2, 22 - std::min<std::size_t>(letters, 22)), ' ');
        text += name + std::string(option.help) + "\n";
    }
    text += "\nКоды завершения: 0 — все расчеты выполнены; 1 — хотя бы один файл или строка\n"
            "с ошибкой (описание в стандартном потоке ошибок); 2 — ошибка в командной строке;\n"
            "3 — файл контура не удалось записать.\n";
    std::fputs(text.c_str(), stdout);
}

int UsageError(const std::string& message) {
    std::cerr << Program << ": " << message << "\nСправка: korvel-cli --help\n";
    return ExitUsage;
}

char RegionalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80) return point.at(0).toLatin1();
    return '.';
}

std::optional<std::string> ParseArguments(int argc, char** argv, Settings& settings) {
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (onlyFiles || arg == "-" || !arg.starts_with("-")) {
            settings.inputs.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const Option* option = nullptr;
        for (const Option& candidate : Options())
            if (candidate.name == name) option = &candidate;
        if (!option) return "неизвестный параметр «" + std::string(arg) + "»";
        std::string_view value;
        if (!option->value.empty()) {
            if (equals != std::string_view::npos)
                value = arg.substr(equals + 1);
            else if (i + 1 < argc)
                value = argv[++i];
            else
                return "параметру " + std::string(name) + " нужно значение";
        } else if (equals != std::string_view::npos) {
            return "параметр " + std::string(name) + " не принимает значения";
        }
        if (auto wrong = option->apply(settings, value)) return std::string(name) + ": " + *wrong;
    }
    return std::nullopt;
}

bool ReadWholeFile(const std::string& name, std::string& text) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

bool Exporting(const Settings& settings) { return !settings.dxf.empty() || !settings.svg.empty(); }

// What the command line cannot mean with an outline export, or without one.
std::optional<std::string> ExportConflict(const Settings& settings) {
    if (!Exporting(settings)) {
        if (settings.memberGiven) return "--gear: действует только с --dxf или --svg";
        if (settings.toleranceGiven) return "--tolerance: действует только с --dxf или --svg";
        return std::nullopt;
    }
    if (settings.run.json) return "--json не сочетается с --dxf и --svg";
    if (settings.inputs.size() != 1 || settings.inputs.front() == "-")
        return "--dxf и --svg записывают контур по одному файлу расчета: укажите один файл";
    return std::nullopt;
}

int Fail(const std::string& source, const std::string& message, int code = ExitFailedInput) {
    std::cerr << Program << ": " << source << ": " << message << "\n";
    return code;
}

// Calculates the one input as the window would and writes the chosen gear's
// cut outline, closed, all teeth, to each file asked for.
int ExportOutline(const Settings& settings) {
    const std::string& input = settings.inputs.front();
    std::string text;
    if (!ReadWholeFile(input, text)) return Fail(input, "файл не удалось прочитать");
    auto read = gear::file::Read(text, settings.run.separator);
    if (const auto* refused = std::get_if<gear::file::ReadError>(&read))
        return Fail(input, refused->message);
    gear::file::CalcFile& file = std::get<gear::file::CalcFile>(read);
    if (settings.run.sections) file.sections = *settings.run.sections;
    const gear::file::FileCalculation result = gear::file::Calculate(file);
    // Refused as the window and the report refuse it, a choice outside its
    // list among them.
    if (!result.Ok()) return Fail(input, gear::file::FaultLine(result));

    const bool pinion = settings.member == gear::form::Member::Pinion;
    gear::cad::GearOutline outline;
    outline.layer = pinion ? gear::cad::PinionLayer : gear::cad::WheelLayer;
    try {
        outline.points = gear::form::CutToothForm(result.calc.store, settings.member,
                                                  result.modification, settings.tolerance)
                             .outline;
    } catch (const std::exception& error) {
        return Fail(input, std::string("контур зубьев не построен: ") + error.what());
    }
    const std::vector<gear::cad::GearOutline> outlines{std::move(outline)};
    if (!settings.dxf.empty() && !gear::cad::WriteDxf(settings.dxf, outlines))
        return Fail(settings.dxf, "файл не удалось записать", ExitNotWritten);
#ifdef KORVEL_CLI_SVG
    if (!settings.svg.empty() && !gear::cad::WriteSvg(settings.svg, outlines))
        return Fail(settings.svg, "файл не удалось записать", ExitNotWritten);
#endif
    return ExitOk;
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    settings.run.separator = RegionalSeparator();
    if (auto wrong = ParseArguments(argc, argv, settings)) return UsageError(*wrong);
    if (settings.help) {
        PrintHelp();
        return ExitOk;
    }
    if (settings.version) {
        std::cout << "korvel-cli " KORVEL_VERSION "\n";
        return ExitOk;
    }
    if (settings.inputs.empty()) return UsageError("не указан ни один файл расчета");
    if (auto wrong = ExportConflict(settings)) return UsageError(*wrong);
    if (Exporting(settings)) return ExportOutline(settings);

    std::ios::sync_with_stdio(false);
    int failed = 0, total = 0;
    const bool headers = settings.inputs.size() > 1 && !settings.run.json;
    for (const std::string& input : settings.inputs) {
        if (input == "-") {
            const auto counts =
                gear::file::RunJsonLines(std::cin, std::cout, std::cerr, settings.run);
            total += counts.total;
            failed += counts.failed;
            continue;
        }
        ++total;
        std::string text, out, err;
        if (!ReadWholeFile(input, text)) {
            std::cerr << Program << ": " << input << ": файл не удалось прочитать\n";
            ++failed;
            continue;
        }
        if (headers) out = "==> " + input + " <==\n";
        if (!gear::file::RunOne(text, input, settings.run, out, err)) ++failed;
        std::cout << out;
        std::cout.flush();
        if (!err.empty()) std::cerr << Program << ": " << err;
    }
    if (failed > 0) {
        std::cerr << Program << ": с ошибками " << failed << " из " << total << "\n";
        return ExitFailedInput;
    }
    return ExitOk;
}
