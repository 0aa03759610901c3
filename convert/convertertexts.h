#pragma once

#include "common/side.h"

#include <QString>
#include <QStringList>

// The converter's own messages, in the words of the programs' texts (common/texts.h). They
// leave out the full stop, as those do.
namespace ConvertTexts {

// "a, b nebo c": the items, the last after `last` ("a", "nebo").
inline QString listed(QStringList items, const QString &last)
{
    const QString end = items.size() > 1 ? items.takeLast() : QString();
    return end.isEmpty() ? items.join(u", ") : items.join(u", ") + u' ' + last + u' ' + end;
}

// The formats are those of the table (formats.h): of the inputs, and of the outputs.
inline QString usage(const QStringList &formats, const QStringList &outputs)
{
    return QStringLiteral(
               "Použití: memorka-convert [volby] VSTUP VÝSTUP\n"
               "Převádí slovník .vcb z tabulky (CSV, TSV), z textového exportu Anki (.txt)\n"
               "a ze souboru KVTML 2 (.kvtml, i komprimovaného gzipem) a zpět do CSV a KVTML.\n"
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
               "(nic nezapsáno), 2 chybné volby, 3 vstup nelze přečíst, 4 výstup nelze zapsat.")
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
    return QStringLiteral("Neznámý formát „%1“: známé jsou %2")
        .arg(name, listed(formats, QStringLiteral("a")));
}

inline QString unknownExtension(const QString &file, const QStringList &extensions)
{
    return QStringLiteral("Formát souboru %1 nelze poznat podle přípony: použijte %2, nebo "
                          "volbu --from či --to")
        .arg(file, listed(extensions, QStringLiteral("nebo")));
}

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

inline QString outputExists(const QString &file)
{
    return QStringLiteral("Soubor %1 už existuje: přepíše ho jen volba --force").arg(file);
}

inline QString emptyFile()
{
    return QStringLiteral("Soubor je prázdný");
}

inline QString noSeparator()
{
    return QStringLiteral("Soubor má méně než dva sloupce: první řádek nemá oddělovač „;“, „,“ "
                          "ani tabulátor");
}

inline QString missingColumn(qsizetype line, int column, qsizetype columns)
{
    return QStringLiteral("Řádek %1 nemá sloupec %2 (sloupců má %3)")
        .arg(line)
        .arg(column)
        .arg(columns);
}

inline QString unclosedQuote(qsizetype line)
{
    return QStringLiteral("Chybné CSV: uvozovky otevřené na řádku %1 se neuzavírají").arg(line);
}

inline QString textAfterQuote(qsizetype line, QChar character)
{
    return QStringLiteral("Chybné CSV: na řádku %1 stojí za uzavíracími uvozovkami znak „%2“ "
                          "místo oddělovače")
        .arg(line)
        .arg(character);
}

inline QString lineTooLongToRead(qsizetype line)
{
    return QStringLiteral("Chybné CSV: záznam od řádku %1 je delší než 1 000 000 znaků").arg(line);
}

inline QString damagedText(qsizetype line, qsizetype character, const QString &encoding)
{
    return QStringLiteral("Poškozený text na řádku %1 ve znaku %2: bajty nejsou platné %3")
        .arg(line)
        .arg(character)
        .arg(encoding);
}

inline QString badXml(qsizetype line, const QString &reason)
{
    return QStringLiteral("Chybný soubor KVTML na řádku %1: %2").arg(line).arg(reason);
}

inline QString notKvtml2()
{
    return QStringLiteral("Soubor není ve formátu KVTML 2 (kořen <kvtml version=\"2.0\">)");
}

inline QString fewLanguages(qsizetype count, int needed)
{
    return QStringLiteral("Soubor KVTML má jazyků %1, potřebný je jazyk %2").arg(count).arg(needed);
}

inline QString entriesBeforeLanguages()
{
    return QStringLiteral("Soubor KVTML má položky před seznamem jazyků (<identifiers>)");
}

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

inline QString identifierWithoutId(qsizetype line)
{
    return QStringLiteral("Chybný soubor KVTML na řádku %1: jazyk (<identifier>) nemá id")
        .arg(line);
}

inline QString identifierTwice(qsizetype line, const QString &id)
{
    return QStringLiteral("Chybný soubor KVTML na řádku %1: id „%2“ má i jiný jazyk")
        .arg(line)
        .arg(id);
}

inline QString badGzip(const QString &reason)
{
    return QStringLiteral("Poškozený soubor gzip: %1").arg(reason);
}

inline QString temporaryFolderFailed(const QString &folder, const QString &reason)
{
    return QStringLiteral("Do dočasné složky %1 nelze zapsat: %2").arg(folder, reason);
}

inline QString unequalLists(qsizetype first, qsizetype second)
{
    return QStringLiteral("Počet slov v jazycích neodpovídá: první seznam má %1 slov, druhý %2")
        .arg(first)
        .arg(second);
}

// Places in the input, for the save rules' messages.

inline QString onFileLine(qsizetype line, int column)
{
    return QStringLiteral("na řádku %1 ve sloupci %2").arg(line).arg(column);
}

inline QString inEntry(qsizetype number, const QString &id, qsizetype line, Side side)
{
    return (side == Side::Second
                ? QStringLiteral("v položce %1 (id „%2“, řádek %3) v druhém jazyce")
                : QStringLiteral("v položce %1 (id „%2“, řádek %3) v prvním jazyce"))
        .arg(number)
        .arg(id)
        .arg(line);
}

inline QString notForXml(const QString &codePoint, const QString &place)
{
    return QStringLiteral("Znak %1 %2 nelze zapsat do souboru KVTML").arg(codePoint, place);
}

inline QString notForUtf8(const QString &codePoint, const QString &place)
{
    return QStringLiteral("Znak %1 %2 nelze zapsat v kódování UTF-8").arg(codePoint, place);
}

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

inline QString skippedPairs(qsizetype count)
{
    return QStringLiteral("Vynecháno dvojic, které výstup nemůže uložit: %1").arg(count);
}

inline QString written(qsizetype count, const QString &file)
{
    return QStringLiteral("Zapsáno dvojic: %1 do %2").arg(count).arg(file);
}

inline QString defaultLanguage(Side side)
{
    return side == Side::Second ? QStringLiteral("Druhý jazyk") : QStringLiteral("První jazyk");
}

} // namespace ConvertTexts
