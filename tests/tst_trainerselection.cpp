// The trainer's selection window: loading a dictionary and starting a drill.
#include "tests/testsupport.h"
#include "tests/trainerfixture.h"
#include "widgets/startup.h"

#include <QGuiApplication>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the selection window as a user would: a test writes a dictionary into a work folder where
// it needs one, builds the windows, clicks the load and start buttons and then reads labels, lists
// and enabled states. Loading is possible at first and after a failure, starting only after a load
// that succeeded, neither once a drill has been started or refused, and loading again after the
// drill is left. Where messages are checked, a MessageRecorder is set up before the windows and
// keeps plain messages and errors apart.
class TrainerSelectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Widgets::startProgram(Widgets::Program::Trainer); }
    void startsInTheInitialState();
    void loadsADictionary();
    void loadsEveryFileShape_data();
    void loadsEveryFileShape();
    void emptyNameIsRefused();
    void failedLoadKeepsLoadEnabled_data();
    void failedLoadKeepsLoadEnabled();
    void startsTheDrill();
    void refusesListsOfUnequalLength();
    void loadsAgainAfterTheDrill();
    void closingTheMainWindowEndsTheProgram();
    void waitCursorWhileLoading_data();
    void waitCursorWhileLoading();
    void cutEntriesShowThemselvesAsToolTips();
    void screenReadersNameEveryField_data();
    void screenReadersNameEveryField();
};

namespace {
// A language, its words and "---", twice over. Three words a side give the counter 3, while each
// list box holds four entries, as it shows the "---" too.
const QByteArray lesson =
    dictionaryBytes({u"Čeština"_s, u"pes"_s, u"kočka"_s, u"dobrý den"_s, u"---"_s, u"English"_s,
                     u"dog"_s, u"cat"_s, u"hello"_s, u"---"_s});
} // namespace

void TrainerSelectionTest::startsInTheInitialState()
{
    TrainerWindows trainer;
    QCOMPARE(trainer.form1.objectName(), "Form1");
    QCOMPARE(trainer.form1.windowTitle(), "Memorka 2.0");
    QCOMPARE(trainer.form1.size(), QSize(258, 408));
    QCOMPARE(trainer.form1.minimumSize(), trainer.form1.maximumSize());
    const Qt::WindowFlags flags = trainer.form1.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The field starts with a name in it; tests that write lekce1 can click load without typing
    // anything.
    QCOMPARE(trainer.name()->text(), "lekce1");
    QVERIFY(trainer.name()->isEnabled());
    QVERIFY(trainer.load()->isEnabled());
    QVERIFY(!trainer.start()->isEnabled());
    QVERIFY(control<QRadioButton>(trainer.form1, "RadioButton1")->isChecked());
    QVERIFY(!control<QRadioButton>(trainer.form1, "RadioButton2")->isEnabled());
    QCOMPARE(trainer.language1()->text(), "nevybráno");
    QCOMPARE(trainer.wordCount()->text(), "0");
    QCOMPARE(control<QLabel>(trainer.form1, "Label1")->font().pixelSize(), 23);
    QVERIFY(control<QLabel>(trainer.form1, "Label1")->font().bold());
    QCOMPARE(trainer.load()->font().pixelSize(), 11);
    QVERIFY(!trainer.form2.isVisible());
}

void TrainerSelectionTest::loadsADictionary()
{
    WorkFolder folder;
    folder.writeDictionary("lekce1", lesson);
    MessageRecorder recorder;
    TrainerWindows trainer;
    QTest::keyClicks(trainer.name(), QString()); // the default name stays
    // click() runs the whole load before it returns, so the results can be read at once. On a
    // disabled button it does nothing.
    trainer.load()->click();

    QCOMPARE(recorder.entries(), {});
    QCOMPARE(trainer.language1()->text(), "Čeština");
    QCOMPARE(trainer.language2()->text(), "English");
    QCOMPARE(trainer.words1()->items(), (QStringList{"pes", "kočka", "dobrý den", "---"}));
    QCOMPARE(trainer.words2()->items(), (QStringList{"dog", "cat", "hello", "---"}));
    QCOMPARE(trainer.wordCount()->text(), "3");
    QVERIFY(trainer.name()->isEnabled());
    QVERIFY(!trainer.load()->isEnabled());
    QVERIFY(trainer.start()->isEnabled());
}

