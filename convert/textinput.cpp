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
        throw AppError(readFailed(device)
                           ? device.errorString()
                           : fileErrorText(EIO) + QStringLiteral(": ") + device.errorString());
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

void Utf8Validator::feed(QByteArrayView bytes)
{
    const qint64 start = m_fed;
    m_fed += bytes.size();
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        if (!m_valid)
            return;
        const auto value = static_cast<unsigned char>(bytes[index]);
        if (m_pending > 0) {
            if ((value & 0xc0) != 0x80) {
                m_valid = false;
                return;
            }
            m_value = (m_value << 6) | (value & 0x3f);
            if (--m_pending == 0) {
                static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
                m_valid = m_value >= smallest[m_length] && m_value <= 0x10ffff &&
                          (m_value < 0xd800 || m_value > 0xdfff);
            }
            continue;
        }
        m_lead = start + index;
        if (value < 0x80)
            continue;
        if ((value & 0xe0) == 0xc0) {
            m_length = 2;
            m_value = value & 0x1f;
        } else if ((value & 0xf0) == 0xe0) {
            m_length = 3;
            m_value = value & 0x0f;
        } else if ((value & 0xf8) == 0xf0) {
            m_length = 4;
            m_value = value & 0x07;
        } else {
            m_valid = false;
            return;
        }
        m_pending = m_length - 1;
    }
}

TextInput::TextInput(const QString &path)
    : m_device(openInput(path))
{
    readSome(*m_device, m_buffer);
    const QByteArray start = m_buffer.left(4);
    m_encoding = encodingOf(start, false);
    if (m_encoding == Encoding::Windows1250) {
        // No byte-order mark: read the whole file once to see whether it is UTF-8.
        Utf8Validator validator;
        validator.feed(m_buffer);
        QByteArray more;
        while (!validator.damaged() && readSome(*m_device, more) > 0)
            validator.feed(more);
        if (validator.valid())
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

bool TextInput::read(QString &piece)
{
    for (;;) {
        if (m_buffer.isEmpty() && readSome(*m_device, m_buffer) == 0) {
            piece.clear();
            // The decoder keeps back the bytes of a character cut off at the end, and would
            // drop them.
            if (m_decoder &&
                (m_encoding == Encoding::Utf8 ? !m_validator.valid() : m_decoded % 2 != 0))
                failDamaged();
            return false;
        }
        if (!m_decoder) {
            piece = CodePage::decode(m_buffer);
        } else {
            if (m_encoding == Encoding::Utf8) {
                m_validator.feed(m_buffer);
                if (m_validator.damaged()) {
                    // The text up to the damage, for its place.
                    const qint64 sound = m_validator.damageAt() - m_decoded;
                    if (sound > 0)
                        advance(QString(
                            m_decoder->decode(QByteArrayView(m_buffer.constData(), sound))));
                    failDamaged();
                }
            }
            m_decoded += m_buffer.size();
            piece = m_decoder->decode(m_buffer);
            advance(piece);
        }
        m_buffer.clear();
        if (!piece.isEmpty())
            return true;
    }
}

} // namespace Convert
