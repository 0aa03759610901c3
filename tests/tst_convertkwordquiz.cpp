// Data that no one here wrote: the KVTML examples of Debian's kwordquiz package (GPL-2.0 or
// later), downloaded with apt-get and unpacked for the run, never kept. Each is converted
// into a dictionary and loaded by the trainer, or refused with its character's code point.
#include "tests/convertsupport.h"
#include "tests/trainerfixture.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

// The rows of convertedAndLoaded share the one download: initTestCase runs first and fills
// m_examples, and when it skips or fails, Qt Test runs none of the rows.
class KWordQuizExamplesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void convertedAndLoaded_data();
    void convertedAndLoaded();

private:
    // Deleted with the test object, so the unpacked package stays there until the last row has
    // run.
    QTemporaryDir m_download;
    // Set once the package is unpacked. It is a full path, which still holds when a row's
    // WorkFolder changes the current folder.
    QString m_examples;
};

namespace {
// Runs a program in `folder`; its error output when it fails.
QString failureOf(const QString &program, const QStringList &arguments, const QString &folder)
{
    // An empty result means success, so callers only test isEmpty() and otherwise have a text
    // ready to show.
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    // False also comes back when the program could not be started, so a system without apt-get
    // ends here with the reason and no exit code. The limit is 300000 ms, five minutes, to leave
    // time for a download.
    if (!process.waitForFinished(300000))
        return program + u": "_s + process.errorString();
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // The two texts go in together and the numbers after them, each arg() taking the lowest marker
    // left. A failed download with exit code 100 reads "apt-get download kwordquiz (exit 100): "
    // and then the error output, or Qt's own text if there was none.
    return u"%1 %2 (exit %3): %4"_s.arg(program, arguments.join(u' '))
        .arg(process.exitCode())
        .arg(errors.isEmpty() ? process.errorString() : errors);
}
// The paths of the elements and attributes that a KVTML file uses ("kvtml/entries/entry@id").
QSet<QString> structureOf(const QString &path)
{
    QFile file(path);
    // QVERIFY cannot be used in a function that returns a value, so a file that cannot be read
    // ends the whole program.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    QStringList open;
    QSet<QString> paths;
    // atEnd() is also true after an error in the XML, so a broken file ends the loop early; only
    // hasError() below tells that from a complete file.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // `open` is the chain of elements from the root down to the current one. At an entry
            // it is kvtml, entries, entry, which joins to "kvtml/entries/entry"; its attributes
            // are added after "@". A second entry adds nothing new to the set.
            open.append(xml.name().toString());
            const QString element = open.join(u'/');
            paths.insert(element);
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                paths.insert(element + u'@' + attribute.name().toString());
        } else if (xml.isEndElement()) {
            // The reader reports an end for an empty element such as <a/> too, so each name
            // appended is taken off again.
            open.removeLast();
        }
    }
    if (xml.hasError())
        qFatal("%s is not well-formed: %s", qPrintable(path), qPrintable(xml.errorString()));
    return paths;
}
} // namespace

void KWordQuizExamplesTest::initTestCase()
{
    QVERIFY(m_download.isValid());
    const QString download =
        failureOf(u"apt-get"_s, {u"download"_s, u"kwordquiz"_s}, m_download.path());
    // No network or no apt-get is no fault of the converter, so this skips. Once the package is
    // there, whatever goes wrong below is a failure.
    if (!download.isEmpty())
        QSKIP(qPrintable(u"the kwordquiz package cannot be downloaded, so its examples are not "
                         "converted: "_s +
                         download));
    // The file name carries the package's version and architecture, hence the pattern.
    const QStringList packages =
        QDir(m_download.path()).entryList({u"kwordquiz_*.deb"_s}, QDir::Files);
    // Also guards packages.at(0) below: a failed QCOMPARE returns from the function.
    QCOMPARE(packages.size(), 1);
    // The bare file name and "root" are relative to the download folder, where failureOf runs the
    // program. With -x the files are only unpacked, not installed.
    const QString unpacked =
        failureOf(u"dpkg-deb"_s, {u"-x"_s, packages.at(0), u"root"_s}, m_download.path());
    QVERIFY2(unpacked.isEmpty(), qPrintable(unpacked));
    m_examples = m_download.filePath(u"root/usr/share/kwordquiz/examples"_s);
    const QStringList examples = QDir(m_examples).entryList({u"*.kvtml"_s}, QDir::Files);
    // The exact list, in entryList's order by name, has one entry for each row below. An example
    // added or renamed in the package fails here instead of going unnoticed.
    QCOMPARE(examples, (QStringList{u"example.kvtml"_s, u"fill_in_the_blank.kvtml"_s,
                                    u"french_verbs.kvtml"_s, u"us_states_and_capitals.kvtml"_s}));
}

