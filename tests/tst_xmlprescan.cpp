// The pre-scan of KVTML files (convert/xmlprescan.h): what would cost Qt's XML reader a time
// that grows faster than the file is refused with its line before the reader takes it in,
// wherever the DOCTYPE's internal subset and the entities it declares put it, and what is
// no such thing is read as before.
#include "convert/kvtml.h"
#include "system/apperror.h"
#include "tests/convertsupport.h"
#include "tests/testsupport.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

class XmlPrescanTest : public QObject
{
    Q_OBJECT

private slots:
    void documents_data();
    void documents();
    void converter_data();
    void converter();
};

namespace {
// A KVTML 2 document of one entry ("pes", "dog"), with the internal subset (if any), the
// markup before the entry and a text for its first word.
QByteArray kvtml(const QByteArray &subset, const QByteArray &beforeEntry = {},
                 const QByteArray &firstWord = "pes")
{
    QByteArray doctype =
        "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\"";
    if (!subset.isNull())
        doctype += " [\n" + subset + "\n]";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype +
           ">\n"
           "<kvtml version=\"2.0\">\n<identifiers>\n"
           "<identifier id=\"0\"><name>cs</name></identifier>\n"
           "<identifier id=\"1\"><name>en</name></identifier>\n"
           "</identifiers>\n<entries>\n" +
           beforeEntry + "<entry id=\"0\"><translation id=\"0\"><text>" + firstWord +
           "</text></translation>"
           "<translation id=\"1\"><text>dog</text></translation></entry>\n"
           "</entries>\n</kvtml>\n";
}

// The line of kvtml()'s document that holds the entry, after a subset of `lines` lines.
int entryLine(int subsetLines)
{
    return 10 + subsetLines;
}

// " a0='x' a1='x' ...": `count` attributes.
QByteArray attributes(int count)
{
    QByteArray text;
    for (int k = 0; k < count; ++k)
        text += " a" + QByteArray::number(k) + "='x'";
    return text;
}

// "a0 CDATA 'x' a1 CDATA 'x' ...": the definitions of `count` attributes, with `quote` and
// the default given.
QByteArray definitions(int count, const QByteArray &defaultValue = "'x'")
{
    QByteArray text;
    for (int k = 0; k < count; ++k)
        text += " a" + QByteArray::number(k) + " CDATA " + defaultValue;
    return text;
}

QString badXml(int line, const QString &reason)
{
    return u"Chybný soubor KVTML na řádku %1: %2"_s.arg(line).arg(reason);
}

const QString manyAttributes = u"prvek má více než 100 atributů"_s;
const QString manyDeclared = u"DTD deklaruje více než 100 atributů"_s;

// What the reader makes of the bytes: the words of the entries ("first|second"), or its
// refusal.
QString readKvtml(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        Kvtml::Reader reader(&buffer);
        QStringList words;
        QString first, second;
        while (reader.next(first, second))
            words.append(first + u'|' + second);
        return words.join(u'\n');
    } catch (const AppError &error) {
        return error.text();
    }
}
} // namespace

