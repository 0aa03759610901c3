// memorka-convert: its command line, the formats in and out, the refusals with their place,
// the errors with their exit codes, and the round trips that give a dictionary back.
#include "common/codepage.h"
#include "convert/anki.h"
#include "convert/csvparser.h"
#include "convert/options.h"
#include "convert/textinput.h"
#include "system/apperror.h"
#include "system/filesystem.h"
#include "tests/convertsupport.h"
#include "tests/testsupport.h"
#include "tests/testsystem.h"

#include <QDir>
#include <QProcess>
#include <QStringEncoder>
#include <QTest>

#include <zlib.h>

using namespace Qt::StringLiterals;

class ConvertTest : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void csvRecords_data();
    void csvRecords();
    void csvRecordsInAnyPieces_data();
    void csvRecordsInAnyPieces();
    void separatorDetection_data();
    void separatorDetection();
    void utf8Validation_data();
    void utf8Validation();
    void ankiFields_data();
    void ankiFields();
    void intoDictionary_data();
    void intoDictionary();
    void refusals_data();
    void refusals();
    void manyRefusalsAreListedThenCounted();
    void errors_data();
    void errors();
    void roundTrips_data();
    void roundTrips();
    void throughKvtmlAndBack_data();
    void throughKvtmlAndBack();
    void compressedDictionaryIsReadAsAStream_data();
    void compressedDictionaryIsReadAsAStream();
    void temporaryFolderIsNamed();
    void kvtmlLocales_data();
    void kvtmlLocales();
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

namespace {
const QString firstDefault = u"První jazyk"_s;
const QString secondDefault = u"Druhý jazyk"_s;

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// The bytes of a gzip file that holds `bytes`.
QByteArray gzip(const QByteArray &bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("zlib cannot deflate");
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("zlib did not finish");
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The temporary folder is a file, in which nothing can be made, while the object lives.
class TemporaryFolderMissing
{
public:
    TemporaryFolderMissing()
    {
        const QString missing = QDir::current().absoluteFilePath(u"no-temporary-folder"_s);
        writeFile(missing, "a file");
        for (const char *name : names) {
            m_saved.append(qgetenv(name));
            qputenv(name, QDir::toNativeSeparators(missing).toLocal8Bit());
        }
        m_active = QDir::cleanPath(QDir::tempPath()) == missing;
        m_path = missing;
    }
    ~TemporaryFolderMissing()
    {
        for (qsizetype k = 0; k < m_saved.size(); ++k) {
            if (m_saved[k].isNull())
                qunsetenv(names[k]);
            else
                qputenv(names[k], m_saved[k]);
        }
        QFile::remove(m_path);
    }
    TemporaryFolderMissing(const TemporaryFolderMissing &) = delete;
    TemporaryFolderMissing &operator=(const TemporaryFolderMissing &) = delete;

    bool active() const { return m_active; }

private:
    static constexpr const char *names[] = {"TMPDIR", "TMP", "TEMP"};
    QList<QByteArray> m_saved;
    QString m_path;
    bool m_active = false;
};

// A KVTML 2 document with the identifiers' names and the entries' inner XML.
QByteArray kvtml(const QStringList &languages, const QStringList &entries)
{
    QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
                  "<kvtml version=\"2.0\">\n<identifiers>\n"_s;
    for (int id = 0; id < languages.size(); ++id)
        xml += u"<identifier id=\"%1\"><name>%2</name></identifier>\n"_s.arg(id).arg(languages[id]);
    xml += u"</identifiers>\n<entries>\n"_s;
    for (int id = 0; id < entries.size(); ++id)
        xml += u"<entry id=\"%1\">%2</entry>\n"_s.arg(id).arg(entries[id]);
    xml += u"</entries>\n</kvtml>\n"_s;
    return xml.toUtf8();
}

QString translation(int id, const QString &text)
{
    return u"<translation id=\"%1\"><text>%2</text></translation>"_s.arg(id).arg(text);
}

QString pair(const QString &first, const QString &second)
{
    return translation(0, first) + translation(1, second);
}

// A dictionary's lines: the languages and the pairs as "first|second".
QStringList dictionary(const QString &first, const QString &second, const QStringList &pairs)
{
    QStringList firstBlock{first}, secondBlock{second};
    for (const QString &pair : pairs) {
        firstBlock.append(pair.section(u'|', 0, 0));
        secondBlock.append(pair.section(u'|', 1));
    }
    return firstBlock + QStringList{u"---"_s} + secondBlock + QStringList{u"---"_s};
}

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

void ConvertTest::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("parsed"); // input, output, separator, columns, flags

    QTest::addRow("two files") << QStringList{u"a.csv"_s, u"b.vcb"_s} << QString()
                               << u"a.csv b.vcb - -1,-1 "_s;
    QTest::addRow("every option") << QStringList{u"--separator"_s, u"tab"_s,    u"--columns=B,3"_s,
                                                 u"--header"_s,    u"--skip"_s, u"--force"_s,
                                                 u"a.txt"_s,       u"b.vcb"_s}
                                  << QString() << u"a.txt b.vcb \t 1,2 hsf"_s;
    QTest::addRow("letters past Z")
        << QStringList{u"--columns"_s, u"AA,a"_s, u"a"_s, u"b"_s} << QString() << u"a b - 26,0 "_s;
    QTest::addRow("separator as itself")
        << QStringList{u"--separator=|"_s, u"a"_s, u"b"_s} << QString() << u"a b | -1,-1 "_s;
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
    if (!error.isEmpty())
        return;
    const Convert::Options &options = result.options;
    const QString flags = QString(options.header ? u"h"_s : QString()) +
                          (options.skip ? u"s"_s : QString()) +
                          (options.force ? u"f"_s : QString());
    QCOMPARE(u"%1 %2 %3 %4,%5 %6"_s
                 .arg(options.input, options.output,
                      options.separator.isNull() ? u"-"_s : QString(options.separator))
                 .arg(options.firstColumn)
                 .arg(options.secondColumn)
                 .arg(flags),
             parsed);
}

void ConvertTest::csvRecords_data()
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

void ConvertTest::csvRecords()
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

void ConvertTest::csvRecordsInAnyPieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("quotes, CR LF, CR") << u"\"a\"\"\r\nb\";c\r\nd;\"e\"\r\rf;g\r\n"_s;
    QTest::addRow("no line end at the end") << u"x;\"y\"\ry;z"_s;
}

