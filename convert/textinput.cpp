#include "convert/textinput.h"

#include "common/codepage.h"
#include "convert/convertertexts.h"
#include "convert/gzipdevice.h"
#include "system/fileerror.h"
#include "system/filesystem.h"

#include <QFileInfo>

#include <cerrno>

namespace Convert {

namespace {
constexpr qsizetype chunkSize = 64 * 1024;

// The file for Qt's readers. A failed read keeps the system's text as the device's error:
// no exception goes through Qt's code.
class InputFileDevice : public QIODevice
{
public:
    explicit InputFileDevice(const QString &path)
        : m_file(path)
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_failed)
            return -1;
        try {
            return m_file.read(data, maxSize);
        } catch (const AppError &error) {
            m_failed = true;
            setErrorString(error.text());
            return -1;
        }
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    FileSystem::InputFile m_file;
    bool m_failed = false;
};
} // namespace

std::unique_ptr<QIODevice> openInput(const QString &path)
{
    auto file = std::make_unique<InputFileDevice>(path);
    if (QFileInfo(path).size() == 0)
        throw AppError(ConvertTexts::emptyFile());
    char magic[2];
    if (file->peek(magic, 2) == 2 && GzipDevice::hasGzipMagic(QByteArrayView(magic, 2)))
        return std::make_unique<GzipDevice>(std::move(file));
    return file;
}

bool readFailed(const QIODevice &device)
{
    if (const auto *file = dynamic_cast<const InputFileDevice *>(&device))
        return file->failed();
    const auto *gzip = dynamic_cast<const GzipDevice *>(&device);
    return gzip && gzip->failed();
}

qint64 readSome(QIODevice &device, char *data, qint64 size)
{
    const qint64 count = device.read(data, size);
    // A device that has failed is at its end for QIODevice, which may then give 0.
    if (count < 0 || (count == 0 && readFailed(device))) {
        throw AppError(readFailed(device) ? device.errorString()
                                          : FileError::fromErrno(EIO).text() +
                                                QStringLiteral(": ") + device.errorString());
    }
    return count;
}

qint64 readSome(QIODevice &device, QByteArray &buffer)
{
    buffer.resize(chunkSize);
    buffer.resize(readSome(device, buffer.data(), chunkSize));
    return buffer.size();
}

void readToEnd(QIODevice &device)
{
    QByteArray buffer;
    while (readSome(device, buffer) > 0) {
    }
}

Encoding encodingOf(QByteArrayView start, bool validUtf8)
{
    if (start.startsWith("\xef\xbb\xbf"))
        return Encoding::Utf8;
    if (start.startsWith("\xff\xfe"))
        return Encoding::Utf16LittleEndian;
    if (start.startsWith("\xfe\xff"))
        return Encoding::Utf16BigEndian;
    return validUtf8 ? Encoding::Utf8 : Encoding::Windows1250;
}

bool endsCut(QStringDecoder &decoder)
{
    // One more byte that ends any sequence shows it: no decoder says so itself.
    const QString rest = decoder.decode(QByteArrayView("\n", 1));
    return decoder.hasError();
}

QString soundUtf8(QByteArrayView bytes, QStringConverter::Flags flags)
{
    // The decoder tells that a sequence is no character, not where: the one that makes it
    // U+FFFD and the one that makes it U+0000 part there.
    QStringDecoder replacing(QStringConverter::Utf8, flags);
    QStringDecoder nulling(QStringConverter::Utf8,
                           flags | QStringConverter::Flag::ConvertInvalidToNull);
    const QString replaced = replacing.decode(bytes);
    const QString nulled = nulling.decode(bytes);
    qsizetype sound = 0;
    while (sound < replaced.size() && sound < nulled.size() && replaced[sound] == nulled[sound])
        ++sound;
    return replaced.left(sound);
}

TextInput::TextInput(const QString &path)
    : m_device(openInput(path))
{
    readSome(*m_device, m_buffer);
    const QByteArray start = m_buffer.left(4);
    m_encoding = encodingOf(start, false);
    if (m_encoding == Encoding::Windows1250) {
        // No byte-order mark: read the whole file once to see whether it is UTF-8.
        QStringDecoder check(QStringConverter::Utf8);
        QString checked = check.decode(m_buffer);
        QByteArray more;
        while (!check.hasError() && readSome(*m_device, more) > 0)
            checked = check.decode(more);
        if (!check.hasError() && !endsCut(check))
            m_encoding = Encoding::Utf8;
        if (m_device->isSequential() || !m_device->seek(0))
            m_device = openInput(path);
        readSome(*m_device, m_buffer);
    }
    switch (m_encoding) {
    case Encoding::Utf8:
        m_decoder.emplace(QStringConverter::Utf8);
        break;
    case Encoding::Utf16LittleEndian:
        m_decoder.emplace(QStringConverter::Utf16LE);
        break;
    case Encoding::Utf16BigEndian:
        m_decoder.emplace(QStringConverter::Utf16BE);
        break;
    case Encoding::Windows1250:
        break;
    }
}

void TextInput::advance(QStringView piece)
{
    for (const QChar character : piece) {
        if (m_lines.take(character))
            m_column = 0;
        else if (character != u'\n' && !character.isLowSurrogate())
            ++m_column;
    }
}

void TextInput::failDamaged() const
{
    throw AppError(ConvertTexts::damagedText(
        m_lines.line(), m_column + 1,
        m_encoding == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("UTF-16")));
}

void TextInput::keepTail()
{
    m_tail = m_buffer.size() >= 3 ? m_buffer.right(3) : (m_tail + m_buffer).right(3);
}

void TextInput::failDamagedUtf8()
{
    // The text up to the damage, for its place, from the last whole character before this
    // piece on: the bytes of the tail that continue a character that began before it belong
    // to a whole one, since a character takes four bytes at most.
    QByteArrayView tail = m_tail;
    while (!tail.isEmpty() && (uchar(tail.front()) & 0xc0) == 0x80)
        tail = tail.sliced(1);
    // A byte-order mark leads the text at its start only.
    const QStringConverter::Flags flags =
        m_decoded == 0 ? QStringConverter::Flags(QStringConverter::Flag::Default)
                       : QStringConverter::Flags(QStringConverter::Flag::ConvertInitialBom);
    const QString sound = soundUtf8(tail.toByteArray() + m_buffer, flags);
    QStringDecoder before(QStringConverter::Utf8, flags);
    const QString counted = before.decode(tail);
    advance(QStringView(sound).sliced(counted.size()));
    failDamaged();
}

bool TextInput::read(QString &piece)
{
    for (;;) {
        if (m_buffer.isEmpty() && readSome(*m_device, m_buffer) == 0) {
            piece.clear();
            // The decoder keeps back the bytes of a character cut off at the end, and would
            // drop them.
            if (m_decoder &&
                (m_encoding == Encoding::Utf8 ? endsCut(*m_decoder) : m_decoded % 2 != 0))
                failDamaged();
            return false;
        }
        if (!m_decoder) {
            piece = CodePage::decode(m_buffer);
        } else {
            piece = m_decoder->decode(m_buffer);
            if (m_encoding == Encoding::Utf8) {
                if (m_decoder->hasError())
                    failDamagedUtf8();
                keepTail();
            }
            m_decoded += m_buffer.size();
            advance(piece);
        }
        m_buffer.clear();
        if (!piece.isEmpty())
            return true;
    }
}

} // namespace Convert
