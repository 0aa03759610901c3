// memorka-convert's KVTML 2: what goes into a dictionary, what is refused and what fails
// (the attribute limit among it), the way back through KVTML, the locales written.
#include "convert/kvtml.h"
#include "tests/convertfixtures.h"

class ConvertKvtmlTest : public QObject
{
    Q_OBJECT

private slots:
    void intoDictionary_data();
    void intoDictionary();
    void refusals_data();
    void refusals();
    void errors_data();
    void errors();
    void throughKvtmlAndBack_data();
    void throughKvtmlAndBack();
    void kvtmlLocales_data();
    void kvtmlLocales();
};

void ConvertKvtmlTest::intoDictionary_data()
{
    intoDictionaryColumns();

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
    QStringList manyEntries, manyPairs;
    for (int k = 0; k < 500; ++k) {
        manyEntries.append(pair(u"pes %1"_s.arg(k), u"dog"_s));
        manyPairs.append(u"pes %1|dog"_s.arg(k));
    }
    QTest::addRow("KVTML, gzip, more than a piece")
        << u"in.kvtml"_s << gzip(kvtml({u"cs"_s, u"en"_s}, manyEntries)) << QStringList()
        << dictionary(u"cs"_s, u"en"_s, manyPairs);
}

void ConvertKvtmlTest::intoDictionary()
{
    checkIntoDictionary();
}

void ConvertKvtmlTest::refusals_data()
{
    refusalColumns();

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
}

void ConvertKvtmlTest::refusals()
{
    checkRefusal();
}

void ConvertKvtmlTest::errors_data()
{
    errorColumns();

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
}

void ConvertKvtmlTest::errors()
{
    checkError();
}

void ConvertKvtmlTest::throughKvtmlAndBack_data()
{
    QTest::addColumn<QString>("rows"); // the CSV's rows after its header row

    QTest::addRow("CR alone") << u"\"a\rb\";x\r\n"_s;
    QTest::addRow("CR LF") << u"\"a\r\nb\";x\r\n"_s;
    QTest::addRow("LF and tab") << u"\"a\nb\";\"\tx\"\r\n"_s;
    QTest::addRow("spaces at either end") << u" a ;  \r\n"_s;
    QTest::addRow("a word past a dictionary's limit") << QString(20000, u'x') + u";y\r\n"_s;
}

// What a CSV can hold and XML can too comes back from KVTML unchanged.
void ConvertKvtmlTest::throughKvtmlAndBack()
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

void ConvertKvtmlTest::kvtmlLocales_data()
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
void ConvertKvtmlTest::kvtmlLocales()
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

QTEST_GUILESS_MAIN(ConvertKvtmlTest)
#include "tst_convert_kvtml.moc"
