// A dictionary typed and saved in the editor, then loaded and drilled in the trainer.
#include "editor/Unit1.h"
#include "editor/Unit2.h"
#include "editor/editorapp.h"
#include "platform/listbox.h"
#include "tests/testsupport.h"
#include "trainer/Unit1.h"
#include "trainer/Unit2.h"
#include "trainer/trainerapp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Types the text key by key; a line break is Return.
void type(QWidget *widget, const QString &text)
{
    for (const QChar character : text) {
        if (character == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }
}

} // namespace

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
    EditorApp::initialise();
    {
        Editor::TForm1 form1;
        Editor::TForm2 form2;
        form1.setEditingWindow(&form2);
        form1.show();
        QTest::mouseClick(control<QRadioButton>(form1, "RadioButton2"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(form1, "Button1"), Qt::LeftButton);
        type(control<QLineEdit>(form2, "Edit1"), QStringLiteral("zvířata"));
        type(control<QLineEdit>(form2, "Edit2"), QStringLiteral("Čeština"));
        type(control<QLineEdit>(form2, "Edit3"), QStringLiteral("English"));
        type(control<QPlainTextEdit>(form2, "memo1"),
             QStringLiteral("pes\nkočka\ndobré ráno\nmyš\nžába\n\n"));
        type(control<QPlainTextEdit>(form2, "Memo2"),
             QStringLiteral("dog\ncat\ngood morning\n\nfrog"));
        QTest::mouseClick(control<QPushButton>(form2, "Button1"), Qt::LeftButton);
        QCOMPARE(recorder.messages(),
                 QStringList{QStringLiteral("Slovník s názvem: zvířata byl úspěšně uložen.")});
        QVERIFY(!form2.isVisible());
    }
    recorder.clear();

    // The trainer, in the same working folder.
    TrainerApp::initialise();
    TForm1 selection;
    TForm2 drill(selection);
    selection.setQuickLearningWindow(&drill);
    selection.show();
    control<QLineEdit>(selection, "Edit1")->setText(QStringLiteral("zvířata"));
    QTest::mouseClick(control<QPushButton>(selection, "Button1"), Qt::LeftButton);
    QVERIFY(recorder.entries().isEmpty());
    QCOMPARE(control<QLabel>(selection, "Label3")->text(), QStringLiteral("Čeština"));
    QCOMPARE(control<QLabel>(selection, "Label4")->text(), QStringLiteral("English"));
    QCOMPARE(control<Platform::ListBox>(selection, "ListBox1")->items(),
             (QStringList{"pes", "kočka", "dobré ráno", "myš", "žába", "---"}));
    QCOMPARE(control<Platform::ListBox>(selection, "ListBox2")->items(),
             (QStringList{"dog", "cat", "good morning", "", "frog", "---"}));
    QCOMPARE(control<QLabel>(selection, "Label6")->text(), QStringLiteral("5"));

    QTest::mouseClick(control<QPushButton>(selection, "Button2"), Qt::LeftButton);
    QVERIFY(recorder.entries().isEmpty());
    QVERIFY(drill.isVisible());
    QVERIFY(!selection.isVisible());

    QList<int> choices{index, direction};
    drill.setChooser([&choices](int bound) {
        const int choice = choices.takeFirst();
        return choice < bound ? choice : -1;
    });
    QTest::mouseClick(control<QPushButton>(drill, "Button2"), Qt::LeftButton);
    QVERIFY(recorder.entries().isEmpty());
    QVERIFY(choices.isEmpty());
    QCOMPARE(control<QLabel>(drill, "Label2")->text(), word);
}

QTEST_MAIN(TestEditorTrainer)
#include "tst_editortrainer.moc"
