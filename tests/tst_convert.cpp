// memorka-convert: its command line, what all formats share (the text encodings, the
// refusals listed, the errors of files and options), the round trips that give a dictionary
// back, and the process. Each format's own tests: tst_convert_<format>.cpp.
#include "convert/options.h"
#include "convert/textinput.h"
#include "system/filesystem.h"
#include "tests/convertfixtures.h"
#include "tests/testsystem.h"

#include <QProcess>

// Tests the converter at three levels: the argument parser called directly, whole conversions
// through convert(), and a real process that is ended by a signal. QTest runs a slot once for each
// row that the slot with the same name and _data has added, and QFETCH reads that row by column
// name, so columns and fetches must agree in name and type. The conversion tests create a
// WorkFolder first, because their file names are relative to it. They then compare the exit code,
// the exact Czech message and the bytes left on disk, so a refusal must also show that nothing was
// written.
class ConvertTest : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void utf8Validation_data();
    void utf8Validation();
    void intoDictionary_data();
    void intoDictionary();
    void manyRefusalsAreListedThenCounted();
    void errors_data();
    void errors();
    void roundTrips_data();
    void roundTrips();
    void forceReplacesOnlyWithACompleteFile();
    void endedBySignal_data();
    void endedBySignal();
    void ontoItself_data();
    void ontoItself();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
    void inputsThatAreNoFiles_data();
    void inputsThatAreNoFiles();
    void helpNamesOptionsAndExitCodes();
};

void ConvertTest::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    // One string holds the whole result, in the order that arguments() builds it. A separator that
    // was not given shows as -, columns that were not given as -1,-1, and the flags come last, so
    // a row without flags ends in a space.
    QTest::addColumn<QString>("parsed"); // input, output, separator, columns, flags

    QTest::addRow("two files") << QStringList{u"a.csv"_s, u"b.vcb"_s} << QString()
                               << u"a.csv b.vcb - -1,-1 "_s;
    // Columns are counted from 1 or from A on the command line and from 0 in the options, so B,3
    // becomes 1,2. The row also mixes both ways to give a value, as the next argument and after an
    // equals sign.
    QTest::addRow("every option") << QStringList{u"--separator"_s, u"tab"_s,    u"--columns=B,3"_s,
                                                 u"--header"_s,    u"--skip"_s, u"--force"_s,
                                                 u"a.txt"_s,       u"b.vcb"_s}
                                  << QString() << u"a.txt b.vcb \t 1,2 hsf"_s;
    // Letters count as in a spreadsheet: Z is the 26th column and AA the 27th, which is index 26.
    // The small a is taken like A and gives 0.
    QTest::addRow("letters past Z")
        << QStringList{u"--columns"_s, u"AA,a"_s, u"a"_s, u"b"_s} << QString() << u"a b - 26,0 "_s;
    QTest::addRow("separator as itself")
        << QStringList{u"--separator=|"_s, u"a"_s, u"b"_s} << QString() << u"a b | -1,-1 "_s;
    // After -- an argument that looks like an option is a file name, so --skip becomes the input
    // and the flags stay empty.
    QTest::addRow("after --, a file")
        << QStringList{u"--"_s, u"--skip"_s, u"b"_s} << QString() << u"--skip b - -1,-1 "_s;
    QTest::addRow("unknown option")
        << QStringList{u"--fast"_s, u"a"_s, u"b"_s} << u"Neznámá volba „--fast“"_s << QString();
    QTest::addRow("missing value") << QStringList{u"a"_s, u"b"_s, u"--columns"_s}
                                   << u"Volbě --columns chybí hodnota"_s << QString();
    QTest::addRow("one file") << QStringList{u"a.csv"_s}
                              << u"Zadejte právě dva soubory: VSTUP a VÝSTUP"_s << QString();
    QTest::addRow("three columns")
        << QStringList{u"--columns=1,2,3"_s, u"a"_s, u"b"_s}
        << u"Volba --columns čeká dva sloupce jako 1,2 nebo A,C, ne „1,2,3“"_s << QString();
    QTest::addRow("column 0") << QStringList{u"--columns=0,1"_s, u"a"_s, u"b"_s}
                              << u"Volba --columns čeká dva sloupce jako 1,2 nebo A,C, ne „0,1“"_s
                              << QString();
    QTest::addRow("long separator")
        << QStringList{u"--separator=ab"_s, u"a"_s, u"b"_s}
        << u"Oddělovač „ab“ není jeden znak ani tab, comma, semicolon"_s << QString();
    // A quote is one character, as | is, yet it is refused with the same message as a separator
    // that is too long.
    QTest::addRow("quote as separator")
        << QStringList{u"--separator=\""_s, u"a"_s, u"b"_s}
        << u"Oddělovač „\"“ není jeden znak ani tab, comma, semicolon"_s << QString();
    QTest::addRow("unknown format")
        << QStringList{u"--from=doc"_s, u"a"_s, u"b"_s}
        << u"Neznámý formát „doc“: známé jsou vcb, csv, tsv, txt a kvtml"_s << QString();
}

