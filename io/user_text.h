// Text that came from a file, a line or a command line, made safe to echo:
// a terminal must not take a control byte from a file as its own, and JSON
// must stay valid UTF-8 whatever a file name holds.
#pragma once

#include <string>
#include <string_view>

namespace gear::file {

// Invalid UTF-8 replaced by U+FFFD, everything else kept.
std::string ValidUtf8(std::string_view text);

// True when ValidUtf8 would keep `text` as it is: a writer can then take the
// text itself instead of a copy.
bool IsValidUtf8(std::string_view text);

// ValidUtf8, and every control character written as an escape (\n, \t,
// \x1b), so that the text stays on one line and prints as it is.
std::string Printable(std::string_view text);
// The same appended to `out`, without a string of its own.
void AppendPrintable(std::string& out, std::string_view text);

} // namespace gear::file
