#pragma once

#include "common/side.h"

#include <QString>
#include <QStringList>

// The converter's own messages, in the words of the programs' texts (common/texts.h): the
// help, the options, the results and what the formats share; each format's own are in its
// file (csv.cpp, kvtml.cpp, ...). They leave out the full stop, as those do.
namespace ConvertTexts {

// "a, b nebo c": the items, the last after `last` ("a", "nebo").
inline QString listed(QStringList items, const QString &last)
{
    // The list is a copy, so taking its last item leaves the caller's whole. The size check keeps
    // takeLast() off an empty list, which gives an empty text; a single item comes back alone,
    // without the word in `last`.
    const QString end = items.size() > 1 ? items.takeLast() : QString();
    return end.isEmpty() ? items.join(u", ") : items.join(u", ") + u' ' + last + u' ' + end;
}

// The words joined by spaces into lines shorter than 80 characters, a line broken only
// between two of them.
inline QString wrapped(const QStringList &words)
{
    QString text, line;
    for (const QString &word : words) {
        if (!line.isEmpty() && line.size() + 1 + word.size() >= 80) {
            text += line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return text + line;
}

// What the converter converts: `readFrom` the help's words for the formats it reads ("z
// tabulky (CSV, TSV)"), `writtenTo` the names of those it writes but the dictionary.
inline QString conversions(const QStringList &readFrom, const QStringList &writtenTo)
{
    QStringList parts{QStringLiteral("Převádí slovník .vcb")};
    for (qsizetype i = 0; i < readFrom.size(); ++i) {
        const qsizetype after = readFrom.size() - 1 - i; // the items after this one
        if (i > 0 && after == 0)
            parts.append(QStringLiteral("a ") + readFrom.at(i));
        else
            parts.append(readFrom.at(i) + (after > 1 ? QStringLiteral(",") : QString()));
    }
    parts.append(QStringLiteral("a zpět do ") + listed(writtenTo, QStringLiteral("a")) + u'.');
    return wrapped(parts);
}

// The formats are those of the table (formats.h): of the inputs, and of the outputs, and
// the sentence of conversions() from the same table.
inline QString usage(const QStringList &formats, const QStringList &outputs,
                     const QString &conversions)
{
    return (QStringLiteral("Použití: memorka-convert [volby] VSTUP VÝSTUP\n") + conversions +
            QStringLiteral(
                "\n"
                "\n"
                "Volby:\n"
                "  --from FORMÁT       formát vstupu místo podle přípony\n"
                "                      (%1)\n"
                "  --to FORMÁT         formát výstupu místo podle přípony (%2)\n"
                "  --separator ZNAK    oddělovač sloupců: ; , tab nebo jiný znak\n"
                "                      (jinak se pozná)\n"
                "  --columns A,B       které dva sloupce (1, 2, … nebo A, B, …)\n"
                "                      nebo jazyky KVTML\n"
                "  --header            první řádek nese názvy sloupců: pojmenuje jazyky\n"
                "  --skip              vynechá dvojice, které výstup nemůže uložit,\n"
                "                      a řekne kolik\n"
                "  --force             přepíše existující výstupní soubor\n"
                "  -h, --help          vypíše tuto nápovědu\n"
                "\n"
                "Návratové kódy: 0 převedeno, 1 slova, která výstup nemůže uložit\n"
                "(nic nezapsáno), 2 chybné volby, 3 vstup nelze přečíst, 4 výstup nelze zapsat."))
        .arg(formats.join(u", "), outputs.join(u", "));
}

inline QString unknownOption(const QString &option)
{
    return QStringLiteral("Neznámá volba „%1“").arg(option);
}

inline QString missingValue(const QString &option)
{
    return QStringLiteral("Volbě %1 chybí hodnota").arg(option);
}

inline QString wrongFileCount()
{
    return QStringLiteral("Zadejte právě dva soubory: VSTUP a VÝSTUP");
}

inline QString unknownFormat(const QString &name, const QStringList &formats)
{
    // Both values go into one arg() call, which fills the markers in a single pass: a "%2" within
    // the name stays as it is, where chained calls would put the list there.
    return QStringLiteral("Neznámý formát „%1“: známé jsou %2")
        .arg(name, listed(formats, QStringLiteral("a")));
}

// Conversion::run() names the input here if its format is unknown, and the output only once the
// input's is known.
inline QString unknownExtension(const QString &file, const QStringList &extensions)
{
    return QStringLiteral("Formát souboru %1 nelze poznat podle přípony: použijte %2, nebo "
                          "volbu --from či --to")
        .arg(file, listed(extensions, QStringLiteral("nebo")));
}

// For a format whose openWriter is null; this is found before either file is opened.
inline QString cannotWriteFormat(const QString &name, const QStringList &outputs)
{
    return QStringLiteral("Do formátu %1 převádět nelze: výstup je %2")
        .arg(name, listed(outputs, QStringLiteral("nebo")));
}

inline QString cannotWriteCompressed()
{
    return QStringLiteral("Komprimovaný výstup (.gz) zapsat nelze: zadejte název bez .gz");
}

inline QString badSeparator(const QString &value)
{
    return QStringLiteral("Oddělovač „%1“ není jeden znak ani tab, comma, semicolon").arg(value);
}

inline QString badColumns(const QString &value)
{
    return QStringLiteral("Volba --columns čeká dva sloupce jako 1,2 nebo A,C, ne „%1“").arg(value);
}

// Used twice in a run: before the sink is opened, and again just before the commit, in case the
// file has appeared meanwhile.
inline QString outputExists(const QString &file)
{
    return QStringLiteral("Soubor %1 už existuje: přepíše ho jen volba --force").arg(file);
}

// Also for a text file with nothing but line ends or Anki headers, and with --header when no
// record is left to name the languages.
inline QString emptyFile()
{
    return QStringLiteral("Soubor je prázdný");
}

inline QString damagedText(qsizetype line, qsizetype character, const QString &encoding)
{
    return QStringLiteral("Poškozený text na řádku %1 ve znaku %2: bajty nejsou platné %3")
        .arg(line)
        .arg(character)
        .arg(encoding);
}

// KVTML's, which its reader and its pre-scan of the attributes share (the format's others
// are in kvtml.cpp, as each format's are in its file).

inline QString badXml(qsizetype line, const QString &reason)
{
    return QStringLiteral("Chybný soubor KVTML na řádku %1: %2").arg(line).arg(reason);
}

// Begins in lower case, so it fits after a colon, as the reason in badXml() does.
inline QString manyAttributes(int limit)
{
    return QStringLiteral("prvek má více než %1 atributů").arg(limit);
}

inline QString manyDeclaredAttributes(int limit)
{
    return QStringLiteral("DTD deklaruje více než %1 atributů").arg(limit);
}

inline QString manyEntityCharacters(qsizetype limit)
{
    return QStringLiteral("odkazy na entity dávají více než %1 znaků").arg(limit);
}

inline QString badGzip(const QString &reason)
{
    return QStringLiteral("Poškozený soubor gzip: %1").arg(reason);
}

// Counts all refused pairs, listed or not: of 130, report() shows 100, moreRefusals() says 30 and
// this text 130.
inline QString refusedPairs(qsizetype count)
{
    return QStringLiteral("Nic nebylo zapsáno: dvojic se slovy, která výstup nemůže uložit: %1 "
                          "(volba --skip je vynechá)")
        .arg(count);
}

inline QString languageRefused()
{
    return QStringLiteral("Nic nebylo zapsáno: název jazyka nelze vynechat, ani volbou --skip");
}

inline QString moreRefusals(qsizetype count)
{
    return QStringLiteral("Dalších dvojic, které výstup nemůže uložit: %1").arg(count);
}

// Reported only after the commit has succeeded, and on the error stream, apart from written().
inline QString skippedPairs(qsizetype count)
{
    return QStringLiteral("Vynecháno dvojic, které výstup nemůže uložit: %1").arg(count);
}

// `count` leaves out the skipped pairs. The number stands after the noun, so the Czech wording
// suits any count.
inline QString written(qsizetype count, const QString &file)
{
    return QStringLiteral("Zapsáno dvojic: %1 do %2").arg(count).arg(file);
}

// Stands in when Anki's "#columns:" gives no name for the column; with --header the first record's
// fields replace it.
inline QString defaultLanguage(Side side)
{
    return side == Side::Second ? QStringLiteral("Druhý jazyk") : QStringLiteral("První jazyk");
}

} // namespace ConvertTexts