void ConvertTest::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(QString, parsed);

    const Convert::ParsedArguments result = Convert::parseArguments(arguments);
    QCOMPARE(result.error, error);
    // A row that expects an error ends here: its parsed column is empty, and the options of a
    // refused command line are not looked at.
    if (!error.isEmpty())
        return;
    const Convert::Options &options = result.options;
    // The letters come in the fixed order h, s, f, whatever order the options had on the command
    // line, so the parsed column must use that order too.
    const QString flags = QString(options.header ? u"h"_s : QString()) +
                          (options.skip ? u"s"_s : QString()) +
                          (options.force ? u"f"_s : QString());
    // The three strings are filled in by one arg() call, the numbers and flags by later calls that
    // take the lowest marker left. A file name with a marker such as %4 in it would therefore
    // upset the result, so the rows should not use one.
    QCOMPARE(u"%1 %2 %3 %4,%5 %6"_s
                 .arg(options.input, options.output,
                      options.separator.isNull() ? u"-"_s : QString(options.separator))
                 .arg(options.firstColumn)
                 .arg(options.secondColumn)
                 .arg(flags),
             parsed);
}

void ConvertTest::utf8Validation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    QTest::addRow("ASCII") << QByteArray("abc") << true;
    QTest::addRow("Czech") << u"žluťoučký kůň"_s.toUtf8() << true;
    QTest::addRow("four bytes") << u"\U0001F600"_s.toUtf8() << true;
    QTest::addRow("Windows-1250") << CodePage::encode(u"kůň"_s) << false;
    // The lead byte 0xC5 promises one more byte that does not come. This is no wrong byte but an
    // unfinished character, which is why the test asks endsCut() as well as hasError().
    QTest::addRow("cut sequence") << QByteArray("a\xc5") << false;
    QTest::addRow("stray continuation") << QByteArray("a\x80z") << false;
    QTest::addRow("overlong") << QByteArray("\xc0\xaf") << false;
    // These three bytes would give U+D800, half of a surrogate pair, which UTF-8 may not encode.
    // The next row would give U+110000, one past the last code point.
    QTest::addRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::addRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
}

void ConvertTest::utf8Validation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    // The bytes are decoded in two parts, split at each possible place including both ends, so a
    // character may begin in one part and end in the other. The four-byte character gives five
    // splits, and the answer must be the same for all of them.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        // A decoder keeps its error state and any unfinished bytes between calls, so each split
        // needs a new one.
        QStringDecoder decoder(QStringConverter::Utf8);
        // decode() does its work when its result is converted to a string. The two variables are
        // not read later, but without them nothing would be decoded and no error found.
        const QString first = decoder.decode(bytes.left(cut));
        const QString second = decoder.decode(bytes.mid(cut));
        QCOMPARE(!decoder.hasError() && !Convert::endsCut(decoder), valid);
    }
}

void ConvertTest::intoDictionary_data()
{
    intoDictionaryColumns();

    const QStringList petsDefault =
        dictionary(firstDefault, secondDefault, {u"pes|dog"_s, u"kůň|horse"_s});
    const QString pets = u"pes;dog\r\nkůň;horse\r\n"_s;
    // The extension .dat names no known format, so --from has to decide how the input is read. The
    // columns come from intoDictionaryColumns(): file name, bytes, further arguments and the lines
    // expected in the dictionary.
    QTest::addRow("--from for another extension")
        << u"in.dat"_s << utf8(pets) << QStringList{u"--from=csv"_s} << petsDefault;
}

