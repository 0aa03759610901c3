/*
 * Drives the two windows of the dictionary editor as a user would: an action is chosen in form1,
 * the dictionary is edited in form2, and its buttons save or cancel. File tests make a WorkFolder
 * before the windows, put bytes there, open them into the fields and compare what a save writes
 * back. MessageRecorder collects the messages and errors that would otherwise open boxes, so a
 * test can compare them as lists. The windows are compared through contents(), which gives five
 * strings: the name, the two languages, and the lines of each word box joined by a bar.
 */
#include "common/dictionaryfile.h"
#include "system/fileerror.h"
#include "tests/editorfixture.h"
#include "tests/testsupport.h"
#include "tests/testsystem.h"
#include "widgets/memo.h"
#include "widgets/startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <cerrno>
#include <iterator>
#include <optional>

namespace {

// The controls in their tab order, starting at `first`: those that Tab reaches one after the
// other, and the radio buttons, of which Tab reaches the checked one.
QList<QWidget *> tabOrder(QWidget *first, qsizetype count)
{
    // Qt links the widgets of a window into a ring, labels and containers included, hence the
    // filter below. The loop ends at `count` or when it is back at `first`, so too high a count
    // gives a shorter list and not an endless loop.
    QList<QWidget *> order{first};
    for (QWidget *widget = first->nextInFocusChain(); order.size() < count && widget != first;
         widget = widget->nextInFocusChain()) {
        // Qt takes the tab flag away from the unchecked buttons of an exclusive group, so radio
        // buttons are let in by their type.
        if ((widget->focusPolicy() & Qt::TabFocus) || qobject_cast<QRadioButton *>(widget))
            order.append(widget);
    }
    return order;
}

QString savedMessage(const QString &name)
{
    // The tests of this file take the wording of the confirmation from here, both to expect it and
    // to make sure that it did not appear.
    return QStringLiteral("Slovník s názvem: ") + name + QStringLiteral(" byl úspěšně uložen.");
}

QByteArray sampleDictionary()
{
    // The path starting with a colon is a Qt resource built into the program, so it does not
    // depend on the current folder.
    QFile file(QStringLiteral(":/sample/slovnik/lekce1.vcb"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the sample dictionary");
    // qFatal() above ends the process, so an unreadable sample cannot turn into a row of empty
    // bytes that would be compared with itself.
    return file.readAll();
}

// Numbers start at 0: the prefix "slovo" and a count of 3 give slovo0, slovo1 and slovo2. The
// words differ from one another, so a lost or swapped one shows in a comparison.
QStringList numberedWords(const QString &prefix, int count)
{
    QStringList words;
    for (int k = 0; k < count; ++k)
        words.append(prefix + QString::number(k));
    return words;
}

} // namespace

// Every test builds its own EditorWindows, so no text, focus or checked button is carried from one
// test or row to the next. A slot ending in _data adds the columns and rows, and the slot of the
// same name fetches them by column name.
class TestEditor : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, when QTEST_MAIN has already made the
    // application. The windows of every test are therefore built after startProgram().
    void initTestCase() { Widgets::startProgram(Widgets::Program::Editor); }

    void startUp();
    void controls_data();
    void controls();
    void wordBoxes();
    void screenReadersNameEveryField_data();
    void screenReadersNameEveryField();

    void editExisting_data();
    void editExisting();
    void editFailure_data();
    void editFailure();
    void editFailurePartWay_data();
    void editFailurePartWay();
    void createNewClearsEverything();
    void editingWindowIsNotModal();
    void everyOpeningFocusesTheName_data();
    void everyOpeningFocusesTheName();

    void saveMessages_data();
    void saveMessages();
    void saveWritesBytes_data();
    void saveWritesBytes();
    void saveHidesThenConfirms();
    void saveReplacesWithoutQuestion();
    void saveFailureKeepsOldFile_data();
    void saveFailureKeepsOldFile();
    void saveOnAFullDisk_data();
    void saveOnAFullDisk();
    void saveRefusesUnencodable_data();
    void saveRefusesUnencodable();
    void refusalSelectsAfterTheMessageBox();
    void nameIsNotLimitedToCodePage();
    void cancelKeepsContentsUntilNextOk();
    void closeRequestLeavesEditingWindowOpen();
    void waitCursorWhileOpeningAndSaving_data();
    void waitCursorWhileOpeningAndSaving();

    void loadAndSaveKeepsBytes_data();
    void loadAndSaveKeepsBytes();
    void editingKeepsListsEqual_data();
    void editingKeepsListsEqual();
};

// Holds the look of both windows before anything is pressed: form1 is shown, form2 exists but is
// hidden. Sizes and positions are in pixels, so a change of layout has to be repeated here and in
// controls_data().
void TestEditor::startUp()
{
    EditorWindows editor;
    QCOMPARE(Widgets::programTitle(), QStringLiteral("Memorka 2.0 [Editor slovníků]"));
    QVERIFY(editor.form1.isVisible());
    QVERIFY(!editor.form2.isVisible());
    QCOMPARE(editor.form1.objectName(), QStringLiteral("Form1"));
    QCOMPARE(editor.form2.objectName(), QStringLiteral("Form2"));
    QCOMPARE(editor.form1.windowTitle(), QStringLiteral("Memorka 2.0 [Editor slovníků]"));
    QCOMPARE(editor.form2.windowTitle(), QStringLiteral("Memorka 2.0 [Editování slovníku]"));
    QCOMPARE(editor.form1.size(), QSize(283, 191));
    QCOMPARE(editor.form2.size(), QSize(306, 236));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(editor.form1.minimumSize(), editor.form1.maximumSize());
    QCOMPARE(editor.form2.minimumSize(), editor.form2.maximumSize());
    QCOMPARE(editor.form1.pos(), QPoint(213, 166));
    QCOMPARE(editor.form2.pos(), QPoint(363, 250));

    // The close button brings the system menu with it; the editing window has neither.
    const Qt::WindowFlags buttons = Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint;
    // windowFlags() also carries the window type and other hints, so the mask keeps just the four
    // buttons. The maximize and help buttons are in it to show that they are absent.
    QCOMPARE(editor.form1.windowFlags() & buttons,
             Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // The system menu is added to the mask here, and the expected set is empty: form2 can be left
    // by its own two buttons and by no button of the title bar.
    QCOMPARE(editor.form2.windowFlags() & (buttons | Qt::WindowSystemMenuHint), Qt::WindowFlags());

    for (QWidget *form : std::initializer_list<QWidget *>{&editor.form1, &editor.form2}) {
        QCOMPARE(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));
        // findChildren() goes down through all levels, so the parts that Qt itself puts inside a
        // text box, such as its viewport, must have the font too.
        for (QWidget *widget : form->findChildren<QWidget *>()) {
            // Qt puts off the final style and font of a widget until it is first shown. form2 is
            // still hidden, so its widgets have to be polished by hand before their fonts are
            // read.
            widget->ensurePolished();
            // family() gives the name that was asked for, not the font that the system found for
            // it, so this holds on a system without the font.
            QCOMPARE(widget->font().family(), QStringLiteral("MS Sans Serif"));
            // pixelSize() is -1 for a font set in points, so this also requires a size given in
            // pixels.
            QCOMPARE(widget->font().pixelSize(), 11);
        }
    }
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in a line edit
    // then presses one. With both flags off, a stray Enter neither opens nor saves a dictionary.
    QVERIFY(!editor.ok()->isDefault() && !editor.ok()->autoDefault());
    QVERIFY(!editor.save()->autoDefault() && !editor.cancel()->autoDefault());
}

// One row per control. The names Edit1, Label2 and Button1 occur in both windows, so the form
// number is needed to tell which one is meant.
void TestEditor::controls_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    const QByteArray label = "QLabel", edit = "QLineEdit", button = "QPushButton",
                     radio = "QRadioButton", memo = "QPlainTextEdit";
    const QString form1 = QStringLiteral("Form1"), form2 = QStringLiteral("Form2"),
                  group = QStringLiteral("GroupBox1");
    // The group starts at 0,0, so a position in it and one in Form1 have the same numbers. Edit1
    // and Button1 lie within its 281 by 129 pixels and are still children of Form1; of the
    // columns, parentName alone tells this.
    QTest::addRow("Form1 GroupBox1")
        << 1 << group << form1 << QByteArray("QGroupBox") << QRect(0, 0, 281, 129) << "Akce";
    QTest::addRow("Form1 RadioButton1")
        << 1 << "RadioButton1" << group << radio << QRect(8, 24, 113, 17) << "Editovat slovník";
    QTest::addRow("Form1 Label2") << 1 << "Label2" << group << label << QRect(16, 40, 77, 13)
                                  << "Název slovníku:";
    QTest::addRow("Form1 RadioButton2") << 1 << "RadioButton2" << group << radio
                                        << QRect(8, 88, 129, 17) << "Vytvořit nový slovník";
    QTest::addRow("Form1 Edit1") << 1 << "Edit1" << form1 << edit << QRect(16, 56, 257, 21)
                                 << "Lekce1";
    QTest::addRow("Form1 Button1")
        << 1 << "Button1" << form1 << button << QRect(216, 96, 57, 25) << "OK";
    QTest::addRow("Form2 Label1") << 2 << "Label1" << form2 << label << QRect(8, 16, 77, 13)
                                  << "Název slovníku:";
    QTest::addRow("Form2 Edit1") << 2 << "Edit1" << form2 << edit << QRect(88, 8, 217, 21) << "";
    QTest::addRow("Form2 Label2") << 2 << "Label2" << form2 << label << QRect(8, 40, 55, 13)
                                  << "První jazyk:";
    QTest::addRow("Form2 Edit2") << 2 << "Edit2" << form2 << edit << QRect(8, 56, 113, 21) << "";
    QTest::addRow("Form2 Label3") << 2 << "Label3" << form2 << label << QRect(168, 40, 58, 13)
                                  << "Druhý jazyk:";
    QTest::addRow("Form2 Edit3") << 2 << "Edit3" << form2 << edit << QRect(168, 56, 113, 21) << "";
    QTest::addRow("Form2 memo1") << 2 << "memo1" << form2 << memo << QRect(8, 80, 137, 89) << "";
    QTest::addRow("Form2 Memo2") << 2 << "Memo2" << form2 << memo << QRect(168, 80, 137, 89) << "";
    QTest::addRow("Form2 Button1")
        << 2 << "Button1" << form2 << button << QRect(8, 184, 137, 49) << "Uložit";
    QTest::addRow("Form2 Button2")
        << 2 << "Button2" << form2 << button << QRect(248, 184, 57, 49) << "Zrušit";
}

