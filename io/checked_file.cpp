#include "checked_file.h"

#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace gear::file {

std::string ReasonOf(const IoFailure& failure) {
    switch (failure.refusal) {
    case Refusal::Device:
        return "это устройство, а не файл";
    case Refusal::TooLarge:
        return "больше " + std::to_string(failure.limit >> 20) + " МБ — это не файл расчета";
    case Refusal::DanglingLink:
        return "ссылка указывает на несуществующий файл";
    case Refusal::ShortWrite:
        return "записано не полностью";
    case Refusal::Failed:
        return "содержимое не удалось построить";
    case Refusal::MissingFolder:
        return "папка не найдена";
    case Refusal::None:
        break;
    }
    switch (failure.error) {
    case ENOENT:
        return "файл не найден";
    case ENOTDIR:
        return "часть пути не является папкой";
    case EACCES:
    case EPERM:
        return "нет прав доступа";
    case EISDIR:
        return "это папка, а не файл";
    case ELOOP:
        return "ссылки образуют петлю";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case ENOSPC:
        return "на диске нет места";
    case EDQUOT:
        return "исчерпана дисковая квота";
    case EROFS:
        return "файловая система только для чтения";
    case EFBIG:
        return "превышен допустимый размер файла";
    case EPIPE:
        return "читающая сторона закрыла канал";
    case EBADF:
        return "поток закрыт";
    case EIO:
        return "ошибка ввода-вывода";
    case ENXIO:
    case ENODEV:
        return "устройство недоступно";
    case EMFILE:
    case ENFILE:
        return "открыто слишком много файлов";
    case ENOMEM:
        return "не хватает памяти";
    case ETXTBSY:
    case EBUSY:
        return "файл занят";
    case EINVAL:
        return "недопустимая операция для этого файла";
    default:
        break;
    }
    return "ошибка системы с кодом " + std::to_string(failure.error);
}

std::string ReadFailureText(const IoFailure& failure) {
    return "не удалось прочитать: " + ReasonOf(failure);
}

std::string WriteFailureText(const IoFailure& failure) {
    return "не удалось записать: " + ReasonOf(failure);
}

namespace {

const ReadCalls* testCalls = nullptr;

int OpenForReading(const char* path) {
    if (testCalls && testCalls->open) return testCalls->open(path);
    return ::open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

int KindOf(int fd, bool& regular, bool& directory, bool& device, std::size_t& size) {
    if (testCalls && testCalls->kind) {
        device = false;
        size = 0;
        return testCalls->kind(fd, regular, directory);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) return errno;
    regular = S_ISREG(status.st_mode);
    directory = S_ISDIR(status.st_mode);
    device = S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode);
    size = regular && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
    return 0;
}

long ReadSome(int fd, char* to, std::size_t size) {
    if (testCalls && testCalls->read) return testCalls->read(fd, to, size);
    for (;;) {
        const ssize_t got = ::read(fd, to, size);
        if (got >= 0 || errno != EINTR) return static_cast<long>(got);
    }
}

// Reads to the end or one byte past the limit, in blocks, so that a source
// without end costs no more than the limit.
BoundedRead ReadUpTo(int fd, std::size_t limit) {
    BoundedRead read;
    constexpr std::size_t Block = 1 << 16;
    for (;;) {
        const std::size_t used = read.bytes.size();
        const std::size_t want = std::min(Block, limit + 1 - used);
        read.bytes.resize(used + want);
        const long got = ReadSome(fd, read.bytes.data() + used, want);
        if (got < 0) {
            read.failure = IoFailure{errno};
            read.bytes.clear();
            return read;
        }
        read.bytes.resize(used + static_cast<std::size_t>(got));
        if (read.bytes.size() > limit) {
            read.failure = IoFailure{0, Refusal::TooLarge, limit};
            read.bytes.clear();
            read.bytes.shrink_to_fit();
            return read;
        }
        if (got == 0) return read;
    }
}

} // namespace

void SetReadCallsForTest(const ReadCalls* calls) { testCalls = calls; }

