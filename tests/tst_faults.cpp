// Both programs under faults and bad input: no open file left, odd files, a long drill.
#include "common/dictionaryfile.h"
#include "tests/editorfixture.h"
#include "tests/testsupport.h"
#include "tests/testsystem.h"
#include "tests/trainerfixture.h"
#include "widgets/memo.h"
#include "widgets/startup.h"

#include <QHash>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray lesson = dictionaryBytes(
    {u"Čeština"_s, u"pes"_s, u"kočka"_s, u"---"_s, u"English"_s, u"dog"_s, u"cat"_s, u"---"_s});

// Bytes that no editor writes: every value, Ctrl-Z and NUL included, in a fixed order.
QByteArray binaryBytes()
{
    QRandomGenerator generator(5);
    QByteArray bytes(256 * 1024, Qt::Uninitialized);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return bytes;
}

// Paints the window, as the screen would after the handler; false if nothing was painted.
bool painted(QWidget &window)
{
    return !window.grab().isNull();
}

// What a list box's entries take on the heap when each has a text of its own: the entry, the
// text with its header, and the allocator's share.
[[maybe_unused]] qint64 entriesSize(const Widgets::ListBox *list)
{
    qint64 bytes = 0;
    for (const QString &item : list->items())
        bytes += qint64(sizeof(QString)) + 16 + 2 * (item.size() + 1) + 16;
    return bytes;
}

// Loads (trainer), opens or saves (editor) the dictionary of that name; the editor saves a
// small dictionary of its own. Checks what each window shows after a press that failed.
void pressFailing(const QString &action, const QString &name)
{
    if (action == "load") {
        TrainerWindows trainer;
        trainer.loadDictionary(name);
        QCOMPARE(trainer.words1()->count(), 0);
        QCOMPARE(trainer.language1()->text(), "nevybráno");
        return;
    }
    Widgets::startProgram(Widgets::Program::Editor);
    EditorWindows editor;
    if (action == "open") {
        editor.open(name);
        QVERIFY(editor.form2.isVisible());
        QCOMPARE(editor.contents(), (QStringList{name, "", "", "", ""}));
    } else {
        editor.createEmpty();
        editor.fill(name, "Česky", {"pes"}, "Anglicky", {"dog"});
        QTest::mouseClick(editor.save(), Qt::LeftButton);
        QVERIFY(editor.form2.isVisible());
    }
}

void addPressRows(const QString &row, const QString &name, const QString &error)
{
    for (const char *action : {"load", "open", "save"})
        QTest::addRow("%s, %s", qPrintable(row), action) << name << action << error;
}

} // namespace

class FaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Widgets::startProgram(Widgets::Program::Trainer); }

    void tooManyOpenFiles_data();
    void tooManyOpenFiles();
    void oddFiles_data();
    void oddFiles();
    void saveOverAFolder();
    void hostileFiles_data();
    void hostileFiles();
    void sharedFiles_data();
    void sharedFiles();
    void nulInTheName_data();
    void nulInTheName();
    void refusedNames_data();
    void refusedNames();
    void overlongPath_data();
    void overlongPath();
    void nonAsciiNames_data();
    void nonAsciiNames();
    void loneSurrogateInTheName_data();
    void loneSurrogateInTheName();
    void longNameSavesAgain_data();
    void longNameSavesAgain();
    void saveRefusesAnOverlongWord_data();
    void saveRefusesAnOverlongWord();
    void outOfMemoryWhileLoading_data();
    void outOfMemoryWhileLoading();
    void errorBoxOutOfMemory();
    void longDrill();
};

void FaultsTest::tooManyOpenFiles_data()
{
    QTest::addColumn<QString>("action");
    QTest::addRow("trainer loads") << "load";
    QTest::addRow("editor opens") << "open";
    QTest::addRow("editor saves") << "save";
}

