#include "codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace CodePage {

namespace {
const char *const name = "windows-1250";
constexpr char substitute = 0x1a;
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
} // namespace

QString decode(QByteArrayView bytes)
{
    static const DecodeTable table;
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

QByteArray encode(QStringView text)
{
    thread_local QStringEncoder encoder(name, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString firstUnencodable(QStringView text)
{
    const QByteArray bytes = encode(text);
    if (!bytes.contains(substitute))
        return {};
    // Only on failure: find the character one by one.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                               : 1;
        const QStringView character = text.mid(i, length);
        if (encode(character).contains(substitute))
            return character.toString();
        i += length - 1;
    }
    return {};
}

} // namespace CodePage
