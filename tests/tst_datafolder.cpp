/*
 * Checks how a program enters the folder it works in: enterDataFolder() makes the folder with a
 * slovnik folder inside, copies the sample there if no lekce1.vcb exists, and makes the result the
 * current folder, while enterUserDataFolderIfAsked() changes nothing without its option. Each test
 * builds its case in a WorkFolder of its own, with a MessageRecorder to collect what the user
 * would be told. A successful call moves the current folder of the whole process, so relative
 * paths after it mean the new folder.
 */
#include "tests/testsupport.h"
#include "widgets/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// The user's data folder that the installed programs run in: made on the first start with
// the sample, never overwriting a dictionary.
class DataFolderTest : public QObject
{
    Q_OBJECT

private:
    // QVERIFY and QCOMPARE return without a value, hence the void. They leave this function alone:
    // the test is then marked as failed, but its body runs on.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // A file that cannot be opened gives a text of its own, so that it does not pass for an empty
    // one.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    const QByteArray sampleBytes =
        dictionaryBytes({"čeština", "pes", "---", "English", "dog", "---"});

private slots:
    void withoutTheOptionTheFolderStays()
    {
        const WorkFolder work;
        MessageRecorder recorder;
        QVERIFY(Widgets::enterUserDataFolderIfAsked({QStringLiteral("trainer")}));
        // canonicalPath() resolves symbolic links, which the path of a temporary folder may
        // contain and the current path does not show.
        QCOMPARE(QDir::currentPath(), QDir(work.path()).canonicalPath());
        QVERIFY(recorder.entries().isEmpty());
    }

    void firstStartMakesTheFolderWithTheSample_data()
    {
        QTest::addColumn<QByteArray>("present"); // lekce1.vcb already there, or null
        QTest::addRow("first start") << QByteArray();
        QTest::addRow("the user's own lekce1 stays") << QByteArray("mine\r\n---\r\n");
        // QByteArray("") is empty but not null, so the test writes a file of no bytes here,
        // whereas the null value of the first row writes none.
        QTest::addRow("an empty lekce1 stays") << QByteArray("");
    }
    void firstStartMakesTheFolderWithTheSample()
    {
        QFETCH(QByteArray, present);
        const WorkFolder work;
        MessageRecorder recorder;
        const QString sample = work.path() + QStringLiteral("/lekce1.vcb");
        write(sample, sampleBytes);
        // Two levels are missing on a first start, and the path has a space and a letter outside
        // ASCII.
        const QString folder = work.path() + QStringLiteral("/Data uživatele/Memorka");
        if (!present.isNull()) {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/slovnik")));
            write(folder + QStringLiteral("/slovnik/lekce1.vcb"), present);
        }

        QVERIFY(Widgets::enterDataFolder(folder, sample));
        QVERIFY(recorder.entries().isEmpty());
        QCOMPARE(QDir::currentPath(), QDir(folder).canonicalPath());
        QCOMPARE(read(QStringLiteral("slovnik/lekce1.vcb")),
                 present.isNull() ? sampleBytes : present);
        // Nothing else is left there, no partial copy either.
        QCOMPARE(QDir(QStringLiteral("slovnik")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("lekce1.vcb")});

        // The next start finds it all in place.
        write(QStringLiteral("slovnik/lekce1.vcb"), "changed\r\n");
        // The bytes now differ from the sample and from `present`, so a second copy would show.
        QVERIFY(Widgets::enterDataFolder(folder, sample));
        QCOMPARE(read(QStringLiteral("slovnik/lekce1.vcb")), QByteArray("changed\r\n"));
    }

    void missingSampleStillMakesTheFolder()
    {
        const WorkFolder work;
        MessageRecorder recorder;
        const QString folder = work.path() + QStringLiteral("/Memorka");
        QVERIFY(Widgets::enterDataFolder(folder, work.path() + QStringLiteral("/none.vcb")));
        QVERIFY(recorder.entries().isEmpty());
        QVERIFY(QFileInfo(folder + QStringLiteral("/slovnik")).isDir());
        QVERIFY(QDir(folder + QStringLiteral("/slovnik")).isEmpty());
    }

    void aFileInTheWayIsReported()
    {
        const WorkFolder work;
        MessageRecorder recorder;
        const QString folder = work.path() + QStringLiteral("/Memorka");
        // A plain file has the folder's name, so slovnik cannot be made below it; the message
        // names that inner folder.
        write(folder, "not a folder");
        QVERIFY(!Widgets::enterDataFolder(folder, QString()));
        QCOMPARE(
            recorder.errors(),
            QStringList{QStringLiteral("Nelze vytvořit složku se slovníky %1.")
                            .arg(QDir::toNativeSeparators(folder + QStringLiteral("/slovnik")))});
        QCOMPARE(QDir::currentPath(), QDir(work.path()).canonicalPath());
        QCOMPARE(read(folder), QByteArray("not a folder"));
    }
};

QTEST_MAIN(DataFolderTest)
#include "tst_datafolder.moc"
