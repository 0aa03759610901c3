// The file operations on POSIX systems: open(2), read(2) and write(2), rename(2) for the
// atomic replacement, errno for the texts.
#include "system/filesystem.h"

#include "system/extendedattributes.h"
#include "system/fileerror.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystem {

namespace {
// Calls `call` again for as long as a signal interrupts it (-1 with EINTR); its result, or
// -1 with errno.
template <typename Call> auto retryInterrupted(Call &&call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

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

// The file that saving replaces: the path itself, or the file that a symlink there leads
// to, so that the link stays. A link whose file is not there (yet: a share not mounted)
// leads to where that file would be, as QSaveFile writes it; a loop of links is refused.
QByteArray replacedFile(const QByteArray &path)
{
    QByteArray current = path;
    for (int depth = 0;; ++depth) {
        struct stat status;
        if (::lstat(current.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            break;
        if (depth == 40)
            throw FileError::fromErrno(ELOOP);
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(current.constData(), target.data(), target.size());
        if (length < 0)
            throw FileError::fromErrno(errno);
        if (length >= target.size())
            throw FileError::fromErrno(ENAMETOOLONG);
        target.truncate(length);
        // A relative target is taken from the link's folder.
        current =
            target.startsWith('/') ? target : current.left(current.lastIndexOf('/') + 1) + target;
    }
    if (current == path)
        return path;
    const std::unique_ptr<char, void (*)(void *)> resolved(::realpath(current.constData(), nullptr),
                                                           std::free);
    return resolved ? QByteArray(resolved.get()) : current;
}

// Gives the new file the owner, group, extended attributes (among them the access ACL) and
// mode of the file it replaces, as far as the saver may: root keeps the owner and group, a
// member of the old file's group keeps the group, anyone else leaves them the saver's; an
// attribute the system does not let the saver set is left out. Nobody gets rights that the
// old file did not give: a new file without the old one's ACL has no ACL of its own (none
// from the folder's default ACL) and its group's rights are those the ACL gave the group,
// not the mask's. Set-user-ID and set-group-ID stay only with the owner and group they were
// given for. Returns 0, or -1 with errno.
int keepWhatTheFileWas(int fd, const QByteArray &path, const struct stat &old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // Neither may be kept: the new file stays the saver's.
    }
    // After fchown(), which clears file capabilities.
    const KeptAttributes kept = keepExtendedAttributes(fd, path);
    if (kept.error != 0) {
        errno = kept.error;
        return -1;
    }
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return -1;
    mode_t mode = old.st_mode & 07777;
    // With an ACL, the mode's group bits are its mask.
    if (kept.groupRights >= 0)
        mode = (mode & ~mode_t(S_IRWXG)) | mode_t(kept.groupRights) << 3;
    if (now.st_uid != old.st_uid)
        mode &= ~mode_t(S_ISUID);
    if (now.st_gid != old.st_gid)
        mode &= ~mode_t(S_ISGID);
    // After fchown(), which clears both bits; with the ACL kept, the same mask.
    return ::fchmod(fd, mode);
}

// The new files of the saves under way, removed should a signal end the program: they are
// hidden, and nothing would remove them later. A slot holds a path or nothing.
std::atomic<const char *> unfinished[8];

void trackUnfinished(const char *path)
{
    for (std::atomic<const char *> &slot : unfinished) {
        const char *none = nullptr;
        if (slot.compare_exchange_strong(none, path))
            return;
    }
}

void untrackUnfinished(const char *path)
{
    for (std::atomic<const char *> &slot : unfinished) {
        const char *expected = path;
        slot.compare_exchange_strong(expected, nullptr);
    }
}

// Only what a signal handler may call: unlink(2), then the signal's own action.
extern "C" void removeUnfinishedAndEnd(int signalNumber)
{
    for (std::atomic<const char *> &slot : unfinished)
        if (const char *path = slot.load())
            ::unlink(path);
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// Creates a new file in the folder of `beside`, named ".memorka-" and six random letters:
// however long the name of the file it will replace, its own name stays short. Returns the
// descriptor, or -1 with errno.
int createTemporary(const QByteArray &beside, mode_t mode, QByteArray &path)
{
    const QByteArray prefix = beside.left(beside.lastIndexOf('/') + 1) + ".memorka-";
    const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = prefix;
        for (int k = 0; k < 6; ++k)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        const int fd = retryInterrupted([&] {
            return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        });
        if (fd >= 0) {
            path = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}
} // namespace

void prepareProcess()
{
    // Past a file size limit the system ends the program in the middle of a save; ignored,
    // the write fails with EFBIG instead, and the save reports it and keeps the old file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ctrl-C, kill and a closed terminal end the program as before, without the new file of
    // a save under way. A signal that the program was started to ignore (nohup) stays so.
    static_assert(std::atomic<const char *>::is_always_lock_free);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action = {};
        if (::sigaction(signalNumber, nullptr, &action) != 0 || action.sa_handler != SIG_DFL)
            continue;
        action.sa_handler = removeUnfinishedAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

QStringList arguments(int argc, char *argv[])
{
    QStringList decoded;
    for (int k = 0; k < argc; ++k)
        decoded.append(decodeArgument(QByteArrayView(argv[k])));
    return decoded;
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
    const QByteArray native = QFile::encodeName(nameablePath(path));
    // Opening a pipe waits for a writer, and opening a device may act on it: neither is
    // opened at all.
    if (leadsToOtherThanRegularFile(native))
        throw FileError::notARegularFile();
    // Should the path change into one since, opening does not wait, and the type of what
    // was opened is checked again.
    int &fd = m_handle->fd;
    fd = retryInterrupted(
        [&] { return ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
    if (fd < 0) {
        const int error = errno;
        throw FileError::fromErrno(error, error == ENOENT && folderOfPathMissing(path));
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        m_handle->closeQuietly();
        throw FileError::fromErrno(error);
    }
    if (!S_ISREG(status.st_mode)) {
        m_handle->closeQuietly();
        throw FileError::notARegularFile();
    }
    // Reads of a regular file wait as any other file's.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        m_handle->closeQuietly();
        throw FileError::fromErrno(error);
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
    const ssize_t count =
        retryInterrupted([&] { return ::read(m_handle->fd, data, size_t(size)); });
    if (count < 0)
        throw FileError::fromErrno(errno);
    return count;
}

void InputFile::close()
{
    const int fd = m_handle->fd;
    m_handle->fd = -1;
    if (fd >= 0 && ::close(fd) != 0)
        throw FileError::fromErrno(errno);
}

struct ReplacingFile::Handle
{
    QByteArray replaced;  // the file replaced, after symlinks
    QByteArray temporary; // empty once renamed or removed
    int fd = -1;

    [[noreturn]] void fail(int error)
    {
        discard();
        throw FileError::fromErrno(error);
    }

    void discard() noexcept
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        forget();
    }

    // The new file is gone, or has taken the old one's place.
    void forget() noexcept
    {
        if (!temporary.isEmpty())
            untrackUnfinished(temporary.constData());
        temporary.clear();
    }
};

ReplacingFile::ReplacingFile(const QString &path)
    : m_handle(std::make_unique<Handle>())
{
    Handle &handle = *m_handle;
    const QByteArray native = QFile::encodeName(nameablePath(path));
    // Replacing a device, pipe or socket with a file would take it away from everyone
    // else: such a node is left alone.
    if (leadsToOtherThanRegularFile(native))
        throw FileError::notARegularFile();
    handle.replaced = replacedFile(native);
    // A name the folder cannot take fails here, before anything is written. A dictionary
    // that is there is replaced only where it may be written, and keeps its owner and
    // permissions; until they are set, only the saver may open the new file.
    struct stat existing;
    const bool exists = ::stat(handle.replaced.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        throw FileError::fromErrno(errno);
    if (exists && ::access(handle.replaced.constData(), W_OK) != 0)
        throw FileError::fromErrno(errno);
    // No signal comes between the new file's creation and its tracking.
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&ending, signalNumber);
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    handle.fd = createTemporary(handle.replaced, exists ? 0600 : 0666, handle.temporary);
    const int error = errno;
    if (handle.fd >= 0)
        trackUnfinished(handle.temporary.constData());
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (handle.fd < 0)
        throw FileError::fromErrno(error, error == ENOENT); // the folder is missing
    if (exists && keepWhatTheFileWas(handle.fd, handle.replaced, existing) != 0)
        handle.fail(errno);
}

ReplacingFile::~ReplacingFile()
{
    cancel();
}

void ReplacingFile::write(const char *data, qint64 size)
{
    Handle &handle = *m_handle;
    if (handle.fd < 0)
        throw FileError::fromErrno(EBADF);
    while (size > 0) {
        const ssize_t count =
            retryInterrupted([&] { return ::write(handle.fd, data, size_t(size)); });
        if (count < 0)
            handle.fail(errno);
        data += count;
        size -= count;
    }
}

void ReplacingFile::commit()
{
    Handle &handle = *m_handle;
    if (handle.fd < 0)
        throw FileError::fromErrno(EBADF);
    // On the disk before it replaces the old file, so that a crash leaves one of the two
    // whole. A file system that cannot sync says so, and is written all the same.
    if (::fsync(handle.fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != ENOSYS)
        handle.fail(errno);
    const int fd = handle.fd;
    handle.fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        handle.fail(errno);
    // The new file replaces whatever the name leads to by then: look again just before.
    if (leadsToOtherThanRegularFile(handle.replaced)) {
        handle.discard();
        throw FileError::notARegularFile();
    }
    if (::rename(handle.temporary.constData(), handle.replaced.constData()) != 0)
        handle.fail(errno);
    handle.forget();
}

void ReplacingFile::cancel()
{
    m_handle->discard();
}

} // namespace FileSystem