void ConvertTest::csvRecordsInAnyPieces()
{
    QFETCH(QString, text);
    const QStringList whole = describe(parse(text, u';'));
    for (qsizetype cut = 1; cut < text.size(); ++cut)
        QCOMPARE(describe(parse(text, u';', {cut})), whole);
    for (qsizetype cut = 1; cut + 1 < text.size(); ++cut)
        QCOMPARE(describe(parse(text, u';', {cut, cut + 1})), whole);
}

void ConvertTest::separatorDetection_data()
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

void ConvertTest::separatorDetection()
{
    QFETCH(QString, firstRecord);
    QFETCH(QString, separator);
    Csv::FirstRecord record;
    record.feed(firstRecord);
    const QChar found = record.separator();
    QCOMPARE(found.isNull() ? QString() : QString(found), separator);
}

void ConvertTest::utf8Validation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    QTest::addRow("ASCII") << QByteArray("abc") << true;
    QTest::addRow("Czech") << u"žluťoučký kůň"_s.toUtf8() << true;
    QTest::addRow("four bytes") << u"\U0001F600"_s.toUtf8() << true;
    QTest::addRow("Windows-1250") << CodePage::encode(u"kůň"_s) << false;
    QTest::addRow("cut sequence") << QByteArray("a\xc5") << false;
    QTest::addRow("stray continuation") << QByteArray("a\x80z") << false;
    QTest::addRow("overlong") << QByteArray("\xc0\xaf") << false;
    QTest::addRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::addRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
}

void ConvertTest::utf8Validation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        QStringDecoder decoder(QStringConverter::Utf8);
        const QString first = decoder.decode(bytes.left(cut));
        const QString second = decoder.decode(bytes.mid(cut));
        QCOMPARE(!decoder.hasError() && !Convert::endsCut(decoder), valid);
    }
}

void ConvertTest::ankiFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("text");

    QTest::addRow("tags") << u"<b>pes</b> <i>(m.)</i>"_s << true << u"pes (m.)"_s;
    QTest::addRow("br as a space") << u"one<br>two<br />three"_s << true << u"one two three"_s;
    QTest::addRow("div as a space") << u"<div>one</div><div>two</div>"_s << true << u"one two"_s;
    QTest::addRow("white space as HTML shows it") << u"  a \n\t b  "_s << true << u"a b"_s;
    QTest::addRow("entities") << u"a&nbsp;b &amp; &lt;c&gt; &#269;&#x159;"_s << true
                              << u"a\u00a0b & <c> čř"_s;
    QTest::addRow("unknown entity stays") << u"&bogus; &#xZZ;"_s << true << u"&bogus; &#xZZ;"_s;
    QTest::addRow("sound dropped") << u"dog [sound:dog.mp3]"_s << true << u"dog"_s;
    QTest::addRow("sound dropped in plain text") << u"dog [sound:dog.mp3]"_s << false << u"dog"_s;
    QTest::addRow("image dropped") << u"<img src=\"x.png\">cat"_s << true << u"cat"_s;
    QTest::addRow("a lone < stays") << u"a < b"_s << true << u"a < b"_s;
    QTest::addRow("plain text keeps tags") << u"<b>x</b>&amp;"_s << false << u"<b>x</b>&amp;"_s;
}

void ConvertTest::ankiFields()
{
    QFETCH(QString, field);
    QFETCH(bool, html);
    QFETCH(QString, text);
    QCOMPARE(Anki::plainText(field, html), text);
}

