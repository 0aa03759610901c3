// What Enter does in both programs' windows: it presses the focused push button, and in a
// text field it presses nothing. How Tab and the arrow keys reach the editor's radio buttons.
#include "tests/editorfixture.h"
#include "tests/testsupport.h"
#include "tests/trainerfixture.h"
#include "widgets/startup.h"

#include <QApplication>
#include <QMap>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <tuple>

using namespace Qt::StringLiterals;

class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterInATextFieldPressesNothing_data();
    void enterInATextFieldPressesNothing();
    void tabEntersTheRadioGroupAtItsCheckedButton_data();
    void tabEntersTheRadioGroupAtItsCheckedButton();
    void arrowsMoveBetweenTheRadioButtons();
};

namespace {
// How far the windows are taken before the key, as a user takes them: the trainer 1 loaded,
// 2 in the drill window, 3 drilling; the editor 1 in the editing window.
struct Windows
{
    // Stages add up: 3 runs all three branches, so the dictionary is loaded, the drill window
    // opened and the drill started, in that order. Stage 0 only writes the dictionary.
    explicit Windows(int stage)
    {
        folder.writeDictionary(u"lekce1"_s, dictionaryBytes({u"cz"_s, u"pes"_s, u"---"_s, u"en"_s,
                                                             u"dog"_s, u"---"_s}));
        if (stage >= 1) {
            trainer.loadDictionary(u"lekce1"_s);
            editor.createEmpty();
        }
        if (stage >= 2)
            trainer.start()->click();
        if (stage >= 3)
            trainer.startDrill()->click();
        // Drops messages from the setup, so a later check of the entries sees only what the key
        // caused.
        recorder.clear();
    }

    // An unlisted name yields a null pointer, which the tests would dereference, so the names in
    // the data rows must match these keys exactly.
    QWidget *window(const QString &name)
    {
        const QMap<QString, QWidget *> windows = {{u"trainer Form1"_s, &trainer.form1},
                                                  {u"trainer Form2"_s, &trainer.form2},
                                                  {u"editor Form1"_s, &editor.form1},
                                                  {u"editor Form2"_s, &editor.form2}};
        return windows.value(name);
    }

    // Members are built in this order and destroyed in reverse, so the folder and the recorder
    // exist before the windows and outlive them.
    WorkFolder folder;
    MessageRecorder recorder;
    TrainerWindows trainer;
    EditorWindows editor;
};

// Gives the control the focus in its shown, active window.
bool focus(QWidget *window, QWidget *control)
{
    if (!window->isVisible() || !control->isEnabled())
        return false;
    window->activateWindow();
    // QApplication::focusWidget() reports a widget only in the active window, so the comparison
    // below must wait for activation.
    if (!QTest::qWaitForWindowActive(window))
        return false;
    control->setFocus(Qt::TabFocusReason);
    return QApplication::focusWidget() == control;
}

void addKeyColumns()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
}

// Adds two rows per control: "START" becomes "START, Enter" and "START, keypad Enter". The values
// must follow the column order of addKeyColumns().
void addKeyRows(const char *name, const QString &window, const QString &control, int stage)
{
    QTest::addRow("%s, Enter", name)
        << window << control << stage << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::addRow("%s, keypad Enter", name)
        << window << control << stage << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}
} // namespace

void KeyboardTest::initTestCase()
{
    Widgets::startProgram(Widgets::Program::Trainer);
    Widgets::startProgram(Widgets::Program::Editor);
}

void KeyboardTest::enterPressesTheFocusedButton_data()
{
    addKeyColumns();
    addKeyRows("Nahrát slovník", u"trainer Form1"_s, u"Button1"_s, 0);
    addKeyRows("Spustit zkoušení", u"trainer Form1"_s, u"Button2"_s, 1);
    addKeyRows("Ukončit", u"trainer Form2"_s, u"Button1"_s, 2);
    // A running drill disables START, hence stage 2; OK and STOP need the running drill of stage
    // 3.
    addKeyRows("START", u"trainer Form2"_s, u"Button2"_s, 2);
    addKeyRows("OK of the drill", u"trainer Form2"_s, u"Button3"_s, 3);
    addKeyRows("STOP", u"trainer Form2"_s, u"Button4"_s, 3);
    addKeyRows("OK of the editor", u"editor Form1"_s, u"Button1"_s, 0);
    addKeyRows("Uložit", u"editor Form2"_s, u"Button1"_s, 1);
    addKeyRows("Zrušit", u"editor Form2"_s, u"Button2"_s, 1);
}