void ConvertTest::intoDictionary()
{
    checkIntoDictionary();
}

void ConvertTest::manyRefusalsAreListedThenCounted()
{
    const WorkFolder folder;
    QString text = u"pes;dog\r\n"_s;
    // The first row can be stored, the 150 after it cannot, because ê is not in Windows-1250.
    // Number k stands on line k + 2 of the file.
    for (int k = 0; k < 150; ++k)
        text += u"tête %1;head\r\n"_s.arg(k);
    writeFile(u"in.csv"_s, text.toUtf8());

    const QStringList said =
        convert({u"in.csv"_s, u"out.vcb"_s}).errors.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(said.size(), 102);
    QCOMPARE(said.at(99), u"memorka-convert: in.csv: Znak „ê“ (U+00EA) na řádku 101 ve sloupci 1 "
                          "nelze uložit v kódování Windows-1250."_s);
    QCOMPARE(said.at(100),
             u"memorka-convert: in.csv: Dalších dvojic, které výstup nemůže uložit: 50."_s);
    QCOMPARE(said.at(101), u"memorka-convert: in.csv: Nic nebylo zapsáno: dvojic se slovy, která "
                           "výstup nemůže uložit: 150 (volba --skip je vynechá)."_s);

    // This run writes the same output without --force, which works because the refused run before
    // it left no out.vcb. With --skip the exit code is that of a full conversion, and the last
    // line of the errors tells how many pairs were left out.
    const Conversion skipped = convert({u"--skip"_s, u"in.csv"_s, u"out.vcb"_s});
    QCOMPARE(skipped.code, int(Convert::Converted));
    QCOMPARE(skipped.errors.split(u'\n', Qt::SkipEmptyParts).last(),
             u"memorka-convert: in.csv: Vynecháno dvojic, které výstup nemůže uložit: 150."_s);
    QCOMPARE(readFile(u"out.vcb"_s),
             dictionaryBytes(dictionary(firstDefault, secondDefault, {u"pes|dog"_s})));
}