void FaultsTest::tooManyOpenFiles()
{
    QFETCH(QString, action);
    if (!TestSystem::OpenFilesExhausted::supported())
        QSKIP("the system sets no limit of open files that a test can reach");
    WorkFolder folder;
    folder.writeDictionary("lekce1", lesson);
    MessageRecorder recorder;
    TrainerWindows trainer;
    EditorWindows editor;
    if (action == "save") {
        editor.open("lekce1");
        QCOMPARE(recorder.entries(), {});
    }
    const auto act = [&](const QString &name) {
        if (action == "load")
            trainer.loadDictionary(name);
        else if (action == "open")
            editor.open(name);
        else
            editor.saveAs(name);
    };
    const QString name = action == "save" ? "nova" : "lekce1";
    // The undefined-behaviour sanitizer checks a type, the first time it meets it, by reading
    // memory through a pipe, which it cannot open while no descriptor is free: a press that
    // fails for another reason shows it the types first.
    act("chybi/" + name);
    QCOMPARE(recorder.errors(), QStringList{"Invalid filename."});
    recorder.clear();

    {
        TestSystem::OpenFilesExhausted noFiles;
        QVERIFY(noFiles.exhausted());
        act(name);
    }
    QCOMPARE(recorder.errors(), QStringList{"Too many open files."});
    QCOMPARE(recorder.messages(), {});
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{"lekce1.vcb"});

    // Once files are free again, the same press works.
    recorder.clear();
    act(name);
    QCOMPARE(recorder.errors(), {});
    if (action == "load") {
        QCOMPARE(trainer.words2()->items(), (QStringList{"dog", "cat", "---"}));
        QCOMPARE(trainer.wordCount()->text(), "2");
    } else if (action == "open") {
        QCOMPARE(editor.dictionary(), (QStringList{"Čeština", "pes|kočka", "English", "dog|cat"}));
    } else {
        QCOMPARE(recorder.messages(), QStringList{"Slovník s názvem: nova byl úspěšně uložen."});
        QCOMPARE(folder.readDictionary("nova"), lesson);
    }
}

void FaultsTest::oddFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");    // written as slovnik/lekce1.vcb; null: a folder
    QTest::addColumn<QString>("error");       // of both programs, empty when the file loads
    QTest::addColumn<QStringList>("trainer"); // languages, then both lists
    QTest::addColumn<QStringList>("editor");  // languages, then both word boxes

    const QByteArray hugeLine(20 * 1024 * 1024, 'x');
    const QByteArray longestLine(maxLineLength, 'x');
    const QString longestText(maxLineLength, u'x');
    const QByteArray around = "\r\n---\r\nen\r\nb\r\n---\r\n";

    QTest::addRow("a folder") << QByteArray() << "File access denied." << QStringList()
                              << QStringList();
    QTest::addRow("NUL bytes") << QByteArray("c\0z\r\na\0\r\n---\r\n\0\r\nb\r\n---\r\n", 20) << ""
                               << QStringList{u"c\0z"_s, u"\0"_s, u"a\0|---"_s, u"b|---"_s}
                               << QStringList{u"c\0z"_s, u"a\0"_s, u"\0"_s, u"b"_s};
    QTest::addRow("20 MB single line")
        << hugeLine << u"Slovník nelze načíst: řádek 1 má více než 10000 znaků."_s << QStringList()
        << QStringList();
    QTest::addRow("20 MB word") << "cz\r\n" + hugeLine + around
                                << u"Slovník nelze načíst: řádek 2 má více než 10000 znaků."_s
                                << QStringList() << QStringList();
    QTest::addRow("longest word") << "cz\r\n" + longestLine + around << ""
                                  << QStringList{"cz", "en", longestText + "|---", "b|---"}
                                  << QStringList{"cz", longestText, "en", "b"};
    QTest::addRow("binary file") << binaryBytes() << "" << QStringList() << QStringList();
    QTest::addRow("only terminators")
        << QByteArray("---\r\n---\r\n---\r\n---\r\n---\r\n") << ""
        << QStringList{"---", "---", "---", "---"} << QStringList{"---", "", "---", ""};
    QTest::addRow("empty file") << QByteArray("") << "" << QStringList{"", "", "---", "---"}
                                << QStringList{"", "", "", ""};
    QTest::addRow("only LF") << QByteArray("cz\na\n---\nen\nb\n---\n") << ""
                             << QStringList{"cz", "en", "a|---", "b|---"}
                             << QStringList{"cz", "a", "en", "b"};
    QTest::addRow("only CR") << QByteArray("cz\ra\r---\ren\rb\r---\r") << ""
                             << QStringList{"cza---enb---", "", "---", "---"}
                             << QStringList{"cza---enb---", "", "", ""};
}