void TestEditor::controls()
{
    QFETCH(int, form);
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QByteArray, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    EditorWindows editor;
    // The cast gives both branches the common type QWidget &, so the result refers to the window
    // itself.
    QWidget &window = form == 1 ? static_cast<QWidget &>(editor.form1) : editor.form2;
    QWidget *widget = window.findChild<QWidget *>(name);
    QVERIFY(widget);
    // className() gives the exact class. A subclass with its own Q_OBJECT would report another
    // name, so replacing a control by such a class needs a change in the table.
    QCOMPARE(QByteArray(widget->metaObject()->className()), className);
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    if (className == "QLabel")
        QCOMPARE(widget->pos(), geometry.topLeft()); // labels size themselves to their text
    else
        QCOMPARE(widget->geometry(), geometry);

    // QAbstractButton covers the push buttons and the radio buttons alike. For a word box just
    // emptiness is compared, as both rows of that class have an empty text.
    if (auto *labelWidget = qobject_cast<QLabel *>(widget))
        QCOMPARE(labelWidget->text(), text);
    else if (auto *editWidget = qobject_cast<QLineEdit *>(widget))
        QCOMPARE(editWidget->text(), text);
    else if (auto *buttonWidget = qobject_cast<QAbstractButton *>(widget))
        QCOMPARE(buttonWidget->text(), text);
    else if (auto *groupWidget = qobject_cast<QGroupBox *>(widget))
        QCOMPARE(groupWidget->title(), text);
    else if (auto *memoWidget = qobject_cast<QPlainTextEdit *>(widget))
        QCOMPARE(memoWidget->document()->isEmpty(), text.isEmpty());
}

// Covers how the word boxes wrap, break lines and pass the focus on. The lines that memoLines()
// returns are the words, so what counts as a line here decides what counts as a word in the file.
void TestEditor::wordBoxes()
{
    EditorWindows editor;
    // Without a click, OK would make a new dictionary and not open the one named in the field.
    QVERIFY(!editor.editExisting()->isChecked());
    QVERIFY(editor.createNew()->isChecked());
    for (QPlainTextEdit *memo : {editor.firstWords(), editor.secondWords()}) {
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Tab moves on to the next control and does not type a tab character. A word can still
        // hold one that got in another way, as a row of saveWritesBytes_data() has.
        QVERIFY(memo->tabChangesFocus());
    }

    // A line wrapped on screen is still one line of the box.
    editor.createEmpty();
    // The phrase has 19 characters, so ten of them make 190, far more than fit across a box 137
    // pixels wide. It ends in a space, which memoLines() must keep.
    const QString longWord = QStringLiteral("velmi dlouhé slovo ").repeated(10);
    type(editor.firstWords(), longWord);
    QCOMPARE(Widgets::memoLines(editor.firstWords()), QStringList{longWord});
    // lineCount() counts the lines on screen within the one block. Without this check the one
    // above would also pass if the text had not wrapped at all.
    QVERIFY(editor.firstWords()->document()->firstBlock().layout()->lineCount() > 1);

    // Shift+Enter starts a new line as Enter does, in either box.
    for (QPlainTextEdit *memo : {editor.firstWords(), editor.secondWords()}) {
        memo->clear();
        type(memo, QStringLiteral("pes"));
        // Left to itself, Qt's text box answers Shift+Enter with a line separator inside the same
        // block, which would join two words in one. Both keys are tried, the main one and the one
        // of the keypad.
        QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(memo, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
        type(memo, QStringLiteral("kočka"));
        // Two presses in a row leave an empty line between the words, which shows that each of
        // them broke the line.
        QCOMPARE(Widgets::memoLines(memo), (QStringList{"pes", "", "kočka"}));
    }

    // The tab order runs through the fields, the boxes and the buttons.
    const QList<QWidget *> editingOrder = {
        editor.name(),        editor.firstLanguage(), editor.secondLanguage(), editor.firstWords(),
        editor.secondWords(), editor.save(),          editor.cancel()};
    // The count is the length of the expected list, so a new control in the middle shifts what
    // follows and fails. It has to be added to the list at its place in the order.
    QCOMPARE(tabOrder(editingOrder.first(), editingOrder.size()), editingOrder);
    // Both radio buttons are listed, although Tab stops at the checked one alone; the arrow keys
    // move between them.
    const QList<QWidget *> actionOrder = {editor.editExisting(), editor.createNew(),
                                          editor.actionName(), editor.ok()};
    QCOMPARE(tabOrder(actionOrder.first(), actionOrder.size()), actionOrder);
}

// The names that end in a colon are the texts of the labels beside those fields. The other three
// have no label with exactly that text, so the program must name these fields in some other way.
void TestEditor::screenReadersNameEveryField_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");

    QTest::addRow("name to edit") << false << "Edit1"
                                  << "Název slovníku";
    QTest::addRow("dictionary name") << true << "Edit1"
                                     << "Název slovníku:";
    QTest::addRow("first language") << true << "Edit2"
                                    << "První jazyk:";
    QTest::addRow("second language") << true << "Edit3"
                                     << "Druhý jazyk:";
    QTest::addRow("first words") << true << "memo1"
                                 << "Slova prvního jazyka";
    QTest::addRow("second words") << true << "Memo2"
                                  << "Slova druhého jazyka";
}

void TestEditor::screenReadersNameEveryField()
{
    QFETCH(bool, editing);
    QFETCH(QString, control);
    QFETCH(QString, name);

    EditorWindows editor;
    QWidget &window = editing ? static_cast<QWidget &>(editor.form2) : editor.form1;
    // The leading colons are needed because the local string `control` hides the function of that
    // name.
    QCOMPARE(accessibleName(::control<QWidget>(window, qPrintable(control))), name);
    // This asks the whole window and not just the field of the row, so it does not depend on the
    // table being complete.
    QCOMPARE(unnamedFields(window), QStringList());
}