// A row gives the input file, its bytes, the arguments, the exit code and the message. The code is
// 2 for a command line or format that cannot be used, 3 for an input that cannot be read and 4 for
// an output that cannot be written.
void ConvertTest::errors_data()
{
    errorColumns();

    const QByteArray none;
    const QStringList in{u"in.csv"_s, u"out.vcb"_s};
    QTest::addRow("missing input")
        << u"in.csv"_s << none << in << 3 << u"memorka-convert: in.csv: File not found."_s;
    // A missing folder on the way to the file is told apart from a missing file: the text is
    // "Invalid filename" here and "File not found" in the row above.
    QTest::addRow("missing folder")
        << u"in.csv"_s << none << QStringList{u"no/in.csv"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: no/in.csv: Invalid filename."_s;
    // The folder's name has no extension, so without --from=csv the run would end with code 2 at
    // the format, as the row with the output "out" does, before the folder was opened.
    QTest::addRow("a folder as input")
        << u"in.csv"_s << none << QStringList{u"slovnik"_s, u"out.vcb"_s, u"--from=csv"_s} << 3
        << u"memorka-convert: slovnik: File access denied."_s;
    QTest::addRow("unknown input extension")
        << u"in.doc"_s << QByteArray("a;b") << QStringList{u"in.doc"_s, u"out.vcb"_s} << 2
        << u"memorka-convert: in.doc: Formát souboru in.doc nelze poznat podle přípony: použijte "
           ".vcb, .csv, .tsv, .txt nebo .kvtml, nebo volbu --from či --to."_s;
    QTest::addRow("unknown output extension")
        << u"in.csv"_s << QByteArray("a;b") << QStringList{u"in.csv"_s, u"out"_s} << 2
        << u"memorka-convert: out: Formát souboru out nelze poznat podle přípony: použijte .vcb, "
           ".csv, .tsv, .txt nebo .kvtml, nebo volbu --from či --to."_s;
    QTest::addRow("Anki text out")
        << u"in.csv"_s << QByteArray("a;b") << QStringList{u"in.csv"_s, u"out.txt"_s} << 2
        << u"memorka-convert: out.txt: Do formátu txt převádět nelze: "
           "výstup je vcb, csv nebo kvtml."_s;
    // The ending .gz is recognised in either case and has its own message, instead of the one for
    // an unknown extension.
    for (const QString &name : {u"out.kvtml.gz"_s, u"out.vcb.GZ"_s})
        QTest::addRow("compressed output %s", qPrintable(name))
            << u"in.csv"_s << QByteArray("a;b") << QStringList{u"in.csv"_s, name} << 2
            << u"memorka-convert: %1: Komprimovaný výstup (.gz) zapsat nelze: zadejte název bez "
               ".gz."_s.arg(name);
    // The row holds just the first line of what is printed. That the help follows a wrong option
    // is checked in helpNamesOptionsAndExitCodes().
    QTest::addRow("bad option") << u"in.csv"_s << QByteArray("a;b")
                                << QStringList{u"-x"_s, u"in.csv"_s, u"out.vcb"_s} << 2
                                << u"memorka-convert: Neznámá volba „-x“."_s;
    QTest::addRow("output folder missing")
        << u"in.csv"_s << QByteArray("a;b") << QStringList{u"in.csv"_s, u"no/out.vcb"_s} << 4
        << u"memorka-convert: no/out.vcb: Invalid filename."_s;
    // The input is named as the output too, so the output surely exists. The same with --force is
    // allowed and is tested in ontoItself().
    QTest::addRow("output exists") << u"in.csv"_s << QByteArray("a;b")
                                   << QStringList{u"in.csv"_s, u"in.csv"_s, u"--to=csv"_s} << 4
                                   << u"memorka-convert: in.csv: Soubor in.csv už existuje: "
                                      "přepíše ho jen volba --force."_s;
}

void ConvertTest::errors()
{
    checkError();
}

void ConvertTest::roundTrips_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("throughKvtml");

    QTest::addRow("words") << dictionary(u"Česky"_s, u"Anglicky"_s,
                                         {u"pes|dog"_s, u"žluťoučký kůň|yellow horse"_s})
                           << true;
    QTest::addRow("no words") << dictionary(u"cs"_s, u"en"_s, {}) << true;
    QTest::addRow("empty words and names")
        << dictionary(QString(), QString(), {u"|"_s, u"a|"_s, u"|b"_s}) << true;
    // These words hold what a format could take for its own syntax: separators, quotes and tabs
    // for the tables, tags and entities for KVTML, and spaces at the ends that a reader might
    // trim.
    QTest::addRow("separators, quotes, spaces, markup")
        << dictionary(u"a;b,c"_s, u"\"d\"\te"_s,
                      {u" lead|trail "_s, u"a;b|c,d"_s, u"\"q\"|it's"_s, u"<b>&amp;</b>|\ttab"_s,
                       u"#tag|[sound:x]"_s, u"=1+1|-"_s})
        << true;
    QStringList everyCharacter;
    // The counter is an int because 0x100, where the loop stops, does not fit in a byte. It gives
    // 224 pairs, one for each byte from 0x20 to 0xFF, read as Windows-1250.
    for (int byte = 0x20; byte < 0x100; ++byte)
        everyCharacter.append(CodePage::decode(QByteArray(1, char(byte))) + u"|x"_s);
    QTest::addRow("every character from space on")
        << dictionary(u"cs"_s, u"en"_s, everyCharacter) << true;
    QStringList controls;
    // Of the 31 values from 1 to 31 three are left out, so 28 pairs remain. Carriage return and
    // line feed end a line and could not stand inside a word.
    for (int byte = 1; byte < 0x20; ++byte)
        if (byte != '\r' && byte != '\n' && byte != 0x1a)
            controls.append(u"a"_s + QChar(byte) + u"|x"_s);
    // KVTML is XML, and XML 1.0 has no way to write most control characters, so this row goes
    // through the two table formats alone.
    QTest::addRow("control characters") << dictionary(u"cs"_s, u"en"_s, controls) << false;
}