void ConvertTest::intoDictionary_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("lines");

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
    QTest::addRow("Anki: headers, HTML, tags column")
        << u"deck.txt"_s
        << utf8(u"#separator:tab\n#html:true\n#tags column:3\n"
                "<b>pes</b>\tdog&nbsp;[sound:dog.mp3]\tanimals\n"
                "kůň<br>(m.)\t\"horse; steed\"\tanimals\n"_s)
        << QStringList()
        << dictionary(firstDefault, secondDefault,
                      {u"pes|dog\u00a0"_s, u"kůň (m.)|horse; steed"_s});
    QTest::addRow("Anki: metadata columns before the words, #columns names them")
        << u"deck.txt"_s
        << utf8(u"#separator:Comma\n#guid column:1\n#notetype column:2\n"
                "#columns:guid,type,Czech,English\n"
                "g1,Basic,pes,dog\n"_s)
        << QStringList() << dictionary(u"Czech"_s, u"English"_s, {u"pes|dog"_s});
    QTest::addRow("Anki: plain text")
        << u"deck.txt"_s << utf8(u"#html:false\n<pes>\tdog [sound:a.mp3]\n"_s) << QStringList()
        << dictionary(firstDefault, secondDefault, {u"<pes>|dog"_s});
    // A header line ends as any line does.
    for (const auto &[name, end] : {std::pair(u"CR LF"_s, u"\r\n"_s), std::pair(u"LF"_s, u"\n"_s),
                                    std::pair(u"a lone CR"_s, u"\r"_s)})
        QTest::addRow("Anki: headers ended by %s", qPrintable(name))
            << u"deck.txt"_s
            << utf8(u"#separator:tab"_s + end + u"#html:false"_s + end +
                    u"#columns:Czech\tEnglish"_s + end + u"<pes>\tdog"_s + end)
            << QStringList() << dictionary(u"Czech"_s, u"English"_s, {u"<pes>|dog"_s});
    QTest::addRow("KVTML") << u"in.kvtml"_s
                           << kvtml(
                                  {u"Česky"_s, u"English"_s},
                                  {pair(u"pes"_s, u"dog"_s), pair(u"a &amp; b"_s, u"&lt;c&gt;"_s)})
                           << QStringList()
                           << dictionary(u"Česky"_s, u"English"_s, {u"pes|dog"_s, u"a & b|<c>"_s});
    QTest::addRow("KVTML: missing and empty sides stay in step")
        << u"in.kvtml"_s
        << kvtml({u"cs"_s, u"en"_s},
                 {translation(1, u"only second"_s), translation(0, u"only first"_s),
                  pair(QString(), u"x"_s), QString(), pair(u"pes"_s, u"dog"_s)})
        << QStringList()
        << dictionary(u"cs"_s, u"en"_s,
                      {u"|only second"_s, u"only first|"_s, u"|x"_s, u"|"_s, u"pes|dog"_s});
    QTest::addRow("KVTML: --columns picks identifiers, other elements skipped")
        << u"in.kvtml"_s
        << kvtml({u"cs"_s, u"de"_s, u"en"_s},
                 {translation(0, u"pes"_s) + u"<comment>x</comment>"_s + translation(1, u"Hund"_s) +
                  u"<translation id=\"2\"><pronunciation>d</pronunciation><text>dog</text>"
                  "</translation>"_s})
        << QStringList{u"--columns=3,1"_s} << dictionary(u"en"_s, u"cs"_s, {u"dog|pes"_s});
    QTest::addRow("KVTML: --columns names one language twice")
        << u"in.kvtml"_s << kvtml({u"cs"_s, u"en"_s}, {pair(u"pes"_s, u"dog"_s)})
        << QStringList{u"--columns=2,2"_s} << dictionary(u"en"_s, u"en"_s, {u"dog|dog"_s});
    QTest::addRow("KVTML: the text of elements inside a text is kept")
        << u"in.kvtml"_s
        << kvtml({u"cs"_s, u"en"_s}, {pair(u"p<b>e</b>s"_s, u"<i>d<u>o</u></i>g<br/>"_s)})
        << QStringList() << dictionary(u"cs"_s, u"en"_s, {u"pes|dog"_s});
    // Nothing but a start tag has attributes.
    const QString equals = QString(150, u'=');
    QTest::addRow("KVTML: '=' in text, values, comments, CDATA and the DOCTYPE")
        << u"in.kvtml"_s
        << kvtml({u"cs"_s, u"en"_s}, {pair(equals + u"<!-- a='b' "_s + equals + u" -->"_s,
                                           u"<![CDATA[<a b='c' "_s + equals + u">]]>"_s) +
                                      u"<?pi "_s + equals + u"?><x v=\""_s + equals + u"\"/>"_s})
               .replace("kvtml2.dtd\">",
                        "kvtml2.dtd\" [<!-- ' -->\n<!ENTITY e \"" + equals.toLatin1() + "\">\n]>")
        << QStringList()
        << dictionary(u"cs"_s, u"en"_s, {equals + u"|<a b='c' "_s + equals + u">"_s});
    QString hundred;
    for (int k = 0; k < 100; ++k)
        hundred += u" a%1='='"_s.arg(k);
    QTest::addRow("KVTML: an element of 100 attributes")
        << u"in.kvtml"_s
        << kvtml({u"cs"_s, u"en"_s}, {u"<x"_s + hundred + u"/>"_s + pair(u"pes"_s, u"dog"_s)})
        << QStringList() << dictionary(u"cs"_s, u"en"_s, {u"pes|dog"_s});
    QTest::addRow("KVTML, gzip") << u"in.kvtml"_s
                                 << gzip(kvtml({u"cs"_s, u"en"_s}, {pair(u"kůň"_s, u"horse"_s)}))
                                 << QStringList() << dictionary(u"cs"_s, u"en"_s, {u"kůň|horse"_s});
    QTest::addRow("KVTML, gzip, named .kvtml.gz")
        << u"in.kvtml.gz"_s << gzip(kvtml({u"cs"_s, u"en"_s}, {pair(u"kůň"_s, u"horse"_s)}))
        << QStringList() << dictionary(u"cs"_s, u"en"_s, {u"kůň|horse"_s});
    QTest::addRow("CSV, gzip, Windows-1250: read twice")
        << u"in.csv"_s << gzip(CodePage::encode(pets)) << QStringList() << petsDefault;
    QStringList manyEntries, manyPairs;
    for (int k = 0; k < 500; ++k) {
        manyEntries.append(pair(u"pes %1"_s.arg(k), u"dog"_s));
        manyPairs.append(u"pes %1|dog"_s.arg(k));
    }
    QTest::addRow("KVTML, gzip, more than a piece")
        << u"in.kvtml"_s << gzip(kvtml({u"cs"_s, u"en"_s}, manyEntries)) << QStringList()
        << dictionary(u"cs"_s, u"en"_s, manyPairs);
    const QStringList czech = dictionary(u"Česky"_s, u"Anglicky"_s, {u"kůň|horse"_s, u"|"_s});
    QTest::addRow("dictionary, gzip")
        << u"in.vcb"_s << gzip(dictionaryBytes(czech)) << QStringList() << czech;
    QTest::addRow("a quote inside the first line's unquoted field")
        << u"in.csv"_s << utf8(u"5\" disk;x\r\nb;c\r\n"_s) << QStringList()
        << dictionary(firstDefault, secondDefault, {u"5\" disk|x"_s, u"b|c"_s});
    QTest::addRow("--from for another extension")
        << u"in.dat"_s << utf8(pets) << QStringList{u"--from=csv"_s} << petsDefault;
}

