#pragma once

// What the converter's suites (tst_convert*.cpp) share: fixtures as bytes, the tables of
// conversions into a dictionary, of refusals and of errors, with their checks, which each
// format's suite fills with its rows.
#include "common/codepage.h"
#include "convert/converter.h"
#include "tests/convertsupport.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QStringEncoder>
#include <QTest>

#include <zlib.h>

using namespace Qt::StringLiterals;

inline const QString firstDefault = u"První jazyk"_s;
inline const QString secondDefault = u"Druhý jazyk"_s;

inline QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

inline QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// The bytes of a gzip file that holds `bytes`.
inline QByteArray gzip(const QByteArray &bytes)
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
inline QByteArray kvtml(const QStringList &languages, const QStringList &entries)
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

inline QString translation(int id, const QString &text)
{
    return u"<translation id=\"%1\"><text>%2</text></translation>"_s.arg(id).arg(text);
}

inline QString pair(const QString &first, const QString &second)
{
    return translation(0, first) + translation(1, second);
}

// A dictionary's lines: the languages and the pairs as "first|second".
inline QStringList dictionary(const QString &first, const QString &second, const QStringList &pairs)
{
    QStringList firstBlock{first}, secondBlock{second};
    for (const QString &pair : pairs) {
        firstBlock.append(pair.section(u'|', 0, 0));
        secondBlock.append(pair.section(u'|', 1));
    }
    return firstBlock + QStringList{u"---"_s} + secondBlock + QStringList{u"---"_s};
}

// A conversion into a dictionary: the input file, its bytes, the options and the
// dictionary's lines; the check converts it and compares the dictionary written.
inline void intoDictionaryColumns()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("lines");
}

inline void checkIntoDictionary()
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

// A conversion refused for a text the output cannot hold: the input file, its bytes, the
// output, the message; the check runs it without and with --skip.
inline void refusalColumns()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    // What --skip writes: the dictionary's lines, or none when --skip does not help.
    QTest::addColumn<QStringList>("skipped");
}

inline void checkRefusal()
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

// A conversion that fails with an exit code and a message; the check runs it and finds
// nothing written and the input as it was.
inline void errorColumns()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("bytes"); // null: no input file
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
}

inline void checkError()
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