void XmlPrescanTest::documents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("read"); // the words, or the refusal

    const QByteArray crowded = "<x" + attributes(101) + "/>";
    const QString limit = badXml(entryLine(1), manyAttributes);
    QTest::addRow("ordinary KVTML") << kvtml({}) << u"pes|dog"_s;
    QTest::addRow("ordinary KVTML, 101 attributes")
        << kvtml({}, crowded) << badXml(9, manyAttributes);

    // What the internal subset holds, then an element of 101 attributes: the subset must end
    // where XML ends it, whatever quotes and brackets its parts hold.
    const QList<std::pair<const char *, QByteArray>> subsets = {
        {"a processing instruction with an apostrophe", "<?pi don't?>"},
        {"a processing instruction with a quote", "<?pi say \"?>"},
        {"a processing instruction with ']>'", "<?pi ]> ' ?>"},
        {"a comment with quotes", "<!-- don't \" -->"},
        {"a comment with ']>' and '<!-'", "<!-- ]> <!- ' -->"},
        {"an entity's literal with '>', '<' and a quote", "<!ENTITY e \"]> <?pi ' -->\">"},
        {"an entity's literal in apostrophes with a quote", "<!ENTITY e '\" <!-- '>"},
        {"an attribute's default with '>' and ']'", "<!ATTLIST x a CDATA \"]>'\">"},
        {"an external entity's literals", "<!NOTATION n PUBLIC \"-//x//\" '\"]>'>"},
        {"an element's declaration", "<!ELEMENT x (#PCDATA|y)*>"},
        {"a reference to a parameter entity", "<!ENTITY % p \"<?pi ' ?>\">%p; %p;"},
        {"a parameter entity that declares an entity",
         "<!ENTITY % p \"<!ENTITY q &#39;&#34;&#39;>\"> %p;"},
    };
    for (const auto &[what, subset] : subsets)
        QTest::addRow("%s, then 101 attributes", what) << kvtml(subset, crowded) << limit;
    QTest::addRow("a processing instruction with an apostrophe, 100 attributes")
        << kvtml("<?pi don't?>", "<x" + attributes(100) + "/>") << u"pes|dog"_s;

    // What Qt's reader refuses: the pre-scan hands over nothing past it.
    QTest::addRow("a conditional section")
        << kvtml("<![IGNORE[ ' ]]>", crowded) << badXml(3, u"Unexpected '['"_s);
    QTest::addRow("a conditional section in a parameter entity")
        << kvtml("<!ENTITY % p \"<![INCLUDE[ ' ]]>\"> %p;", crowded)
        << badXml(3, u"Unexpected '['"_s);
    QTest::addRow("a declaration of no kind")
        << kvtml("<!FOO ' >", crowded) << badXml(3, u"Unexpected '[a-zA-Z]'"_s);

    // Attribute-list declarations: at most 100 attributes in all, however declared.
    QByteArray hundred, hundredAndOne;
    for (int k = 0; k < 100; ++k)
        hundred += "<!ATTLIST x a" + QByteArray::number(k) + " CDATA 'x'>\n";
    hundredAndOne = hundred + "<!ATTLIST x b CDATA #IMPLIED>";
    QTest::addRow("100 declarations of an attribute") << kvtml(hundred) << u"pes|dog"_s;
    QTest::addRow("101 declarations of an attribute")
        << kvtml(hundredAndOne) << badXml(103, manyDeclared);
    QTest::addRow("a declaration of 100 attributes, #FIXED")
        << kvtml("<!ATTLIST x" + definitions(100, "#FIXED \"v\"") + ">") << u"pes|dog"_s;
    QTest::addRow("a declaration of 101 attributes, #REQUIRED")
        << kvtml("<!ATTLIST x" + definitions(101, "#REQUIRED") + ">") << badXml(3, manyDeclared);
    QTest::addRow("a declaration of 101 attributes, over lines")
        << kvtml("<!ATTLIST x" + definitions(101).replace(" a", "\n a") + ">")
        << badXml(104, manyDeclared);
    QTest::addRow("101 attributes declared in a parameter entity")
        << kvtml("<!ENTITY % p \"<!ATTLIST x" + definitions(101, "&#39;v&#39;") + ">\">\n%p;")
        << badXml(4, manyDeclared);
    QTest::addRow("51 attributes declared in a parameter entity, referenced twice")
        << kvtml("<!ENTITY % p \"<!ATTLIST x" + definitions(51, "#IMPLIED") + ">\">\n%p;\n%p;")
        << badXml(5, manyDeclared);
    QTest::addRow("a parameter entity referenced through a character reference")
        << kvtml("<!ENTITY % q \"<!ATTLIST x" + definitions(101, "#IMPLIED") +
                 ">\">\n<!ENTITY % p \"&#37;q;\">\n%p;")
        << badXml(5, manyDeclared);
    QTest::addRow("a parameter entity that refers to itself")
        << kvtml("<!ENTITY % p \"&#37;p;\">\n%p;")
        << badXml(4, u"Self-referencing entity detected"_s);
    QTest::addRow("100 attributes declared in a parameter entity that is not referenced")
        << kvtml("<!ENTITY % p \"<!ATTLIST x" + definitions(200, "#IMPLIED") + ">\">")
        << u"pes|dog"_s;

    // Other declarations cost what their length costs: many of them are read.
    QByteArray declarations;
    for (int k = 0; k < 2000; ++k) {
        const QByteArray n = QByteArray::number(k);
        declarations += "<!ELEMENT e" + n + " (#PCDATA|a|b)*><!NOTATION n" + n +
                        " SYSTEM 'n'><!ENTITY e" + n + " 'v" + n + "'><!ATTLIST e" + n + ">\n";
    }
    QByteArray enumeration = "<!ATTLIST x a (v0";
    for (int k = 1; k < 5000; ++k)
        enumeration += "|v" + QByteArray::number(k);
    enumeration += ") 'v1'>";
    QTest::addRow("elements, notations, entities, empty attribute lists")
        << kvtml(declarations, {}, "p&e1999;s") << u"pv1999s|dog"_s;
    QTest::addRow("an enumeration of 5000 values") << kvtml(enumeration) << u"pes|dog"_s;

    // A general entity's text in the content is markup: its elements are counted.
    const QByteArray crowdedEntity =
        "<!ENTITY e \"<x" + attributes(101).replace('\'', "&#39;") + "/>\">";
    QTest::addRow("an entity that gives an element of 101 attributes")
        << kvtml(crowdedEntity, {}, "p&e;es") << badXml(entryLine(1), manyAttributes);
    QTest::addRow("an entity that refers to such an entity")
        << kvtml(crowdedEntity + "<!ENTITY f 'a&e;'>", {}, "p&f;es")
        << badXml(entryLine(1), manyAttributes);
    QTest::addRow("such an entity in an attribute's value")
        << kvtml("<!ENTITY e \"&lt;x" + attributes(101).replace('\'', ' ') + "/>\">",
                 "<x v='&e;'/>")
        << u"pes|dog"_s;
    QTest::addRow("an entity with markup, and a predefined one")
        << kvtml("<!ENTITY lt \"<x a='1'/>\"><!ENTITY e \"<b a='1'>e</b>\">", {}, "p&e;&lt;s")
        << u"pe<s|dog"_s;

    // Entities give at most 10^7 characters in all: each reference costs Qt's reader its
    // text again.
    const QByteArray long4000 = "<!--" + QByteArray(4000, 'x') + "-->";
    QTest::addRow("parameter entities that give 4·10^7 characters")
        << kvtml("<!ENTITY % p \"" + long4000 + "\">\n" + QByteArray("%p;").repeated(10000))
        << badXml(4, u"odkazy na entity dávají více než 10000000 znaků"_s);
    QTest::addRow("general entities that give 4·10^7 characters")
        << kvtml("<!ENTITY e \"" + QByteArray(4000, 'y') + "\">", {},
                 QByteArray("&e;").repeated(10000))
        << badXml(entryLine(1), u"odkazy na entity dávají více než 10000000 znaků"_s);
    QTest::addRow("general entities that give 10^6 characters")
        << kvtml("<!ENTITY e \"y\">", {}, QByteArray("&e;").repeated(1000000))
        << QString(1000000, u'y') + u"|dog"_s;

    // UTF-16 is read by characters of two bytes.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QTest::addRow("UTF-16: a processing instruction with an apostrophe, then 101 attributes")
        << QByteArray(encoder.encode(
               QString::fromUtf8(kvtml("<?pi don't?>", crowded)).replace(u"UTF-8"_s, u"UTF-16"_s)))
        << limit;
}

