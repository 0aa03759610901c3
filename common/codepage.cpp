#include "codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace CodePage {

namespace {
const char *const name = "windows-1250";
constexpr char16_t endOfFile = 0x1a; // Ctrl-Z: its byte ends a file for every reader
} // namespace

namespace {
// Windows-1250 gives every byte one character of its own, so a table of the 256 decodes
// that the converter gives byte by byte decodes any text alike, and many times faster for
// the short lines of a dictionary. Empty if the converter ever says otherwise.
struct DecodeTable
{
    DecodeTable()
    {
        QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
        for (int byte = 0; byte < 256; ++byte) {
            const char single = char(byte);
            const QString character = decoder.decode(QByteArrayView(&single, 1));
            if (character.size() != 1) {
                valid = false;
                return;
            }
            characters[byte] = character.at(0);
        }
        valid = true;
    }

    QChar characters[256];
    bool valid = false;
};

const DecodeTable &decodeTable()
{
    static const DecodeTable table;
    return table;
}
} // namespace

QString decode(QByteArrayView bytes)
{
    const DecodeTable &table = decodeTable();
    if (!table.valid) {
        thread_local QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
        return decoder.decode(bytes);
    }
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = table.characters[static_cast<unsigned char>(byte)];
    return text;
}

namespace {
// The way back: the byte of each of the 256 characters whose encoding the converter gives
// as that byte, or -1. These are exactly the characters that come back unchanged from
// encoding and decoding; text with any other character goes through the converter whole.
struct EncodeTable
{
    EncodeTable()
    {
        bytes.fill(-1);
        const DecodeTable &decoding = decodeTable();
        valid = decoding.valid;
        if (!valid)
            return;
        QStringEncoder encoder(name, QStringConverter::Flag::Stateless);
        for (int byte = 0; byte < 256; ++byte) {
            const QChar character = decoding.characters[byte];
            const QByteArray encoded = encoder.encode(QStringView(&character, 1));
            if (encoded.size() == 1 && static_cast<unsigned char>(encoded.at(0)) == byte)
                bytes[character.unicode()] = qint16(byte);
        }
    }

    std::array<qint16, 0x10000> bytes;
    bool valid = false;
};

const EncodeTable &encodeTable()
{
    static const EncodeTable table;
    return table;
}

QByteArray encodeWithConverter(QStringView text)
{
    thread_local QStringEncoder encoder(name, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}
} // namespace

QByteArray encode(QStringView text)
{
    const EncodeTable &table = encodeTable();
    QByteArray encoded(text.size(), Qt::Uninitialized);
    char *out = encoded.data();
    for (const QChar character : text) {
        const qint16 byte = table.bytes[character.unicode()];
        if (byte < 0)
            return encodeWithConverter(text);
        *out++ = char(byte);
    }
    return encoded;
}

qsizetype characterLength(QStringView text, qsizetype position)
{
    return text[position].isHighSurrogate() && position + 1 < text.size() &&
                   text[position + 1].isLowSurrogate()
               ? 2
               : 1;
}

qsizetype indexOfUnencodable(QStringView text)
{
    const EncodeTable &table = encodeTable();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (character == QChar(endOfFile))
            return i;
        if (table.valid) {
            if (table.bytes[character.unicode()] < 0)
                return i;
            continue;
        }
        // Without the table, ask the converter character by character.
        const QStringView whole = text.mid(i, characterLength(text, i));
        if (decode(encodeWithConverter(whole)) != whole)
            return i;
        i += whole.size() - 1;
    }
    return -1;
}

QString firstUnencodable(QStringView text)
{
    const qsizetype position = indexOfUnencodable(text);
    if (position < 0)
        return {};
    return text.mid(position, characterLength(text, position)).toString();
}

} // namespace CodePage
