#include "common/dictionaryfile.h"

#include "common/codepage.h"
#include "common/saverules.h"
#include "common/texts.h"
#include "system/fileerror.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char endOfFile = 0x1a;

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

DictionaryError::DictionaryError(Kind kind, qsizetype lineNumber, QString text)
    : AppError(Diagnostic{"dictionary error"})
    , m_kind(kind)
    , m_lineNumber(lineNumber)
    , m_text(std::move(text))
{}

DictionaryError DictionaryError::lineTooLong(qsizetype lineNumber)
{
    return {Kind::LineTooLong, lineNumber, QString()};
}

DictionaryError DictionaryError::wordTooLong()
{
    return {Kind::WordTooLong, 0, QString()};
}

DictionaryError DictionaryError::unwritable(QStringView text)
{
    return {Kind::Unwritable, 0, text.toString()};
}

QString DictionaryError::text() const
{
    switch (m_kind) {
    case Kind::LineTooLong:
        return Texts::lineTooLong(m_lineNumber, maxLineLength);
    case Kind::WordTooLong:
        return Texts::wordTooLong(maxLineLength);
    case Kind::Unwritable:
        break;
    }
    return SaveRules::lineOffence(m_text);
}

DictionaryReader::DictionaryReader(const QString &path)
    : m_file(std::in_place, path)
    , m_read([this](char *data, qint64 size) { return m_file->read(data, size); })
{}

DictionaryReader::DictionaryReader(ByteSource source)
    : m_read(std::move(source))
{}

bool DictionaryReader::fill()
{
    if (m_dataEnded)
        return false;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype old = m_buffer.size();
    const qsizetype chunkSize = FileSystem::chunkSize();
    m_buffer.resize(old + chunkSize);
    qint64 count = 0;
    try {
        count = m_read(m_buffer.data() + old, chunkSize);
    } catch (...) {
        m_buffer.resize(old);
        throw;
    }
    m_buffer.resize(old + qsizetype(count));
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
            throw DictionaryError::lineTooLong(m_lineNumber);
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
        throw DictionaryError::lineTooLong(m_lineNumber);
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
    m_dataEnded = true;
    if (m_file)
        m_file->close();
}

DictionaryWriter::DictionaryWriter(const QString &path)
    : m_file(path)
{}

void DictionaryWriter::writeLine(QStringView text)
{
    if (text.size() > maxLineLength)
        throw DictionaryError::wordTooLong();
    // The editor's save rules have refused such text with its place; this is the last guard
    // for every other caller. Every character the code page lacks comes out as Ctrl-Z, so
    // the encoded bytes tell at once whether the line is sound.
    const QByteArray bytes = CodePage::encode(text);
    if (bytes.contains(endOfFile) || bytes.contains('\r') || bytes.contains('\n'))
        throw DictionaryError::unwritable(text);
    m_file.write(bytes + "\r\n");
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
    m_file.write(bytes);
}

void DictionaryWriter::close()
{
    m_file.commit();
}
