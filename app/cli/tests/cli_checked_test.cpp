// The command line against hostile but fair surroundings: outputs that
// cannot take its bytes, inputs that are no files or never end, standard
// output closed or full. Each gives its reason in Russian and a non-zero
// exit, an existing target keeps its bytes, and memory stays bounded.
#include "cli_run.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path Cases = KORVEL_GOLDEN_CASES;

// Peak resident memory of a refused input: the limit (1 MB) and the program
// itself, whatever the input's size. A sanitizer's own memory comes on top,
// so there the bound is the program's on a real calculation plus a little.
constexpr long MaxPeakKilobytes = 64 * 1024;
constexpr long MaxAboveACalculationKilobytes = 16 * 1024;

using korvel::clitest::FileText;

// A folder every user may enter, for the runs without root's rights.
class Scratch {
public:
    Scratch() {
        char name[] = "/tmp/korvel-checked-XXXXXX";
        path = mkdtemp(name);
        chmod(path.c_str(), 0755);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (const auto& entry : fs::recursive_directory_iterator(path, ignored))
            if (entry.is_directory(ignored))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), 0644);
}

struct Surroundings {
    std::vector<std::string> arguments;
    std::string input = "/dev/null"; // standard input
    std::string output;              // standard output; empty: a file of the run's own
    bool closedOutput = false;
    bool pipeWithoutReader = false; // standard output a pipe whose reader is gone
    rlim_t fileSizeLimit = RLIM_INFINITY;
    bool withoutRights = false; // as an ordinary user, even when the test runs as root
    // A process writing into the FIFO at this path while korvel-cli runs.
    std::string fifoFeed;
    std::function<void(int fd)> feed;
};

struct Outcome {
    int exit = -1;
    std::string out, err;
    long peakKilobytes = 0;
    off_t inputRead = 0; // how far standard input was read
};

void DropRights() {
    if (geteuid() != 0) return;
    // nobody: the checks of rights apply again.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
}