// Each program loads the file or shows a clear error, and its windows stay usable: the
// trainer drills what it loaded or loads another dictionary, the editor saves what it shows.
void FaultsTest::oddFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QStringList, trainer);
    QFETCH(QStringList, editor);
    WorkFolder folder;
    if (bytes.isNull())
        QVERIFY(QDir(folder.path()).mkdir("slovnik/lekce1.vcb"));
    else
        folder.writeDictionary("lekce1", bytes);
    folder.writeDictionary("dobry", lesson);
    MessageRecorder recorder;

    {
        TrainerWindows windows;
        windows.loadDictionary("lekce1");
        QCOMPARE(recorder.errors(), error.isEmpty() ? QStringList() : QStringList{error});
        if (error.isEmpty()) {
            // Without an expectation (a binary file), what every load gives.
            QCOMPARE(windows.words1()->items().constLast(), "---");
            QCOMPARE(windows.words2()->items().constLast(), "---");
            QCOMPARE(windows.wordCount()->text(), QString::number(windows.words1()->count() - 1));
            if (!trainer.isEmpty())
                QCOMPARE((QStringList{windows.language1()->text(), windows.language2()->text(),
                                      windows.words1()->items().join(u'|'),
                                      windows.words2()->items().join(u'|')}),
                         trainer);
            QVERIFY(painted(windows.form1));
            // Lists of unequal length refuse the drill, and the window stays as it is.
            const bool equal = windows.words1()->count() == windows.words2()->count();
            windows.start()->click();
            QCOMPARE(windows.form2.isVisible(), equal);
            if (!equal) {
                QCOMPARE(recorder.messages(),
                         QStringList{"Chyba! Počet slov v jazycích neodpovídá."});
                return;
            }
            windows.startDrill()->click();
            windows.ok()->click();
            QCOMPARE(windows.label("Label11")->text(), "1");
            QVERIFY(painted(windows.form2));
            windows.leave()->click();
        }
        recorder.clear();
        windows.loadDictionary("dobry");
        QCOMPARE(recorder.entries(), {});
        QCOMPARE(windows.words1()->items(), (QStringList{"pes", "kočka", "---"}));
        QVERIFY(painted(windows.form1));
    }

    Widgets::startProgram(Widgets::Program::Editor);
    EditorWindows windows;
    windows.open("lekce1");
    QCOMPARE(recorder.errors(), error.isEmpty() ? QStringList() : QStringList{error});
    if (error.isEmpty()) {
        if (!editor.isEmpty())
            QCOMPARE(windows.dictionary(), editor);
        QVERIFY(painted(windows.form2));
        // Saving refuses empty language names: give them names where the file had none.
        for (const char *name : {"Edit2", "Edit3"}) {
            QLineEdit *language = control<QLineEdit>(windows.form2, name);
            if (language->text().isEmpty())
                language->setText("jazyk");
        }
        const QStringList shown = windows.dictionary();
        recorder.clear();
        windows.saveAs("kopie");
        QCOMPARE(recorder.errors(), {});
        windows.open("kopie");
        QCOMPARE(windows.dictionary(), shown);
    }
    recorder.clear();
    windows.open("dobry");
    QCOMPARE(recorder.entries(), {});
    QCOMPARE(windows.dictionary(), (QStringList{"Čeština", "pes|kočka", "English", "dog|cat"}));
}

// Saving under a name that is a folder fails with the error box and leaves the folder be.
void FaultsTest::saveOverAFolder()
{
    WorkFolder folder;
    folder.writeDictionary("dobry", lesson);
    QVERIFY(QDir(folder.path()).mkdir("slovnik/lekce1.vcb"));
    Widgets::startProgram(Widgets::Program::Editor);
    MessageRecorder recorder;
    EditorWindows windows;
    windows.open("dobry");
    windows.saveAs("lekce1");
    QCOMPARE(recorder.errors(), QStringList{"File access denied."});
    QCOMPARE(recorder.messages(), {});
    QVERIFY(windows.form2.isVisible());
    QVERIFY(QFileInfo(folder.path() + "/slovnik/lekce1.vcb").isDir());
    QCOMPARE(folder.dictionaryFolderEntries(), (QStringList{"dobry.vcb", "lekce1.vcb"}));

    recorder.clear();
    windows.saveAs("jiny");
    QCOMPARE(recorder.errors(), {});
    QCOMPARE(folder.readDictionary("jiny"), lesson);
}

void FaultsTest::hostileFiles_data()
{
    QTest::addColumn<QString>("kind");   // what slovnik/lekce1.vcb is
    QTest::addColumn<QString>("action"); // load (trainer), open or save (editor)
    QTest::addColumn<QString>("error");

    for (const TestSystem::HostileKind &kind : TestSystem::hostileKinds()) {
        const QByteArray name = kind.kind.toUtf8();
        if (kind.read) {
            QTest::addRow("%s, load", name.constData()) << kind.kind << "load" << kind.error;
            QTest::addRow("%s, open", name.constData()) << kind.kind << "open" << kind.error;
        }
        if (kind.save)
            QTest::addRow("%s, save", name.constData()) << kind.kind << "save" << kind.error;
    }
}