// The rows show how freely a file may be built and still open without a message: other line ends,
// lists of different lengths, a missing end. The bars in `expected` separate the lines of one box.
void TestEditor::editExisting_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected"); // languages, then the lines of both boxes

    QTest::addRow("languages and words")
        << dictionaryBytes(
               {"Čeština", "pes", "kočka", "dům", "---", "English", "dog", "cat", "house", "---"})
        << QStringList{"Čeština", "English", "pes|kočka|dům", "dog|cat|house"};
    QTest::addRow("word with spaces")
        << dictionaryBytes({"Česky", "dobré ráno", "---", "Anglicky", "good morning", "---"})
        << QStringList{"Česky", "Anglicky", "dobré ráno", "good morning"};
    // A list without words shows as an empty box.
    QTest::addRow("no words") << dictionaryBytes({"Česky", "---", "Anglicky", "---"})
                              << QStringList{"Česky", "Anglicky", "", ""};
    // The first list has three words, of which the outer two are empty: joined they give |x|. The
    // second has one empty word, which looks just like a list without words;
    // loadAndSaveKeepsBytes() tells these two apart by their bytes.
    QTest::addRow("empty words") << dictionaryBytes({"A", "", "x", "", "---", "B", "", "---"})
                                 << QStringList{"A", "B", "|x|", ""};
    QTest::addRow("LF line ends") << QByteArray("A\nx\ny\n---\nB\nu\nv\n---\n")
                                  << QStringList{"A", "B", "x|y", "u|v"};
    // The lists are shown as they are read: the shorter one is not padded and the longer one is
    // not cut.
    QTest::addRow("second block longer")
        << dictionaryBytes({"A", "x", "---", "B", "u", "v", "w", "---"})
        << QStringList{"A", "B", "x", "u|v|w"};
    // The last line has no line end and still counts as a word. What the file does not reach, the
    // second language and its words, stays empty.
    QTest::addRow("file ends in the first block")
        << QByteArray("A\r\nx\r\ny") << QStringList{"A", "", "x|y", ""};
    QTest::addRow("file ends in the second block")
        << QByteArray("A\r\nx\r\n---\r\nB\r\nu\r\n") << QStringList{"A", "B", "x", "u"};
    // The byte 1A ends the reading in the middle of a line: u, which stands before it, is kept,
    // and v on the next line is not read.
    QTest::addRow("Ctrl-Z ends the file")
        << QByteArray("A\r\nx\r\n---\r\nB\r\nu\x1a\r\nv\r\n---\r\n")
        << QStringList{"A", "B", "x", "u"};
    // Reading stops at the second terminator, so "extra" does not reach a box.
    QTest::addRow("lines after the second terminator")
        << dictionaryBytes({"A", "x", "---", "B", "u", "---", "extra", "---"})
        << QStringList{"A", "B", "x", "u"};
}

void TestEditor::editExisting()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);

    WorkFolder folder;
    MessageRecorder recorder;
    folder.writeDictionary(QStringLiteral("Lekce 2"), bytes);
    EditorWindows editor;
    // The fields are filled with old text first, so that anything the opening fails to replace
    // would show in the comparison below.
    editor.createEmpty();
    editor.fill(QStringLiteral("old"), QStringLiteral("old"), {"old"}, QStringLiteral("old"),
                {"old"});

    editor.open(QStringLiteral("Lekce 2"));
    QVERIFY(recorder.entries().isEmpty());
    QVERIFY(editor.form2.isVisible());
    // Opening does not hide the action window, which can be used again at once.
    QVERIFY(editor.form1.isVisible());
    QCOMPARE(editor.contents(), QStringList{"Lekce 2"} + expected);
}

// These openings fail before a line is read. An empty name has no message of its own and gets that
// of a missing file, while a missing dictionary folder gives a different one.
void TestEditor::editFailure_data()
{
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");

    QTest::addRow("missing file") << true << "chybí"
                                  << "File not found.";
    QTest::addRow("empty name") << true << ""
                                << "File not found.";
    QTest::addRow("missing folder") << false << "lekce1"
                                    << "Invalid filename.";
}

void TestEditor::editFailure()
{
    QFETCH(bool, withFolder);
    QFETCH(QString, name);
    QFETCH(QString, error);

    WorkFolder folder(withFolder);
    MessageRecorder recorder;
    EditorWindows editor;
    editor.createEmpty();
    editor.fill(QStringLiteral("old"), QStringLiteral("old"), {"old"}, QStringLiteral("old"),
                {"old"});

    editor.open(name);
    QCOMPARE(recorder.errors(), QStringList{error});
    QVERIFY(recorder.messages().isEmpty());
    // The window is shown even so, with the name kept and the other four fields cleared of the old
    // text. A failure further on, in editFailurePartWay(), hides the window and clears the name as
    // well.
    QVERIFY(editor.form2.isVisible());
    QCOMPARE(editor.contents(), (QStringList{name, "", "", "", ""}));
}

// The rows place the over-long line at different stages of the reading. Lines are counted from 1
// over the whole file, with languages and terminators included.
void TestEditor::editFailurePartWay_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line"); // the line that fails

    // One character over the limit is the shortest line that must be refused.
    const QByteArray overlong(maxLineLength + 1, 'x');
    QTest::addRow("over-long word in the second block")
        << "Česky\r\npes\r\n---\r\nAnglicky\r\ndog\r\n" + overlong + "\r\n---\r\n"
        << 6;
    QTest::addRow("over-long second language")
        << "Česky\r\npes\r\n---\r\n" + overlong + "\r\ndog\r\n---\r\n"
        << 4;
    QTest::addRow("over-long first language") << overlong + "\r\npes\r\n---\r\n" << 1;
    // The line ends with the file, so the length has to be checked there too and not just where a
    // line end is found.
    QTest::addRow("over-long word without line end") << "Česky\r\npes\r\n" + overlong << 3;
}

// A dictionary that fails after its file was opened leaves nothing of it in the editing
// window, which hides, so that half of it can never be saved over the file.
void TestEditor::editFailurePartWay()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);

    WorkFolder folder;
    MessageRecorder recorder;
    folder.writeDictionary(QStringLiteral("Lekce1"), bytes);
    EditorWindows editor;
    editor.createEmpty();
    editor.fill(QStringLiteral("old"), QStringLiteral("old"), {"old"}, QStringLiteral("old"),
                {"old"});

    editor.open(QStringLiteral("Lekce1"));
    QCOMPARE(
        recorder.errors(),
        QStringList{
            QStringLiteral("Slovník nelze načíst: řádek %1 má více než 10000 znaků.").arg(line)});
    QVERIFY(recorder.messages().isEmpty());
    QVERIFY(!editor.form2.isVisible());
    QVERIFY(editor.form1.isVisible());
    QCOMPARE(editor.contents(), (QStringList{"", "", "", "", ""}));

    // Even a press of the hidden window's save writes nothing.
    recorder.clear();
    // click() also works on a button of a hidden window, which the mouse cannot reach.
    editor.save()->click();
    // The press may well bring complaints about the empty fields, so just the absence of the
    // confirmation is required.
    QVERIFY(!recorder.messages().contains(savedMessage(QStringLiteral("Lekce1"))));
    QCOMPARE(folder.readDictionary(QStringLiteral("Lekce1")), bytes);
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{"Lekce1.vcb"});

    // The next OK fills the window as ever.
    folder.writeDictionary(QStringLiteral("Lekce2"),
                           dictionaryBytes({"A", "x", "---", "B", "u", "---"}));
    recorder.clear();
    // The hidden and cleared window must not stay in that state: the next good dictionary fills
    // and shows it again.
    editor.open(QStringLiteral("Lekce2"));
    QVERIFY(recorder.entries().isEmpty());
    QVERIFY(editor.form2.isVisible());
    QCOMPARE(editor.contents(), (QStringList{"Lekce2", "A", "B", "x", "u"}));
}

// A dictionary is opened first, so there is something in all five fields to clear.
void TestEditor::createNewClearsEverything()
{
    WorkFolder folder;
    MessageRecorder recorder;
    folder.writeDictionary(QStringLiteral("Lekce1"),
                           dictionaryBytes({"A", "x", "---", "B", "u", "---"}));
    EditorWindows editor;
    editor.open(QStringLiteral("Lekce1"));
    QCOMPARE(editor.contents(), (QStringList{"Lekce1", "A", "B", "x", "u"}));

    // The name typed in the action window is used for opening alone. A new dictionary starts
    // without a name, as the empty first string below shows.
    editor.actionName()->setText(QStringLiteral("nový"));
    editor.createEmpty();
    QVERIFY(recorder.entries().isEmpty());
    QVERIFY(editor.form2.isVisible());
    QCOMPARE(editor.contents(), (QStringList{"", "", "", "", ""}));
}

