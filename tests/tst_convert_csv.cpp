// memorka-convert's CSV and TSV: the records, the separator, the encodings, what goes into a
// dictionary, what is refused and what fails.
#include "convert/csvparser.h"
#include "system/apperror.h"
#include "tests/convertfixtures.h"

class ConvertCsvTest : public QObject
{
    Q_OBJECT

private slots:
    void csvRecords_data();
    void csvRecords();
    void csvRecordsInAnyPieces_data();
    void csvRecordsInAnyPieces();
    void separatorDetection_data();
    void separatorDetection();
    void intoDictionary_data();
    void intoDictionary();
    void refusals_data();
    void refusals();
    void errors_data();
    void errors();
};

namespace {
// Records as "line:field|field|...".
QStringList describe(const QList<Csv::Record> &records)
{
    QStringList described;
    for (const Csv::Record &record : records)
        described.append(QString::number(record.line()) + u':' + record.fields.join(u'|'));
    return described;
}

QList<Csv::Record> parse(const QString &text, QChar separator, QList<qsizetype> pieces = {})
{
    Csv::Parser parser(separator);
    qsizetype from = 0;
    for (const qsizetype to : pieces) {
        parser.feed(QStringView(text).mid(from, to - from));
        from = to;
    }
    parser.feed(QStringView(text).mid(from));
    parser.finish();
    QList<Csv::Record> records;
    Csv::Record record;
    while (parser.take(record))
        records.append(record);
    return records;
}
} // namespace

void ConvertCsvTest::csvRecords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("error");

    QTest::addRow("CR LF") << u"a;b\r\nc;d\r\n"_s << u";"_s << QStringList{u"1:a|b"_s, u"2:c|d"_s}
                           << QString();
    QTest::addRow("LF, no end") << u"a;b\nc;d"_s << u";"_s << QStringList{u"1:a|b"_s, u"2:c|d"_s}
                                << QString();
    QTest::addRow("CR alone") << u"a;b\rc;d\r"_s << u";"_s << QStringList{u"1:a|b"_s, u"2:c|d"_s}
                              << QString();
    QTest::addRow("empty fields") << u";\r\n;;x\r\n"_s << u";"_s
                                  << QStringList{u"1:|"_s, u"2:||x"_s} << QString();
    QTest::addRow("blank line") << u"a;b\r\n\r\nc;d\r\n"_s << u";"_s
                                << QStringList{u"1:a|b"_s, u"2:"_s, u"3:c|d"_s} << QString();
    QTest::addRow("quoted separator and quote") << u"\"a;b\";\"say \"\"hi\"\"\"\r\n"_s << u";"_s
                                                << QStringList{u"1:a;b|say \"hi\""_s} << QString();
    QTest::addRow("quoted line breaks count as lines")
        << u"\"one\r\ntwo\nthree\";x\r\nnext;y\r\n"_s << u";"_s
        << QStringList{u"1:one\r\ntwo\nthree|x"_s, u"4:next|y"_s} << QString();
    QTest::addRow("empty quoted field")
        << u"\"\";b\r\n"_s << u";"_s << QStringList{u"1:|b"_s} << QString();
    QTest::addRow("quote inside an unquoted field stays")
        << u"5\" disk;x\r\n"_s << u";"_s << QStringList{u"1:5\" disk|x"_s} << QString();
    QTest::addRow("tab") << u"a\tb;c\r\n"_s << u"\t"_s << QStringList{u"1:a|b;c"_s} << QString();
    QTest::addRow("quote never closed")
        << u"a;b\r\n\"c;d\r\ne;f\r\n"_s << u";"_s << QStringList()
        << u"Chybné CSV: uvozovky otevřené na řádku 2 se neuzavírají"_s;
    QTest::addRow("text after the closing quote")
        << u"a;b\r\nc;\"d\"e\r\n"_s << u";"_s << QStringList()
        << u"Chybné CSV: na řádku 2 stojí za uzavíracími uvozovkami znak „e“ místo oddělovače"_s;
}

void ConvertCsvTest::csvRecords()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, records);
    QFETCH(QString, error);

    try {
        const QStringList parsed = describe(parse(text, separator.at(0)));
        QVERIFY2(error.isEmpty(), "no error");
        QCOMPARE(parsed, records);
    } catch (const AppError &failure) {
        QCOMPARE(failure.text(), error);
    }
}

void ConvertCsvTest::csvRecordsInAnyPieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("quotes, CR LF, CR") << u"\"a\"\"\r\nb\";c\r\nd;\"e\"\r\rf;g\r\n"_s;
    QTest::addRow("no line end at the end") << u"x;\"y\"\ry;z"_s;
}

