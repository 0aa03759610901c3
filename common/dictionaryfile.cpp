#include "common/dictionaryfile.h"

#include "common/codepage.h"
#include "common/fileerror.h"
#include "common/saverules.h"
#include "common/texts.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
// name would be read or written instead.
QByteArray nativePath(const QString &path)
{
    if (path.contains(QChar(u'\0')))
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
    : m_file(path)
    , m_nativePath(nativePath(path))
{
    // Replacing a device, pipe or socket with a file would take it away from everyone
    // else: such a node is left alone.
    if (leadsToOtherThanRegularFile(m_nativePath))
        throwNotARegularFile();
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = errno;
        if (QFileInfo(path).isDir()) // refused before any system call
            throwFileError(EISDIR);
        if (error == ENOENT || error == 0)
            throwFileError(ENOENT, true);
        throwFileError(error);
    }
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
    if (m_buffer.isEmpty())
        return;
    errno = 0;
    if (m_file.write(m_buffer) != m_buffer.size())
        fail();
    m_buffer.clear();
}

void DictionaryWriter::close()
{
    flushBuffer();
    // The new file replaces whatever the name leads to by then: look again just before.
    if (leadsToOtherThanRegularFile(m_nativePath)) {
        m_file.cancelWriting();
        throwNotARegularFile();
    }
    errno = 0;
    if (!m_file.commit())
        fail();
}

void DictionaryWriter::fail()
{
    const int error = errno;
    m_file.cancelWriting();
    if (error != 0)
        throwFileError(error);
    throw FileError(m_file.errorString());
}
