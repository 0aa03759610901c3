#pragma once

#include "common/side.h"

#include <QString>

// Messages that both programs show.
namespace Texts {

inline QString noDictionaryName()
{
    return QStringLiteral("Nezadán název slovníku!");
}

// Where a text of the dictionary stands, for the messages that refuse to save it.
inline QString inLanguageName(Side side)
{
    return side == Side::Second ? QStringLiteral("v názvu druhého jazyka")
                                : QStringLiteral("v názvu prvního jazyka");
}

// `line` counts from 1.
inline QString onWordListLine(qsizetype line, Side side)
{
    return (side == Side::Second ? QStringLiteral("na řádku %1 druhého seznamu slov")
                                 : QStringLiteral("na řádku %1 prvního seznamu slov"))
        .arg(line);
}

// "U+000A": at least four upper-case hexadecimal digits.
inline QString codePoint(char32_t value)
{
    return QStringLiteral("U+") +
           QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// The texts below leave out the full stop, and the place when it is not known (empty).

inline QString terminatorAsWord(const QString &place)
{
    return QStringLiteral("Slovo „---“ %1 nelze uložit: ve slovníku ukončuje seznam").arg(place);
}

// CR, LF or Ctrl-Z, which would end the line or the file.
inline QString controlCharacter(const QString &codePoint, const QString &place)
{
    return QStringLiteral("Znak %1%2 nelze uložit do slovníku")
        .arg(codePoint, place.isEmpty() ? QString() : QLatin1Char(' ') + place);
}

inline QString cannotEncode(const QString &character, const QString &codePoint,
                            const QString &place)
{
    return QStringLiteral("Znak „%1“ (%2)%3 nelze uložit v kódování Windows-1250")
        .arg(character, codePoint, place.isEmpty() ? QString() : QLatin1Char(' ') + place);
}

// Without the full stop.
inline QString lineTooLong(qsizetype line, qsizetype limit)
{
    return QStringLiteral("Slovník nelze načíst: řádek %1 má více než %2 znaků")
        .arg(line)
        .arg(limit);
}

// Without the full stop, and without the place when it is not known (empty).
inline QString wordTooLong(qsizetype limit, const QString &place = QString())
{
    if (place.isEmpty())
        return QStringLiteral("Slovo nebo název jazyka má více než %1 znaků a nelze je uložit")
            .arg(limit);
    return QStringLiteral("Text %1 má více než %2 znaků a nelze jej uložit")
        .arg(place, QString::number(limit));
}

} // namespace Texts
