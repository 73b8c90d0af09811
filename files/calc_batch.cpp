#include "calc_batch.h"

#include "json_writer.h"
#include "number_text.h"
#include "result_json.h"
#include "user_text.h"

#include <cerrno>
#include <charconv>
#include <istream>
#include <ostream>

namespace gear::file {

namespace {

// The report as plain text, each line followed by a new line, written as it
// is composed.
void WriteReportText(Writer& out, const TGearResults& g, const ReportSections& sections,
                     char separator) {
    ComposeReport(
        g, sections,
        [&](std::string_view line) {
            out.Put(line);
            out.Put('\n');
        },
        [&](std::string_view label, double number, int p, int d) {
            char* const first = out.Room(label.size() + report::NumberRoom + 1);
            Writer::Copy(first, label.data(), label.size());
            char* const end = WriteFixed(first + label.size(), number, p, d, separator);
            *end = '\n';
            out.Advance(static_cast<std::size_t>(end + 1 - first));
        });
}

// A failure or a notice on one line: "korvel-cli: pair.korvel: ..."
void FailureLine(std::string& err, const RunOptions& options, std::string_view source,
                 std::string_view message) {
    err.append(options.errorPrefix);
    AppendPrintable(err, source);
    err.append(": ");
    AppendPrintable(err, message);
    err += '\n';
}

} // namespace

namespace {

// RunRefused, RunOne and RunUnreadable into a writer: the batch's own keeps
// its room from line to line.
void RefusedInto(std::string_view source, const ReadError& refused, const RunOptions& options,
                 Writer& out, std::string& err, long line) {
    if (options.json) {
        FileCalculation failed;
        failed.message = refused.message;
        failed.field = refused.field;
        AppendResultJson(out, ResultHeader{source, line, nullptr, options.report}, failed);
        out.Put('\n');
    }
    FailureLine(err, options, source, refused.message);
}

bool OneInto(std::string_view text, std::string_view source, const RunOptions& options, Writer& out,
             std::string& err, long line, int* notices = nullptr) {
    // The entries are read into the value that calculates them: the batch's
    // forty strings a pair are neither copied nor moved on.
    FileCalculation result;
    if (auto refused = ReadAsTyped(text, result.typed)) {
        RefusedInto(source, *refused, options, out, err, line);
        return false;
    }
    // The entries as typed are echoed, those with the separator and sections
    // of the command line calculated: copied only where the two differ.
    const bool asTyped = result.typed.separator == options.separator &&
                         (!options.sections || *options.sections == result.typed.sections);
    std::optional<CalcFile> typed;
    if (!asTyped) {
        typed = result.typed;
        result.typed = WithSeparator(std::move(result.typed), options.separator);
        if (options.sections) result.typed.sections = *options.sections;
    }
    // The report goes from the store straight into `out`, never kept as lines.
    CalculateWithoutReportIn(result);
    const CalcFile& file = result.typed;
    const CalcFile& echoed = asTyped ? file : *typed;
    if (options.json) {
        AppendResultJson(out, ResultHeader{source, line, &echoed, options.report}, result, file);
        out.Put('\n');
    } else if (result.Ok()) {
        WriteReportText(out, result.calc.store, SectionsOf(file), file.separator);
    }
    if (!result.Ok()) FailureLine(err, options, source, FaultLine(result));
    for (const std::string& notice : result.notices)
        FailureLine(err, options, source, notice);
    if (notices) *notices += static_cast<int>(result.notices.size());
    return result.Ok();
}

void UnreadableInto(std::string_view source, const IoFailure& failure, const RunOptions& options,
                    Writer& out, std::string& err, long line) {
    const std::string message = ReadFailureText(failure);
    if (options.json) {
        FileCalculation failed;
        failed.message = message;
        AppendResultJson(out, ResultHeader{source, line, nullptr, options.report}, failed);
        out.Put('\n');
    }
    FailureLine(err, options, source, message);
}

} // namespace

void RunRefused(std::string_view source, const ReadError& refused, const RunOptions& options,
                std::string& out, std::string& err, long line) {
    Writer writer(out);
    RefusedInto(source, refused, options, writer, err, line);
}

bool RunOne(std::string_view text, std::string_view source, const RunOptions& options,
            std::string& out, std::string& err, long line) {
    Writer writer(out);
    return OneInto(text, source, options, writer, err, line);
}

void RunUnreadable(std::string_view source, const IoFailure& failure, const RunOptions& options,
                   std::string& out, std::string& err, long line) {
    Writer writer(out);
    UnreadableInto(source, failure, options, writer, err, line);
}

RunCounts RunJsonLines(const ByteSource& in, const ByteSink& out, const ByteSink& err,
                       const RunOptions& options) {
    RunOptions json = options;
    json.json = true;
    RunCounts counts;
    std::string line, errors, source;
    // The answers gathered into large blocks: one write per result would cost
    // more than the result. The block's string keeps its size as room from
    // line to line; `used` bytes of it are answers.
    std::string written;
    std::size_t used = 0;
    constexpr std::size_t Block = 1 << 16;
    const auto flush = [&](bool all) {
        if (!errors.empty()) {
            if (const int error = err(errors)) counts.writeFailure = IoFailure{error};
            errors.clear();
        }
        if (!counts.writeFailure && (all || used >= Block) && used > 0) {
            if (const int error = out(std::string_view(written.data(), used)))
                counts.writeFailure = IoFailure{error};
            used = 0;
        }
        return !counts.writeFailure;
    };
    long number = 1;
    bool tooLong = false; // the line so far is past the limit, refused and skipped
    // "строка 5", in the one string kept from line to line.
    const auto nameLine = [&](long lineNumber) {
        source.assign("строка ");
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, lineNumber).ptr;
        source.append(digits, end);
    };
    // `text` is the line: `line`, or the line as it lies whole in the block.
    const auto finishLine = [&](std::string_view text) {
        const long lineNumber = number++;
        if (tooLong) {
            tooLong = false;
            return true;
        }
        if (text.find_first_not_of(" \t\r") == std::string_view::npos) {
            line.clear();
            return true;
        }
        nameLine(lineNumber);
        ++counts.total;
        {
            Writer writer(written, used);
            if (!OneInto(text, source, json, writer, errors, lineNumber, &counts.notices))
                ++counts.failed;
        }
        line.clear();
        return flush(false);
    };
    // Refused the moment it passes the limit: its end may be far off, or
    // never come.
    const auto refuseLine = [&] {
        tooLong = true;
        std::string().swap(line);
        nameLine(number);
        ++counts.total;
        ++counts.failed;
        {
            Writer writer(written, used);
            UnreadableInto(source, IoFailure{0, Refusal::TooLarge, MaxCalcFileBytes}, json, writer,
                           errors, number);
        }
        return flush(true);
    };
    std::string block(Block, '\0');
    for (;;) {
        // Every answer out before waiting for more: a script that writes a
        // line and waits for its answer gets it.
        if (!flush(true)) return counts;
        const long got = in(block.data(), block.size());
        if (got < 0) {
            counts.readFailure = IoFailure{errno};
            ++counts.total;
            ++counts.failed;
            {
                Writer writer(written, used);
                UnreadableInto("стандартный ввод", *counts.readFailure, json, writer, errors, 0);
            }
            flush(true);
            return counts;
        }
        if (got == 0) break;
        std::string_view bytes(block.data(), static_cast<std::size_t>(got));
        while (!bytes.empty()) {
            const auto end = bytes.find('\n');
            const std::string_view piece = bytes.substr(0, end);
            // A line that lies whole in the block is read where it lies,
            // not copied into `line` first.
            bool whole = false;
            if (!tooLong) {
                if (line.size() + piece.size() > MaxCalcFileBytes) {
                    if (!refuseLine()) return counts;
                } else if (line.empty() && end != std::string_view::npos) {
                    whole = true;
                } else {
                    line.append(piece);
                }
            }
            if (end == std::string_view::npos) break;
            bytes.remove_prefix(end + 1);
            if (!finishLine(whole ? piece : std::string_view(line))) return counts;
        }
    }
    if (!line.empty() && !finishLine(line)) return counts;
    flush(true);
    return counts;
}

RunCounts RunJsonLines(std::istream& in, std::ostream& out, std::ostream& err,
                       const RunOptions& options) {
    const auto sink = [](std::ostream& stream) {
        return [&stream](std::string_view bytes) {
            stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            stream.flush();
            return stream ? 0 : EIO;
        };
    };
    return RunJsonLines(
        [&in](char* to, std::size_t size) -> long {
            in.read(to, static_cast<std::streamsize>(size));
            if (in.bad()) {
                errno = EIO;
                return -1;
            }
            return static_cast<long>(in.gcount());
        },
        sink(out), sink(err), options);
}

} // namespace gear::file