void XmlPrescanTest::documents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, read);
    QCOMPARE(readKvtml(bytes), read);
}

void XmlPrescanTest::converter_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errors");

    QTest::addRow("a processing instruction with an apostrophe, then 10^4 attributes")
        << kvtml("<?pi don't?>", "<x" + attributes(10000) + "/>") << 3
        << u"memorka-convert: in.kvtml: "_s + badXml(entryLine(1), manyAttributes) + u'.';
    QByteArray declarations;
    for (int k = 0; k < 10000; ++k)
        declarations += "<!ATTLIST zzz a" + QByteArray::number(k) + " CDATA 'x'>\n";
    QTest::addRow("10^4 attribute-list declarations")
        << kvtml(declarations) << 3
        << u"memorka-convert: in.kvtml: "_s + badXml(103, manyDeclared) + u'.';
    QTest::addRow("a processing instruction with an apostrophe")
        << kvtml("<?pi don't?>") << 0 << QString();
}

void XmlPrescanTest::converter()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(QString, errors);

    const WorkFolder folder;
    writeFile(u"in.kvtml"_s, bytes);
    const Conversion result = convert({u"in.kvtml"_s, u"out.vcb"_s});
    QCOMPARE(result.code, code);
    QCOMPARE(result.errors.section(u'\n', 0, 0), errors);
    QCOMPARE(QFile::exists(u"out.vcb"_s), code == 0);
}

QTEST_MAIN(XmlPrescanTest)
#include "tst_xmlprescan.moc"