// While the editing window is open, the action window must still take clicks. A modal window would
// block it, and with it the second opening at the end.
void TestEditor::editingWindowIsNotModal()
{
    WorkFolder folder;
    MessageRecorder recorder;
    EditorWindows editor;
    editor.createEmpty();
    QVERIFY(editor.form2.isVisible());
    QCOMPARE(editor.form2.windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(editor.form1.isEnabled());

    // The action window stays usable: OK again clears and refills the editing window.
    folder.writeDictionary(QStringLiteral("Lekce1"),
                           dictionaryBytes({"A", "x", "---", "B", "u", "---"}));
    // The unfinished name is replaced by the next opening without a question.
    editor.name()->setText(QStringLiteral("rozepsaný"));
    editor.open(QStringLiteral("Lekce1"));
    QCOMPARE(editor.contents(), (QStringList{"Lekce1", "A", "B", "x", "u"}));
}

// However the editing window was left, and also while it is open, OK brings it in front
// with the focus in its name field, where a screen reader then reads it and typing begins.
void TestEditor::everyOpeningFocusesTheName_data()
{
    QTest::addColumn<bool>("editExisting");
    QTest::addColumn<bool>("leftOpen");

    QTest::addRow("new, after Uložit was left focused") << false << false;
    QTest::addRow("new, while open") << false << true;
    QTest::addRow("existing, after Uložit was left focused") << true << false;
    QTest::addRow("existing, while open") << true << true;
}

// Opens the window twice. The first time brings it into the state that the row asks for, with the
// focus on the save button; the second opening is the one under test.
void TestEditor::everyOpeningFocusesTheName()
{
    QFETCH(bool, editExisting);
    QFETCH(bool, leftOpen);

    WorkFolder folder;
    MessageRecorder recorder;
    folder.writeDictionary(QStringLiteral("Lekce1"),
                           dictionaryBytes({"A", "x", "---", "B", "u", "---"}));
    EditorWindows editor;
    // A widget gets the keyboard focus of the application only in an active window, so each step
    // waits until the right window is active.
    QVERIFY(QTest::qWaitForWindowActive(&editor.form1));
    const auto openingFromOk = [&] {
        // A real click or key press on OK would leave the focus there, so the lambda sets it
        // before the opening.
        editor.ok()->setFocus();
        if (editExisting)
            editor.open(QStringLiteral("Lekce1"));
        else
            editor.createEmpty();
    };
    openingFromOk();
    QVERIFY(QTest::qWaitForWindowActive(&editor.form2));
    QCOMPARE(editor.form2.focusWidget(), editor.name());
    // The window remembers its focused control while it is hidden or inactive. With the focus
    // moved away from the name, the next opening has to bring it back itself.
    editor.save()->setFocus();
    if (!leftOpen)
        QTest::mouseClick(editor.cancel(), Qt::LeftButton);
    // The other window is put in front, so that the wait after the second opening passes only if
    // the opening activates form2.
    editor.form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.form1));

    openingFromOk();
    QVERIFY(QTest::qWaitForWindowActive(&editor.form2));
    // This asks the application, not the window as after the first opening: the name field must
    // really receive the keys now.
    QCOMPARE(QApplication::focusWidget(), editor.name());
    QCOMPARE(recorder.entries(), {});
}

// One save reports all the missing names, in the order name, first language, second language. The
// focus then goes to the first of them: with both languages empty it is Edit2, although the
// message for Edit3 came last.
void TestEditor::saveMessages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focused"); // the field that the focus returns to

    const QString noName = QStringLiteral("Nezadán název slovníku!");
    const QString noFirst = QStringLiteral("Nezadán první název jazyka!");
    const QString noSecond = QStringLiteral("Nezadán druhý název jazyka!");
    QTest::addRow("all three empty") << ""
                                     << ""
                                     << "" << QStringList{noName, noFirst, noSecond} << "Edit1";
    QTest::addRow("name empty") << ""
                                << "A"
                                << "B" << QStringList{noName} << "Edit1";
    QTest::addRow("first language empty") << "n"
                                          << ""
                                          << "B" << QStringList{noFirst} << "Edit2";
    QTest::addRow("second language empty") << "n"
                                           << "A"
                                           << "" << QStringList{noSecond} << "Edit3";
    QTest::addRow("both languages empty") << "n"
                                          << ""
                                          << "" << QStringList{noFirst, noSecond} << "Edit2";
}

void TestEditor::saveMessages()
{
    QFETCH(QString, name);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, messages);
    QFETCH(QString, focused);

    WorkFolder folder;
    MessageRecorder recorder;
    EditorWindows editor;
    editor.createEmpty();
    // Both boxes have a word, so nothing but the names can be the reason for the refusal.
    editor.fill(name, first, {"x"}, second, {"u"});
    QTest::mouseClick(editor.save(), Qt::LeftButton);

    QCOMPARE(recorder.messages(), messages);
    QVERIFY(recorder.errors().isEmpty());
    // The dictionary folder starts empty, so no file may have been made, not even for a row that
    // does have a name.
    QVERIFY(folder.dictionaryFolderEntries().isEmpty());
    QVERIFY(editor.form2.isVisible());
    QCOMPARE(editor.contents(), (QStringList{name, first, second, "x", "u"}));
    // Where the name is to be typed, not on "Uložit".
    QVERIFY(editor.form2.focusWidget());
    QCOMPARE(editor.form2.focusWidget()->objectName(), focused);
}

// The expected bytes are written out in Windows-1250 and not made by dictionaryBytes(), which the
// other tests use. Where C8 or another escape is followed by a letter such as e, the string is
// split, because a hex escape would take in that letter as a further digit.
void TestEditor::saveWritesBytes_data()
{
    QTest::addColumn<QStringList>("firstLines");
    QTest::addColumn<QStringList>("secondLines");
    QTest::addColumn<QByteArray>("expected");

    QTest::addRow("three words each, ten lines")
        << QStringList{"pes", "kočka", "dům"} << QStringList{"dog", "cat", "house"}
        << QByteArray("\xc8"
                      "esky\r\npes\r\nko\xe8ka\r\nd\xf9m\r\n---\r\n"
                      "Anglicky\r\ndog\r\ncat\r\nhouse\r\n---\r\n");
    // An empty box still has one line, so it is saved as one empty word: language, empty line and
    // terminator, twice over, make the six lines.
    QTest::addRow("empty boxes, six lines")
        << QStringList{} << QStringList{}
        << QByteArray("\xc8"
                      "esky\r\n\r\n---\r\nAnglicky\r\n\r\n---\r\n");
    QTest::addRow("Czech letters")
        << QStringList{"příliš žluťoučký kůň", "úpěl ďábelské ódy"}
        << QStringList{"ŘŠČŽÝÁÍÉÚŮĎŤŇĚ", "„uvozovky“ – pomlčka"}
        << QByteArray("\xc8"
                      "esky\r\np\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2\r\n"
                      "\xfap\xecl \xef\xe1"
                      "belsk\xe9 \xf3"
                      "dy\r\n---\r\nAnglicky\r\n"
                      "\xd8\x8a\xc8\x8e\xdd\xc1\xcd\xc9\xda\xd9\xcf\x8d\xd2\xcc\r\n"
                      "\x84uvozovky\x93 \x96 poml\xe8ka\r\n---\r\n");
    // Both boxes have three lines, so the gap must stay: without it b would move up from z to y.
    QTest::addRow("empty line in the middle is an empty word")
        << QStringList{"a", "", "b"} << QStringList{"x", "y", "z"}
        << QByteArray("\xc8"
                      "esky\r\na\r\n\r\nb\r\n---\r\nAnglicky\r\nx\r\ny\r\nz\r\n---\r\n");
    // The empty line stays because b stands beside it. Dropped, it would leave two words against
    // one.
    QTest::addRow("empty last line paired with a word is an empty word")
        << QStringList{"a", "b"} << QStringList{"x", ""}
        << QByteArray("\xc8"
                      "esky\r\na\r\nb\r\n---\r\nAnglicky\r\nx\r\n\r\n---\r\n");
    // Both boxes have three lines. The third is empty in both and is dropped from both; the second
    // is empty in the first box only and stays, as y belongs to it.
    QTest::addRow("empty line paired with a word stays, the empty last pair goes")
        << QStringList{"a", "", ""} << QStringList{"x", "y", ""}
        << QByteArray("\xc8"
                      "esky\r\na\r\n\r\n---\r\nAnglicky\r\nx\r\ny\r\n---\r\n");
    // With four lines against three, each box loses its own empty lines at the end. The second has
    // nothing else, and keeps one empty word, as an empty box does.
    QTest::addRow("trailing empty lines are not saved")
        << QStringList{"a", "b", "", ""} << QStringList{"", "", ""}
        << QByteArray("\xc8"
                      "esky\r\na\r\nb\r\n---\r\nAnglicky\r\n\r\n---\r\n");
    QTest::addRow("second box longer than the first")
        << QStringList{"a"} << QStringList{"x", "y", "z"}
        << QByteArray("\xc8"
                      "esky\r\na\r\n---\r\nAnglicky\r\nx\r\ny\r\nz\r\n---\r\n");
    // toPlainText() of a Qt text box turns no-break spaces into plain ones, so the words have to
    // be read in another way for A0 to reach the file. A line with a tab alone does not count as
    // empty and is kept.
    QTest::addRow("spaces and no-break spaces kept")
        << QStringList{QStringLiteral(" a\u00a0b "), "\t"} << QStringList{"x y"}
        << QByteArray("\xc8"
                      "esky\r\n a\xa0"
                      "b \r\n\t\r\n---\r\nAnglicky\r\nx y\r\n---\r\n");
    // 300 letters without a space have to break on screen in the narrow box, and those breaks must
    // not reach the file.
    QTest::addRow("long wrapped line is one word")
        << QStringList{QString(300, QLatin1Char('w'))} << QStringList{"x"}
        << QByteArray("\xc8"
                      "esky\r\n") +
               QByteArray(300, 'w') + QByteArray("\r\n---\r\nAnglicky\r\nx\r\n---\r\n");
}