void KWordQuizExamplesTest::convertedAndLoaded_data()
{
    QTest::addColumn<QString>("example");
    // The number of pairs written, after --skip where the row needs it.
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QString>("languages");
    QTest::addColumn<QString>("firstPair");
    // Empty when the last pair is not compared.
    QTest::addColumn<QString>("lastPair");
    // The refusal without --skip, after which --skip leaves its pair out; empty when none.
    QTest::addColumn<QString>("refusal");

    QTest::addRow("example") << u"example"_s << 9 << u"English|German"_s << u"one|ein"_s
                             << u"nine|neun"_s << QString();
    // The two empty strings at the end are the last pair and the refusal, in that order.
    QTest::addRow("fill in the blank")
        << u"fill_in_the_blank"_s << 15 << u"English|Deutsch"_s
        << u"the lawyer reads the newspaper|der Rechtsanwalt liest [die Zeitung]"_s << QString()
        << QString();
    QTest::addRow("US states and capitals")
        << u"us_states_and_capitals"_s << 50 << u"State|Capital"_s << u"Alabama|Montgomery"_s
        << u"Wyoming|Cheyenne"_s << QString();
    // 34 counts what is written with --skip, so the refused entry is not among them. The message
    // gives the entry's place, its id and its line in the file.
    QTest::addRow("French verbs: ê is not in Windows-1250")
        << u"french_verbs"_s << 34 << u"French|English"_s << u"je suis|I am"_s << QString()
        << u"Znak „ê“ (U+00EA) v položce 6 (id „5“, řádek 61) v prvním jazyce nelze uložit v "
           "kódování Windows-1250."_s;
}

void KWordQuizExamplesTest::convertedAndLoaded()
{
    QFETCH(QString, example);
    QFETCH(int, pairs);
    QFETCH(QString, languages);
    QFETCH(QString, firstPair);
    QFETCH(QString, lastPair);
    QFETCH(QString, refusal);

    // Declared first, so that the relative paths below lead into it and it outlives the trainer's
    // windows.
    const WorkFolder folder;
    const QString input = m_examples + u'/' + example + u".kvtml"_s;
    const QString output = u"slovnik/"_s + example + u".vcb"_s;
    QStringList arguments{input, output};
    // The same arguments run twice: first without --skip, which must refuse and leave no
    // dictionary behind, then with --skip in front, which must succeed as in the other rows.
    if (!refusal.isEmpty()) {
        const Conversion refused = convert(arguments);
        QCOMPARE(refused.code, int(Convert::Refused));
        // Only the first line of the error output is compared; more may follow it.
        QCOMPARE(refused.errors.section(u'\n', 0, 0),
                 u"memorka-convert: "_s + input + u": "_s + refusal);
        QCOMPARE(folder.dictionaryFolderEntries(), QStringList());
        arguments.prepend(u"--skip"_s);
    }
    const Conversion converted = convert(arguments);
    QCOMPARE(converted.code, int(Convert::Converted));
    QCOMPARE(converted.out, u"Zapsáno dvojic: %1 do %2.\n"_s.arg(pairs).arg(output));

    TrainerWindows trainer;
    trainer.loadDictionary(example);
    QCOMPARE(trainer.wordCount()->text(), QString::number(pairs));
    QCOMPARE(trainer.language1()->text() + u'|' + trainer.language2()->text(), languages);
    const QStringList first = trainer.words1()->items(), second = trainer.words2()->items();
    // Each list has one item after the pairs, so with 9 pairs the size is 10 and the last pair is
    // at index 8. The sizes are checked before the items are taken by index.
    QCOMPARE(first.size(), pairs + 1);
    QCOMPARE(second.size(), pairs + 1);
    QCOMPARE(first.at(0) + u'|' + second.at(0), firstPair);
    if (!lastPair.isEmpty())
        QCOMPARE(first.at(pairs - 1) + u'|' + second.at(pairs - 1), lastPair);

    // Out to KVTML and back: the same dictionary. What is written uses only elements and
    // attributes where KWordQuiz's own file has them.
    QCOMPARE(convert({output, u"again.kvtml"_s}).code, int(Convert::Converted));
    const QSet<QString> kwordquiz = structureOf(input);
    // Checked one way only: the example may use elements and attributes that the converter never
    // writes.
    for (const QString &path : structureOf(u"again.kvtml"_s))
        QVERIFY2(kwordquiz.contains(path), qPrintable(path + u" is not in "_s + example));
    // Needs no --skip in any row, because a refused pair was already left out of the first
    // dictionary.
    QCOMPARE(convert({u"again.kvtml"_s, u"slovnik/again.vcb"_s}).code, int(Convert::Converted));
    QCOMPARE(folder.readDictionary(u"again"_s), folder.readDictionary(example));
}

// Makes an application with a GUI, which the trainer's windows need.
QTEST_MAIN(KWordQuizExamplesTest)
#include "tst_convertkwordquiz.moc"
