// A dictionary typed and saved in the editor, then loaded and drilled in the trainer.
#include "tests/editorfixture.h"
#include "tests/testsupport.h"
#include "tests/trainerfixture.h"
#include "widgets/startup.h"

#include <QTest>

// Runs one round trip per data row: the editor's windows save a dictionary into a temporary
// working folder, then the trainer's windows load it by name and show one drill word. The saved
// file is the only link between the two halves, so the save must succeed before the trainer part
// means anything. A row fixes the drill's random choices, which makes the shown word predictable.
class TestEditorTrainer : public QObject
{
    Q_OBJECT

private slots:
    void savedDictionaryDrillsInTrainer_data();
    void savedDictionaryDrillsInTrainer();
};

void TestEditorTrainer::savedDictionaryDrillsInTrainer_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("word");

    QTest::addRow("first word, first language") << 0 << 0 << "pes";
    QTest::addRow("word with spaces, second language") << 2 << 1 << "good morning";
    QTest::addRow("Czech word") << 1 << 0 << "kočka";
    // Index 3 is "myš", whose partner is the blank fourth line of the second box, so direction 1
    // shows an empty text.
    QTest::addRow("empty word") << 3 << 1 << "";
    QTest::addRow("after the empty word") << 4 << 0 << "žába";
}

void TestEditorTrainer::savedDictionaryDrillsInTrainer()
{
    QFETCH(int, index);
    QFETCH(int, direction);
    QFETCH(QString, word);

    WorkFolder folder;
    MessageRecorder recorder;

    // The editor: a new dictionary, typed as a user types it.
    Widgets::startProgram(Widgets::Program::Editor);
    {
        EditorWindows editor;
        editor.createEmpty();
        type(editor.name(), QStringLiteral("zvířata"));
        type(editor.firstLanguage(), QStringLiteral("Čeština"));
        type(editor.secondLanguage(), QStringLiteral("English"));
        // The two line ends after "žába" must not become words: both lists have to come back with
        // five entries, or the drill would not start.
        type(editor.firstWords(), QStringLiteral("pes\nkočka\ndobré ráno\nmyš\nžába\n\n"));
        type(editor.secondWords(), QStringLiteral("dog\ncat\ngood morning\n\nfrog"));
        QTest::mouseClick(editor.save(), Qt::LeftButton);
        QCOMPARE(recorder.messages(),
                 QStringList{QStringLiteral("Slovník s názvem: zvířata byl úspěšně uložen.")});
        QVERIFY(!editor.form2.isVisible());
    }
    // Drops the save message, since the checks below expect no entries at all.
    recorder.clear();

    // The trainer, in the same working folder.
    Widgets::startProgram(Widgets::Program::Trainer);
    TrainerWindows trainer;
    trainer.name()->setText(QStringLiteral("zvířata"));
    QTest::mouseClick(trainer.load(), Qt::LeftButton);
    QVERIFY(recorder.entries().isEmpty());
    QCOMPARE(trainer.language1()->text(), QStringLiteral("Čeština"));
    QCOMPARE(trainer.language2()->text(), QStringLiteral("English"));
    // The closing "---" is an item of the list but not a word: six items, word count 5.
    QCOMPARE(trainer.words1()->items(),
             (QStringList{"pes", "kočka", "dobré ráno", "myš", "žába", "---"}));
    QCOMPARE(trainer.words2()->items(),
             (QStringList{"dog", "cat", "good morning", "", "frog", "---"}));
    QCOMPARE(trainer.wordCount()->text(), QStringLiteral("5"));

    QTest::mouseClick(trainer.start(), Qt::LeftButton);
    QVERIFY(recorder.entries().isEmpty());
    QVERIFY(trainer.form2.isVisible());
    QVERIFY(!trainer.form1.isVisible());

    QList<int> choices{index, direction};
    // Stands in for the random choice: the first call gets the index, the second the direction. A
    // choice outside the bound becomes -1 rather than a valid pick.
    trainer.form2.setChooser([&choices](int bound) {
        const int choice = choices.takeFirst();
        return choice < bound ? choice : -1;
    });
    QTest::mouseClick(trainer.startDrill(), Qt::LeftButton);
    QVERIFY(recorder.entries().isEmpty());
    // Both values must be used up, so the drill drew exactly twice.
    QVERIFY(choices.isEmpty());
    QCOMPARE(trainer.shownWord()->text(), word);
}

QTEST_MAIN(TestEditorTrainer)
#include "tst_editortrainer.moc"
