/*
 * Keeps one table of file formats, each row joining names and extensions to the functions that
 * open a reader and a writer, and finds a row by name or by file path. The lists for messages are
 * built from the same rows, so their order follows the table. The lookups return pointers into
 * that static, constant table: callers don't own them, and null means no match.
 */
#include "convert/formats.h"

#include "convert/anki.h"
#include "convert/convertertexts.h"
#include "convert/csv.h"
#include "convert/kvtml.h"
#include "convert/vcb.h"

#include <QFileInfo>

namespace Convert {

using namespace Qt::StringLiterals;

const QList<Format> &formats()
{
    // In the order the help and the messages list them.
    static const QList<Format> table = {
        {{u"vcb"_s}, {u"vcb"_s}, Vcb::openReader, Vcb::openWriter, true, {}},
        {{u"csv"_s}, {u"csv"_s}, Csv::openReader, Csv::openWriter, true, u"z tabulky (CSV, TSV)"_s},
        {{u"tsv"_s}, {u"tsv"_s}, Csv::openTsvReader, Csv::openTsvWriter, false, {}},
        {{u"txt"_s, u"anki"_s},
         {u"txt"_s, u"anki"_s},
         Anki::openReader,
         nullptr,
         false,
         u"z textového exportu Anki (.txt)"_s},
        {{u"kvtml"_s},
         {u"kvtml"_s},
         Kvtml::openReader,
         Kvtml::openWriter,
         true,
         u"ze souboru KVTML 2 (.kvtml, i komprimovaného gzipem)"_s},
    };
    return table;
}

const Format *formatNamed(const QString &name)
{
    for (const Format &format : formats())
        if (format.names.contains(name, Qt::CaseInsensitive))
            return &format;
    return nullptr;
}

bool namesCompressedFile(const QString &path)
{
    return path.endsWith(u".gz", Qt::CaseInsensitive);
}

const Format *formatOfFile(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    // Compression is looked through: "words.kvtml.gz" becomes "words.kvtml" and is found as kvtml.
    if (namesCompressedFile(name))
        name.chop(3);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts no extension, so ".csv" has no format; nor has ".gz", which is empty by
    // now.
    if (dot <= 0)
        return nullptr;
    const QString extension = name.mid(dot + 1);
    for (const Format &format : formats())
        if (format.extensions.contains(extension, Qt::CaseInsensitive))
            return &format;
    return nullptr;
}

QStringList formatNames()
{
    QStringList names;
    for (const Format &format : formats())
        names.append(format.names.first());
    return names;
}

QStringList outputNames()
{
    QStringList names;
    // Both tests count: anki has no writer, while tsv has one but isn't named, which leaves vcb,
    // csv and kvtml.
    for (const Format &format : formats())
        if (format.openWriter && format.namedAsOutput)
            names.append(format.names.first());
    return names;
}

QStringList extensionNames()
{
    QStringList extensions;
    // Only the first extension is listed, though formatOfFile() accepts the others too.
    for (const Format &format : formats())
        extensions.append(u'.' + format.extensions.first());
    return extensions;
}

QString conversionsSentence()
{
    QStringList readFrom, writtenTo;
    // Rows are compared by address, which works because formats() returns the same list each time;
    // vcb must stay first, or it would be listed as a target.
    for (const Format &format : formats()) {
        if (!format.readFrom.isEmpty())
            readFrom.append(format.readFrom);
        // The first row is the dictionary, which the sentence begins with.
        if (&format != &formats().first() && format.openWriter && format.namedAsOutput)
            writtenTo.append(format.names.first().toUpper());
    }
    return ConvertTexts::conversions(readFrom, writtenTo);
}

} // namespace Convert