Outcome RunIn(const Surroundings& s) {
    Scratch run;
    const fs::path out = s.output.empty() ? run.path / "out" : fs::path(s.output);
    const fs::path err = run.path / "err";
    // Without root's rights the build tree may be out of reach (a checkout
    // under /root): the program runs from the scratch folder then.
    std::string program = KORVEL_CLI;
    if (s.withoutRights && geteuid() == 0) {
        fs::copy_file(program, run.path / "korvel-cli");
        program = (run.path / "korvel-cli").string();
        // With its solids' plug-in where it looks for it: the same folder
        // under its own as in the build tree.
        const fs::path plugin =
            run.path / fs::path(KORVEL_SOLID_PLUGIN).lexically_relative(KORVEL_BUILD_ROOT);
        fs::create_directories(plugin.parent_path());
        fs::copy_file(KORVEL_SOLID_PLUGIN, plugin);
    }
    pid_t feeder = -1;
    if (!s.fifoFeed.empty()) {
        feeder = fork();
        if (feeder == 0) {
            const int fd = open(s.fifoFeed.c_str(), O_WRONLY);
            if (fd >= 0) s.feed(fd);
            _exit(0);
        }
    }
    const int input = open(s.input.c_str(), O_RDONLY);
    int pipeEnds[2] = {-1, -1};
    if (s.pipeWithoutReader) {
        EXPECT_EQ(pipe(pipeEnds), 0);
        close(pipeEnds[0]);
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(input, 0);
        // Standard error first: with standard output closed, the next file
        // opened would take its number.
        const int errors = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(errors, 2);
        if (s.closedOutput) {
            close(1);
        } else if (s.pipeWithoutReader) {
            dup2(pipeEnds[1], 1);
            // As a shell with SIGPIPE ignored runs it: the write fails with EPIPE.
            std::signal(SIGPIPE, SIG_IGN);
        } else {
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
        }
        rlimit limit{s.fileSizeLimit, s.fileSizeLimit};
        if (s.fileSizeLimit != RLIM_INFINITY) setrlimit(RLIMIT_FSIZE, &limit);
        if (s.withoutRights) DropRights();
        std::vector<char*> argv{program.data()};
        for (const std::string& argument : s.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        setenv("LC_ALL", "C.UTF-8", 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (s.pipeWithoutReader) close(pipeEnds[1]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Outcome outcome;
    outcome.inputRead = lseek(input, 0, SEEK_CUR);
    close(input);
    if (feeder > 0) {
        kill(feeder, SIGKILL);
        waitpid(feeder, nullptr, 0);
    }
    outcome.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.peakKilobytes = usage.ru_maxrss;
    if (!s.closedOutput && !s.pipeWithoutReader && s.output.empty()) outcome.out = FileText(out);
    outcome.err = FileText(err);
    return outcome;
}

// ---- Outputs that cannot take the bytes ----

// Where a case writes; {dir} is its folder, {pair} a calculation file in it.
struct OutputCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string output; // standard output; empty for a file of the run's own
    bool closedOutput = false;
    rlim_t fileSizeLimit = RLIM_INFINITY;
    bool readOnlyFolder = false;
    const char* existing = nullptr; // a target in the folder that must keep its bytes
    std::string error;              // the whole of standard error, {dir} replaced
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

std::string Replaced(std::string text, const std::string& dir) {
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
        text.replace(at, 5, dir);
    for (auto at = text.find("{pair}"); at != std::string::npos; at = text.find("{pair}"))
        text.replace(at, 6, dir + "/pair.korvel");
    return text;
}

class CliOutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(CliOutputTest, NonZeroExitReasonAndTheOldBytesKept) {
    const OutputCase& c = GetParam();
#ifndef KORVEL_CLI_SHEET_PDF
    for (const std::string& argument : c.arguments)
        if (argument.ends_with(".pdf")) GTEST_SKIP() << "this korvel-cli writes no PDF";
#endif
    Scratch scratch;
    const fs::path folder = scratch.path / "place";
    fs::create_directory(folder);
    chmod(folder.c_str(), 0755);
    const std::string dir = folder.string();
    Write(folder / "pair.korvel", FileText(Cases / "start_pair.korvel"));
    fs::create_directory(folder / "folder.dxf");
    fs::create_directory(folder / "folder.pdf");
    // The sheet's format follows the name: a full device under a PDF's name.
    fs::create_symlink("/dev/full", folder / "full.pdf");
    const std::string old = "the old drawing, kept\n";
    if (c.existing) Write(folder / c.existing, old);
    if (c.readOnlyFolder) chmod(folder.c_str(), 0555);

    Surroundings s;
    for (const std::string& argument : c.arguments)
        s.arguments.push_back(Replaced(argument, dir));
    s.output = c.output;
    s.closedOutput = c.closedOutput;
    s.fileSizeLimit = c.fileSizeLimit;
    s.withoutRights = c.readOnlyFolder;
    const Outcome run = RunIn(s);

    EXPECT_EQ(run.exit, 3) << run.err;
    EXPECT_EQ(run.err, Replaced(c.error, dir));
    if (c.existing) {
        EXPECT_EQ(FileText(folder / c.existing), old);
    }
    // No temporary file left behind.
    std::vector<std::string> names;
    chmod(folder.c_str(), 0755);
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // pair.korvel, folder.dxf, folder.pdf, full.pdf and the old file.
    EXPECT_EQ(names.size(), c.existing ? 5u : 4u) << ::testing::PrintToString(names);
}

const std::string Full = "не удалось записать: на диске нет места\n";
const std::string StdoutFull = "korvel-cli: стандартный вывод: " + Full;

INSTANTIATE_TEST_SUITE_P(
    Cli, CliOutputTest,
    ::testing::Values(
        OutputCase{"dxf_to_dev_full",
                   {"{pair}", "--dxf", "/dev/full", "--gear", "2"},
                   "",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   "korvel-cli: /dev/full: " + Full},
        OutputCase{"svg_to_dev_full",
                   {"{pair}", "--svg", "/dev/full"},
                   "",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   "korvel-cli: /dev/full: " + Full},
        OutputCase{"dxf_into_a_read_only_folder",
                   {"{pair}", "--dxf", "{dir}/keep.dxf"},
                   "",
                   false,
                   RLIM_INFINITY,
                   true,
                   "keep.dxf",
                   "korvel-cli: {dir}/keep.dxf: не удалось записать: нет прав доступа\n"},
        OutputCase{"dxf_onto_a_folder",
                   {"{pair}", "--dxf", "{dir}/folder.dxf"},
                   "",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   "korvel-cli: {dir}/folder.dxf: не удалось записать: это папка, а не файл\n"},
        OutputCase{"dxf_over_the_file_size_limit",
                   {"{pair}", "--dxf", "{dir}/keep.dxf"},
                   "",
                   false,
                   4096,
                   false,
                   "keep.dxf",
                   "korvel-cli: {dir}/keep.dxf: не удалось записать: превышен допустимый размер "
                   "файла\n"},
        OutputCase{"svg_over_the_file_size_limit",
                   {"{pair}", "--svg", "{dir}/keep.svg"},
                   "",
                   false,
                   4096,
                   false,
                   "keep.svg",
                   "korvel-cli: {dir}/keep.svg: не удалось записать: превышен допустимый размер "
                   "файла\n"},
        OutputCase{"step_to_dev_full",
                   {"{pair}", "--step", "/dev/full"},
                   "",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   "korvel-cli: /dev/full: " + Full},
        OutputCase{"step_into_a_read_only_folder",
                   {"{pair}", "--step", "{dir}/keep.step"},
                   "",
                   false,
                   RLIM_INFINITY,
                   true,
                   "keep.step",
                   "korvel-cli: {dir}/keep.step: не удалось записать: нет прав доступа\n"},
        OutputCase{"step_onto_a_folder",
                   {"{pair}", "--step", "{dir}/folder.dxf"},
                   "",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   "korvel-cli: {dir}/folder.dxf: не удалось записать: это папка, а не файл\n"},
        OutputCase{"step_over_the_file_size_limit",
                   {"{pair}", "--step", "{dir}/keep.step"},
                   "",
                   false,
                   4096,
                   false,
                   "keep.step",
                   "korvel-cli: {dir}/keep.step: не удалось записать: превышен допустимый размер "
                   "файла\n"},
        OutputCase{"sheet_dxf_to_dev_full",
                   {"{pair}", "--sheet", "/dev/full"},
                   "",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   "korvel-cli: /dev/full: " + Full},
        OutputCase{"sheet_dxf_into_a_read_only_folder",
                   {"{pair}", "--sheet", "{dir}/keep.dxf"},
                   "",
                   false,
                   RLIM_INFINITY,
                   true,
                   "keep.dxf",
                   "korvel-cli: {dir}/keep.dxf: не удалось записать: нет прав доступа\n"},
        OutputCase{"sheet_dxf_onto_a_folder",
                   {"{pair}", "--sheet", "{dir}/folder.dxf"},
                   "",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   "korvel-cli: {dir}/folder.dxf: не удалось записать: это папка, а не файл\n"},
        OutputCase{"sheet_dxf_over_the_file_size_limit",
                   {"{pair}", "--sheet", "{dir}/keep.dxf"},
                   "",
                   false,
                   4096,
                   false,
                   "keep.dxf",
                   "korvel-cli: {dir}/keep.dxf: не удалось записать: превышен допустимый размер "
                   "файла\n"},
        OutputCase{"sheet_pdf_to_dev_full",
                   {"{pair}", "--sheet", "{dir}/full.pdf"},
                   "",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   "korvel-cli: {dir}/full.pdf: " + Full},
        OutputCase{"sheet_pdf_into_a_read_only_folder",
                   {"{pair}", "--sheet", "{dir}/keep.pdf"},
                   "",
                   false,
                   RLIM_INFINITY,
                   true,
                   "keep.pdf",
                   "korvel-cli: {dir}/keep.pdf: не удалось записать: нет прав доступа\n"},
        OutputCase{"sheet_pdf_onto_a_folder",
                   {"{pair}", "--sheet", "{dir}/folder.pdf"},
                   "",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   "korvel-cli: {dir}/folder.pdf: не удалось записать: это папка, а не файл\n"},
        OutputCase{"sheet_pdf_over_the_file_size_limit",
                   {"{pair}", "--sheet", "{dir}/keep.pdf"},
                   "",
                   false,
                   4096,
                   false,
                   "keep.pdf",
                   "korvel-cli: {dir}/keep.pdf: не удалось записать: превышен допустимый размер "
                   "файла\n"},
        // The report's PDF, the window's, as one more row of the same writers.
        OutputCase{"report_pdf_to_dev_full",
                   {"{pair}", "--pdf", "{dir}/full.pdf"},
                   "",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   "korvel-cli: {dir}/full.pdf: " + Full},
        OutputCase{"report_pdf_into_a_read_only_folder",
                   {"{pair}", "--pdf", "{dir}/keep.pdf"},
                   "",
                   false,
                   RLIM_INFINITY,
                   true,
                   "keep.pdf",
                   "korvel-cli: {dir}/keep.pdf: не удалось записать: нет прав доступа\n"},
        OutputCase{"report_pdf_onto_a_folder",
                   {"{pair}", "--pdf", "{dir}/folder.pdf"},
                   "",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   "korvel-cli: {dir}/folder.pdf: не удалось записать: это папка, а не файл\n"},
        OutputCase{"report_pdf_over_the_file_size_limit",
                   {"{pair}", "--pdf", "{dir}/keep.pdf"},
                   "",
                   false,
                   4096,
                   false,
                   "keep.pdf",
                   "korvel-cli: {dir}/keep.pdf: не удалось записать: превышен допустимый размер "
                   "файла\n"},
        OutputCase{"report_to_dev_full",
                   {"{pair}"},
                   "/dev/full",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   StdoutFull},
        OutputCase{"json_to_dev_full",
                   {"--json", "{pair}"},
                   "/dev/full",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   StdoutFull},
        OutputCase{"help_to_dev_full",
                   {"--help"},
                   "/dev/full",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   StdoutFull},
        OutputCase{"version_to_dev_full",
                   {"--version"},
                   "/dev/full",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   StdoutFull},
        OutputCase{"dxf_to_dev_full_as_standard_output",
                   {"{pair}", "--dxf", "-"},
                   "/dev/full",
                   false,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   StdoutFull},
        OutputCase{"report_to_a_closed_standard_output",
                   {"{pair}"},
                   "",
                   true,
                   RLIM_INFINITY,
                   false,
                   nullptr,
                   "korvel-cli: стандартный вывод: не удалось записать: поток закрыт\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Inputs that are no calculation files ----

struct InputCase {
    const char* name;
    // Makes the input in the folder; returns its path, and may set up a feed.
    std::function<std::string(const fs::path& folder, Surroundings& s)> make;
    bool batch = false; // the input is standard input, the arguments "--json -"
    bool withoutRights = false;
    std::string reason; // the end of the failure line
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

void Endless(int fd) {
    const std::string block(1 << 16, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
}

std::string Fifo(const fs::path& folder, Surroundings& s, std::function<void(int)> feed) {
    const fs::path path = folder / "fifo";
    mkfifo(path.c_str(), 0644);
    s.fifoFeed = path.string();
    s.feed = std::move(feed);
    return path.string();
}

const std::string TooLarge = "не удалось прочитать: больше 1 МБ — это не файл расчета";

class CliInputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(CliInputTest, RefusedWithItsReasonInBoundedMemory) {
    const InputCase& c = GetParam();
    Scratch scratch;
    Surroundings s;
    const std::string input = c.make(scratch.path, s);
    s.withoutRights = c.withoutRights;
    if (c.batch) {
        s.input = input;
        s.arguments = {"--json", "-"};
    } else {
        s.arguments = {"--json", input};
    }
    const Outcome run = RunIn(s);
    EXPECT_EQ(run.exit, 1) << run.err;
    const std::string source = c.batch ? "" : input;
    std::istringstream errors(run.err);
    std::string first;
    std::getline(errors, first);
    EXPECT_TRUE(first.ends_with(": " + c.reason)) << first;
    if (!c.batch) {
        EXPECT_EQ(first, "korvel-cli: " + input + ": " + c.reason);
    }
    // One JSON line for the input all the same.
    const QJsonObject line = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    EXPECT_FALSE(line["ok"].toBool(true)) << run.out;
    EXPECT_EQ(line["message"].toString().toStdString(), c.reason);
    static const long calculation = [] {
        Surroundings real;
        real.arguments = {"--json", (Cases / "start_pair.korvel").string()};
        return RunIn(real).peakKilobytes;
    }();
    EXPECT_LT(run.peakKilobytes, calculation + MaxAboveACalculationKilobytes);
#ifndef KORVEL_SANITIZED
    EXPECT_LT(run.peakKilobytes, MaxPeakKilobytes);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliInputTest,
    ::testing::Values(
        InputCase{"a_folder", [](const fs::path& f, Surroundings&) { return f.string(); }, false,
                  false, "не удалось прочитать: это папка, а не файл"},
        InputCase{"dev_zero",
                  [](const fs::path&, Surroundings&) { return std::string("/dev/zero"); }, false,
                  false, "не удалось прочитать: это устройство, а не файл"},
        InputCase{"an_endless_fifo",
                  [](const fs::path& f, Surroundings& s) { return Fifo(f, s, Endless); }, false,
                  false, TooLarge},
        InputCase{"no_permission",
                  [](const fs::path& f, Surroundings&) {
                      Write(f / "secret.korvel", FileText(Cases / "start_pair.korvel"));
                      chmod((f / "secret.korvel").c_str(), 0);
                      return (f / "secret.korvel").string();
                  },
                  false, true, "не удалось прочитать: нет прав доступа"},
        InputCase{"a_loop_of_links",
                  [](const fs::path& f, Surroundings&) {
                      fs::create_symlink(f / "b.korvel", f / "a.korvel");
                      fs::create_symlink(f / "a.korvel", f / "b.korvel");
                      return (f / "a.korvel").string();
                  },
                  false, false, "не удалось прочитать: ссылки образуют петлю"},
        InputCase{"a_dangling_link",
                  [](const fs::path& f, Surroundings&) {
                      fs::create_symlink(f / "gone.korvel", f / "a.korvel");
                      return (f / "a.korvel").string();
                  },
                  false, false, "не удалось прочитать: ссылка указывает на несуществующий файл"},
        InputCase{"a_missing_file",
                  [](const fs::path& f, Surroundings&) { return (f / "none.korvel").string(); },
                  false, false, "не удалось прочитать: файл не найден"},
        InputCase{
            "a_file_in_a_missing_folder",
            [](const fs::path& f, Surroundings&) { return (f / "gone" / "a.korvel").string(); },
            false, false, "не удалось прочитать: папка не найдена"},
        InputCase{"a_file_over_the_limit",
                  [](const fs::path& f, Surroundings&) {
                      std::ofstream big(f / "big.korvel", std::ios::binary);
                      const std::string block(1 << 20, ' ');
                      for (int i = 0; i < 100; ++i)
                          big << block;
                      return (f / "big.korvel").string();
                  },
                  false, false, TooLarge},
        InputCase{"batch_from_a_folder",
                  [](const fs::path& f, Surroundings&) { return f.string(); }, true, false,
                  "не удалось прочитать: это папка, а не файл"},
        InputCase{"batch_line_without_end",
                  [](const fs::path& f, Surroundings& s) {
                      return Fifo(f, s, [](int fd) {
                          const std::string block(1 << 16, 'x');
                          for (int i = 0; i < 3200; ++i) // 200 MB on one line
                              if (write(fd, block.data(), block.size()) <= 0) return;
                      });
                  },
                  true, false, TooLarge}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Standard output closed by its reader ----

std::string BatchOf(int lines) {
    std::string line = FileText(Cases / "start_pair.korvel");
    std::erase(line, '\n');
    std::string batch;
    for (int i = 0; i < lines; ++i)
        batch += line + "\n";
    return batch;
}

// As `korvel-cli --json - < lines | head -c100` with SIGPIPE ignored: the
// first failed write ends the batch, long before its input is read.
TEST(CliStandardOutput, ABatchStopsAtTheFirstFailedWrite) {
    Scratch scratch;
    const std::string batch = BatchOf(20000);
    Write(scratch.path / "lines", batch);
    Surroundings s;
    s.input = (scratch.path / "lines").string();
    s.arguments = {"--json", "-"};
    s.pipeWithoutReader = true;
    const Outcome run = RunIn(s);
    EXPECT_EQ(run.exit, 3);
    EXPECT_EQ(
        run.err,
        "korvel-cli: стандартный вывод: не удалось записать: читающая сторона закрыла канал\n");
    EXPECT_LT(run.inputRead, off_t(batch.size() / 10));
}

TEST(CliStandardOutput, ABatchToDevFullStopsAtTheFirstFailedWrite) {
    Scratch scratch;
    const std::string batch = BatchOf(2000);
    Write(scratch.path / "lines", batch);
    Surroundings s;
    s.input = (scratch.path / "lines").string();
    s.arguments = {"--json", "-"};
    s.output = "/dev/full";
    const Outcome run = RunIn(s);
    EXPECT_EQ(run.exit, 3);
    EXPECT_EQ(run.err, StdoutFull);
    EXPECT_LT(run.inputRead, off_t(batch.size() / 10));
}

// ---- What a script reads from the JSON ----

QJsonObject Only(const Outcome& run) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
}

TEST(CliJson, EveryResultNamesItsFormatAndEntriesAsTyped) {
    Surroundings s;
    s.arguments = {"--json", "--separator", ",", (Cases / "start_pair.korvel").string()};
    const QJsonObject result = Only(RunIn(s));
    EXPECT_EQ(result["format"].toString(), "korvel-result");
    EXPECT_EQ(result["version"].toInt(), 1);
    EXPECT_EQ(result["variant"].toString(), "rb2");
    // As typed in the file, whatever separator the report takes.
    EXPECT_EQ(result["separator"].toString(), ".");
    EXPECT_EQ(result["entries"].toObject()["eM"].toString(), "7.0");
    EXPECT_TRUE(result.contains("report"));
}

TEST(CliJson, NoReportLeavesOnlyTheReportOut) {
    Surroundings s;
    s.arguments = {"--json", "--no-report", (Cases / "start_pair.korvel").string()};
    const Outcome run = RunIn(s);
    const QJsonObject result = Only(run);
    EXPECT_TRUE(result["ok"].toBool());
    EXPECT_FALSE(result.contains("report"));
    EXPECT_TRUE(result.contains("quantities"));
    EXPECT_LT(run.out.size(), 8000u);
}

TEST(CliJson, AWrongTypedEntryIsNamedAsTheField) {
    Scratch scratch;
    std::string text = FileText(Cases / "start_pair.korvel");
    text.replace(text.find("\"eM\": \"7.0\""), 11, "\"eM\": 7.0");
    Write(scratch.path / "typed.korvel", text);
    Surroundings s;
    s.arguments = {"--json", (scratch.path / "typed.korvel").string()};
    const QJsonObject result = Only(RunIn(s));
    EXPECT_EQ(result["field"].toString(), "entries.eM");
}

TEST(CliJson, AFileNameThatIsNoUtf8StaysValidJson) {
    Scratch scratch;
    const std::string name = (scratch.path / "\xff\xfe.korvel").string();
    Write(name, FileText(Cases / "start_pair.korvel"));
    Surroundings s;
    s.arguments = {"--json", "--no-report", name};
    const Outcome run = RunIn(s);
    QJsonParseError error{};
    QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_NE(run.out.find("\xef\xbf\xbd\xef\xbf\xbd.korvel"), std::string::npos);
}

// A key holding control characters is echoed escaped: one failure, one line.
TEST(CliMessages, ControlCharactersOfAFileAreEscaped) {
    std::string line = FileText(Cases / "start_pair.korvel");
    std::erase(line, '\n');
    line.replace(line.find("\"eZ1\""), 5, "\"e\\nZ\\u001b[31m\\u0000\"");
    Scratch scratch;
    Write(scratch.path / "lines", line + "\n");
    Surroundings s;
    s.input = (scratch.path / "lines").string();
    s.arguments = {"-"};
    const Outcome run = RunIn(s);
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "korvel-cli: строка 1: Неизвестное поле «entries.e\\nZ\\x1b[31m\\x00».\n"
                       "korvel-cli: с ошибками 1 из 1\n");
}

} // namespace
