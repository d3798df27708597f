#include "core/FileAccess.h"

#include "core/Errors.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 ChunkSize = qint64(1) << 20;
constexpr int MaxBackups = 10000;

QString SystemErrorText(int error) {
    return qt_error_string(error); // as QFile words it
}

QString NotRegularText() {
    return QStringLiteral("Not a regular file");
}

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : FFd(fd) {}
    ~Descriptor() {
        if (FFd >= 0)
            ::close(FFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return FFd; }
    // Hands the descriptor over to the caller.
    int Release() {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }
    // Closes now; false when the close reports an error (a write that failed late).
    bool Close() {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0;
    }

private:
    int FFd;
};

// Why a file of that status is not read, or nothing when it may be.
std::optional<QString> Unreadable(const struct stat& status) {
    if (S_ISDIR(status.st_mode))
        return SystemErrorText(EISDIR);
    if (!S_ISREG(status.st_mode))
        return NotRegularText();
    if (status.st_size > MaxDataFileSize)
        return SystemErrorText(EFBIG);
    return std::nullopt;
}

// Opens the regular file at `path` for reading without waiting on a FIFO, and checks what was
// opened (the path may have changed since it was looked at). -1 when no file is there.
int OpenRegular(const QString& path, bool limitSize) {
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::stat(native.constData(), &status) != 0) {
        if (errno == ENOENT)
            return -1;
        throw EFOpenError(path, SystemErrorText(errno));
    }
    auto check = [&] {
        std::optional<QString> reason = Unreadable(status);
        if (reason && (limitSize || *reason != SystemErrorText(EFBIG)))
            throw EFOpenError(path, *reason);
    };
    check();
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return -1;
        throw EFOpenError(path, SystemErrorText(errno));
    }
    Descriptor owner(fd);
    if (::fstat(fd, &status) != 0)
        throw EFOpenError(path, SystemErrorText(errno));
    check();
    // A regular file never blocks; reads are plain from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return owner.Release();
}

// Reads up to `count` bytes, going on after interruptions and short reads; the bytes read, -1
// on an error.
qint64 ReadSome(int fd, char* data, qint64 count) {
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, data + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// The name of backup number n: `path`.bak for the first, `path`.bak.n after it.
QString BackupName(const QString& path, int n) {
    return n == 0 ? path + QStringLiteral(".bak") : path + QStringLiteral(".bak.%1").arg(n);
}

bool WriteAll(int fd, const char* data, qint64 count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(count));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        count -= n;
    }
    return true;
}
} // namespace

std::optional<QByteArray> ReadRegularFile(const QString& path) {
    const int fd = OpenRegular(path, true);
    if (fd < 0)
        return std::nullopt;
    Descriptor file(fd);
    QByteArray bytes;
    for (;;) {
        const qsizetype start = bytes.size();
        // The file may grow while it is read: never past the limit.
        if (start > MaxDataFileSize)
            throw EFOpenError(path, SystemErrorText(EFBIG));
        bytes.resize(start + ChunkSize);
        const qint64 n = ReadSome(file.Get(), bytes.data() + start, ChunkSize);
        if (n < 0)
            throw EFOpenError(path, SystemErrorText(errno));
        bytes.resize(start + n);
        if (n < ChunkSize)
            break;
    }
    return bytes;
}

void CheckReplaceable(const QString& path) {
    // QSaveFile writes beside the final target of a symbolic link and renames over it: that
    // target must be a regular file, or a save could put a file in a device's place.
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::stat(native.constData(), &status) == 0) {
        if (std::optional<QString> reason = Unreadable(status))
            throw EFCreateError(path, *reason);
        if (::access(native.constData(), W_OK) != 0)
            throw EFCreateError(path, SystemErrorText(errno));
    }
}

void ReplaceFile(const QString& path, const QByteArray& bytes) {
    CheckReplaceable(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(path, file.errorString());
    // Every step is checked: QSaveFile::commit() renames even when the last buffered bytes could
    // not be written (a full disk), which would leave a cut or empty file in the old one's place.
    const bool written = file.write(bytes) == bytes.size() && file.flush() &&
                         ::fsync(file.handle()) == 0 && file.error() == QFileDevice::NoError;
    if (!written) {
        file.cancelWriting(); // the temporary file goes with `file`
        throw EWriteError();
    }
    if (!file.commit())
        throw EWriteError();
}

std::optional<QString> KeepBackup(const QString& path) {
    const int fd = OpenRegular(path, false);
    if (fd < 0)
        return std::nullopt;
    Descriptor source(fd);
    struct stat status {};
    ::fstat(source.Get(), &status);
    // The backup may be read by whoever could read the original, and by its owner.
    const mode_t mode = (status.st_mode & 0666) | 0600;

    QString name;
    int target = -1;
    for (int n = 0; n < MaxBackups && target < 0; ++n) {
        name = BackupName(path, n);
        target = ::open(QFile::encodeName(name).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (target < 0 && errno != EEXIST)
            throw EFCreateError(name, SystemErrorText(errno));
    }
    if (target < 0)
        throw EFCreateError(name, SystemErrorText(EEXIST));
    Descriptor backup(target);
    auto fail = [&](auto error) {
        backup.Close();
        QFile::remove(name);
        throw error;
    };
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 n = ReadSome(source.Get(), chunk.data(), ChunkSize);
        if (n < 0)
            fail(EFOpenError(path, SystemErrorText(errno)));
        if (!WriteAll(backup.Get(), chunk.constData(), n))
            fail(EWriteError());
        if (n < ChunkSize)
            break;
    }
    if (::fsync(backup.Get()) != 0 || !backup.Close()) {
        QFile::remove(name);
        throw EWriteError();
    }
    return name;
}
