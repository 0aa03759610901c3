#include "common/codepage.h"

#include <array>

namespace CodePage {

namespace {
constexpr char substitute = 0x1a;

// The characters of the bytes 0x80 to 0xFF in Windows-1250; the bytes below are ASCII. The
// five bytes the code page leaves unassigned (0x81, 0x83, 0x88, 0x90, 0x98) stand for the
// control characters of the same number, as the system's converters give them, so that
// every byte comes back as it was read.
// clang-format off
constexpr char16_t highHalf[128] = {
    /* 80 */ 0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    /* 88 */ 0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    /* 90 */ 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    /* 98 */ 0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    /* A0 */ 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    /* A8 */ 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    /* B0 */ 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    /* B8 */ 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    /* C0 */ 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    /* C8 */ 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    /* D0 */ 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    /* D8 */ 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    /* E0 */ 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    /* E8 */ 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    /* F0 */ 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    /* F8 */ 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
// clang-format on

// The way back: the byte of every character the code page holds, or -1.
struct EncodeTable
{
    EncodeTable()
    {
        bytes.fill(-1);
        for (int byte = 0; byte < 0x80; ++byte)
            bytes[byte] = qint16(byte);
        for (int byte = 0x80; byte < 0x100; ++byte)
            bytes[highHalf[byte - 0x80]] = qint16(byte);
    }

    std::array<qint16, 0x10000> bytes;
};

const EncodeTable &encodeTable()
{
    static const EncodeTable table;
    return table;
}
} // namespace

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = value < 0x80 ? QChar(value) : QChar(highHalf[value - 0x80]);
    }
    return text;
}

QByteArray encode(QStringView text)
{
    const EncodeTable &table = encodeTable();
    QByteArray encoded(text.size(), Qt::Uninitialized);
    char *out = encoded.data();
    for (const QChar character : text) {
        const qint16 byte = table.bytes[character.unicode()];
        *out++ = byte < 0 ? substitute : char(byte);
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
    // The table holds exactly the characters that come back unchanged from encoding and
    // decoding; Ctrl-Z is one of them, but its byte ends a file for every reader.
    const EncodeTable &table = encodeTable();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (character == QChar(substitute) || table.bytes[character.unicode()] < 0)
            return i;
    }
    return -1;
}

} // namespace CodePage
