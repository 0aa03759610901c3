// memorka-convert's dictionary (.vcb) as input and output: compressed, refused, and the
// temporary folder of its second block.
#include "tests/convertfixtures.h"

// Each _data slot fills a table, and Qt Test then runs the slot of the same name once per row.
// intoDictionaryColumns() and errorColumns() add the columns of their tables, so the rows must
// give their values in that order and with those exact types.
class ConvertVcbTest : public QObject
{
    Q_OBJECT

private slots:
    void intoDictionary_data();
    void intoDictionary();
    void errors_data();
    void errors();
    void compressedDictionaryIsReadAsAStream_data();
    void compressedDictionaryIsReadAsAStream();
    void temporaryFolderIsNamed();
};

void ConvertVcbTest::intoDictionary_data()
{
    intoDictionaryColumns();

    // The same list is packed into the input and expected as the result, so the pair with nothing
    // on either side of the bar has to come through as well.
    const QStringList czech = dictionary(u"Česky"_s, u"Anglicky"_s, {u"kůň|horse"_s, u"|"_s});
    QTest::addRow("dictionary, gzip")
        << u"in.vcb"_s << gzip(dictionaryBytes(czech)) << QStringList() << czech;
}

void ConvertVcbTest::intoDictionary()
{
    checkIntoDictionary();
}

void ConvertVcbTest::errors_data()
{
    errorColumns();

    QTest::addRow("empty dictionary file")
        << u"in.vcb"_s << QByteArray("") << QStringList{u"in.vcb"_s, u"out.csv"_s} << 3
        << u"memorka-convert: in.vcb: Soubor je prázdný."_s;
    // The list under cs holds a and b, the one under en just x: hence the 2 and the 1 in the
    // message.
    QTest::addRow("lists of unequal length")
        << u"in.vcb"_s
        << dictionaryBytes({u"cs"_s, u"a"_s, u"b"_s, u"---"_s, u"en"_s, u"x"_s, u"---"_s})
        << QStringList{u"in.vcb"_s, u"out.csv"_s} << 3
        << u"memorka-convert: in.vcb: Počet slov v jazycích neodpovídá: první seznam má 2 slov, "
           "druhý 1."_s;
}

void ConvertVcbTest::errors()
{
    checkError();
}

void ConvertVcbTest::compressedDictionaryIsReadAsAStream_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errors");

    const QByteArray pets = dictionaryBytes(dictionary(u"cs"_s, u"en"_s, {u"pes|dog"_s}));
    QTest::addRow("converted") << gzip(pets) << 0 << QString();
    // Fifty million equal bytes pack into a small input, and the line is past the limit of 10000
    // characters long before it ends.
    QTest::addRow("a first line of 50 MB")
        << gzip(QByteArray(50'000'000, 'x') + "\r\n") << 3
        << u"memorka-convert: in.vcb: Slovník nelze načíst: řádek 1 má více než 10000 znaků.\n"_s;
    // A gzip file ends with 8 bytes, a checksum and the length. Without them the words can still
    // be unpacked whole, and yet the file has to be refused.
    QTest::addRow("the trailer missing")
        << gzip(pets).chopped(8) << 3
        << u"memorka-convert: in.vcb: Poškozený soubor gzip: soubor je useknutý.\n"_s;
    // Two zero bytes cannot start a further gzip member, which begins with 1F 8B.
    QTest::addRow("bytes after the data")
        << gzip(pets) + QByteArray(2, 0) << 3
        << u"memorka-convert: in.vcb: Poškozený soubor gzip: incorrect header check.\n"_s;
}

// A gzip dictionary is unpacked as it is read, never into the temporary folder: it converts
// with none, and a refusal comes as soon as it is read.
void ConvertVcbTest::compressedDictionaryIsReadAsAStream()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(QString, errors);

    const WorkFolder folder;
    writeFile(u"in.vcb"_s, bytes);
    const TemporaryFolderMissing missing;
    if (!missing.active())
        QSKIP("the temporary folder cannot be moved");
    const Conversion result = convert({u"in.vcb"_s, u"out.csv"_s});
    QCOMPARE(result.errors, errors);
    QCOMPARE(result.code, code);
    // The output is there exactly when the code is 0, so a refusal leaves no partial out.csv
    // behind.
    QCOMPARE(QFile::exists(u"out.csv"_s), code == 0);
}

// A dictionary's second block waits in the temporary folder: a failure there names it, as
// its disk need not be the output's.
void ConvertVcbTest::temporaryFolderIsNamed()
{
    const WorkFolder folder;
    writeFile(u"in.csv"_s, "pes;dog\r\n");
    const TemporaryFolderMissing missing;
    if (!missing.active())
        QSKIP("the temporary folder cannot be moved");
    const Conversion result = convert({u"in.csv"_s, u"out.vcb"_s});
    QCOMPARE(result.code, int(Convert::OutputError));
    // Just the start is compared, as the reason after the colon is left open. tempPath() is asked
    // while `missing` is still alive, so it gives the path that was in force during the
    // conversion.
    const QString start = u"memorka-convert: out.vcb: Do dočasné složky %1 nelze zapsat: "_s.arg(
        QDir::toNativeSeparators(QDir::tempPath()));
    QVERIFY2(result.errors.startsWith(start), qPrintable(result.errors));
    QVERIFY(!QFile::exists(u"out.vcb"_s));
}

QTEST_GUILESS_MAIN(ConvertVcbTest)
#include "tst_convert_vcb.moc"