// Only regular files are read or replaced, a file without line ends is refused after its
// first piece, and the windows stay usable.
void FaultsTest::hostileFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, action);
    QFETCH(QString, error);
    WorkFolder folder;
    const TestSystem::HostileNode hostile(folder, kind);
    if (!hostile.failure().isEmpty())
        QSKIP(qPrintable(hostile.failure()));
    const QString path = folder.path() + "/slovnik/lekce1.vcb";
    const QList<quint64> before = TestSystem::nodeIdentity(path);
    const QStringList entries = folder.dictionaryFolderEntries();
    MessageRecorder recorder;

    if (action == "load") {
        TrainerWindows trainer;
        trainer.loadDictionary("lekce1");
        QCOMPARE(recorder.errors(), QStringList{error});
        QCOMPARE(recorder.messages(), {});
        QCOMPARE(trainer.words1()->count(), 0);
        QCOMPARE(trainer.language1()->text(), "nevybráno");
        QVERIFY(trainer.load()->isEnabled());
        QVERIFY(!trainer.start()->isEnabled());
    } else {
        Widgets::startProgram(Widgets::Program::Editor);
        EditorWindows editor;
        if (action == "open") {
            editor.open("lekce1");
            // Refused at opening, the window shows with the name; after, it hides empty.
            bool opened = true;
            for (const TestSystem::HostileKind &each : TestSystem::hostileKinds())
                if (each.kind == kind)
                    opened = !each.refusedAtOpening;
            QCOMPARE(editor.form2.isVisible(), !opened);
            QCOMPARE(editor.contents(), (QStringList{opened ? "" : "lekce1", "", "", "", ""}));
        } else {
            editor.createEmpty();
            editor.fill("lekce1", "Česky", {"pes"}, "Anglicky", {"dog"});
            QTest::mouseClick(editor.save(), Qt::LeftButton);
            QVERIFY(editor.form2.isVisible());
        }
        QCOMPARE(recorder.errors(), QStringList{error});
        QCOMPARE(recorder.messages(), {});
    }
    QCOMPARE(TestSystem::nodeIdentity(path), before);
    QCOMPARE(folder.dictionaryFolderEntries(), entries);
}

void FaultsTest::sharedFiles_data()
{
    QTest::addColumn<QString>("kind");   // how another program holds slovnik/lekce1.vcb
    QTest::addColumn<QString>("action"); // load (trainer), open or save (editor)
    QTest::addColumn<QString>("error");  // of a save

    for (const TestSystem::SharedKind &kind : TestSystem::sharedKinds()) {
        const QByteArray name = kind.kind.toUtf8();
        for (const char *action : {"load", "open", "save"})
            QTest::addRow("%s, %s", name.constData(), action)
                << kind.kind << action << kind.saveError;
    }
}

// A dictionary that another program keeps open for writing while sharing it is read as any
// other; a save replaces it where the sharing allows, else says why and leaves it.
void FaultsTest::sharedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, action);
    QFETCH(QString, error);
    WorkFolder folder;
    folder.writeDictionary("lekce1", lesson);
    const TestSystem::SharedHolder holder(folder.path() + "/slovnik/lekce1.vcb", kind);
    if (!holder.failure().isEmpty())
        QSKIP(qPrintable(holder.failure()));
    MessageRecorder recorder;

    if (action == "load") {
        TrainerWindows trainer;
        trainer.loadDictionary("lekce1");
        QCOMPARE(recorder.errors(), {});
        QCOMPARE(trainer.wordCount()->text(), "2");
        QCOMPARE(trainer.language1()->text(), u"Čeština"_s);
        return;
    }
    Widgets::startProgram(Widgets::Program::Editor);
    EditorWindows editor;
    editor.open("lekce1");
    QCOMPARE(recorder.errors(), {});
    QCOMPARE(editor.contents(),
             (QStringList{"lekce1", u"Čeština"_s, "English", u"pes|kočka"_s, "dog|cat"}));
    if (action == "save") {
        editor.secondWords()->setPlainText("dog\nkitten");
        QTest::mouseClick(editor.save(), Qt::LeftButton);
        QCOMPARE(recorder.errors(), error.isEmpty() ? QStringList() : QStringList{error});
        const QByteArray saved = dictionaryBytes({u"Čeština"_s, u"pes"_s, u"kočka"_s, u"---"_s,
                                                  u"English"_s, u"dog"_s, u"kitten"_s, u"---"_s});
        QCOMPARE(folder.readDictionary("lekce1"), error.isEmpty() ? saved : lesson);
        QCOMPARE(folder.dictionaryFolderEntries(), QStringList{"lekce1.vcb"});
    }
}

