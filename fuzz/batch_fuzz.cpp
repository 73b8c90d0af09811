// The command line's JSON Lines batch on any bytes: one result line for
// every non-blank input line, a failure line for every failed one (and one
// for each notice of a raised face width), and the batch always goes on to
// the end.
#include "calc_batch.h"
#include "work_bound.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

long CountLines(const std::string& text) {
    long lines = 0;
    for (const char c : text)
        lines += c == '\n';
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    long nonBlank = 0;
    std::istringstream lines(input);
    for (std::string line; std::getline(lines, line);)
        nonBlank += line.find_first_not_of(" \t\r") != std::string::npos;

    std::istringstream in(input);
    std::ostringstream out, err;
    gear::file::RunOptions options;
    options.separator = size % 2 == 0 ? '.' : ',';
    gear::file::RunCounts counts;
    const fuzz::WorkBound bound(nonBlank);
    try {
        counts = gear::file::RunJsonLines(in, out, err, options);
    } catch (const std::exception&) {
        Finding("exception out of the batch");
    }
    if (counts.total != nonBlank) Finding("a line not counted");
    if (CountLines(out.str()) != counts.total) Finding("not one result a line");
    if (CountLines(err.str()) != counts.failed + counts.notices)
        Finding("not one failure line a failed line, and one a notice");
    return 0;
}
