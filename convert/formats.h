#pragma once

#include "convert/pairs.h"

#include <QList>
#include <QString>
#include <QStringList>

// The formats of memorka-convert, one table of them (formats.cpp). A new format touches:
// - its file, with its reader and writer (openReader, openWriter) and its own messages, as
//   vcb.cpp, csv.cpp, anki.cpp and kvtml.cpp have theirs, and the file in convert/CMakeLists.txt;
// - its row in the table: names, extensions, reader, writer, what --help says of it;
// - its section of the manual page, packaging/man/memorka-convert.1.in;
// - its tests, tests/tst_convert_<format>.cpp, added in tests/CMakeLists.txt.
// The rest follows from the table: --from and --to, the extensions, the help's lists and
// sentence, the messages that list the formats, the formats that fuzz_convert tries.
namespace Convert {

// Opens a file of the format for reading. `longestText` is PairSink::longestText() of the
// output, which a source may use to keep no more of a word than it refuses.
using OpenReader = std::unique_ptr<PairSource> (*)(const QString &path, const Options &options,
                                                   qsizetype longestText);
using OpenWriter = std::unique_ptr<PairSink> (*)(const QString &path);

struct Format
{
    QStringList names;      // what --from and --to take, in any case; messages give the first
    QStringList extensions; // of its files, without the dot, in any case, also with .gz after
                            // them (an input may be compressed); messages give the first
    OpenReader openReader;
    OpenWriter openWriter; // none for a format that is only read
    bool namedAsOutput;    // among the outputs in --help and the messages (TSV is CSV's)
    QString readFrom;      // what --help says it converts from ("z tabulky (CSV, TSV)"), or
                           // nothing for the dictionary's own and where another row says it
};

const QList<Format> &formats();

// The format --from or --to names, or none.
const Format *formatNamed(const QString &name);
// The format a file's name stands for by its extension, or none.
const Format *formatOfFile(const QString &path);
// Whether the name is that of a gzip file (ends in .gz, in any case).
bool namesCompressedFile(const QString &path);

// For the help and the messages: the formats' names, those of the outputs, the extensions.
QStringList formatNames();
QStringList outputNames();
QStringList extensionNames();
// The help's sentence of what the converter converts from and to (ConvertTexts::conversions).
QString conversionsSentence();

} // namespace Convert
