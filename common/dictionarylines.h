#pragma once

#include <QStringView>
#include <QtGlobal>

// The lines of a dictionary file, as its reader and writer (dictionaryfile.h) and the save
// rules (saverules.h) both take them.

// The line that ends each block.
inline constexpr QStringView terminatorLine = u"---";

// The longest line, in characters, that the programs read or write. A word box or a label
// lays a line out as a whole, and a far longer one would hold the window for minutes.
inline constexpr qsizetype maxLineLength = 10000;