void ConvertTest::intoDictionary()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, options);
    QFETCH(QStringList, lines);

    const WorkFolder folder;
    writeFile(input, bytes);
    const Conversion result = convert(options + QStringList{input, u"slovnik/out.vcb"_s});
    QCOMPARE(result.errors, QString());
    QCOMPARE(result.code, int(Convert::Converted));
    QCOMPARE(result.out, u"Zapsáno dvojic: %1 do slovnik/out.vcb.\n"_s.arg((lines.size() - 4) / 2));
    QCOMPARE(folder.readDictionary(u"out"_s), dictionaryBytes(lines));
}

void ConvertTest::refusals_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    // What --skip writes: the dictionary's lines, or none when --skip does not help.
    QTest::addColumn<QStringList>("skipped");

    const auto csv = [](const QString &text) { return text.toUtf8(); };
    const QStringList petsLeft = dictionary(firstDefault, secondDefault, {u"pes|dog"_s});
    QTest::addRow("a character outside Windows-1250")
        << u"in.csv"_s << csv(u"pes;dog\r\ntête;head\r\n"_s) << u"out.vcb"_s
        << u"Znak „ê“ (U+00EA) na řádku 2 ve sloupci 1 nelze uložit v kódování Windows-1250"_s
        << petsLeft;
    QTest::addRow("an invisible character")
        << u"in.csv"_s << csv(u"pes;dog\r\nx;zero\u200bwidth\r\n"_s) << u"out.vcb"_s
        << u"Znak „\u200b“ (U+200B) na řádku 2 ve sloupci 2 nelze uložit v kódování Windows-1250"_s
        << petsLeft;
    QTest::addRow("a character past U+FFFF")
        << u"in.csv"_s << csv(u"pes;dog\r\nsmile;\U0001F600\r\n"_s) << u"out.vcb"_s
        << u"Znak „\U0001F600“ (U+1F600) na řádku 2 ve sloupci 2 nelze uložit v kódování "
           "Windows-1250"_s
        << petsLeft;
    QTest::addRow("a line break in a quoted field")
        << u"in.csv"_s << csv(u"pes;dog\r\n\"two\nlines\";x\r\n"_s) << u"out.vcb"_s
        << u"Znak U+000A na řádku 2 ve sloupci 1 nelze uložit do slovníku"_s << petsLeft;
    QTest::addRow("on the second line of a quoted field")
        << u"in.csv"_s << csv(u"pes;dog\r\nx;\"a\r\nfenêtre\"\r\n"_s) << u"out.vcb"_s
        << u"Znak U+000D na řádku 2 ve sloupci 2 nelze uložit do slovníku"_s << petsLeft;
    QTest::addRow("Ctrl-Z") << u"in.csv"_s << csv(u"pes;dog\r\na\u001ab;x\r\n"_s) << u"out.vcb"_s
                            << u"Znak U+001A na řádku 2 ve sloupci 1 nelze uložit do slovníku"_s
                            << petsLeft;
    QTest::addRow("the terminator as a word")
        << u"in.csv"_s << csv(u"pes;dog\r\ndash;---\r\n"_s) << u"out.vcb"_s
        << u"Slovo „---“ na řádku 2 ve sloupci 2 nelze uložit: ve slovníku ukončuje seznam"_s
        << petsLeft;
    QTest::addRow("a word too long")
        << u"in.csv"_s << csv(u"pes;dog\r\n"_s + QString(10001, u'x') + u";y\r\n"_s) << u"out.vcb"_s
        << u"Slovo nebo název jazyka má více než 10000 znaků a nelze je uložit (na řádku 2 ve "
           "sloupci 1)"_s
        << petsLeft;
    QTest::addRow("Anki: an entity outside Windows-1250")
        << u"in.txt"_s << csv(u"#separator:tab\npes\tdog\n<b>a</b>&#x1F600;\tx\n"_s) << u"out.vcb"_s
        << u"Znak „\U0001F600“ (U+1F600) na řádku 3 ve sloupci 1 nelze uložit v kódování "
           "Windows-1250"_s
        << petsLeft;
    QTest::addRow("Anki: lines after headers ended by CR LF and a lone CR")
        << u"in.txt"_s << csv(u"#separator:tab\r\n#html:false\rpes\tdog\ntête\tx\r"_s)
        << u"out.vcb"_s
        << u"Znak „ê“ (U+00EA) na řádku 4 ve sloupci 1 nelze uložit v kódování Windows-1250"_s
        << petsLeft;
    QTest::addRow("KVTML: entry and side")
        << u"in.kvtml"_s
        << kvtml({u"cs"_s, u"fr"_s}, {pair(u"pes"_s, u"chien"_s), pair(u"hlava"_s, u"tête"_s)})
        << u"out.vcb"_s
        << u"Znak „ê“ (U+00EA) v položce 2 (id „1“, řádek 10) v druhém jazyce nelze uložit v "
           "kódování Windows-1250"_s
        << dictionary(u"cs"_s, u"fr"_s, {u"pes|chien"_s});
    QTest::addRow("KVTML: a line break")
        << u"in.kvtml"_s
        << kvtml({u"cs"_s, u"en"_s}, {pair(u"a\nb"_s, u"x"_s), pair(u"pes"_s, u"dog"_s)})
        << u"out.vcb"_s
        << u"Znak U+000A v položce 1 (id „0“, řádek 9) v prvním jazyce nelze uložit do slovníku"_s
        << dictionary(u"cs"_s, u"en"_s, {u"pes|dog"_s});
    QTest::addRow("KVTML: a word too long")
        << u"in.kvtml"_s
        << kvtml({u"cs"_s, u"en"_s}, {pair(u"pes"_s, u"dog"_s), pair(u"x"_s, QString(10001, u'y'))})
        << u"out.vcb"_s
        << u"Slovo nebo název jazyka má více než 10000 znaků a nelze je uložit (v položce 2 (id "
           "„1“, řádek 10) v druhém jazyce)"_s
        << dictionary(u"cs"_s, u"en"_s, {u"pes|dog"_s});
    // A small file that unpacks to one text of 50 MB.
    QByteArray huge = kvtml({u"cs"_s, u"en"_s}, {pair(u"pes"_s, u"dog"_s), pair(u"@"_s, u"y"_s)});
    huge.replace("<text>@</text>", "<text>" + QByteArray(50'000'000, 'x') + "</text>");
    QTest::addRow("KVTML, gzip: a text of 50 MB")
        << u"in.kvtml"_s << gzip(huge) << u"out.vcb"_s
        << u"Slovo nebo název jazyka má více než 10000 znaků a nelze je uložit (v položce 2 (id "
           "„1“, řádek 10) v prvním jazyce)"_s
        << dictionary(u"cs"_s, u"en"_s, {u"pes|dog"_s});
    huge.clear();
    QTest::addRow("KVTML: a language name too long")
        << u"in.kvtml"_s << kvtml({u"cs"_s, QString(10001, u'e')}, {pair(u"pes"_s, u"dog"_s)})
        << u"out.vcb"_s
        << u"Slovo nebo název jazyka má více než 10000 znaků a nelze je uložit (v názvu druhého "
           "jazyka)"_s
        << QStringList();
    QTest::addRow("a language name: --skip cannot help")
        << u"in.kvtml"_s << kvtml({u"Português"_s, u"cs"_s}, {pair(u"chien"_s, u"pes"_s)})
        << u"out.vcb"_s
        << u"Znak „ê“ (U+00EA) v názvu prvního jazyka nelze uložit v kódování Windows-1250"_s
        << QStringList();
    QByteArray control = dictionaryBytes(dictionary(u"cs"_s, u"en"_s, {u"pes|dog"_s}));
    control.replace("dog", "d\x01g");
    QTest::addRow("a dictionary's control character in KVTML")
        << u"in.vcb"_s << control << u"out.kvtml"_s
        << u"Znak U+0001 na řádku 1 druhého seznamu slov nelze zapsat do souboru KVTML"_s
        << QStringList();
    QTest::addRow("a lone surrogate out to CSV")
        << u"in.csv"_s << QByteArray("\xff\xfep\0;\0d\0\r\0\n\0x\0;\0\0\xd8y\0\r\0\n\0", 24)
        << u"out.csv"_s << u"Znak U+D800 na řádku 2 ve sloupci 2 nelze zapsat v kódování UTF-8"_s
        << QStringList();
}