void TrainerSelectionTest::loadsEveryFileShape_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    // The counter follows the first list without its "---": the file that ends inside the first
    // block shows 2 although the second list has no words.
    QTest::addColumn<QString>("count");

    QTest::addRow("no words") << QByteArray("cz\r\n---\r\nen\r\n---\r\n") << QStringList{"cz", "en"}
                              << QStringList{"---"} << QStringList{"---"} << "0";
    QTest::addRow("LF only") << QByteArray("cz\na\n---\nen\nb\n---\n") << QStringList{"cz", "en"}
                             << QStringList{"a", "---"} << QStringList{"b", "---"} << "1";
    QTest::addRow("empty words") << QByteArray("cz\r\n\r\n---\r\nen\r\n\r\n---\r\n")
                                 << QStringList{"cz", "en"} << QStringList{"", "---"}
                                 << QStringList{"", "---"} << "1";
    QTest::addRow("duplicates count")
        << QByteArray("cz\r\na\r\na\r\n---\r\nen\r\nb\r\nc\r\n---\r\n") << QStringList{"cz", "en"}
        << QStringList{"a", "a", "---"} << QStringList{"b", "c", "---"} << "2";
    QTest::addRow("lines after the end are not read")
        << QByteArray("cz\r\na\r\n---\r\nen\r\nb\r\n---\r\nmore\r\n") << QStringList{"cz", "en"}
        << QStringList{"a", "---"} << QStringList{"b", "---"} << "1";
    QTest::addRow("terminator with spaces is a word")
        << QByteArray("cz\r\n--- \r\n---\r\nen\r\nb\r\n---\r\n") << QStringList{"cz", "en"}
        << QStringList{"--- ", "---"} << QStringList{"b", "---"} << "1";
    // The last word needs no line end, and the list gets its "---" entry even though the file has
    // none there.
    QTest::addRow("ends inside the second block")
        << QByteArray("cz\r\na\r\n---\r\nen\r\nb") << QStringList{"cz", "en"}
        << QStringList{"a", "---"} << QStringList{"b", "---"} << "1";
    // A file cut short is still loaded: the second language is empty and its list holds just
    // "---". Start is enabled as well, since the lengths are compared when start is clicked, not
    // here.
    QTest::addRow("ends inside the first block")
        << QByteArray("cz\r\na\r\nb\r\n") << QStringList{"cz", ""} << QStringList{"a", "b", "---"}
        << QStringList{"---"} << "2";
    QTest::addRow("empty file") << QByteArray() << QStringList{"", ""} << QStringList{"---"}
                                << QStringList{"---"} << "0";
    // What stands before Ctrl-Z on its line still counts, so b is a word. The "---" behind it is
    // not read; the list is closed as it is when a file ends early.
    QTest::addRow("Ctrl-Z ends the file")
        << QByteArray("cz\r\na\r\n---\r\nen\r\nb\x1a\r\n---\r\n") << QStringList{"cz", "en"}
        << QStringList{"a", "---"} << QStringList{"b", "---"} << "1";
}

void TrainerSelectionTest::loadsEveryFileShape()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, languages);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, count);
    WorkFolder folder;
    folder.writeDictionary("lekce1", bytes);
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.load()->click();

    QCOMPARE(recorder.entries(), {});
    QCOMPARE((QStringList{trainer.language1()->text(), trainer.language2()->text()}), languages);
    QCOMPARE(trainer.words1()->items(), first);
    QCOMPARE(trainer.words2()->items(), second);
    QCOMPARE(trainer.wordCount()->text(), count);
    QVERIFY(trainer.start()->isEnabled());
}

void TrainerSelectionTest::emptyNameIsRefused()
{
    WorkFolder folder;
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.name()->clear();
    trainer.load()->click();

    QCOMPARE(recorder.messages(), QStringList{"Nezadán název slovníku!"});
    QCOMPARE(recorder.errors(), {});
    QVERIFY(trainer.load()->isEnabled());
    QVERIFY(!trainer.start()->isEnabled());
}

void TrainerSelectionTest::failedLoadKeepsLoadEnabled_data()
{
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<QString>("error");

    QTest::addRow("missing file") << true << "File not found.";
    QTest::addRow("missing folder") << false << "Invalid filename.";
}

