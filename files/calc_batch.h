// The command line's work on calculation files, apart from its options and
// files: one file's text to its report or JSON, and the batch of JSON Lines.
// The benchmark and the fuzz target run the same code.
#pragma once

#include "calc_file.h"
#include "checked_file.h"

#include <array>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace gear::file {

struct RunOptions {
    char separator = '.'; // the numbers of the report, as the window writes them
    // Sections 2..8 chosen on the command line instead of the file's boxes.
    std::optional<std::array<bool, 9>> sections;
    bool json = false;
    bool report = true;           // false: the JSON without its "report"
    std::string_view errorPrefix; // before every failure line: "korvel-cli: "
};

struct RunCounts {
    int total = 0;
    int failed = 0;
    // Lines said on the error stream beside the failures: what a calculation
    // changed of its entries unasked (a raised face width).
    int notices = 0;
    // The batch stopped: its input could not be read, or its output written.
    std::optional<IoFailure> readFailure, writeFailure;
};

// Reads one calculation file's text and calculates it. Appends the report
// (each line followed by a new line) or one JSON line to `out`; a failure
// also appends one line to `err`: "<prefix><source>: <what is wrong>", the
// text from the file escaped. `line` is the batch's line number, 0 for a
// file. Returns true when it went through.
bool RunOne(std::string_view text, std::string_view source, const RunOptions& options,
            std::string& out, std::string& err, long line = 0);

// A file refused before its entries are calculated, as RunOne reports it.
void RunRefused(std::string_view source, const ReadError& refused, const RunOptions& options,
                std::string& out, std::string& err, long line = 0);

// An input that could not be read, as RunOne reports a refused one.
void RunUnreadable(std::string_view source, const IoFailure& failure, const RunOptions& options,
                   std::string& out, std::string& err, long line = 0);

// Up to `size` bytes into `to`: the count, 0 at the end, -1 with errno.
using ByteSource = std::function<long(char* to, std::size_t size)>;
// Writes all of `bytes`: 0, or the errno of the failure.
using ByteSink = std::function<int(std::string_view bytes)>;

// One calculation file per line of `in` (blank lines skipped), one JSON
// result per line to `out`, every failure named by its line number on `err`;
// goes on after a failed calculation, stops at once when the input cannot be
// read or the output written. A line over the file's limit is refused as
// soon as it passes the limit, and the rest of it skipped unkept. The answers
// to the lines read are written before more input is awaited, so a script
// that writes a line and waits gets its answer; within one input block they
// are gathered into large writes.
RunCounts RunJsonLines(const ByteSource& in, const ByteSink& out, const ByteSink& err,
                       const RunOptions& options);
RunCounts RunJsonLines(std::istream& in, std::ostream& out, std::ostream& err,
                       const RunOptions& options);

} // namespace gear::file