void FaultsTest::nulInTheName_data()
{
    QTest::addColumn<QString>("action");
    QTest::addRow("trainer loads") << "load";
    QTest::addRow("editor opens") << "open";
    QTest::addRow("editor saves") << "save";
}

// Nothing is read or written under the name cut at its NUL.
void FaultsTest::nulInTheName()
{
    QFETCH(QString, action);
    WorkFolder folder;
    {
        QFile cut(folder.path() + "/slovnik/y");
        QVERIFY(cut.open(QIODevice::WriteOnly));
        QCOMPARE(cut.write(lesson), lesson.size());
    }
    const QString name = u"y\0z"_s;
    MessageRecorder recorder;
    pressFailing(action, name);
    QCOMPARE(recorder.errors(), QStringList{"Invalid filename."});
    QCOMPARE(recorder.messages(), {});
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{"y"});
    QFile cut(folder.path() + "/slovnik/y");
    QVERIFY(cut.open(QIODevice::ReadOnly));
    QCOMPARE(cut.readAll(), lesson);
}

void FaultsTest::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action"); // load (trainer), open or save (editor)
    QTest::addColumn<QString>("error");

    addPressRows("name over 255 characters", QString(300, u'a'), "Invalid filename.");
    for (const TestSystem::RefusedName &refused : TestSystem::refusedNames())
        addPressRows(u"\"%1\""_s.arg(refused.name), refused.name, refused.error);
}

// A name that the system refuses, or takes for a device, is neither read nor written, and
// nothing else in the folder changes.
void FaultsTest::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, action);
    QFETCH(QString, error);
    WorkFolder folder;
    folder.writeDictionary("lekce1", lesson);
    MessageRecorder recorder;
    pressFailing(action, name);
    QCOMPARE(recorder.errors(), QStringList{error});
    QCOMPARE(recorder.messages(), {});
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{"lekce1.vcb"});
    QCOMPARE(folder.readDictionary("lekce1"), lesson);
}

void FaultsTest::overlongPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("error");
    addPressRows("path over the limit", QString(), "Invalid filename.");
}

// A path over the system's length limit fails with its error, though the file it names is
// there, and the file stays as it was.
void FaultsTest::overlongPath()
{
    QFETCH(QString, action);
    QFETCH(QString, error);
    WorkFolder folder;
    QString failure;
    const QString name = TestSystem::overlongPathName(folder, &failure);
    if (name.isEmpty())
        QSKIP(qPrintable(failure));
    const QStringList entries = folder.dictionaryFolderEntries();
    MessageRecorder recorder;
    pressFailing(action, name);
    QCOMPARE(recorder.errors(), QStringList{error});
    QCOMPARE(recorder.messages(), {});
    QCOMPARE(folder.dictionaryFolderEntries(), entries);
}

void FaultsTest::nonAsciiNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("Czech") << u"zvířata"_s;
    QTest::addRow("Cyrillic") << u"Русский"_s;
    QTest::addRow("beyond the code pages") << u"日本語 😀 ñ"_s;
}

// A name of any script is saved under that very name and read back by both programs.
void FaultsTest::nonAsciiNames()
{
    QFETCH(QString, name);
    WorkFolder folder;
    Widgets::startProgram(Widgets::Program::Editor);
    MessageRecorder recorder;
    {
        EditorWindows editor;
        editor.createEmpty();
        editor.fill(name, u"Čeština"_s, {u"pes"_s, u"kočka"_s}, u"English"_s, {"dog", "cat"});
        QTest::mouseClick(editor.save(), Qt::LeftButton);
        QCOMPARE(recorder.errors(), {});
        QCOMPARE(recorder.messages(),
                 QStringList{u"Slovník s názvem: "_s + name + u" byl úspěšně uložen."_s});
        QCOMPARE(folder.dictionaryFolderEntries(), QStringList{name + ".vcb"});
        QCOMPARE(folder.readDictionary(name), lesson);

        recorder.clear();
        editor.open(name);
        QCOMPARE(recorder.entries(), {});
        QCOMPARE(editor.dictionary(), (QStringList{"Čeština", "pes|kočka", "English", "dog|cat"}));
    }
    Widgets::startProgram(Widgets::Program::Trainer);
    TrainerWindows trainer;
    trainer.loadDictionary(name);
    QCOMPARE(recorder.entries(), {});
    QCOMPARE(trainer.words2()->items(), (QStringList{"dog", "cat", "---"}));
}