// A successful save has four marks: no error, one confirmation, one file with exactly the expected
// bytes, and a hidden window.
void TestEditor::saveWritesBytes()
{
    QFETCH(QStringList, firstLines);
    QFETCH(QStringList, secondLines);
    QFETCH(QByteArray, expected);

    WorkFolder folder;
    MessageRecorder recorder;
    EditorWindows editor;
    editor.createEmpty();
    editor.fill(QStringLiteral("Lekce 3"), QStringLiteral("Česky"), firstLines,
                QStringLiteral("Anglicky"), secondLines);
    QTest::mouseClick(editor.save(), Qt::LeftButton);

    QVERIFY(recorder.errors().isEmpty());
    QCOMPARE(recorder.messages(), QStringList{savedMessage(QStringLiteral("Lekce 3"))});
    // The list of the folder would also show a temporary file left behind.
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{"Lekce 3.vcb"});
    QCOMPARE(folder.readDictionary(QStringLiteral("Lekce 3")), expected);
    QVERIFY(!editor.form2.isVisible());
}

// The order matters to the user: the confirmation appears when the editing window is already gone.
// MessageRecorder does not tell this, so the test sets a sink of its own.
void TestEditor::saveHidesThenConfirms()
{
    WorkFolder folder;
    EditorWindows editor;
    QStringList seen;
    // The lambda refers to the local variables `seen` and `editor`, so the previous sink has to be
    // put back before they go out of scope.
    const Widgets::MessageSink previous =
        Widgets::setMessageSink([&](Widgets::MessageKind, const QString &text) {
            // The state of the window is noted at the moment of the message; asked after the
            // click, it would be hidden in either order.
            seen.append(text + (editor.form2.isVisible() ? " (shown)" : " (hidden)"));
        });
    editor.createEmpty();
    // Typed as a user types: words line by line.
    type(editor.name(), QStringLiteral("zvířata"));
    type(editor.firstLanguage(), QStringLiteral("Česky"));
    type(editor.secondLanguage(), QStringLiteral("Německy"));
    // The line break typed between the words must start a new word, as the expected file shows.
    type(editor.firstWords(), QStringLiteral("kůň\nmyš"));
    type(editor.secondWords(), QStringLiteral("das Pferd\ndie Maus"));
    QTest::mouseClick(editor.save(), Qt::LeftButton);
    Widgets::setMessageSink(previous);

    QCOMPARE(seen, QStringList{savedMessage(QStringLiteral("zvířata")) + " (hidden)"});
    QCOMPARE(
        folder.readDictionary(QStringLiteral("zvířata")),
        dictionaryBytes({"Česky", "kůň", "myš", "---", "Německy", "das Pferd", "die Maus", "---"}));
}

void TestEditor::saveReplacesWithoutQuestion()
{
    WorkFolder folder;
    MessageRecorder recorder;
    // The old dictionary is longer than the new one, so old lines left at the end of the file
    // would show in the comparison.
    folder.writeDictionary(
        QStringLiteral("Lekce1"),
        dictionaryBytes({"Staré", "a", "b", "c", "d", "---", "Old", "1", "2", "3", "4", "---"}));
    EditorWindows editor;
    editor.createEmpty();
    editor.fill(QStringLiteral("Lekce1"), QStringLiteral("Nové"), {"x"}, QStringLiteral("New"),
                {"y"});
    QTest::mouseClick(editor.save(), Qt::LeftButton);

    // One entry in all, the confirmation: no question about the existing file came before it.
    QCOMPARE(recorder.entries().size(), 1);
    QCOMPARE(recorder.messages(), QStringList{savedMessage(QStringLiteral("Lekce1"))});
    QCOMPARE(folder.readDictionary(QStringLiteral("Lekce1")),
             dictionaryBytes({"Nové", "x", "---", "New", "y", "---"}));
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{"Lekce1.vcb"});
}

// The errors come from two places: a path that cannot be opened, and a file that grows past a
// limit while it is written.
void TestEditor::saveFailureKeepsOldFile_data()
{
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit"); // file size limit in bytes, 0 for none
    QTest::addColumn<int>("words");
    QTest::addColumn<QString>("error");

    // The text for EFBIG, the system's error for a file that is too large, is asked for and not
    // written out, so the test does not depend on its wording.
    const QString tooLarge = FileError::fromErrno(EFBIG).text() + QLatin1Char('.');
    // Fifty words in each list make 857 bytes, more than the limit of 100 but little enough for a
    // write buffer to hold until the end.
    QTest::addRow("write fails at the end") << true << "Lekce1" << 100 << 50 << tooLarge;
    // The first list alone comes to about 469000 bytes, so the limit of 100000 is met long before
    // the second one is reached.
    QTest::addRow("write fails part way") << true << "Lekce1" << 100000 << 40000 << tooLarge;
    QTest::addRow("missing folder") << false << "Lekce1" << 0 << 3 << "Invalid filename.";
    // The slash in the name leads into a folder that does not exist, which gives the same message
    // as a missing dictionary folder.
    QTest::addRow("name in a missing folder")
        << true << "není/Lekce1" << 0 << 3 << "Invalid filename.";
}

void TestEditor::saveFailureKeepsOldFile()
{
    QFETCH(bool, withFolder);
    QFETCH(QString, name);
    QFETCH(int, limit);
    QFETCH(int, words);
    QFETCH(QString, error);

    WorkFolder folder(withFolder);
    MessageRecorder recorder;
    // These bytes are compared with the file after the failure, so a save that emptied or
    // shortened the old dictionary first would be seen.
    const QByteArray old = dictionaryBytes({"Staré", "a", "---", "Old", "1", "---"});
    if (withFolder)
        folder.writeDictionary(QStringLiteral("Lekce1"), old);
    EditorWindows editor;
    editor.createEmpty();
    const QStringList first = numberedWords(QStringLiteral("slovo"), words);
    const QStringList second = numberedWords(QStringLiteral("word"), words);
    editor.fill(name, QStringLiteral("Česky"), first, QStringLiteral("Anglicky"), second);
    {
        // The limit covers the click alone. The block ends it before the checks, so that nothing
        // else the test program writes runs into it.
        std::optional<TestSystem::FileSizeLimit> fileSizeLimit;
        if (limit > 0) {
            if (!TestSystem::FileSizeLimit::supported())
                QSKIP("the system has no file size limit");
            // Else the system would end this process in the middle of the save.
            QVERIFY(TestSystem::FileSizeLimit::writesPastItFail());
            fileSizeLimit.emplace(limit);
            QVERIFY(fileSizeLimit->active());
        }
        QTest::mouseClick(editor.save(), Qt::LeftButton);
    }

    QCOMPARE(recorder.errors(), QStringList{error});
    QVERIFY(recorder.messages().isEmpty());
    QVERIFY(editor.form2.isVisible());
    // The typed words stay in the window, so the user can put the cause right and press save
    // again.
    QCOMPARE(editor.contents(),
             (QStringList{name, "Česky", "Anglicky", first.join(QLatin1Char('|')),
                          second.join(QLatin1Char('|'))}));
    if (withFolder) {
        // Besides the unchanged dictionary there must be no half-written file in the folder.
        QCOMPARE(folder.dictionaryFolderEntries(), QStringList{"Lekce1.vcb"});
        QCOMPARE(folder.readDictionary(QStringLiteral("Lekce1")), old);
    }
}

void TestEditor::saveOnAFullDisk_data()
{
    QTest::addColumn<bool>("replacing"); // an old dictionary of the name is there
    QTest::addRow("new dictionary") << false;
    QTest::addRow("old dictionary replaced") << true;
}

