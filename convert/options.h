#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// What memorka-convert is asked to do, from its command line.
namespace Convert {

enum class Format { Vcb, Csv, Tsv, Anki, Kvtml };

// The format a file's name stands for: .vcb, .csv, .tsv, .txt (an Anki text export) or
// .kvtml, in any case, also with .gz after it (an input may be compressed).
std::optional<Format> formatOfFile(const QString &path);
// Whether the name is that of a gzip file (ends in .gz, in any case).
bool namesCompressedFile(const QString &path);
// The names --from and --to take: vcb, csv, tsv, txt (or anki), kvtml.
std::optional<Format> formatNamed(const QString &name);

struct Options
{
    QString input;
    QString output;
    std::optional<Format> from;
    std::optional<Format> to;
    QChar separator;      // none: detected from the first line
    int firstColumn = -1; // counting from 0; -1: the format's default
    int secondColumn = -1;
    bool header = false;
    bool skip = false;
    bool force = false;
    bool help = false;
};

struct ParsedArguments
{
    Options options;
    QString error; // the message when the command line is wrong
};

// The arguments after the program's name.
ParsedArguments parseArguments(const QStringList &arguments);

// "2" or "B" is column 1 (counting from 0), "AA" is 26; -1 for anything else.
int columnNamed(const QString &name);

// ";", ",", "tab", "\t", "semicolon", "comma" or any one character; a null QChar otherwise.
QChar separatorNamed(const QString &name);

} // namespace Convert