void FaultsTest::loneSurrogateInTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    const struct
    {
        const char *what;
        QString name;
    } names[] = {{"lone high surrogate", u"\xd800x"_s},
                 {"lone low surrogate", u"\xdc00x"_s},
                 {"high surrogate at the end", u"x\xdbff"_s},
                 {"pair in the wrong order", u"\xdc00\xd800"_s}};
    for (const auto &name : names) {
        QTest::addRow("%s, trainer loads", name.what) << name.name << "load";
        QTest::addRow("%s, editor opens", name.what) << name.name << "open";
        QTest::addRow("%s, editor saves", name.what) << name.name << "save";
    }
}

// A lone surrogate is no character, and the file system has no name for it: the name is
// refused, and the file that the system would make of it (U+FFFD in its place), which a
// second such name would share, is neither read nor replaced.
void FaultsTest::loneSurrogateInTheName()
{
    QFETCH(QString, name);
    QFETCH(QString, action);
    WorkFolder folder;
    QString shared = name;
    for (QChar &character : shared)
        if (character.isSurrogate())
            character = QChar::ReplacementCharacter;
    folder.writeDictionary(shared, lesson);
    MessageRecorder recorder;
    pressFailing(action, name);
    QCOMPARE(recorder.errors(), QStringList{"Invalid filename."});
    QCOMPARE(recorder.messages(), {});
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{shared + ".vcb"});
    QCOMPARE(folder.readDictionary(shared), lesson);
}

void FaultsTest::longNameSavesAgain_data()
{
    QTest::addColumn<QString>("length"); // which long name, from the test system
    QTest::addColumn<bool>("fits");      // the file system takes it
    for (const TestSystem::LongName &name : TestSystem::longNames())
        QTest::addRow("%s", qPrintable(name.length)) << name.length << name.fits;
}

// Every save under a name that the file system takes replaces the one before, however long
// the name; a name it refuses fails before anything is written. No other file is left.
void FaultsTest::longNameSavesAgain()
{
    QFETCH(QString, length);
    QFETCH(bool, fits);
    WorkFolder folder;
    const QString name = TestSystem::longName(length, folder);
    Widgets::startProgram(Widgets::Program::Editor);
    MessageRecorder recorder;
    EditorWindows editor;
    for (const QString &word : {u"pes"_s, u"kočka"_s, u"kůň"_s}) {
        recorder.clear();
        editor.createEmpty();
        editor.fill(name, "Česky", {word}, "Anglicky", {"x"});
        QTest::mouseClick(editor.save(), Qt::LeftButton);
        if (!fits) {
            QCOMPARE(recorder.errors(), QStringList{"Invalid filename."});
            QCOMPARE(folder.dictionaryFolderEntries(), {});
            continue;
        }
        QCOMPARE(recorder.errors(), {});
        QCOMPARE(recorder.messages(),
                 QStringList{u"Slovník s názvem: "_s + name + u" byl úspěšně uložen."_s});
        QCOMPARE(folder.dictionaryFolderEntries(), QStringList{name + ".vcb"});
        QCOMPARE(folder.readDictionary(name),
                 dictionaryBytes({"Česky", word, "---", "Anglicky", "x", "---"}));
    }
}

void FaultsTest::saveRefusesAnOverlongWord_data()
{
    QTest::addColumn<QString>("field"); // the control that holds the over-long text
    QTest::addColumn<int>("line");      // in a word box
    QTest::addColumn<QString>("message");
    QTest::addRow("second word list")
        << "Memo2" << 1
        << u"Text na řádku 2 druhého seznamu slov má více než 10000 znaků a nelze jej uložit."_s;
    QTest::addRow("first word list")
        << "memo1" << 0
        << u"Text na řádku 1 prvního seznamu slov má více než 10000 znaků a nelze jej uložit."_s;
    QTest::addRow("first language") << "Edit2" << 0
                                    << u"Text v názvu prvního jazyka má více než 10000 znaků a "
                                       u"nelze jej uložit."_s;
    QTest::addRow("second language") << "Edit3" << 0
                                     << u"Text v názvu druhého jazyka má více než 10000 znaků a "
                                        u"nelze jej uložit."_s;
}