// A save onto a full disk says so, keeps the old dictionary and leaves no other file; once
// there is room again, the same press saves.
void TestEditor::saveOnAFullDisk()
{
    QFETCH(bool, replacing);
    // The variable alone is not enough: the folder must also hold the marker file, so that a wrong
    // value does not lead to filling an ordinary disk.
    const QString disk = qEnvironmentVariable("MEMORKA_TEST_SMALL_DISK");
    if (disk.isEmpty() || !QFile::exists(disk + QStringLiteral("/memorka-small-disk")))
        QSKIP("no small file system to fill (tests/smalldisk.sh mounts one when run as root)");
    WorkFolder folder(disk);
    const QByteArray old = dictionaryBytes({"Staré", "a", "---", "Old", "1", "---"});
    // The old dictionary has to be written before the filler takes the remaining room.
    if (replacing)
        folder.writeDictionary(QStringLiteral("Lekce1"), old);
    QFile filler(folder.path() + QStringLiteral("/filler"));
    // Unbuffered, so that the result of write() tells what really reached the disk. A buffer would
    // accept blocks for which there is no room.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(64 * 1024, 'x');
    // Writing goes on until a block does not fit whole. More than 64 MB written means that this is
    // not the small disk, and the test stops there.
    for (qint64 written = 0; filler.write(block) == block.size(); written += block.size())
        if (written > 64 * 1024 * 1024)
            QSKIP("the small file system is not small");

    MessageRecorder recorder;
    EditorWindows editor;
    editor.createEmpty();
    editor.fill(QStringLiteral("Lekce1"), QStringLiteral("Česky"),
                numberedWords(QStringLiteral("slovo"), 100), QStringLiteral("Anglicky"),
                numberedWords(QStringLiteral("word"), 100));
    QTest::mouseClick(editor.save(), Qt::LeftButton);
    // This error is the program's own wording, unlike the file size error above, which is built
    // from the system's error code.
    QCOMPARE(recorder.errors(), QStringList{"Disk full."});
    QCOMPARE(recorder.messages(), {});
    QVERIFY(editor.form2.isVisible());
    // A new dictionary leaves nothing behind, and a replaced one is still the single entry.
    QCOMPARE(folder.dictionaryFolderEntries(),
             replacing ? QStringList{"Lekce1.vcb"} : QStringList());
    if (replacing)
        QCOMPARE(folder.readDictionary(QStringLiteral("Lekce1")), old);

    // Removing the filler gives the room back. The second click saves without the fields being
    // filled again, so it also shows that the first attempt left them complete.
    filler.close();
    QVERIFY(filler.remove());
    recorder.clear();
    QTest::mouseClick(editor.save(), Qt::LeftButton);
    QCOMPARE(recorder.errors(), {});
    QCOMPARE(recorder.messages(), QStringList{savedMessage(QStringLiteral("Lekce1"))});
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{"Lekce1.vcb"});
}

// The message counts lines from 1, the `line` column from 0: řádku 2 goes with 1. `position`
// counts UTF-16 units from the start of that line. For a language field the line is 0 and is not
// compared.
void TestEditor::saveRefusesUnencodable_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("firstLines");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("secondLines");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field"); // the control that shows the offending text
    QTest::addColumn<int>("line");      // in a word box
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("selected");

    const QString encoding = QStringLiteral(" nelze uložit v kódování Windows-1250.");
    const QString cyrillic = QStringLiteral("Русский");
    QTest::addRow("first language")
        << cyrillic << QStringList{"x"} << "B" << QStringList{"u"}
        << "Znak „Р“ (U+0420) v názvu prvního jazyka" + encoding << "Edit2" << 0 << 0 << "Р";
    QTest::addRow("second language")
        << "A" << QStringList{"x"} << "中文" << QStringList{"u"}
        << "Znak „中“ (U+4E2D) v názvu druhého jazyka" + encoding << "Edit3" << 0 << 0 << "中";
    // Five letters and a space put the emoji at position 6. It takes two units in the string but
    // is named and selected as one character. The Cyrillic letter after it cannot be saved either,
    // but just the first offender is reported.
    QTest::addRow("first box, emoji")
        << "A" << QStringList{"x", QStringLiteral("smích 😀 ж")} << "B" << QStringList{"u"}
        << "Znak „😀“ (U+1F600) na řádku 2 prvního seznamu slov" + encoding << "memo1" << 1 << 6
        << QStringLiteral("😀");
    QTest::addRow("second box") << "A" << QStringList{"x"} << "B"
                                << QStringList{"u", "v", "€ ok", "ω"}
                                << "Znak „ω“ (U+03C9) na řádku 4 druhého seznamu slov" + encoding
                                << "Memo2" << 3 << 0 << "ω";
    // The file holds the first list before the second language, so the word in memo1 is reported
    // although Edit3 also has a letter that does not fit.
    QTest::addRow("first in file order")
        << "A" << QStringList{"x", "ж"} << "ω" << QStringList{"u"}
        << "Znak „ж“ (U+0436) na řádku 2 prvního seznamu slov" + encoding << "memo1" << 1 << 0
        << "ж";
    // This character has a byte in the encoding, but that byte ends the file on reading, as a row
    // of editExisting_data() shows. The message therefore speaks of the dictionary and not of the
    // encoding.
    QTest::addRow("Ctrl-Z")
        << "A" << QStringList{QStringLiteral("x\x1a")} << "B" << QStringList{"u"}
        << "Znak U+001A na řádku 1 prvního seznamu slov nelze uložit do slovníku."
        << "memo1" << 0 << 1 << QStringLiteral("\x1a");
    // Read back, this line would end the second list after u, and v would be lost. The whole word
    // is selected here, not a single character.
    QTest::addRow("a word that ends the block")
        << "A" << QStringList{"x"} << "B" << QStringList{"u", "---", "v"}
        << "Slovo „---“ na řádku 2 druhého seznamu slov nelze uložit: ve slovníku ukončuje seznam."
        << "Memo2" << 1 << 0 << "---";
    // A line edit keeps a line break that is pasted or set into it.
    QTest::addRow("line break in a language")
        << "A" << QStringList{"x"} << "Ang\nlicky" << QStringList{"u"}
        << "Znak U+000A v názvu druhého jazyka nelze uložit do slovníku."
        << "Edit3" << 0 << 3 << "\n";
    QTest::addRow("invisible character")
        << "A" << QStringList{"x", "", QStringLiteral("a\u200fb")} << "B" << QStringList{"u"}
        << QStringLiteral("Znak „\u200f“ (U+200F) na řádku 3 prvního seznamu slov") + encoding
        << "memo1" << 2 << 1 << QStringLiteral("\u200f");
    // U+2010 looks like the plain hyphen, which can be saved. Five letters stand before it, hence
    // position 5.
    QTest::addRow("look-alike hyphen")
        << QStringLiteral("Česky\u2010A") << QStringList{"x"} << "B" << QStringList{"u"}
        << QStringLiteral("Znak „\u2010“ (U+2010) v názvu prvního jazyka") + encoding << "Edit2"
        << 0 << 5 << QStringLiteral("\u2010");
}

// Saving refuses what the file cannot hold, writes nothing, and shows the offending text
// selected in its field, which has the focus.
void TestEditor::saveRefusesUnencodable()
{
    QFETCH(QString, first);
    QFETCH(QStringList, firstLines);
    QFETCH(QString, second);
    QFETCH(QStringList, secondLines);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(int, line);
    QFETCH(int, position);
    QFETCH(QString, selected);

    WorkFolder folder;
    MessageRecorder recorder;
    const QByteArray old = dictionaryBytes({"Staré", "a", "---", "Old", "1", "---"});
    folder.writeDictionary(QStringLiteral("Lekce1"), old);
    EditorWindows editor;
    editor.createEmpty();
    // The check of QApplication::focusWidget() below needs an active window; without one it is
    // null, whatever has the focus inside form2.
    editor.form2.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.form2));
    editor.fill(QStringLiteral("Lekce1"), first, firstLines, second, secondLines);
    // Taken after fill(), since the text that cannot be saved must be left as it was typed.
    const QStringList before = editor.contents();
    QTest::mouseClick(editor.save(), Qt::LeftButton);

    QCOMPARE(recorder.messages(), QStringList{message});
    QVERIFY(recorder.errors().isEmpty());
    QVERIFY(editor.form2.isVisible());
    QCOMPARE(editor.contents(), before);
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{"Lekce1.vcb"});
    QCOMPARE(folder.readDictionary(QStringLiteral("Lekce1")), old);

    QWidget *shown = control<QWidget>(editor.form2, qPrintable(field));
    QCOMPARE(QApplication::focusWidget(), shown);
    // The two kinds of field report a selection differently: a line edit by its index in the text,
    // a word box by a cursor in the whole document.
    if (auto *language = qobject_cast<QLineEdit *>(shown)) {
        QCOMPARE(language->selectedText(), selected);
        QCOMPARE(language->selectionStart(), position);
    } else {
        const QTextCursor cursor = qobject_cast<QPlainTextEdit *>(shown)->textCursor();
        QCOMPARE(cursor.selectedText(), selected);
        QCOMPARE(cursor.block().blockNumber(), line);
        // The cursor counts from the start of the document, so the start of its block is taken
        // away to get the place within the line.
        QCOMPARE(cursor.selectionStart() - cursor.block().position(), position);
    }
}

