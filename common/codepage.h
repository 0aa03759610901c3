#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Dictionaries and all texts of the programs are Windows-1250 on disk. Every byte maps to
// a character and back (the five unassigned bytes to U+0081... and back), so a text
// read and written again keeps its bytes.
namespace CodePage {

QString decode(QByteArrayView bytes);

// Characters that Windows-1250 cannot hold come out as the byte 0x1A; check with
// firstUnencodable() first where that matters.
QByteArray encode(QStringView text);

// The first character of `text` that cannot be stored byte for byte (a surrogate pair is
// one character), or an empty string when there is none. U+001A counts too: its byte
// ends a file.
QString firstUnencodable(QStringView text);

} // namespace CodePage