void ConvertTest::roundTrips()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, throughKvtml);

    const WorkFolder folder;
    const QByteArray original = dictionaryBytes(lines);
    folder.writeDictionary(u"d"_s, original);
    struct Way
    {
        QString file;
        QStringList back;
    };
    // The tables carry the language names in their first row, and --header makes the way back read
    // them as names. Without it that row would be taken as a pair of words and the default names
    // used.
    QList<Way> ways{{u"d.csv"_s, {u"--header"_s}}, {u"d.tsv"_s, {u"--header"_s}}};
    if (throughKvtml)
        ways.append({u"d.kvtml"_s, {}});
    for (const Way &way : ways) {
        const Conversion out = convert({u"slovnik/d.vcb"_s, way.file});
        QCOMPARE(out.errors, QString());
        QCOMPARE(out.code, 0);
        const Conversion back = convert(way.back + QStringList{way.file, u"slovnik/back.vcb"_s});
        QCOMPARE(back.errors, QString());
        QCOMPARE(back.code, 0);
        QCOMPARE(folder.readDictionary(u"back"_s), original);
        // The next way writes the same file without --force and would be refused if it still
        // existed.
        QFile::remove(u"slovnik/back.vcb"_s);
    }
}

void ConvertTest::forceReplacesOnlyWithACompleteFile()
{
    const WorkFolder folder;
    const QByteArray old = dictionaryBytes(dictionary(u"cs"_s, u"en"_s, {u"starý|old"_s}));
    folder.writeDictionary(u"d"_s, old);
    writeFile(u"bad.csv"_s, u"pes;dog\r\ntête;head\r\n"_s.toUtf8());
    writeFile(u"good.csv"_s, u"pes;dog\r\n"_s.toUtf8());

    // Three runs on one old dictionary: without --force it is refused as existing, with --force a
    // bad input leaves it untouched, and with --force a good input replaces it. The order matters,
    // as the last run changes the file that the first two compare.
    QCOMPARE(convert({u"good.csv"_s, u"slovnik/d.vcb"_s}).code, int(Convert::OutputError));
    QCOMPARE(folder.readDictionary(u"d"_s), old);
    QCOMPARE(convert({u"--force"_s, u"bad.csv"_s, u"slovnik/d.vcb"_s}).code, int(Convert::Refused));
    QCOMPARE(folder.readDictionary(u"d"_s), old);
    // The refused run must also leave no half-written file beside the old one.
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{u"d.vcb"_s});
    QCOMPARE(convert({u"--force"_s, u"good.csv"_s, u"slovnik/d.vcb"_s}).code,
             int(Convert::Converted));
    QCOMPARE(folder.readDictionary(u"d"_s),
             dictionaryBytes(dictionary(firstDefault, secondDefault, {u"pes|dog"_s})));
}

void ConvertTest::endedBySignal_data()
{
    QTest::addColumn<QString>("signal");
    for (const QString &signal : TestSystem::endingSignals())
        QTest::addRow("%s", qPrintable(signal)) << signal;
    // On a system without such signals one empty row is added, so that the test runs once and
    // reports why it is skipped.
    if (TestSystem::endingSignals().isEmpty())
        QTest::addRow("none") << QString();
}