BoundedRead ReadBoundedFrom(int descriptor, std::size_t limit) {
    bool regular = false, directory = false, device = false;
    std::size_t size = 0;
    if (const int error = KindOf(descriptor, regular, directory, device, size))
        return {{}, IoFailure{error}};
    if (directory) return {{}, IoFailure{EISDIR}};
    if (device) return {{}, IoFailure{0, Refusal::Device}};
    if (size > limit) return {{}, IoFailure{0, Refusal::TooLarge, limit}};
    return ReadUpTo(descriptor, limit);
}

namespace {

// Whether the folder `path` names its file in is there: a file not found in
// a folder that is not there is the folder's fault.
bool FolderOfExists(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return true;
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 || errno != ENOENT;
}

// A file to write that cannot be created for ENOENT: the folder is missing.
IoFailure OpenFailure(int error) {
    if (error == ENOENT) return IoFailure{0, Refusal::MissingFolder};
    return IoFailure{error};
}

} // namespace

BoundedRead ReadBounded(const std::string& path, std::size_t limit) {
    const int fd = OpenForReading(path.c_str());
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && !testCalls && ::lstat(path.c_str(), &link) == 0 &&
            S_ISLNK(link.st_mode))
            return {{}, IoFailure{0, Refusal::DanglingLink}};
        if (error == ENOENT && !testCalls && !FolderOfExists(path))
            return {{}, IoFailure{0, Refusal::MissingFolder}};
        return {{}, IoFailure{error}};
    }
    BoundedRead read = ReadBoundedFrom(fd, limit);
    if (!testCalls) ::close(fd);
    return read;
}

int WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(descriptor, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (put == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

namespace {

// Passes every write on and keeps the system's code of the first that
// failed: the writers (PDF, SVG, images) go on writing after a failure, and
// the toolkit's own error says only "write error".
class CheckedDevice : public QIODevice {
public:
    explicit CheckedDevice(std::function<int(std::string_view)> put) : put_(std::move(put)) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int FirstError() const { return firstError_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (firstError_ != 0) return -1;
        firstError_ = put_(std::string_view(data, static_cast<std::size_t>(size)));
        return firstError_ == 0 ? size : -1;
    }

private:
    std::function<int(std::string_view)> put_;
    int firstError_ = 0;
};

// A device or FIFO is written as it is: there is no file to replace.
std::optional<IoFailure> WriteDirect(const QString& path,
                                     const std::function<bool(QIODevice&)>& fill) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return OpenFailure(errno);
    CheckedDevice device([fd](std::string_view bytes) { return WriteAll(fd, bytes); });
    const bool filled = fill(device);
    int error = device.FirstError();
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return IoFailure{error};
    if (!filled) return IoFailure{0, Refusal::Failed};
    return std::nullopt;
}

} // namespace

std::optional<IoFailure> WriteChecked(const QString& path,
                                      const std::function<bool(QIODevice&)>& fill) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return IoFailure{EISDIR};
        if (!S_ISREG(status.st_mode)) return WriteDirect(path, fill);
    }
    QSaveFile file(path);
    errno = 0;
    // Unbuffered, so that a short write (a full disk, a size limit) shows in
    // what write() gives: a buffered one is flushed by commit(), which would
    // put the cut-off file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return OpenFailure(errno != 0 ? errno : EACCES);
    CheckedDevice device([&file](std::string_view bytes) {
        errno = 0;
        const auto size = static_cast<qint64>(bytes.size());
        if (file.write(bytes.data(), size) == size) return 0;
        return errno != 0 ? errno : ENOSPC;
    });
    const bool filled = fill(device);
    if (device.FirstError() != 0 || !filled) {
        file.cancelWriting();
        if (device.FirstError() != 0) return IoFailure{device.FirstError()};
        return IoFailure{0, Refusal::Failed};
    }
    errno = 0;
    if (!file.commit()) return IoFailure{errno != 0 ? errno : EIO};
    return std::nullopt;
}

std::optional<IoFailure> WriteChecked(const QString& path, std::string_view bytes) {
    return WriteChecked(path, [bytes](QIODevice& device) {
        const auto size = static_cast<qint64>(bytes.size());
        return device.write(bytes.data(), size) == size;
    });
}

std::optional<IoFailure> WriteChecked(const std::string& path, std::string_view bytes) {
    return WriteChecked(QFile::decodeName(QByteArray::fromStdString(path)), bytes);
}

} // namespace gear::file