void ConvertCsvTest::csvRecordsInAnyPieces()
{
    QFETCH(QString, text);
    const QStringList whole = describe(parse(text, u';'));
    for (qsizetype cut = 1; cut < text.size(); ++cut)
        QCOMPARE(describe(parse(text, u';', {cut})), whole);
    for (qsizetype cut = 1; cut + 1 < text.size(); ++cut)
        QCOMPARE(describe(parse(text, u';', {cut, cut + 1})), whole);
}

void ConvertCsvTest::separatorDetection_data()
{
    QTest::addColumn<QString>("firstRecord");
    QTest::addColumn<QString>("separator");

    QTest::addRow("semicolon") << u"Česky;Anglicky"_s << u";"_s;
    QTest::addRow("comma") << u"cs,en"_s << u","_s;
    QTest::addRow("tab") << u"cs\ten"_s << u"\t"_s;
    QTest::addRow("the most frequent") << u"a,b;c;d"_s << u";"_s;
    QTest::addRow("quoted ones do not count") << u"\"a,b,c\";d"_s << u";"_s;
    QTest::addRow("a tie goes to the semicolon") << u"a,b;c"_s << u";"_s;
    QTest::addRow("a tie of tab and comma goes to tab") << u"a,b\tc"_s << u"\t"_s;
    QTest::addRow("none") << u"jen jeden sloupec"_s << QString();
}

void ConvertCsvTest::separatorDetection()
{
    QFETCH(QString, firstRecord);
    QFETCH(QString, separator);
    Csv::FirstRecord record;
    record.feed(firstRecord);
    const QChar found = record.separator();
    QCOMPARE(found.isNull() ? QString() : QString(found), separator);
}

void ConvertCsvTest::intoDictionary_data()
{
    intoDictionaryColumns();

    const QStringList petsDefault =
        dictionary(firstDefault, secondDefault, {u"pes|dog"_s, u"kůň|horse"_s});
    const QString pets = u"pes;dog\r\nkůň;horse\r\n"_s;
    QTest::addRow("UTF-8") << u"in.csv"_s << utf8(pets) << QStringList() << petsDefault;
    QTest::addRow("UTF-8 with BOM")
        << u"in.csv"_s << QByteArray("\xef\xbb\xbf") + utf8(pets) << QStringList() << petsDefault;
    QTest::addRow("UTF-16 little-endian with BOM")
        << u"in.csv"_s << utf16(pets, QStringConverter::Utf16LE) << QStringList() << petsDefault;
    QTest::addRow("UTF-16 big-endian with BOM")
        << u"in.csv"_s << utf16(pets, QStringConverter::Utf16BE) << QStringList() << petsDefault;
    QTest::addRow("Windows-1250") << u"in.csv"_s << CodePage::encode(pets) << QStringList()
                                  << petsDefault;
    // The first non-ASCII byte long after the first piece that is read.
    QByteArray late;
    QStringList latePairs;
    for (int k = 0; k < 10000; ++k) {
        late += "word " + QByteArray::number(k) + ";w\r\n";
        latePairs.append(u"word %1|w"_s.arg(k));
    }
    late += CodePage::encode(u"kůň;horse\r\n"_s);
    latePairs.append(u"kůň|horse"_s);
    QTest::addRow("Windows-1250 found late") << u"in.csv"_s << late << QStringList()
                                             << dictionary(firstDefault, secondDefault, latePairs);
    // A character that the first piece read cuts in two: UTF-8 all the same.
    QByteArray across;
    QStringList acrossPairs;
    for (int k = 0; across.size() < 65000; ++k) {
        across += "word " + QByteArray::number(k) + ";w\r\n";
        acrossPairs.append(u"word %1|w"_s.arg(k));
    }
    const qsizetype filler = 64 * 1024 - 2 - across.size() - 4;
    across += QByteArray(filler, 'a') + ";w\r\n";
    acrossPairs.append(QString(filler, u'a') + u"|w"_s);
    across += utf8(u"kůň;horse\r\n"_s);
    acrossPairs.append(u"kůň|horse"_s);
    QTest::addRow("UTF-8 cut by the first piece read")
        << u"in.csv"_s << across << QStringList()
        << dictionary(firstDefault, secondDefault, acrossPairs);
    QTest::addRow("Czech spreadsheet, header, quotes")
        << u"slovicka.csv"_s
        << CodePage::encode(
               u"Česky;Anglicky\r\nžába;frog\r\n\"a; b\";\"\"\"quoted\"\"\"\r\n;\r\n"_s)
        << QStringList{u"--header"_s}
        << dictionary(u"Česky"_s, u"Anglicky"_s, {u"žába|frog"_s, u"a; b|\"quoted\""_s, u"|"_s});
    QTest::addRow("comma, blank lines")
        << u"in.csv"_s << utf8(u"\r\npes,dog\r\n\r\nkůň,horse"_s) << QStringList() << petsDefault;
    QTest::addRow("tab in .tsv, commas and semicolons kept")
        << u"in.tsv"_s << utf8(u"p;e,s\tdog\n"_s) << QStringList()
        << dictionary(firstDefault, secondDefault, {u"p;e,s|dog"_s});
    QTest::addRow("--separator") << u"in.csv"_s << utf8(u"pes|dog\nkůň|horse\n"_s)
                                 << QStringList{u"--separator=|"_s} << petsDefault;
    QTest::addRow("--columns of a wider file, header names the languages")
        << u"in.csv"_s << utf8(u"n;cs;de;en\r\n1;pes;Hund;dog\r\n2;kůň;Pferd;horse\r\n"_s)
        << QStringList{u"--columns"_s, u"D,2"_s, u"--header"_s}
        << dictionary(u"en"_s, u"cs"_s, {u"dog|pes"_s, u"horse|kůň"_s});
    QTest::addRow("CSV, gzip, Windows-1250: read twice")
        << u"in.csv"_s << gzip(CodePage::encode(pets)) << QStringList() << petsDefault;
    QTest::addRow("a quote inside the first line's unquoted field")
        << u"in.csv"_s << utf8(u"5\" disk;x\r\nb;c\r\n"_s) << QStringList()
        << dictionary(firstDefault, secondDefault, {u"5\" disk|x"_s, u"b|c"_s});
}