// With the real message box: once OK closes it, the offending character is selected in its
// field, and the field has the keyboard focus.
void TestEditor::refusalSelectsAfterTheMessageBox()
{
    // There is no MessageRecorder in this test, so the save opens a real QMessageBox, and the
    // mouse click further down does not return until that box is closed.
    WorkFolder folder;
    EditorWindows editor;
    editor.createEmpty();
    editor.form2.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.form2));
    editor.fill(QStringLiteral("Lekce1"), QStringLiteral("A"), {"x", QStringLiteral("dům\u200b")},
                QStringLiteral("B"), {"u"});
    QString shown;
    // The box runs an event loop of its own, in which timers go on firing. That is how OK can be
    // pressed while the click is still waiting.
    QTimer okPresser;
    connect(&okPresser, &QTimer::timeout, [&] {
        // A tick may come when no box is open; the cast then gives null and the next tick tries
        // again.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->text();
        // Selecting too early would be of no use, as the box takes the focus. The selection must
        // follow after it is closed.
        QVERIFY(!editor.firstWords()->textCursor().hasSelection());
        box->button(QMessageBox::Ok)->click();
    });
    okPresser.start(10);
    QTest::mouseClick(editor.save(), Qt::LeftButton);
    okPresser.stop();

    QCOMPARE(shown, QStringLiteral("Znak „\u200b“ (U+200B) na řádku 2 prvního seznamu slov nelze "
                                   "uložit v kódování Windows-1250."));
    // The window system gives the window back its activation when the box closes; the
    // offscreen one leaves that to the test.
    QCOMPARE(editor.form2.focusWidget(), editor.firstWords());
    editor.form2.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.form2));
    QCOMPARE(QApplication::focusWidget(), editor.firstWords());
    const QTextCursor cursor = editor.firstWords()->textCursor();
    QCOMPARE(cursor.selectedText(), QStringLiteral("\u200b"));
    QCOMPARE(cursor.block().blockNumber(), 1);
    // Three letters stand before the invisible character in the second word, so it is at position
    // 3 of block 1.
    QCOMPARE(cursor.selectionStart() - cursor.block().position(), 3);
    QVERIFY(folder.dictionaryFolderEntries().isEmpty());
}

// The languages and words must fit Windows-1250, but the name is not part of the contents: it
// appears in the file name and in the message, which can hold other characters.
void TestEditor::nameIsNotLimitedToCodePage()
{
    WorkFolder folder;
    MessageRecorder recorder;
    EditorWindows editor;
    editor.createEmpty();
    const QString name = QStringLiteral("Русский 😀");
    editor.fill(name, QStringLiteral("Rusky"), {"da"}, QStringLiteral("Česky"), {"ano"});
    QTest::mouseClick(editor.save(), Qt::LeftButton);

    QCOMPARE(recorder.messages(), QStringList{savedMessage(name)});
    // The file begins with the first language; the name is nowhere in it.
    QCOMPARE(folder.readDictionary(name),
             dictionaryBytes({"Rusky", "da", "---", "Česky", "ano", "---"}));

    // ...and it reads back under that name.
    editor.open(name);
    QCOMPARE(editor.contents(), (QStringList{name, "Rusky", "Česky", "da", "ano"}));
}

// Cancel hides the window without saving, asking or clearing. The clearing belongs to the next
// opening, so the old text is still there in between and must be gone after it.
void TestEditor::cancelKeepsContentsUntilNextOk()
{
    WorkFolder folder;
    MessageRecorder recorder;
    EditorWindows editor;
    editor.createEmpty();
    editor.fill(QStringLiteral("n"), QStringLiteral("A"), {"x", "y"}, QStringLiteral("B"), {"u"});
    QTest::mouseClick(editor.cancel(), Qt::LeftButton);

    QVERIFY(!editor.form2.isVisible());
    QVERIFY(recorder.entries().isEmpty());
    QVERIFY(folder.dictionaryFolderEntries().isEmpty());
    QCOMPARE(editor.contents(), (QStringList{"n", "A", "B", "x|y", "u"}));

    editor.createEmpty();
    QVERIFY(editor.form2.isVisible());
    QCOMPARE(editor.contents(), (QStringList{"", "", "", "", ""}));
}

// A close is judged by where it comes from. An event that the window system sent is marked as
// spontaneous and refused; a close() called by the program goes through.
void TestEditor::closeRequestLeavesEditingWindowOpen()
{
    WorkFolder folder;
    EditorWindows editor;
    editor.createEmpty();
    editor.fill(QStringLiteral("n"), QStringLiteral("A"), {"x"}, QStringLiteral("B"), {"u"});

    // A close asked for by the window system (its close button or shortcut) is refused.
    QCloseEvent request;
    // Qt sets this mark on events from the window system and offers no public way to do so. The
    // class is Qt Test's own helper for it and also works on a close event.
    QSpontaneKeyEvent::setSpontaneous(&request);
    // sendEvent() would clear the mark again, so the event is passed to notify() directly.
    QApplication::instance()->notify(&editor.form2, &request);
    // A close event starts out accepted, so it must have been the window that refused it.
    QVERIFY(!request.isAccepted());
    QVERIFY(editor.form2.isVisible());
    QCOMPARE(editor.contents(), (QStringList{"n", "A", "B", "x", "u"}));

    // The program's own end still closes it, so that quitting is not blocked.
    QVERIFY(editor.form2.close());
    QVERIFY(!editor.form2.isVisible());
}

namespace {
// Whether the wait cursor was up each time the watched window was hidden.
class HideWatch : public QObject
{
public:
    // The filter sees the events of the window before the window does. Qt removes it by itself
    // when this object is destroyed.
    explicit HideWatch(QWidget *window) { window->installEventFilter(this); }
    // One value for each hide event, in order; the list stays empty if the window is not hidden.
    QList<bool> seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            seen.append(waitCursorShown());
        // False passes the event on, so that watching does not change what the window does.
        return false;
    }
};
} // namespace

// waitWhileWorking has one value for each moment observed: a box being given text in the rows that
// open, the window being hidden in the rows that save.
void TestEditor::waitCursorWhileOpeningAndSaving_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<bool>>("waitWhileWorking");
    QTest::addColumn<QStringList>("errors");

    const QByteArray good = dictionaryBytes({"cz", "pes", "---", "en", "dog", "---"});
    const QByteArray longLine =
        dictionaryBytes({"cz", "pes", "---", "en", QString(10001, u'x'), "---"});
    // Both boxes receive their words under the wait cursor, which gives two values.
    QTest::addRow("open") << true << good << "lekce1" << QList<bool>{true, true} << QStringList{};
    QTest::addRow("open fails part way")
        << true << longLine << "lekce1" << QList<bool>{true}
        << QStringList{QStringLiteral("Slovník nelze načíst: řádek 5 má více než 10000 znaků.")};
    // The single value is the hiding of the window, which happens before the wait cursor goes.
    QTest::addRow("save") << false << good << "novy" << QList<bool>{true} << QStringList{};
    // A save that fails leaves the window open, so nothing is hidden and the list is empty.
    QTest::addRow("save fails") << false << good << "slozka" << QList<bool>{}
                                << QStringList{QStringLiteral("File access denied.")};
}

// Notes the state of the cursor from inside the work, through signals and events, because it is
// back to normal by the time the call returns.
void TestEditor::waitCursorWhileOpeningAndSaving()
{
    QFETCH(bool, open);
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QList<bool>, waitWhileWorking);
    QFETCH(QStringList, errors);
    WorkFolder folder;
    folder.writeDictionary("lekce1", file);
    // A folder with the name that the file should get makes the save under "slozka" fail.
    QVERIFY(QDir("slovnik").mkdir("slozka.vcb"));
    MessageRecorder recorder;
    EditorWindows editor;
    QList<bool> seen;
    for (QPlainTextEdit *box : {editor.firstWords(), editor.secondWords()}) {
        connect(box->document(), &QTextDocument::contentsChanged, this, [&seen, box] {
            // The boxes also report a change when they are cleared, and that moment is left out.
            if (!box->document()->isEmpty())
                seen.append(waitCursorShown());
        });
    }
    HideWatch hides(&editor.form2);

    if (open) {
        editor.open(name);
    } else {
        editor.createEmpty();
        editor.fill(name, "cz", {"pes"}, "en", {"dog"});
        // fill() has just put a word in each box outside of any work, so what was noted for it is
        // dropped before the save.
        seen.clear();
        QTest::mouseClick(editor.save(), Qt::LeftButton);
        seen += hides.seen;
    }

    QCOMPARE(seen, waitWhileWorking);
    QCOMPARE(recorder.errors(), errors);
    // No box appears under the wait cursor, and it is gone when the work has ended.
    QCOMPARE(recorder.waitCursorAtBoxes(), QList<bool>(recorder.entries().size(), false));
    QVERIFY(!waitCursorShown());
    // Qt keeps override cursors on a stack. Null means that each one set was also taken back, on
    // the paths that fail as well.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Most rows expect the very bytes that they put in: a dictionary that is opened and saved without