void TrainerSelectionTest::failedLoadKeepsLoadEnabled()
{
    QFETCH(bool, withFolder);
    QFETCH(QString, error);
    WorkFolder folder(withFolder);
    MessageRecorder recorder;
    TrainerWindows trainer;
    // Puts something into the list, which is empty in new windows; without it the count of 0 below
    // would prove nothing.
    trainer.words1()->append("left over");

    trainer.name()->setText("nothere");
    trainer.load()->click();

    QCOMPARE(recorder.errors(), QStringList{error});
    QCOMPARE(recorder.messages(), {});
    QCOMPARE(trainer.words1()->count(), 0); // cleared before the file was opened
    QCOMPARE(trainer.language1()->text(), "nevybráno");
    QVERIFY(trainer.load()->isEnabled());
    QVERIFY(!trainer.start()->isEnabled());
}

void TrainerSelectionTest::startsTheDrill()
{
    WorkFolder folder;
    folder.writeDictionary("lekce1", lesson);
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.load()->click();
    trainer.start()->click();

    QCOMPARE(recorder.entries(), {});
    QVERIFY(!trainer.form1.isVisible());
    QVERIFY(trainer.form2.isVisible());
    QVERIFY(!trainer.name()->isEnabled());
    QVERIFY(!trainer.load()->isEnabled());
    QVERIFY(!trainer.start()->isEnabled());
}

void TrainerSelectionTest::refusesListsOfUnequalLength()
{
    WorkFolder folder;
    // Three words against two, so the boxes hold 4 and 3 entries with their "---". Loading accepts
    // this and the counter shows the first list's 3; the refusal comes with start.
    folder.writeDictionary("lekce1", "cz\r\na\r\nb\r\nc\r\n---\r\nen\r\nx\r\ny\r\n---\r\n");
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.load()->click();
    QCOMPARE(trainer.words1()->count(), 4);
    QCOMPARE(trainer.words2()->count(), 3);
    QCOMPARE(trainer.wordCount()->text(), "3");

    trainer.start()->click();
    QCOMPARE(recorder.messages(), QStringList{"Chyba! Počet slov v jazycích neodpovídá."});
    QVERIFY(trainer.form1.isVisible());
    QVERIFY(!trainer.form2.isVisible());
    // Refused: nothing more can be loaded or started.
    QVERIFY(!trainer.name()->isEnabled());
    QVERIFY(!trainer.load()->isEnabled());
    QVERIFY(!trainer.start()->isEnabled());
}

void TrainerSelectionTest::loadsAgainAfterTheDrill()
{
    WorkFolder folder;
    folder.writeDictionary("lekce1", lesson);
    // One word and another first language, so that anything left from the old three-word lists
    // would be seen after the second load.
    folder.writeDictionary("lekce2", "de\r\nHund\r\n---\r\nen\r\ndog\r\n---\r\n");
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.beginDrill("lekce1");
    trainer.leave()->click();

    // Back from the drill the old dictionary is still shown.
    QVERIFY(trainer.form1.isVisible());
    QVERIFY(!trainer.form2.isVisible());
    QVERIFY(trainer.name()->isEnabled());
    QVERIFY(trainer.load()->isEnabled());
    // Start stays off although the old words are on show: another drill needs another load.
    QVERIFY(!trainer.start()->isEnabled());
    QCOMPARE(trainer.wordCount()->text(), "3");

    trainer.loadDictionary("lekce2");
    QCOMPARE(recorder.entries(), {});
    QCOMPARE(trainer.language1()->text(), "de");
    QCOMPARE(trainer.words1()->items(), (QStringList{"Hund", "---"}));
    QCOMPARE(trainer.words2()->items(), (QStringList{"dog", "---"}));
    QCOMPARE(trainer.wordCount()->text(), "1");
    QVERIFY(trainer.start()->isEnabled());
}

void TrainerSelectionTest::closingTheMainWindowEndsTheProgram()
{
    WorkFolder folder;
    folder.writeDictionary("lekce1", lesson);
    TrainerWindows trainer;
    trainer.form2.show(); // another window open must not keep the program alive
    // A zero timer fires only once exec() is running. Closing the window before that would be
    // lost, because quitting has no effect without a running event loop.
    QTimer::singleShot(0, &trainer.form1, [&] { trainer.form1.close(); });
    // Turns a program that does not end into a failure: after five seconds exec() returns 1
    // instead of the 0 compared below.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!trainer.form1.isVisible());
}

