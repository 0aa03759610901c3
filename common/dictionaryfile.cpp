#include "common/dictionaryfile.h"

#include "common/codepage.h"
#include "common/fileerror.h"
#include "common/saverules.h"
#include "common/texts.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// How much is read or written at a time. The fuzzer's build makes it small, so that short
// inputs already cross its ends.
#ifndef MEMORKA_FILE_CHUNK
#define MEMORKA_FILE_CHUNK (64 * 1024)
#endif

namespace {
constexpr qsizetype chunkSize = MEMORKA_FILE_CHUNK;
constexpr char endOfFile = 0x1a;

bool folderOfPathMissing(const QString &path)
{
    return !QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

// The path as the system calls take it. A NUL would end it there, and the file of the cut
// name would be read or written instead. A lone surrogate is no character and has no bytes
// in a file name: it would become U+FFFD, so that "\ud800x" and "\udc00x" named one file.
QByteArray nativePath(const QString &path)
{
    if (path.contains(QChar(u'\0')) || !path.isValidUtf16())
        throwFileError(EINVAL);
    return QFile::encodeName(path);
}

// The path leads, after symlinks, to a folder, pipe, device or socket. A path that leads
// nowhere is left to the open or create that follows, which reports it.
bool leadsToOtherThanRegularFile(const QByteArray &nativePath)
{
    struct stat status;
    return ::stat(nativePath.constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

// The file that saving replaces: the path itself, or the file that a symlink there leads
// to, so that the link stays.
QByteArray replacedFile(const QByteArray &path)
{
    struct stat status;
    if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    const std::unique_ptr<char, void (*)(void *)> target(::realpath(path.constData(), nullptr),
                                                         std::free);
    return target ? QByteArray(target.get()) : path;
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
        int fd;
        do {
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            path = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

QString decodeLine(const char *data, qsizetype length)
{
    // Most lines end in CR LF: their one CR is the last byte.
    if (length > 0 && data[length - 1] == '\r')
        --length;
    if (!std::memchr(data, '\r', size_t(length)))
        return CodePage::decode(QByteArrayView(data, length));
    QByteArray bytes(data, length);
    bytes.replace("\r", "");
    return CodePage::decode(bytes);
}
} // namespace

QString dictionaryPath(const QString &name)
{
    return QStringLiteral("slovnik/") + name + QStringLiteral(".vcb");
}

DictionaryReader::DictionaryReader(const QString &path)
{
    const QByteArray native = nativePath(path);
    // Opening a pipe waits for a writer, and opening a device may act on it: neither is
    // opened at all.
    if (leadsToOtherThanRegularFile(native))
        throwNotARegularFile();
    // Should the path change into one since, opening does not wait, and the type of what
    // was opened is checked again.
    do {
        m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        const int error = errno;
        throwFileError(error, error == ENOENT && folderOfPathMissing(path));
    }
    struct stat status;
    if (::fstat(m_fd, &status) != 0) {
        const int error = errno;
        closeQuietly();
        throwFileError(error);
    }
    if (!S_ISREG(status.st_mode)) {
        closeQuietly();
        throwNotARegularFile();
    }
    // Reads of a regular file wait as any other file's.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        closeQuietly();
        throwFileError(error);
    }
}

DictionaryReader::~DictionaryReader()
{
    closeQuietly();
}

void DictionaryReader::closeQuietly()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool DictionaryReader::fill()
{
    if (m_dataEnded || m_fd < 0)
        return false;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + chunkSize);
    ssize_t count;
    do {
        count = ::read(m_fd, m_buffer.data() + old, size_t(chunkSize));
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        const int error = errno;
        m_buffer.resize(old);
        throwFileError(error);
    }
    m_buffer.resize(old + count);
    if (count == 0) {
        m_dataEnded = true;
        return false;
    }
    if (const void *stop = std::memchr(m_buffer.constData() + old, endOfFile, size_t(count))) {
        m_buffer.resize(static_cast<const char *>(stop) - m_buffer.constData());
        m_dataEnded = true;
        return m_buffer.size() > old;
    }
    return true;
}

QString DictionaryReader::readLine()
{
    ++m_lineNumber;
    // Bytes after m_pos known to hold no LF. Past the first read they hold no CR either, so
    // that they are the line's characters so far: a line is refused as soon as they pass the
    // limit, and the buffer never holds much more than one line.
    qsizetype scanned = 0;
    for (;;) {
        const char *begin = m_buffer.constData() + m_pos;
        const qsizetype available = m_buffer.size() - m_pos;
        if (const void *lf = std::memchr(begin + scanned, '\n', size_t(available - scanned))) {
            const qsizetype length = static_cast<const char *>(lf) - begin;
            QString line = decodeLine(begin, length);
            m_pos += length + 1;
            return checkedLength(std::move(line));
        }
        char *unscanned = m_buffer.data() + m_pos + scanned;
        char *const end = std::remove(unscanned, m_buffer.data() + m_buffer.size(), '\r');
        m_buffer.resize(end - m_buffer.constData());
        scanned = m_buffer.size() - m_pos;
        if (scanned > maxLineLength)
            throw FileError(Texts::lineTooLong(m_lineNumber, maxLineLength));
        if (!fill()) {
            QString line = decodeLine(m_buffer.constData() + m_pos, m_buffer.size() - m_pos);
            m_pos = m_buffer.size();
            return checkedLength(std::move(line));
        }
    }
}

QString DictionaryReader::checkedLength(QString line) const
{
    if (line.size() > maxLineLength)
        throw FileError(Texts::lineTooLong(m_lineNumber, maxLineLength));
    return line;
}

bool DictionaryReader::atEnd()
{
    return m_pos >= m_buffer.size() && !fill();
}

QString DictionaryReader::readBlockLine()
{
    return atEnd() ? terminatorLine.toString() : readLine();
}

void DictionaryReader::close()
{
    const int fd = m_fd;
    m_fd = -1;
    if (fd >= 0 && ::close(fd) != 0)
        throwFileError(errno);
}

DictionaryWriter::DictionaryWriter(const QString &path)
    : m_nativePath(nativePath(path))
{
    // Replacing a device, pipe or socket with a file would take it away from everyone
    // else: such a node is left alone.
    if (leadsToOtherThanRegularFile(m_nativePath))
        throwNotARegularFile();
    m_nativePath = replacedFile(m_nativePath);
    // A name the folder cannot take fails here, before anything is written. A dictionary
    // that is there is replaced only where it may be written, and keeps its permissions;
    // until they are set, only its owner may open the new file.
    struct stat existing;
    const bool exists = ::stat(m_nativePath.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        throwFileError(errno);
    if (exists && ::access(m_nativePath.constData(), W_OK) != 0)
        throwFileError(errno);
    m_fd = createTemporary(m_nativePath, exists ? 0600 : 0666, m_temporaryPath);
    if (m_fd < 0) {
        const int error = errno;
        throwFileError(error, error == ENOENT); // the folder is missing
    }
    if (exists && ::fchmod(m_fd, existing.st_mode & 0777) != 0)
        fail(errno);
}

DictionaryWriter::~DictionaryWriter()
{
    discard();
}

void DictionaryWriter::writeLine(QStringView text)
{
    if (text.size() > maxLineLength)
        throw AppError(Texts::wordTooLong(maxLineLength));
    // The editor's save rules have refused such text with its place; this is the last guard
    // for every other caller. Every character the code page lacks comes out as Ctrl-Z, so
    // the encoded bytes tell at once whether the line is sound.
    const QByteArray bytes = CodePage::encode(text);
    if (bytes.contains(endOfFile) || bytes.contains('\r') || bytes.contains('\n'))
        throw AppError(SaveRules::lineOffence(text));
    m_buffer += bytes;
    m_buffer += "\r\n";
    if (m_buffer.size() >= chunkSize)
        flushBuffer();
}

void DictionaryWriter::writeBlock(QStringView language, const QStringList &words)
{
    writeLine(language);
    for (const QString &word : words)
        writeLine(word);
    writeLine(terminatorLine);
}

void DictionaryWriter::writeRaw(QByteArrayView bytes)
{
    m_buffer += bytes;
    if (m_buffer.size() >= chunkSize)
        flushBuffer();
}

void DictionaryWriter::flushBuffer()
{
    const char *data = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t count = ::write(m_fd, data, size_t(left));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            fail(errno);
        data += count;
        left -= count;
    }
    m_buffer.clear();
}

void DictionaryWriter::close()
{
    flushBuffer();
    // On the disk before it replaces the old file, so that a crash leaves one of the two
    // whole. A file system that cannot sync says so, and is written all the same.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != ENOSYS)
        fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno);
    // The new file replaces whatever the name leads to by then: look again just before.
    if (leadsToOtherThanRegularFile(m_nativePath)) {
        discard();
        throwNotARegularFile();
    }
    if (::rename(m_temporaryPath.constData(), m_nativePath.constData()) != 0)
        fail(errno);
    m_temporaryPath.clear();
}

void DictionaryWriter::fail(int error)
{
    discard();
    throwFileError(error);
}

void DictionaryWriter::discard() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporaryPath.isEmpty())
        ::unlink(m_temporaryPath.constData());
    m_temporaryPath.clear();
}
