#pragma once

#include <QString>

// Messages that both programs show.
namespace Texts {

inline QString noDictionaryName()
{
    return QStringLiteral("Nezadán název slovníku!");
}

// Without the full stop, which the box that shows it adds.
inline QString cannotEncode(const QString &character)
{
    return QStringLiteral("Znak „%1“ nelze uložit v kódování Windows-1250").arg(character);
}

// Without the full stop.
inline QString lineTooLong(qsizetype line, qsizetype limit)
{
    return QStringLiteral("Slovník nelze načíst: řádek %1 má více než %2 znaků")
        .arg(line)
        .arg(limit);
}

// Without the full stop.
inline QString wordTooLong(qsizetype limit)
{
    return QStringLiteral("Slovo nebo název jazyka má více než %1 znaků a nelze je uložit")
        .arg(limit);
}

} // namespace Texts