// A word or language name too long to read back is refused with its place, which is then
// selected, and the old dictionary stays.
void FaultsTest::saveRefusesAnOverlongWord()
{
    QFETCH(QString, field);
    QFETCH(int, line);
    QFETCH(QString, message);
    WorkFolder folder;
    folder.writeDictionary("dobry", lesson);
    Widgets::startProgram(Widgets::Program::Editor);
    MessageRecorder recorder;
    EditorWindows windows;
    windows.open("dobry");
    windows.form2.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.form2));
    const QString overLong(maxLineLength + 1, u'x');
    QWidget *control = ::control<QWidget>(windows.form2, qPrintable(field));
    if (auto *language = qobject_cast<QLineEdit *>(control)) {
        language->setText(overLong);
    } else {
        QStringList words = Widgets::memoLines(static_cast<QPlainTextEdit *>(control));
        words[line] = overLong;
        static_cast<QPlainTextEdit *>(control)->setPlainText(words.join(u'\n'));
    }
    windows.saveAs("dobry");
    QCOMPARE(recorder.messages(), QStringList{message});
    QCOMPARE(recorder.errors(), {});
    QVERIFY(windows.form2.isVisible());
    QCOMPARE(QApplication::focusWidget(), control);
    if (auto *language = qobject_cast<QLineEdit *>(control)) {
        QCOMPARE(language->selectionStart(), 0);
        QCOMPARE(language->selectedText(), overLong);
    } else {
        const QTextCursor cursor = static_cast<QPlainTextEdit *>(control)->textCursor();
        QCOMPARE(cursor.block().blockNumber(), line);
        QCOMPARE(cursor.selectionStart(), cursor.block().position());
        QCOMPARE(cursor.selectedText(), overLong);
    }
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{"dobry.vcb"});
    QCOMPARE(folder.readDictionary("dobry"), lesson);
}

void FaultsTest::outOfMemoryWhileLoading_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("budget"); // MiB more than the process holds before the press
    for (const int budget : {16, 32, 48, 64, 96, 160, 256}) {
        QTest::addRow("editor opens, %d MiB", budget) << "open" << budget;
        QTest::addRow("trainer loads, %d MiB", budget) << "load" << budget;
    }
}

// A dictionary of 20 MB under a cap on memory: out of memory at whatever point, while the
// words are read or while they reach the window, ends the press with "Out of memory." and
// the program goes on. The editing window is then empty and hidden as after any failed
// opening; the trainer loads another dictionary. With memory enough, all of it is shown.
void FaultsTest::outOfMemoryWhileLoading()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("the sanitizer reserves more address space than any cap allows");
#endif
    QFETCH(QString, action);
    QFETCH(int, budget);
    if (!TestSystem::MemoryCapped::supported())
        QSKIP("the system has no cap of the process's memory that a test can set and lift");
    QStringList words;
    for (int k = 0; k < 1000; ++k)
        words.append(QString(maxLineLength, QChar(u'a' + k % 26)));
    WorkFolder folder;
    folder.writeDictionary("velky", dictionaryBytes(QStringList{u"cz"_s} + words +
                                                    QStringList{u"---"_s, u"en"_s} + words +
                                                    QStringList{u"---"_s}));
    folder.writeDictionary("dobry", lesson);
    Widgets::startProgram(Widgets::Program::Editor);
    MessageRecorder recorder;
    EditorWindows editor;
    TrainerWindows trainer;
    {
        TestSystem::MemoryCapped cap(qint64(budget) * 1024 * 1024);
        QVERIFY(cap.capped());
        if (action == "open")
            editor.open("velky");
        else
            trainer.loadDictionary("velky");
    }
    QCOMPARE(recorder.messages(), {});
    const bool failed = !recorder.errors().isEmpty();
    if (failed)
        QCOMPARE(recorder.errors(), QStringList{"Out of memory."});
    if (action == "open") {
        QCOMPARE(editor.form2.isVisible(), !failed);
        if (failed)
            QCOMPARE(editor.contents(), (QStringList{"", "", "", "", ""}));
        else
            QCOMPARE(editor.dictionary(),
                     (QStringList{"cz", words.join(u'|'), "en", words.join(u'|')}));
        recorder.clear();
        editor.open("dobry");
        QCOMPARE(recorder.entries(), {});
        QCOMPARE(editor.dictionary(), (QStringList{"Čeština", "pes|kočka", "English", "dog|cat"}));
    } else {
        QCOMPARE(trainer.load()->isEnabled(), failed);
        if (!failed) {
            QCOMPARE(trainer.words2()->items(), words + QStringList{u"---"_s});
            QCOMPARE(trainer.wordCount()->text(), "1000");
            return;
        }
        recorder.clear();
        trainer.loadDictionary("dobry");
        QCOMPARE(recorder.entries(), {});
        QCOMPARE(trainer.words2()->items(), (QStringList{"dog", "cat", "---"}));
        QCOMPARE(trainer.wordCount()->text(), "2");
    }
}