void ConvertTest::refusals()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QFETCH(QStringList, skipped);

    const WorkFolder folder;
    writeFile(input, bytes);
    const Conversion refused = convert({input, output});
    QCOMPARE(refused.code, int(Convert::Refused));
    const QStringList said = refused.errors.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(said.value(0), u"memorka-convert: %1: %2."_s.arg(input, message));
    QCOMPARE(said.size(), 2);
    QVERIFY2(said.at(1).contains(u"Nic nebylo zapsáno"_s), qPrintable(said.at(1)));
    QVERIFY2(!QFile::exists(output), "nothing is written");
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden).size(), 1);

    const Conversion withSkip = convert({u"--skip"_s, input, output});
    if (skipped.isEmpty() && output.endsWith(u".vcb")) {
        QCOMPARE(withSkip.code, int(Convert::Refused));
        QVERIFY(!QFile::exists(output));
        return;
    }
    QCOMPARE(withSkip.code, int(Convert::Converted));
    QCOMPARE(
        withSkip.errors.split(u'\n', Qt::SkipEmptyParts),
        (QStringList{u"memorka-convert: %1: %2."_s.arg(input, message),
                     u"memorka-convert: %1: Vynecháno dvojic, které výstup nemůže uložit: 1."_s.arg(
                         input)}));
    if (!skipped.isEmpty())
        QCOMPARE(readFile(output), dictionaryBytes(skipped));
}

void ConvertTest::manyRefusalsAreListedThenCounted()
{
    const WorkFolder folder;
    QString text = u"pes;dog\r\n"_s;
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

    const Conversion skipped = convert({u"--skip"_s, u"in.csv"_s, u"out.vcb"_s});
    QCOMPARE(skipped.code, int(Convert::Converted));
    QCOMPARE(skipped.errors.split(u'\n', Qt::SkipEmptyParts).last(),
             u"memorka-convert: in.csv: Vynecháno dvojic, které výstup nemůže uložit: 150."_s);
    QCOMPARE(readFile(u"out.vcb"_s),
             dictionaryBytes(dictionary(firstDefault, secondDefault, {u"pes|dog"_s})));
}