// A conversion ended from outside leaves the old output as it was and nothing else: neither
// the new file beside it nor one in the temporary folder.
void ConvertTest::endedBySignal()
{
    QFETCH(QString, signal);
    if (signal.isEmpty())
        QSKIP("the system has no such signals");
    const WorkFolder folder;
    const QByteArray old = dictionaryBytes(dictionary(u"cs"_s, u"en"_s, {u"starý|old"_s}));
    folder.writeDictionary(u"d"_s, old);
    QByteArray rows;
    // The input must be large enough for the conversion to be still running when the signal is
    // sent. These rows make about 9.4 million bytes; with far fewer the check for "ended too soon"
    // below could fail on a fast machine.
    for (int k = 0; k < 500'000; ++k)
        rows += "slovo " + QByteArray::number(k) + ";word\r\n";
    writeFile(u"in.csv"_s, rows);
    QVERIFY(QDir().mkdir(u"temporary"_s));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program's temporary files go to a folder of the test's own, which can be listed
    // afterwards. The path is absolute, and the environment must be set before the process starts.
    // The other variables are kept from the system.
    environment.insert(u"TMPDIR"_s, QDir::current().absoluteFilePath(u"temporary"_s));
    process.setProcessEnvironment(environment);
    TestSystem::startWithDefaultSignals(process, QStringLiteral(MEMORKA_CONVERT_PROGRAM),
                                        {u"--force"_s, u"in.csv"_s, u"slovnik/d.vcb"_s});
    QVERIFY(process.waitForStarted());
    // The new file beside the old one shows that the conversion is under way.
    const QDir dictionaries(u"slovnik"_s);
    // The wait also ends when the process does, otherwise a conversion that failed early would
    // hang the test. qWait() handles events, which lets QProcess notice the end. The Hidden filter
    // is needed because a name that starts with a dot is hidden on Unix.
    while (process.state() == QProcess::Running &&
           dictionaries.entryList({u".memorka-*"_s}, QDir::Files | QDir::Hidden).isEmpty())
        QTest::qWait(1);
    QVERIFY2(process.state() == QProcess::Running, "the conversion ended too soon");
    QVERIFY(TestSystem::sendSignal(process, signal));
    QVERIFY(process.waitForFinished());
    // CrashExit means that the signal itself ended the process. A program that caught it, tidied
    // up and then returned an exit code would fail here, even with the files in order.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{u"d.vcb"_s});
    QCOMPARE(folder.readDictionary(u"d"_s), old);
    QCOMPARE(QDir(u"temporary"_s)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
}

void ConvertTest::ontoItself_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("dictionary") << u"d.vcb"_s << QStringList();
    // The first row of the CSV file holds the language names. Without --header it would be read as
    // a pair of words, and the file would not come back the same.
    QTest::newRow("CSV") << u"d.csv"_s << QStringList{u"--header"_s};
    QTest::newRow("KVTML") << u"d.kvtml"_s << QStringList();
}

// A file converted onto itself with --force comes back the same: the input is closed before
// the output takes its place.
void ConvertTest::ontoItself()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    const WorkFolder folder;
    folder.writeDictionary(u"d"_s, dictionaryBytes(dictionary(u"Česky"_s, u"Anglicky"_s,
                                                              {u"pes|dog"_s, u"žába|frog"_s})));
    const QString dictionaryPath = u"slovnik/d.vcb"_s;
    const QString path = file.endsWith(u".vcb"_s) ? dictionaryPath : file;
    // The CSV and KVTML files do not exist yet, so they are first made from the dictionary. The
    // dictionary row uses the file in slovnik as it was written.
    if (path != dictionaryPath)
        QCOMPARE(convert({dictionaryPath, path}).code, int(Convert::Converted));
    const QByteArray before = readFile(path);
    const Conversion result = convert(options + QStringList{u"--force"_s, path, path});
    QCOMPARE(result.errors, QString());
    QCOMPARE(result.code, int(Convert::Converted));
    QCOMPARE(readFile(path), before);
}

void ConvertTest::namesThatAreNotUtf8_data()
{
    QTest::addColumn<QByteArray>("input");  // as the command line gives it
    QTest::addColumn<QByteArray>("output"); // the same
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("inputRefused");

    // No file of this name is created, yet the expected text is "Invalid filename" and not "File
    // not found": the name is refused before anything is looked for.
    QTest::addRow("an input in Windows-1250")
        << QByteArray("\xe8\xed.csv") << QByteArray("out.vcb") << int(Convert::InputError) << true;
    QTest::addRow("an output with a stray byte")
        << QByteArray("in.csv") << QByteArray("o\xff.vcb") << int(Convert::OutputError) << false;
    QTest::addRow("an output cut inside a character")
        << QByteArray("in.csv") << QByteArray("o\xc5.vcb") << int(Convert::OutputError) << false;
    QTest::addRow("an output with an overlong form")
        << QByteArray("in.csv") << QByteArray("o\xc0\xae.vcb") << int(Convert::OutputError)
        << false;
    QTest::addRow("UTF-8 is taken")
        << u"in.csv"_s.toUtf8() << u"kůň.vcb"_s.toUtf8() << int(Convert::Converted) << false;
}

// A file name that is no UTF-8 is refused as "Invalid filename", as one with a lone
// surrogate is: read as U+FFFD, an existing file would not be found, and two names would
// write one file.
void ConvertTest::namesThatAreNotUtf8()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(int, code);
    QFETCH(bool, inputRefused);

    const WorkFolder folder;
    writeFile(u"in.csv"_s, "pes;dog\r\n");
    const QString names[] = {FileSystem::decodeArgument(input), FileSystem::decodeArgument(output)};
    const Conversion result = convert({names[0], names[1]});
    QCOMPARE(result.code, code);
    if (code == int(Convert::Converted)) {
        QCOMPARE(result.errors, QString());
        QCOMPARE(readFile(names[1]),
                 dictionaryBytes(dictionary(firstDefault, secondDefault, {u"pes|dog"_s})));
        return;
    }
    // The message must name the file that was refused, the input or the output, and nothing else
    // may be printed.
    QCOMPARE(result.errors,
             u"memorka-convert: "_s + names[inputRefused ? 0 : 1] + u": Invalid filename.\n"_s);
    // No output may appear, even under a changed name. The filter takes files and not folders, so
    // slovnik does not show up in the list.
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{u"in.csv"_s});
}

