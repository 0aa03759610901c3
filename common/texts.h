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

} // namespace Texts