void ConvertTest::errors_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("bytes"); // null: no input file
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    const QByteArray none;
    const QStringList in{u"in.csv"_s, u"out.vcb"_s};
    QTest::addRow("missing input")
        << u"in.csv"_s << none << in << 3 << u"memorka-convert: in.csv: File not found."_s;
    QTest::addRow("missing folder")
        << u"in.csv"_s << none << QStringList{u"no/in.csv"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: no/in.csv: Invalid filename."_s;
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
    for (const QString &name : {u"out.kvtml.gz"_s, u"out.vcb.GZ"_s})
        QTest::addRow("compressed output %s", qPrintable(name))
            << u"in.csv"_s << QByteArray("a;b") << QStringList{u"in.csv"_s, name} << 2
            << u"memorka-convert: %1: Komprimovaný výstup (.gz) zapsat nelze: zadejte název bez "
               ".gz."_s.arg(name);
    QTest::addRow("bad option") << u"in.csv"_s << QByteArray("a;b")
                                << QStringList{u"-x"_s, u"in.csv"_s, u"out.vcb"_s} << 2
                                << u"memorka-convert: Neznámá volba „-x“."_s;
    QTest::addRow("empty") << u"in.csv"_s << QByteArray("") << in << 3
                           << u"memorka-convert: in.csv: Soubor je prázdný."_s;
    QTest::addRow("only a BOM and line ends")
        << u"in.csv"_s << QByteArray("\xef\xbb\xbf\r\n\r\n") << in << 3
        << u"memorka-convert: in.csv: Soubor je prázdný."_s;
    QTest::addRow("empty dictionary file")
        << u"in.vcb"_s << QByteArray("") << QStringList{u"in.vcb"_s, u"out.csv"_s} << 3
        << u"memorka-convert: in.vcb: Soubor je prázdný."_s;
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
    QTest::addRow("malformed XML")
        << u"in.kvtml"_s
        << QByteArray("<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">\n<identifiers>\n"
                      "</entries>\n</kvtml>\n")
        << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: in.kvtml: Chybný soubor KVTML na řádku 4: Opening and ending tag "
           "mismatch."_s;
    QTest::addRow("malformed XML after the entries")
        << u"in.kvtml"_s
        << kvtml({u"cs"_s, u"en"_s}, {pair(u"a"_s, u"b"_s)}).replace("</kvtml>", "<lessons>")
        << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: in.kvtml: Chybný soubor KVTML na řádku 12: Premature end of "
           "document."_s;
    QTest::addRow("not KVTML")
        << u"in.kvtml"_s << QByteArray("<?xml version=\"1.0\"?><html/>")
        << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: in.kvtml: Soubor není ve formátu KVTML 2 (kořen <kvtml "
           "version=\"2.0\">)."_s;
    QTest::addRow("KVTML 1") << u"in.kvtml"_s << QByteArray("<kvtml><e><o>a</o></e></kvtml>")
                             << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3
                             << u"memorka-convert: in.kvtml: Soubor není ve formátu KVTML 2 "
                                "(kořen <kvtml version=\"2.0\">)."_s;
    // An entity the document does not declare would otherwise be left out of the word.
    QTest::addRow("KVTML: an entity that is not declared")
        << u"in.kvtml"_s << kvtml({u"cs"_s, u"en"_s}, {pair(u"a&nbsp;b"_s, u"x"_s)})
        << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: in.kvtml: Chybný soubor KVTML na řádku 9: Entity 'nbsp' not "
           "declared."_s;
    QTest::addRow("KVTML: an external entity")
        << u"in.kvtml"_s
        << kvtml({u"cs"_s, u"en"_s}, {pair(u"a&x;b"_s, u"x"_s)})
               .replace("\"http://edu.kde.org/kvtml/kvtml2.dtd\">",
                        "\"http://edu.kde.org/kvtml/kvtml2.dtd\" [\n"
                        "<!ENTITY x SYSTEM \"x.txt\">\n]>")
        << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: in.kvtml: Chybný soubor KVTML na řádku 4: External entity 'x' is "
           "not read."_s;
    QTest::addRow("KVTML with one language")
        << u"in.kvtml"_s << kvtml({u"cs"_s}, {translation(0, u"a"_s)})
        << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: in.kvtml: Soubor KVTML má jazyků 1, potřebný je jazyk 2."_s;
    QTest::addRow("gzip cut short")
        << u"in.kvtml"_s << gzip(kvtml({u"cs"_s, u"en"_s}, {pair(u"a"_s, u"b"_s)})).chopped(12)
        << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: in.kvtml: Poškozený soubor gzip: soubor je useknutý."_s;
    const QByteArray pets = kvtml({u"cs"_s, u"en"_s}, {pair(u"pes"_s, u"dog"_s)});
    QTest::addRow("KVTML: a language without an id")
        << u"in.kvtml"_s << QByteArray(pets).replace("<identifier id=\"1\">", "<identifier>")
        << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: in.kvtml: Chybný soubor KVTML na řádku 6: jazyk (<identifier>) "
           "nemá id."_s;
    QTest::addRow("KVTML: two languages of one id")
        << u"in.kvtml"_s
        << QByteArray(pets).replace("<identifier id=\"1\">", "<identifier id=\"0\">")
        << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: in.kvtml: Chybný soubor KVTML na řádku 6: id „0“ má i jiný "
           "jazyk."_s;
    QString attributes;
    for (int k = 0; k <= 100; ++k)
        attributes += u" a%1 = \"x\""_s.arg(k);
    const QString crowded = u"<entry id=\"0\">"_s + pair(u"pes"_s, u"dog"_s) + u"</entry>"_s;
    const QString limit =
        u"memorka-convert: in.kvtml: Chybný soubor KVTML na řádku 9: prvek má více než 100 "
        "atributů."_s;
    QTest::addRow("KVTML: an element of 101 attributes")
        << u"in.kvtml"_s
        << QByteArray(pets).replace(crowded.toUtf8(), (u"<entry id=\"0\""_s + attributes).toUtf8() +
                                                          crowded.mid(14).toUtf8())
        << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3 << limit;
    QTest::addRow("KVTML in UTF-16: an element of 101 attributes")
        << u"in.kvtml"_s
        << utf16(QString::fromUtf8(pets)
                     .replace(u"UTF-8"_s, u"UTF-16"_s)
                     .replace(crowded, u"<entry id=\"0\""_s + attributes + crowded.mid(14)),
                 QStringConverter::Utf16LE)
        << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3 << limit;
    QTest::addRow("KVTML, gzip: the trailer missing")
        << u"in.kvtml"_s << gzip(pets).chopped(8) << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: in.kvtml: Poškozený soubor gzip: soubor je useknutý."_s;
    QTest::addRow("KVTML, gzip: bytes after the data")
        << u"in.kvtml"_s << gzip(pets) + "junk" << QStringList{u"in.kvtml"_s, u"out.vcb"_s} << 3
        << u"memorka-convert: in.kvtml: Poškozený soubor gzip: incorrect header check."_s;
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
    QTest::addRow("lists of unequal length")
        << u"in.vcb"_s
        << dictionaryBytes({u"cs"_s, u"a"_s, u"b"_s, u"---"_s, u"en"_s, u"x"_s, u"---"_s})
        << QStringList{u"in.vcb"_s, u"out.csv"_s} << 3
        << u"memorka-convert: in.vcb: Počet slov v jazycích neodpovídá: první seznam má 2 slov, "
           "druhý 1."_s;
    QTest::addRow("output folder missing")
        << u"in.csv"_s << QByteArray("a;b") << QStringList{u"in.csv"_s, u"no/out.vcb"_s} << 4
        << u"memorka-convert: no/out.vcb: Invalid filename."_s;
    QTest::addRow("output exists") << u"in.csv"_s << QByteArray("a;b")
                                   << QStringList{u"in.csv"_s, u"in.csv"_s, u"--to=csv"_s} << 4
                                   << u"memorka-convert: in.csv: Soubor in.csv už existuje: "
                                      "přepíše ho jen volba --force."_s;
}

void ConvertTest::errors()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);

    const WorkFolder folder;
    if (!bytes.isNull())
        writeFile(input, bytes);
    const Conversion result = convert(arguments);
    QCOMPARE(result.code, code);
    QCOMPARE(result.errors.section(u'\n', 0, 0), message);
    QCOMPARE(result.out, QString());
    // Nothing was written, and the input is as it was.
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden),
             bytes.isNull() ? QStringList() : QStringList{input});
    if (!bytes.isNull())
        QCOMPARE(readFile(input), bytes);
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList());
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
    QTest::addRow("separators, quotes, spaces, markup")
        << dictionary(u"a;b,c"_s, u"\"d\"\te"_s,
                      {u" lead|trail "_s, u"a;b|c,d"_s, u"\"q\"|it's"_s, u"<b>&amp;</b>|\ttab"_s,
                       u"#tag|[sound:x]"_s, u"=1+1|-"_s})
        << true;
    QStringList everyCharacter;
    for (int byte = 0x20; byte < 0x100; ++byte)
        everyCharacter.append(CodePage::decode(QByteArray(1, char(byte))) + u"|x"_s);
    QTest::addRow("every character from space on")
        << dictionary(u"cs"_s, u"en"_s, everyCharacter) << true;
    QStringList controls;
    for (int byte = 1; byte < 0x20; ++byte)
        if (byte != '\r' && byte != '\n' && byte != 0x1a)
            controls.append(u"a"_s + QChar(byte) + u"|x"_s);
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
        QFile::remove(u"slovnik/back.vcb"_s);
    }
}

