#include "codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace CodePage {

namespace {
const char *const name = "windows-1250";
constexpr char substitute = 0x1a;
} // namespace

QString decode(QByteArrayView bytes)
{
    thread_local QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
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
