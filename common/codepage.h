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
// indexOfUnencodable() first where that matters.
QByteArray encode(QStringView text);

// Where the first character of `text` starts that cannot be stored byte for byte, or -1.
// Such a character does not come back unchanged when encoded and decoded again; U+001A
// counts too, since its byte ends a file.
qsizetype indexOfUnencodable(QStringView text);

// How many UTF-16 units the character at `position` takes: 2 for a surrogate pair, else 1.
qsizetype characterLength(QStringView text, qsizetype position);

} // namespace CodePage