void ConvertTest::throughKvtmlAndBack_data()
{
    QTest::addColumn<QString>("rows"); // the CSV's rows after its header row

    QTest::addRow("CR alone") << u"\"a\rb\";x\r\n"_s;
    QTest::addRow("CR LF") << u"\"a\r\nb\";x\r\n"_s;
    QTest::addRow("LF and tab") << u"\"a\nb\";\"\tx\"\r\n"_s;
    QTest::addRow("spaces at either end") << u" a ;  \r\n"_s;
    QTest::addRow("a word past a dictionary's limit") << QString(20000, u'x') + u";y\r\n"_s;
}

// What a CSV can hold and XML can too comes back from KVTML unchanged.
void ConvertTest::throughKvtmlAndBack()
{
    QFETCH(QString, rows);

    const WorkFolder folder;
    const QByteArray csv = "\xef\xbb\xbf" + utf8(u"cs;\"e\rn\"\r\n"_s + rows);
    writeFile(u"in.csv"_s, csv);
    const Conversion out = convert({u"--header"_s, u"in.csv"_s, u"d.kvtml"_s});
    QCOMPARE(out.errors, QString());
    QCOMPARE(out.code, int(Convert::Converted));
    const Conversion back = convert({u"d.kvtml"_s, u"back.csv"_s});
    QCOMPARE(back.errors, QString());
    QCOMPARE(back.code, int(Convert::Converted));
    QCOMPARE(readFile(u"back.csv"_s), csv);
}

void ConvertTest::compressedDictionaryIsReadAsAStream_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errors");

    const QByteArray pets = dictionaryBytes(dictionary(u"cs"_s, u"en"_s, {u"pes|dog"_s}));
    QTest::addRow("converted") << gzip(pets) << 0 << QString();
    QTest::addRow("a first line of 50 MB")
        << gzip(QByteArray(50'000'000, 'x') + "\r\n") << 3
        << u"memorka-convert: in.vcb: Slovník nelze načíst: řádek 1 má více než 10000 znaků.\n"_s;
    QTest::addRow("the trailer missing")
        << gzip(pets).chopped(8) << 3
        << u"memorka-convert: in.vcb: Poškozený soubor gzip: soubor je useknutý.\n"_s;
    QTest::addRow("bytes after the data")
        << gzip(pets) + QByteArray(2, 0) << 3
        << u"memorka-convert: in.vcb: Poškozený soubor gzip: incorrect header check.\n"_s;
}

// A gzip dictionary is unpacked as it is read, never into the temporary folder: it converts
// with none, and a refusal comes as soon as it is read.
void ConvertTest::compressedDictionaryIsReadAsAStream()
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
    QCOMPARE(QFile::exists(u"out.csv"_s), code == 0);
}

