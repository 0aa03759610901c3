#pragma once

#include "convert/converter.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

// What memorka-convert did: its exit code and what it said on each stream.
struct Conversion
{
    int code = -1;
    QString out;
    QString errors;
};

// Runs memorka-convert with the arguments, in the current folder.
inline Conversion convert(const QStringList &arguments)
{
    Conversion result;
    QTextStream out(&result.out);
    QTextStream errors(&result.errors);
    result.code = Convert::run(arguments, out, errors);
    return result;
}

// Writes raw bytes to a file of the current folder; a fixture that cannot be made ends the run.
inline void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s: %s", qPrintable(name), qPrintable(file.errorString()));
}

// The bytes of a file, or a null array when it does not exist.
inline QByteArray readFile(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    return bytes.isNull() ? QByteArray("") : bytes;
}