void ConvertCsvTest::intoDictionary()
{
    checkIntoDictionary();
}

void ConvertCsvTest::refusals_data()
{
    refusalColumns();

    const QStringList petsLeft = dictionary(firstDefault, secondDefault, {u"pes|dog"_s});
    QTest::addRow("a character outside Windows-1250")
        << u"in.csv"_s << utf8(u"pes;dog\r\ntête;head\r\n"_s) << u"out.vcb"_s
        << u"Znak „ê“ (U+00EA) na řádku 2 ve sloupci 1 nelze uložit v kódování Windows-1250"_s
        << petsLeft;
    QTest::addRow("an invisible character")
        << u"in.csv"_s << utf8(u"pes;dog\r\nx;zero\u200bwidth\r\n"_s) << u"out.vcb"_s
        << u"Znak „\u200b“ (U+200B) na řádku 2 ve sloupci 2 nelze uložit v kódování Windows-1250"_s
        << petsLeft;
    QTest::addRow("a character past U+FFFF")
        << u"in.csv"_s << utf8(u"pes;dog\r\nsmile;\U0001F600\r\n"_s) << u"out.vcb"_s
        << u"Znak „\U0001F600“ (U+1F600) na řádku 2 ve sloupci 2 nelze uložit v kódování "
           "Windows-1250"_s
        << petsLeft;
    QTest::addRow("a line break in a quoted field")
        << u"in.csv"_s << utf8(u"pes;dog\r\n\"two\nlines\";x\r\n"_s) << u"out.vcb"_s
        << u"Znak U+000A na řádku 2 ve sloupci 1 nelze uložit do slovníku"_s << petsLeft;
    QTest::addRow("on the second line of a quoted field")
        << u"in.csv"_s << utf8(u"pes;dog\r\nx;\"a\r\nfenêtre\"\r\n"_s) << u"out.vcb"_s
        << u"Znak U+000D na řádku 2 ve sloupci 2 nelze uložit do slovníku"_s << petsLeft;
    QTest::addRow("Ctrl-Z") << u"in.csv"_s << utf8(u"pes;dog\r\na\u001ab;x\r\n"_s) << u"out.vcb"_s
                            << u"Znak U+001A na řádku 2 ve sloupci 1 nelze uložit do slovníku"_s
                            << petsLeft;
    QTest::addRow("the terminator as a word")
        << u"in.csv"_s << utf8(u"pes;dog\r\ndash;---\r\n"_s) << u"out.vcb"_s
        << u"Slovo „---“ na řádku 2 ve sloupci 2 nelze uložit: ve slovníku ukončuje seznam"_s
        << petsLeft;
    QTest::addRow("a word too long")
        << u"in.csv"_s << utf8(u"pes;dog\r\n"_s + QString(10001, u'x') + u";y\r\n"_s)
        << u"out.vcb"_s
        << u"Slovo nebo název jazyka má více než 10000 znaků a nelze je uložit (na řádku 2 ve "
           "sloupci 1)"_s
        << petsLeft;
    QTest::addRow("a lone surrogate out to CSV")
        << u"in.csv"_s << QByteArray("\xff\xfep\0;\0d\0\r\0\n\0x\0;\0\0\xd8y\0\r\0\n\0", 24)
        << u"out.csv"_s << u"Znak U+D800 na řádku 2 ve sloupci 2 nelze zapsat v kódování UTF-8"_s
        << QStringList();
}

