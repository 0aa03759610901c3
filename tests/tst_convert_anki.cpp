// memorka-convert's Anki text export: the headers, the fields as the learner sees them, what
// goes into a dictionary and what is refused.
#include "convert/anki.h"
#include "tests/convertfixtures.h"

class ConvertAnkiTest : public QObject
{
    Q_OBJECT

private slots:
    void ankiFields_data();
    void ankiFields();
    void intoDictionary_data();
    void intoDictionary();
    void refusals_data();
    void refusals();
};

void ConvertAnkiTest::ankiFields_data()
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

void ConvertAnkiTest::ankiFields()
{
    QFETCH(QString, field);
    QFETCH(bool, html);
    QFETCH(QString, text);
    QCOMPARE(Anki::plainText(field, html), text);
}

void ConvertAnkiTest::intoDictionary_data()
{
    intoDictionaryColumns();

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
}

void ConvertAnkiTest::intoDictionary()
{
    checkIntoDictionary();
}

void ConvertAnkiTest::refusals_data()
{
    refusalColumns();

    const QStringList petsLeft = dictionary(firstDefault, secondDefault, {u"pes|dog"_s});
    QTest::addRow("Anki: an entity outside Windows-1250")
        << u"in.txt"_s << utf8(u"#separator:tab\npes\tdog\n<b>a</b>&#x1F600;\tx\n"_s)
        << u"out.vcb"_s
        << u"Znak „\U0001F600“ (U+1F600) na řádku 3 ve sloupci 1 nelze uložit v kódování "
           "Windows-1250"_s
        << petsLeft;
    QTest::addRow("Anki: lines after headers ended by CR LF and a lone CR")
        << u"in.txt"_s << utf8(u"#separator:tab\r\n#html:false\rpes\tdog\ntête\tx\r"_s)
        << u"out.vcb"_s
        << u"Znak „ê“ (U+00EA) na řádku 4 ve sloupci 1 nelze uložit v kódování Windows-1250"_s
        << petsLeft;
}

void ConvertAnkiTest::refusals()
{
    checkRefusal();
}

QTEST_GUILESS_MAIN(ConvertAnkiTest)
#include "tst_convert_anki.moc"
