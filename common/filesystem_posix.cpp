// The file operations on POSIX systems: open(2) and read(2) for reading, QSaveFile for the
// atomic replacement, errno for the texts.
#include "common/filesystem.h"

#include "common/fileerror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystem {

namespace {
bool folderOfPathMissing(const QString &path)
{
    return !QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

// The path leads, after symlinks, to a folder, pipe, device or socket. A path that leads
// nowhere is left to the open or create that follows, which reports it.
bool leadsToOtherThanRegularFile(const QByteArray &nativePath)
{
    struct stat status;
    return ::stat(nativePath.constData(), &status) == 0 && !S_ISREG(status.st_mode);
}
} // namespace

void prepareProcess()
{
    // Past a file size limit the system ends the program in the middle of a save; ignored,
    // the write fails with EFBIG instead, and the save reports it and keeps the old file.
    std::signal(SIGXFSZ, SIG_IGN);
}

struct InputFile::Handle
{
    int fd = -1;

    void closeQuietly()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

InputFile::InputFile(const QString &path)
    : m_handle(std::make_unique<Handle>())
{
    const QByteArray native = QFile::encodeName(path);
    // Opening a pipe waits for a writer, and opening a device may act on it: neither is
    // opened at all.
    if (leadsToOtherThanRegularFile(native))
        throwNotARegularFile();
    // Should the path change into one since, opening does not wait, and the type of what
    // was opened is checked again.
    int &fd = m_handle->fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        throwFileError(error, error == ENOENT && folderOfPathMissing(path));
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        m_handle->closeQuietly();
        throwFileError(error);
    }
    if (!S_ISREG(status.st_mode)) {
        m_handle->closeQuietly();
        throwNotARegularFile();
    }
    // Reads of a regular file wait as any other file's.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        m_handle->closeQuietly();
        throwFileError(error);
    }
}

InputFile::~InputFile()
{
    m_handle->closeQuietly();
}

qint64 InputFile::read(char *data, qint64 size)
{
    if (m_handle->fd < 0)
        return 0;
    ssize_t count;
    do {
        count = ::read(m_handle->fd, data, size_t(size));
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        throwFileError(errno);
    return count;
}

void InputFile::close()
{
    const int fd = m_handle->fd;
    m_handle->fd = -1;
    if (fd >= 0 && ::close(fd) != 0)
        throwFileError(errno);
}

struct ReplacingFile::Handle
{
    explicit Handle(const QString &path)
        : file(path)
        , nativePath(QFile::encodeName(path))
    {}

    [[noreturn]] void fail()
    {
        const int error = errno;
        file.cancelWriting();
        if (error != 0)
            throwFileError(error);
        throw FileError(file.errorString());
    }

    QSaveFile file;
    QByteArray nativePath;
};

ReplacingFile::ReplacingFile(const QString &path)
    : m_handle(std::make_unique<Handle>(path))
{
    // Replacing a device, pipe or socket with a file would take it away from everyone
    // else: such a node is left alone.
    if (leadsToOtherThanRegularFile(m_handle->nativePath))
        throwNotARegularFile();
    errno = 0;
    if (!m_handle->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = errno;
        if (QFileInfo(path).isDir()) // refused before any system call
            throwFileError(EISDIR);
        if (error == ENOENT || error == 0)
            throwFileError(ENOENT, true);
        throwFileError(error);
    }
}

ReplacingFile::~ReplacingFile()
{
    cancel();
}

void ReplacingFile::write(const char *data, qint64 size)
{
    errno = 0;
    if (m_handle->file.write(data, size) != size)
        m_handle->fail();
}

void ReplacingFile::commit()
{
    // The new file replaces whatever the name leads to by then: look again just before.
    if (leadsToOtherThanRegularFile(m_handle->nativePath)) {
        m_handle->file.cancelWriting();
        throwNotARegularFile();
    }
    errno = 0;
    if (!m_handle->file.commit())
        m_handle->fail();
}

void ReplacingFile::cancel()
{
    if (m_handle->file.isOpen())
        m_handle->file.cancelWriting();
}

} // namespace FileSystem