// a change must not change on disk. The last two hold what is not kept.
void TestEditor::loadAndSaveKeepsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray sample = sampleDictionary();
    QTest::addRow("lekce1") << sample << sample;
    // The five bytes after the first line have no character in Windows-1250. They still have to
    // pass through the text boxes and come back as they were.
    const QByteArray unassigned("Bajty\r\n\x81\x83\x88\x90\x98\r\n\xa0\xad\xff\r\n---\r\n"
                                "Druh\xfd\r\n\x80\x8a\x9f\r\nx\r\n---\r\n");
    QTest::addRow("unassigned and special bytes") << unassigned << unassigned;
    const QByteArray inner("A\r\na\r\n\r\nb\r\n---\r\nB\r\n\r\n\r\nc\r\n---\r\n");
    QTest::addRow("empty words inside") << inner << inner;
    QByteArray everyByte("A\r\n");
    // CR and LF build the lines and 1A ends the file, so none of them can be part of a word. The
    // other 253 values become words of one byte, the zero byte among them.
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n' && byte != 0x1a)
            everyByte += char(byte) + QByteArray("\r\n");
    // The second list has no words against 253 in the first, and it must not be filled up on
    // saving.
    everyByte += "---\r\nB\r\n---\r\n";
    QTest::addRow("every byte a word holds, one a line") << everyByte << everyByte;
    const QByteArray lastEmpty("A\r\ncat\r\nmouse\r\n---\r\nB\r\ndog\r\n\r\n---\r\n");
    QTest::addRow("empty last word of the second list") << lastEmpty << lastEmpty;
    const QByteArray firstLastEmpty("A\r\ncat\r\n\r\n---\r\nB\r\ndog\r\nmouse\r\n---\r\n");
    QTest::addRow("empty last word of the first list") << firstLastEmpty << firstLastEmpty;
    // Typed into a new dictionary, an empty last pair is dropped, as a row of
    // saveWritesBytes_data() shows. Read from a file, it is kept.
    const QByteArray lastPairEmpty("A\r\na\r\n\r\n---\r\nB\r\nb\r\n\r\n---\r\n");
    QTest::addRow("empty last pair") << lastPairEmpty << lastPairEmpty;
    // No word and one empty word look the same in a box. This row and the one with one empty word
    // each require that the difference survives the save.
    const QByteArray noWords("A\r\n---\r\nB\r\n---\r\n");
    QTest::addRow("no words") << noWords << noWords;
    const QByteArray oneEmptyEach("A\r\n\r\n---\r\nB\r\n\r\n---\r\n");
    QTest::addRow("one empty word each") << oneEmptyEach << oneEmptyEach;
    // The lines may end in LF alone on reading, but the save writes CR LF.
    QTest::addRow("LF line ends become CR LF")
        << QByteArray("A\nx\ny\n---\nB\nu\nv\n---\n")
        << QByteArray("A\r\nx\r\ny\r\n---\r\nB\r\nu\r\nv\r\n---\r\n");
    // A CR without LF disappears and joins x and y in one word. The line after the second
    // terminator and the 1A are not written again.
    QTest::addRow("lone CR and what follows the end dropped")
        << QByteArray("A\r\nx\ry\r\n---\r\nB\r\nu\r\n---\r\nnavíc\r\n\x1a")
        << QByteArray("A\r\nxy\r\n---\r\nB\r\nu\r\n---\r\n");
}

// The save follows the opening directly, with no typing in between. What happens to the same lists
// after a change is the matter of editingKeepsListsEqual().
void TestEditor::loadAndSaveKeepsBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);

    WorkFolder folder;
    MessageRecorder recorder;
    folder.writeDictionary(QStringLiteral("lekce1"), bytes);
    EditorWindows editor;
    editor.open(QStringLiteral("lekce1"));
    QTest::mouseClick(editor.save(), Qt::LeftButton);

    QVERIFY(recorder.errors().isEmpty());
    QCOMPARE(recorder.messages(), QStringList{savedMessage(QStringLiteral("lekce1"))});
    QCOMPARE(folder.readDictionary(QStringLiteral("lekce1")), expected);
}

// Each row changes an opened dictionary by a few keys and gives the complete file expected.
// Several end in an empty word, which looks in the box like a line that was merely begun.
void TestEditor::editingKeepsListsEqual_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("box");   // the box typed into: memo1, Memo2 or both
    QTest::addColumn<bool>("lastLine"); // typed at the end of the box, or of its first line
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray lastEmpty("A\r\ncat\r\nmouse\r\n---\r\nB\r\ndog\r\n\r\n---\r\n");
    // Memo2 is not touched, yet its empty last word must stay beside the changed "mouses".
    QTest::addRow("letter typed in the other box")
        << lastEmpty << "memo1" << true << "s"
        << QByteArray("A\r\ncat\r\nmouses\r\n---\r\nB\r\ndog\r\n\r\n---\r\n");
    // Here the change is in the box with the empty word itself. Both boxes still have two lines,
    // so dog! and the empty word are both saved.
    QTest::addRow("letter typed before the empty word")
        << lastEmpty << "Memo2" << false << "!"
        << QByteArray("A\r\ncat\r\nmouse\r\n---\r\nB\r\ndog!\r\n\r\n---\r\n");
    // The Enter gives both boxes an empty second line. As this pair was not in the file, it is
    // dropped and the bytes are the old ones.
    QTest::addRow("Enter after the last words of both")
        << QByteArray("A\r\na\r\n---\r\nB\r\nb\r\n---\r\n") << "both" << true << "\n"
        << QByteArray("A\r\na\r\n---\r\nB\r\nb\r\n---\r\n");
    // The untouched second box shows one empty line beside pes, so it is now saved with one empty
    // word, where the file had none.
    QTest::addRow("word typed into a dictionary without words")
        << QByteArray("A\r\n---\r\nB\r\n---\r\n") << "memo1" << true << "pes"
        << QByteArray("A\r\npes\r\n---\r\nB\r\n\r\n---\r\n");
    const QByteArray lastPairEmpty("A\r\na\r\n\r\n---\r\nB\r\nb\r\n\r\n---\r\n");
    // The same empty pair as after a stray Enter, but this one was read from the file, so it stays
    // although the word above it was changed.
    QTest::addRow("letter typed before an empty last pair")
        << lastPairEmpty << "memo1" << false << "!"
        << QByteArray("A\r\na!\r\n\r\n---\r\nB\r\nb\r\n\r\n---\r\n");
    // The first box now has three lines against two. The second, left as opened, is saved with its
    // two words, the empty one included.
    QTest::addRow("word added to the other box")
        << lastEmpty << "memo1" << true << "\nrat"
        << QByteArray("A\r\ncat\r\nmouse\r\nrat\r\n---\r\nB\r\ndog\r\n\r\n---\r\n");
}

// Typing into an opened dictionary: the lists that the boxes show with as many lines are
// saved with as many words, an empty last word included; an Enter after the last word of
// both boxes is no pair; a box left as it was opened saves the words it was read with.
void TestEditor::editingKeepsListsEqual()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, box);
    QFETCH(bool, lastLine);
    QFETCH(QString, typed);
    QFETCH(QByteArray, expected);

    WorkFolder folder;
    MessageRecorder recorder;
    folder.writeDictionary(QStringLiteral("lekce1"), bytes);
    EditorWindows editor;
    editor.open(QStringLiteral("lekce1"));
    for (QPlainTextEdit *memo : {editor.firstWords(), editor.secondWords()}) {
        // "both" lets the two boxes through; otherwise the name of the box decides, in which memo1
        // is written with a small m.
        if (box != u"both" && memo->objectName() != box)
            continue;
        memo->setFocus();
        QTextCursor cursor(memo->document());
        // A new cursor stands at the start of the document, so EndOfBlock is the end of the first
        // line and End that of the last one.
        cursor.movePosition(lastLine ? QTextCursor::End : QTextCursor::EndOfBlock);
        memo->setTextCursor(cursor);
        // The text goes in through the keyboard, so the box takes it for a change by the user.
        type(memo, typed);
    }
    QTest::mouseClick(editor.save(), Qt::LeftButton);

    QVERIFY(recorder.errors().isEmpty());
    QCOMPARE(recorder.messages(), QStringList{savedMessage(QStringLiteral("lekce1"))});
    QCOMPARE(folder.readDictionary(QStringLiteral("lekce1")), expected);
}

// QTEST_MAIN makes a QApplication, which widgets need. The .moc file is included below because the
// class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