// A dictionary's second block waits in the temporary folder: a failure there names it, as
// its disk need not be the output's.
void ConvertTest::temporaryFolderIsNamed()
{
    const WorkFolder folder;
    writeFile(u"in.csv"_s, "pes;dog\r\n");
    const TemporaryFolderMissing missing;
    if (!missing.active())
        QSKIP("the temporary folder cannot be moved");
    const Conversion result = convert({u"in.csv"_s, u"out.vcb"_s});
    QCOMPARE(result.code, int(Convert::OutputError));
    const QString start = u"memorka-convert: out.vcb: Do dočasné složky %1 nelze zapsat: "_s.arg(
        QDir::toNativeSeparators(QDir::tempPath()));
    QVERIFY2(result.errors.startsWith(start), qPrintable(result.errors));
    QVERIFY(!QFile::exists(u"out.vcb"_s));
}

void ConvertTest::kvtmlLocales_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");

    QTest::addRow("Czech noun") << u"čeština"_s << u"cs"_s;
    QTest::addRow("Czech adverb, capital") << u"Anglicky"_s << u"en"_s;
    QTest::addRow("English name") << u"German"_s << u"de"_s;
    QTest::addRow("its own name") << u"Français"_s << u"fr"_s;
    QTest::addRow("a code with a country") << u"pt_BR"_s << u"pt"_s;
    QTest::addRow("a code of three letters") << u"ces"_s << u"cs"_s;
    QTest::addRow("a word of three letters") << u"pes"_s << QString();
    QTest::addRow("the default name") << u"První jazyk"_s << QString();
}

// KWordQuiz's files hold a locale code for each language: the converter writes one where
// the language's name tells it, else none.
void ConvertTest::kvtmlLocales()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);

    const WorkFolder folder;
    writeFile(u"in.csv"_s, (language + u";x\r\na;b\r\n"_s).toUtf8());
    QCOMPARE(convert({u"--header"_s, u"in.csv"_s, u"out.kvtml"_s}).code, int(Convert::Converted));
    const QString xml = QString::fromUtf8(readFile(u"out.kvtml"_s));
    const QString identifier =
        u"<identifier id=\"0\">\n   <name>%1</name>\n   <locale>%2</locale>"_s;
    QVERIFY2(xml.contains(identifier.arg(language, locale)), qPrintable(xml));
}

void ConvertTest::forceReplacesOnlyWithACompleteFile()
{
    const WorkFolder folder;
    const QByteArray old = dictionaryBytes(dictionary(u"cs"_s, u"en"_s, {u"starý|old"_s}));
    folder.writeDictionary(u"d"_s, old);
    writeFile(u"bad.csv"_s, u"pes;dog\r\ntête;head\r\n"_s.toUtf8());
    writeFile(u"good.csv"_s, u"pes;dog\r\n"_s.toUtf8());

    QCOMPARE(convert({u"good.csv"_s, u"slovnik/d.vcb"_s}).code, int(Convert::OutputError));
    QCOMPARE(folder.readDictionary(u"d"_s), old);
    QCOMPARE(convert({u"--force"_s, u"bad.csv"_s, u"slovnik/d.vcb"_s}).code, int(Convert::Refused));
    QCOMPARE(folder.readDictionary(u"d"_s), old);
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
    for (int k = 0; k < 500'000; ++k)
        rows += "slovo " + QByteArray::number(k) + ";word\r\n";
    writeFile(u"in.csv"_s, rows);
    QVERIFY(QDir().mkdir(u"temporary"_s));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TMPDIR"_s, QDir::current().absoluteFilePath(u"temporary"_s));
    process.setProcessEnvironment(environment);
    TestSystem::startWithDefaultSignals(process, QStringLiteral(MEMORKA_CONVERT_PROGRAM),
                                        {u"--force"_s, u"in.csv"_s, u"slovnik/d.vcb"_s});
    QVERIFY(process.waitForStarted());
    // The new file beside the old one shows that the conversion is under way.
    const QDir dictionaries(u"slovnik"_s);
    while (process.state() == QProcess::Running &&
           dictionaries.entryList({u".memorka-*"_s}, QDir::Files | QDir::Hidden).isEmpty())
        QTest::qWait(1);
    QVERIFY2(process.state() == QProcess::Running, "the conversion ended too soon");
    QVERIFY(TestSystem::sendSignal(process, signal));
    QVERIFY(process.waitForFinished());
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
    QCOMPARE(result.errors,
             u"memorka-convert: "_s + names[inputRefused ? 0 : 1] + u": Invalid filename.\n"_s);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{u"in.csv"_s});
}

void ConvertTest::inputsThatAreNoFiles_data()
{
    QTest::addColumn<QString>("kind"); // what slovnik/lekce1.vcb is, or empty
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");

    const QString lesson = u"slovnik/lekce1.vcb"_s;
    for (const TestSystem::HostileKind &kind : TestSystem::hostileKinds()) {
        if (kind.read && kind.refusedAtOpening)
            QTest::addRow("%s", qPrintable(kind.kind)) << kind.kind << lesson << kind.error;
    }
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
    std::optional<TestSystem::HostileNode> hostile;
    if (!kind.isEmpty()) {
        hostile.emplace(folder, kind);
        if (!hostile->failure().isEmpty())
            QSKIP(qPrintable(hostile->failure()));
    }
    for (const QString &format : {u"csv"_s, u"kvtml"_s}) {
        const Conversion result = convert({u"--from"_s, format, path, u"out.vcb"_s});
        QCOMPARE(result.code, int(Convert::InputError));
        QCOMPARE(result.errors, u"memorka-convert: "_s + path + u": "_s + error + u'\n');
    }
    QVERIFY(!QFile::exists(u"out.vcb"_s));
}

void ConvertTest::helpNamesOptionsAndExitCodes()
{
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
