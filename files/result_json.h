// One calculation as one line of JSON: the command line's --json and its
// batch. Written by hand, without a document tree, because the batch writes
// tens of thousands of them a second.
#pragma once

#include "calc_file.h"

#include <string>
#include <string_view>

namespace gear::file {

// {"format":"korvel-result", "version":1, "source":..., "line":5, "ok":true,
//  "variant":"rb2", "separator":".", "entries":{"eZ1":"18",...},
//  "quantities":{"Z1":{"value":18,"unit":""},...}, "checks":{"FaceWidthOk":true,...},
//  "report":[...], "notices":[...] where the calculation raised a face width}
//  or, for a failure, "ok":false, "field":"eZ1", "message":"..."
// before the entries (none when the input could not be read); no new line.
inline constexpr std::string_view ResultFormatName = "korvel-result";
inline constexpr int ResultFormatVersion = 1;

struct ResultHeader {
    std::string_view source;         // the file, or "строка 5" of the batch
    long line = 0;                   // the batch's line number; 0 for a file
    const CalcFile* typed = nullptr; // the entries as read, in the file's own separator
    bool report = true;              // false: no "report"
};

class Writer;

void AppendResultJson(std::string& out, const ResultHeader& header, const FileCalculation& result);
void AppendResultJson(Writer& out, const ResultHeader& header, const FileCalculation& result);

// The same for a result calculated without its report lines
// (CalculateWithoutReport): the report is composed from the store with the
// file's sections and separator straight into `out`, as the batch does.
void AppendResultJson(std::string& out, const ResultHeader& header, const FileCalculation& result,
                      const CalcFile& file);
void AppendResultJson(Writer& out, const ResultHeader& header, const FileCalculation& result,
                      const CalcFile& file);

// A source alone, without entries or line.
inline void AppendResultJson(std::string& out, std::string_view source,
                             const FileCalculation& result) {
    AppendResultJson(out, ResultHeader{source}, result);
}
inline void AppendResultJson(std::string& out, std::string_view source,
                             const FileCalculation& result, const CalcFile& file) {
    AppendResultJson(out, ResultHeader{source}, result, file);
}

} // namespace gear::file
