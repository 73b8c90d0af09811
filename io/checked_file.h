// Every file the programs read or write goes through here: a write lands in a
// temporary file beside the target and takes its place only when complete, a
// read stops at its limit, and every failure comes back as one Russian reason
// taken from the system's own error code.
#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QIODevice;

namespace gear::file {

// Reasons the system has no code for.
enum class Refusal {
    None,
    Device,        // a device, not a file: /dev/zero would never end
    TooLarge,      // more bytes than the reader's limit
    DanglingLink,  // a link to nothing
    ShortWrite,    // fewer bytes written than given, with no error code
    Failed,        // the writer's own fill failed
    MissingFolder, // a folder on the way is not there (ENOENT of a file to write,
                   // or of one to read whose folder is gone)
};

// What went wrong: a system error code or one of our own.
struct IoFailure {
    int error = 0; // errno
    Refusal refusal = Refusal::None;
    std::size_t limit = 0; // for TooLarge
};

// The reason in Russian, lower case, no full stop: "нет прав доступа".
std::string ReasonOf(const IoFailure& failure);
inline std::string ReasonOfErrno(int error) { return ReasonOf(IoFailure{error}); }

// "не удалось прочитать: файл не найден", "не удалось записать: на диске нет места".
std::string ReadFailureText(const IoFailure& failure);
std::string WriteFailureText(const IoFailure& failure);

// A writer's refusal: either its content could not be made (`content`, one
// Russian line) or the file could not be written (`failure`). The command
// line shows Line(), a window's "Не удалось записать файл «…»: %2." Reason().
struct WriteRefusal {
    std::string content;
    std::optional<IoFailure> failure;
    // "не удалось записать: на диске нет места", or the content's line.
    std::string Line() const { return failure ? WriteFailureText(*failure) : content; }
    // "на диске нет места", or the content's line.
    std::string Reason() const { return failure ? ReasonOf(*failure) : content; }
};

// The calculation file's limit; a batch line has the same.
inline constexpr std::size_t MaxCalcFileBytes = std::size_t{1} << 20;

// Reads the regular file, FIFO or pipe at `path` up to `limit` bytes; a
// directory or device is refused before a byte is read, and past the limit
// reading stops, so memory stays within the limit whatever the input.
struct BoundedRead {
    std::string bytes;
    std::optional<IoFailure> failure;
};
BoundedRead ReadBounded(const std::string& path, std::size_t limit = MaxCalcFileBytes);

// The same from an open descriptor (standard input), not closed.
BoundedRead ReadBoundedFrom(int descriptor, std::size_t limit);

// Test seam: the reader's system calls, replaced by the fuzz target to
// inject sizes and error codes. Null members use the system's own.
struct ReadCalls {
    std::function<int(const char* path)> open;
    std::function<int(int fd, bool& regular, bool& directory)> kind; // 0 or errno
    std::function<long(int fd, char* to, std::size_t size)> read;    // -1 with errno
};
void SetReadCallsForTest(const ReadCalls* calls);

// Writes the bytes `fill` gives to `path`: a new or regular file through a
// temporary file beside it, committed only when everything was written; a
// device or FIFO (/dev/full, a pipe) directly, checked. A failure leaves an
// existing file as it was. `fill` writes to the device and returns false when
// it could not make its content.
std::optional<IoFailure> WriteChecked(const QString& path,
                                      const std::function<bool(QIODevice&)>& fill);
std::optional<IoFailure> WriteChecked(const QString& path, std::string_view bytes);
std::optional<IoFailure> WriteChecked(const std::string& path, std::string_view bytes);

// Writes all of `bytes` to the descriptor, through interrupted and short
// writes; errno on failure, 0 when written.
int WriteAll(int descriptor, std::string_view bytes);

} // namespace gear::file