void TrainerSelectionTest::waitCursorWhileLoading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    QTest::addRow("loads") << lesson << QString();
    QTest::addRow("fails part way")
        << dictionaryBytes({u"cz"_s, u"pes"_s, u"---"_s, u"en"_s, QString(10001, u'x')})
        << u"Slovník nelze načíst: řádek 5 má více než 10000 znaků."_s;
}

void TrainerSelectionTest::waitCursorWhileLoading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    WorkFolder folder;
    folder.writeDictionary("lekce1", bytes);
    MessageRecorder recorder;
    TrainerWindows trainer;
    QList<bool> whileFilling;
    // The model's signal comes from inside the load, while the wait cursor can still be observed;
    // once click() returns it is gone.
    connect(trainer.words1()->model(), &QAbstractItemModel::rowsInserted, this,
            [&whileFilling] { whileFilling.append(waitCursorShown()); });

    trainer.load()->click();

    // One entry means one insertion: the list is filled in a single step, not word by word, and
    // the wait cursor was on. This holds for the failing file as well.
    QCOMPARE(whileFilling, QList<bool>{true});
    QCOMPARE(recorder.errors(), error.isEmpty() ? QStringList() : QStringList{error});
    // The cursor must be back to normal before the error box opens, so the single box of the
    // failing row reports false.
    QCOMPARE(recorder.waitCursorAtBoxes(), error.isEmpty() ? QList<bool>() : QList<bool>{false});
    QVERIFY(!waitCursorShown());
    // Override cursors are stacked, and a null pointer shows that every one set was restored.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TrainerSelectionTest::cutEntriesShowThemselvesAsToolTips()
{
    const QString longWord = u"nejneobhospodařovávatelnějšími slovy dlouhého řádku"_s;
    WorkFolder folder;
    folder.writeDictionary("dlouhe", dictionaryBytes({u"cz"_s, longWord, u"pes"_s, u"---"_s,
                                                      u"en"_s, u"long"_s, u"dog"_s, u"---"_s}));
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.loadDictionary("dlouhe");
    QCOMPARE(recorder.entries(), {});
    Widgets::ListBox *list = trainer.words1();
    // Settles the premise of the tool tips: the long word does not fit the list's width and pes
    // does.
    QVERIFY(list->isEntryCut(0));
    QVERIFY(!list->isEntryCut(1));

    const auto toolTipAt = [list](int row) {
        return toolTip(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
    };
    QCOMPARE(toolTipAt(1), QString());
    QCOMPARE(toolTipAt(0), longWord);
    // Asked a second time, to see that the tip of the long word does not stay when a short one is
    // asked for next.
    QCOMPARE(toolTipAt(1), QString());
}

void TrainerSelectionTest::screenReadersNameEveryField_data()
{
    // Both windows have an Edit1, a ListBox1 and a ListBox2, so the object name alone does not
    // tell which field is meant.
    QTest::addColumn<bool>("drill");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");

    QTest::addRow("dictionary name") << false << "Edit1"
                                     << "Název:";
    QTest::addRow("first word list") << false << "ListBox1"
                                     << "Slova prvního jazyka: nevybráno";
    QTest::addRow("second word list") << false << "ListBox2"
                                      << "Slova druhého jazyka: nevybráno";
    QTest::addRow("answer") << true << "Edit1"
                            << "Překlad :";
    QTest::addRow("wrong words") << true << "ListBox1"
                                 << "Špatná a nebo nepřeložená slova";
    QTest::addRow("learned words") << true << "ListBox2"
                                   << "Naučená slovíčka";
}

void TrainerSelectionTest::screenReadersNameEveryField()
{
    QFETCH(bool, drill);
    QFETCH(QString, control);
    QFETCH(QString, name);

    TrainerWindows trainer;
    QWidget &window = drill ? static_cast<QWidget &>(trainer.form2) : trainer.form1;
    // The fetched column is a local variable called control and hides the helper function, hence
    // the leading ::.
    QCOMPARE(accessibleName(::control<QWidget>(window, qPrintable(control))), name);
    // Looks through the whole window, so a field that has no row in the table is caught as well.
    QCOMPARE(unnamedFields(window), QStringList());
}

QTEST_MAIN(TrainerSelectionTest)
#include "tst_trainerselection.moc"