// Out of memory while the error box is shown: the press ends there, nothing reaches Qt's
// event loop, and the next press works.
void FaultsTest::errorBoxOutOfMemory()
{
    WorkFolder folder;
    folder.writeDictionary("lekce1", lesson);
    MessageRecorder recorder;
    TrainerWindows trainer;
    int boxes = 0;
    const Widgets::MessageSink previous =
        Widgets::setMessageSink([&boxes](Widgets::MessageKind, const QString &) {
            ++boxes;
            throw std::bad_alloc();
        });
    trainer.loadDictionary("chybi");
    Widgets::setMessageSink(previous);
    QCOMPARE(boxes, 1);
    QVERIFY(trainer.load()->isEnabled());

    trainer.loadDictionary("lekce1");
    QCOMPARE(recorder.entries(), {});
    QCOMPARE(trainer.words2()->items(), (QStringList{"dog", "cat", "---"}));
}

// 100,000 answers in a row, right, wrong and empty: nothing fails, and the heap grows only
// by what the lists hold.
void FaultsTest::longDrill()
{
    constexpr int words = 50000;
    constexpr int answers = 100000;
    QStringList first{u"Čeština"_s}, second{u"English"_s};
    QHash<QString, QString> translation;
    for (int k = 0; k < words; ++k) {
        first.append(u"slovo %1"_s.arg(k));
        second.append(u"word %1"_s.arg(k));
        translation.insert(first.constLast(), second.constLast());
        translation.insert(second.constLast(), first.constLast());
    }
    WorkFolder folder;
    folder.writeDictionary(
        "velky", dictionaryBytes(first + QStringList{u"---"_s} + second + QStringList{u"---"_s}));
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.beginDrill("velky");

    const auto answer = [&](int k) {
        const QString shown = trainer.shownWord()->text();
        trainer.answer()->setText(k % 3 == 0   ? translation.value(shown)
                                  : k % 3 == 1 ? u"něco"_s
                                               : QString());
        trainer.ok()->click();
    };
    constexpr int warmUp = 1000;
    for (int k = 0; k < warmUp; ++k)
        answer(k);
#ifndef __SANITIZE_ADDRESS__ // the sanitizer keeps freed memory aside
    const qint64 heapBefore = TestSystem::heapInUse();
    const qint64 listsBefore = entriesSize(trainer.wrongWords()) + entriesSize(trainer.learned());
#endif
    for (int k = warmUp; k < answers; ++k)
        answer(k);

    QCOMPARE(recorder.entries(), {});
    QVERIFY(trainer.ok()->isEnabled());
    QCOMPARE(trainer.label("Label11")->text(), QString::number(answers));
    QCOMPARE(trainer.label("Label8")->text(), QString::number((answers + 2) / 3));
    QCOMPARE(trainer.learned()->count(), 1 + (answers + 2) / 3);
    QCOMPARE(trainer.wrongWords()->count(), 2 * (answers - (answers + 2) / 3));
    QVERIFY(painted(trainer.form2));

#ifndef __SANITIZE_ADDRESS__
    const qint64 listsGrowth =
        entriesSize(trainer.wrongWords()) + entriesSize(trainer.learned()) - listsBefore;
    if (heapBefore < 0)
        QSKIP("the system does not say how much of the heap is in use");
    const qint64 heapGrowth = TestSystem::heapInUse() - heapBefore;
    qInfo("heap grew by %lld bytes, the lists' entries by %lld", heapGrowth, listsGrowth);
    QVERIFY2(heapGrowth < 2 * listsGrowth + 4 * 1024 * 1024,
             qPrintable(u"heap %1, lists %2"_s.arg(heapGrowth).arg(listsGrowth)));
#endif
}

QTEST_MAIN(FaultsTest)
#include "tst_faults.moc"
