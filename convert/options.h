#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// What memorka-convert is asked to do, from its command line.
namespace Convert {

struct Format;

struct Options
{
    QString input;
    QString output;
    const Format *from = nullptr; // none: from the file's extension
    const Format *to = nullptr;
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