void ConvertCsvTest::refusals()
{
    checkRefusal();
}

void ConvertCsvTest::errors_data()
{
    errorColumns();

    const QStringList in{u"in.csv"_s, u"out.vcb"_s};
    QTest::addRow("empty") << u"in.csv"_s << QByteArray("") << in << 3
                           << u"memorka-convert: in.csv: Soubor je prázdný."_s;
    QTest::addRow("only a BOM and line ends")
        << u"in.csv"_s << QByteArray("\xef\xbb\xbf\r\n\r\n") << in << 3
        << u"memorka-convert: in.csv: Soubor je prázdný."_s;
    QTest::addRow("one column") << u"in.csv"_s << QByteArray("pes\r\nkocka\r\n") << in << 3
                                << u"memorka-convert: in.csv: Soubor má méně než dva sloupce: "
                                   "první řádek nemá oddělovač „;“, „,“ ani tabulátor."_s;
    QTest::addRow("a row short of a column")
        << u"in.csv"_s << QByteArray("a;b\r\nc;d\r\ne\r\n") << in << 3
        << u"memorka-convert: in.csv: Řádek 3 nemá sloupec 2 (sloupců má 1)."_s;
    QTest::addRow("a quote never closed")
        << u"in.csv"_s << QByteArray("a;b\r\n\"c;d\r\n") << in << 3
        << u"memorka-convert: in.csv: Chybné CSV: uvozovky otevřené na řádku 2 se neuzavírají."_s;
    QTest::addRow("a quote on the first line never closed")
        << u"in.csv"_s << QByteArray("\"pes;dog\r\nkocka;cat\r\n") << in << 3
        << u"memorka-convert: in.csv: Chybné CSV: uvozovky otevřené na řádku 1 se neuzavírají."_s;
    // Bytes that are no character are not left out nor turned into U+FFFD, whatever the
    // output.
    QTest::addRow("UTF-8 with BOM: a stray byte, out to CSV")
        << u"in.csv"_s << QByteArray("\xef\xbb\xbfpes;dog\r\nx;a\x80\x62\r\n")
        << QStringList{u"in.csv"_s, u"out.csv"_s} << 3
        << u"memorka-convert: in.csv: Poškozený text na řádku 2 ve znaku 4: bajty nejsou platné "
           "UTF-8."_s;
    QTest::addRow("UTF-8 with BOM: cut off at the end, out to KVTML")
        << u"in.csv"_s << QByteArray("\xef\xbb\xbfpes;dog\rx;y\xc5")
        << QStringList{u"in.csv"_s, u"out.kvtml"_s} << 3
        << u"memorka-convert: in.csv: Poškozený text na řádku 2 ve znaku 4: bajty nejsou platné "
           "UTF-8."_s;
    QTest::addRow("UTF-8 with BOM: a surrogate far into the file")
        << u"in.csv"_s
        << "\xef\xbb\xbf" + QByteArray("a;b\n").repeated(20000) + "c;\xc5\xaf\xed\xa0\x80\r\n"
        << QStringList{u"in.csv"_s, u"out.tsv"_s} << 3
        << u"memorka-convert: in.csv: Poškozený text na řádku 20001 ve znaku 4: bajty nejsou "
           "platné UTF-8."_s;
    QTest::addRow("UTF-16 with an odd byte at the end")
        << u"in.csv"_s << utf16(u"pes;dog\r\nx;y"_s, QStringConverter::Utf16LE) + 'z'
        << QStringList{u"in.csv"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: in.csv: Poškozený text na řádku 2 ve znaku 4: bajty nejsou platné "
           "UTF-16."_s;
}

void ConvertCsvTest::errors()
{
    checkError();
}

QTEST_GUILESS_MAIN(ConvertCsvTest)
#include "tst_convert_csv.moc"