void ConvertTest::inputsThatAreNoFiles_data()
{
    QTest::addColumn<QString>("kind"); // what slovnik/lekce1.vcb is, or empty
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");

    const QString lesson = u"slovnik/lekce1.vcb"_s;
    // Of the kinds that the test system knows, the rows take those that concern reading and are
    // refused when the file is opened. They share one path, where the test puts the object of its
    // row.
    for (const TestSystem::HostileKind &kind : TestSystem::hostileKinds()) {
        if (kind.read && kind.refusedAtOpening)
            QTest::addRow("%s", qPrintable(kind.kind)) << kind.kind << lesson << kind.error;
    }
    // Here the name itself is refused, so kind stays empty and the test creates nothing at the
    // path.
    for (const TestSystem::RefusedName &name : TestSystem::refusedNames()) {
        QTest::addRow("name %s", qPrintable(name.name))
            << QString() << u"slovnik/"_s + name.name + u".vcb"_s << name.error;
    }
}

// Spreadsheets and KVTML files are read as the programs read dictionaries: only regular files,
// at once, with the system's text for what is in the way.
void ConvertTest::inputsThatAreNoFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QString, error);
    const WorkFolder folder;
    // Declared after the folder, the object is destroyed before it. It must also outlive both
    // conversions, so it cannot be a local of the block that creates it.
    std::optional<TestSystem::HostileNode> hostile;
    if (!kind.isEmpty()) {
        hostile.emplace(folder, kind);
        if (!hostile->failure().isEmpty())
            QSKIP(qPrintable(hostile->failure()));
    }
    // The path ends in .vcb, so --from is needed to send it to the readers of the other formats.
    // Both must give the same code and text.
    for (const QString &format : {u"csv"_s, u"kvtml"_s}) {
        const Conversion result = convert({u"--from"_s, format, path, u"out.vcb"_s});
        QCOMPARE(result.code, int(Convert::InputError));
        QCOMPARE(result.errors, u"memorka-convert: "_s + path + u": "_s + error + u'\n');
    }
    QVERIFY(!QFile::exists(u"out.vcb"_s));
}

void ConvertTest::helpNamesOptionsAndExitCodes()
{
    // Asked for alone, the help needs no files and counts as success, though other command lines
    // must name exactly two. It goes to the normal output, with nothing on the error output.
    const Conversion help = convert({u"--help"_s});
    QCOMPARE(help.code, int(Convert::Converted));
    QCOMPARE(help.errors, QString());
    QVERIFY(help.out.startsWith(u"Použití: memorka-convert [volby] VSTUP VÝSTUP\n"_s));
    for (const QString &option : {u"--from"_s, u"--to"_s, u"--separator"_s, u"--columns"_s,
                                  u"--header"_s, u"--skip"_s, u"--force"_s})
        QVERIFY2(help.out.contains(option), qPrintable(option));
    QVERIFY(help.out.contains(u"Návratové kódy: 0 převedeno, 1 slova"_s));
    // Each line fits an 80-column console, which moves on to the next line after the 80th
    // character and so shows a line of 80 as two.
    for (const QString &line : help.out.split(u'\n'))
        QVERIFY2(line.size() < 80, qPrintable(line));

    // A wrong command line says what is wrong, then the same help, on the error output.
    const Conversion wrong = convert({u"--bogus"_s, u"a"_s, u"b"_s});
    QCOMPARE(wrong.code, int(Convert::UsageError));
    QCOMPARE(wrong.out, QString());
    QCOMPARE(wrong.errors, u"memorka-convert: Neznámá volba „--bogus“.\n"_s + help.out);
}

QTEST_GUILESS_MAIN(ConvertTest)
#include "tst_convert.moc"