void KeyboardTest::enterPressesTheFocusedButton()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, stage);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    // Held down, the key presses the button once, as Space does.
    for (const bool held : {false, true}) {
        // New windows for each pass, since a press changes them: START, for one, disables itself.
        Windows windows(stage);
        QWidget *form = windows.window(window);
        // The leading :: is needed because the fetched variable of the same name hides the
        // function.
        auto *button = ::control<QPushButton>(*form, control.toLatin1().constData());
        QVERIFY(focus(form, button));
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (held) {
            // The final true marks the press as auto-repeat, which keyClick() does not send. The
            // count must still be 1 afterwards.
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(),
                             true);
            QApplication::sendEvent(button, &repeat);
        }
        QCOMPARE(clicked.count(), 1);
    }
}

void KeyboardTest::enterInATextFieldPressesNothing_data()
{
    addKeyColumns();
    addKeyRows("the dictionary name", u"trainer Form1"_s, u"Edit1"_s, 0);
    addKeyRows("the answer field", u"trainer Form2"_s, u"Edit1"_s, 3);
    addKeyRows("the editor's name field", u"editor Form1"_s, u"Edit1"_s, 0);
    addKeyRows("the dictionary's name", u"editor Form2"_s, u"Edit1"_s, 1);
    addKeyRows("the first language", u"editor Form2"_s, u"Edit2"_s, 1);
}

void KeyboardTest::enterInATextFieldPressesNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, stage);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    Windows windows(stage);
    QWidget *form = windows.window(window);
    auto *field = ::control<QLineEdit>(*form, control.toLatin1().constData());
    QList<QSharedPointer<QSignalSpy>> spies;
    // Watches every push button of the window, not just a likely default one. The spies are held
    // by pointer because a QObject cannot be copied.
    for (QPushButton *button : form->findChildren<QPushButton *>())
        spies.append(QSharedPointer<QSignalSpy>::create(button, &QPushButton::clicked));
    // With no spies the loop below would pass without checking anything.
    QVERIFY(!spies.isEmpty());
    QVERIFY(focus(form, field));
    field->setText(u"pes"_s);
    QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
    // Catches an action that reports something without any button emitting clicked.
    QVERIFY(windows.recorder.entries().isEmpty());
    QCOMPARE(field->text(), u"pes"_s);
}

void KeyboardTest::tabEntersTheRadioGroupAtItsCheckedButton_data()
{
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");

    for (const QString &checked : {u"RadioButton2"_s, u"RadioButton1"_s}) {
        QTest::addRow("%s checked, Tab from OK", qPrintable(checked))
            << checked << u"Button1"_s << int(Qt::NoModifier) << u"Edit1"_s;
        QTest::addRow("%s checked, Shift+Tab from the name", qPrintable(checked))
            << checked << u"Edit1"_s << int(Qt::ShiftModifier) << u"Button1"_s;
    }
}

// As in any group of radio buttons: Tab enters the group at its checked button, whichever it
// is, and leaves it from there.
void KeyboardTest::tabEntersTheRadioGroupAtItsCheckedButton()
{
    QFETCH(QString, checked);
    QFETCH(QString, from);
    QFETCH(int, modifiers);
    QFETCH(QString, after);

    EditorWindows editor;
    auto *button = control<QRadioButton>(editor.form1, checked.toLatin1().constData());
    button->setChecked(true);
    QVERIFY(focus(&editor.form1, control<QWidget>(editor.form1, from.toLatin1().constData())));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget()->objectName(), after);
    QVERIFY(button->isChecked());
}

// Up and Down move between the two choices and check the one they reach.
void KeyboardTest::arrowsMoveBetweenTheRadioButtons()
{
    EditorWindows editor;
    QVERIFY(editor.createNew()->isChecked());
    QVERIFY(focus(&editor.form1, editor.createNew()));
    for (const auto &[key, reached, other] :
         {std::tuple{Qt::Key_Up, editor.editExisting(), editor.createNew()},
          {Qt::Key_Down, editor.createNew(), editor.editExisting()},
          {Qt::Key_Left, editor.editExisting(), editor.createNew()},
          {Qt::Key_Right, editor.createNew(), editor.editExisting()}}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(QApplication::focusWidget(), reached);
        QVERIFY(reached->isChecked());
        QVERIFY(!other->isChecked());
    }
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
