// The quick-learning window: START, STOP, "Ukončit", the clock and the draw of a word.
#include "tests/testsupport.h"
#include "tests/trainerfixture.h"
#include "widgets/elidinglabel.h"
#include "widgets/startup.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

using namespace Qt::StringLiterals;

class QuickLearningTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Widgets::startProgram(Widgets::Program::Trainer); }
    void init();
    void cleanup();
    void hasNoTitleBarButtons();
    void ignoresTheWindowSystemsClose();
    void startResetsTheStatistics();
    void drawsFromEitherList_data();
    void drawsFromEitherList();
    void drawsTheTerminatorFromAnEmptyDictionary();
    void drawUsesTheWholeRange();
    void stopEndsTheDrill();
    void clockCountsTicks();
    void leavingKeepsTheDrill();
    void longShownWordStaysInItsRoom_data();
    void longShownWordStaysInItsRoom();
    void tellsAScreenReader();
    void tellsTheLastVerdictBeforeExhaustion();
    void nothingToldIsLeftBehind();
    void newestCorrectionInView();

private:
    std::unique_ptr<WorkFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_recorder;
};

namespace {
const QByteArray lesson = dictionaryBytes({u"Čeština"_s, u"pes"_s, u"kočka"_s, u"dům"_s, u"---"_s,
                                           u"English"_s, u"dog"_s, u"cat"_s, u"house"_s, u"---"_s});

} // namespace

void QuickLearningTest::init()
{
    m_folder = std::make_unique<WorkFolder>();
    m_folder->writeDictionary("lekce1", lesson);
    m_folder->writeDictionary("prazdny", "cz\r\n---\r\nen\r\n---\r\n");
    m_recorder = std::make_unique<MessageRecorder>();
}

void QuickLearningTest::cleanup()
{
    QCOMPARE(m_recorder->entries(), {});
    m_recorder.reset();
    m_folder.reset();
}

void QuickLearningTest::hasNoTitleBarButtons()
{
    TrainerWindows trainer;
    QCOMPARE(trainer.form2.objectName(), "Form2");
    QCOMPARE(trainer.form2.windowTitle(), "Memorka 2.0 - Rychlé učení");
    QCOMPARE(trainer.form2.size(), QSize(407, 292));
    const Qt::WindowFlags flags = trainer.form2.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The search flag lies below the client area.
    QVERIFY(!trainer.form2.rect().intersects(trainer.label("Label19")->geometry()));
    QCOMPARE(trainer.learned()->items(), QStringList{u"žádná"_s});
    QVERIFY(!trainer.timer()->isActive());
    QCOMPARE(trainer.timer()->interval(), 1000);
}

void QuickLearningTest::ignoresTheWindowSystemsClose()
{
    TrainerWindows trainer;
    trainer.beginDrill("lekce1");
    // A close request of the window system arrives as a spontaneous event.
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::instance()->notify(&trainer.form2, &close);
    QVERIFY(!close.isAccepted());
    QVERIFY(trainer.form2.isVisible());
}

void QuickLearningTest::startResetsTheStatistics()
{
    TrainerWindows trainer;
    trainer.loadDictionary("lekce1");
    trainer.start()->click();
    for (const char *counter : {"Label8", "Label9", "Label10", "Label11", "Label16"})
        trainer.label(counter)->setText("7");
    trainer.wrongWords()->append("old");
    trainer.learned()->append("pes");
    trainer.label("Label14")->setText("42s");
    trainer.label("Label17")->setText("Správně");
    trainer.answer()->setText("typed");

    trainer.startDrill()->click();
    for (const char *counter : {"Label8", "Label9", "Label10", "Label11", "Label16"})
        QCOMPARE(trainer.label(counter)->text(), "0");
    QCOMPARE(trainer.wrongWords()->count(), 0);
    QVERIFY(!trainer.startDrill()->isEnabled());
    QVERIFY(trainer.stop()->isEnabled());
    QVERIFY(trainer.ok()->isEnabled());
    QVERIFY(trainer.timer()->isActive());
    // Left alone: the learned list, the verdict, the answer, the time until the first tick.
    QCOMPARE(trainer.learned()->items(), (QStringList{u"žádná"_s, u"pes"_s}));
    QCOMPARE(trainer.label("Label17")->text(), "Správně");
    QCOMPARE(trainer.answer()->text(), "typed");
    QCOMPARE(trainer.label("Label14")->text(), "42s");
    QVERIFY(QStringList({"pes", "kočka", "dům", "dog", "cat", "house"})
                .contains(trainer.shownWord()->text()));
}

void QuickLearningTest::drawsFromEitherList_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("shown");

    QTest::addRow("first language") << 1 << 0 << "kočka";
    QTest::addRow("second language") << 2 << 1 << "house";
    QTest::addRow("first word") << 0 << 1 << "dog";
}

void QuickLearningTest::drawsFromEitherList()
{
    QFETCH(int, index);
    QFETCH(int, direction);
    QFETCH(QString, shown);
    TrainerWindows trainer;
    trainer.form2.setChooser(sequence({index, direction}));
    trainer.beginDrill("lekce1");
    QCOMPARE(trainer.shownWord()->text(), shown);
}

void QuickLearningTest::drawsTheTerminatorFromAnEmptyDictionary()
{
    TrainerWindows trainer;
    QList<int> bounds;
    trainer.form2.setChooser([&bounds](int bound) {
        bounds.append(bound);
        return bound - 1;
    });
    trainer.beginDrill("prazdny");
    QCOMPARE(trainer.shownWord()->text(), "---");
    QCOMPARE(bounds, QList<int>{2}); // only the direction was drawn
}

void QuickLearningTest::drawUsesTheWholeRange()
{
    // With the real generator, START after START reaches every word of both lists.
    TrainerWindows trainer;
    trainer.beginDrill("lekce1");
    QSet<QString> seen;
    for (int round = 0; round < 400 && seen.size() < 6; ++round) {
        trainer.stop()->click();
        trainer.startDrill()->click();
        seen.insert(trainer.shownWord()->text());
    }
    QCOMPARE(seen, (QSet<QString>{"pes", "kočka", "dům", "dog", "cat", "house"}));
}

void QuickLearningTest::stopEndsTheDrill()
{
    TrainerWindows trainer;
    trainer.beginDrill("lekce1");
    trainer.stop()->click();
    QVERIFY(!trainer.timer()->isActive());
    QCOMPARE(trainer.shownWord()->text(), "---");
    QVERIFY(!trainer.stop()->isEnabled());
    QVERIFY(trainer.startDrill()->isEnabled());
    QVERIFY(!trainer.ok()->isEnabled());
}

void QuickLearningTest::clockCountsTicks()
{
    TrainerWindows trainer;
    trainer.beginDrill("lekce1");
    QTRY_COMPARE_WITH_TIMEOUT(trainer.label("Label14")->text(), "1s", 2500);
    trainer.stop()->click();
    trainer.startDrill()->click(); // a new drill counts from zero again
    QCOMPARE(trainer.label("Label14")->text(), "1s");
    QTRY_COMPARE_WITH_TIMEOUT(trainer.label("Label14")->text(), "1s", 500);
    QTRY_COMPARE_WITH_TIMEOUT(trainer.label("Label14")->text(), "2s", 2500);
}

void QuickLearningTest::leavingKeepsTheDrill()
{
    TrainerWindows trainer;
    trainer.form2.setChooser(sequence({2, 0}));
    trainer.beginDrill("lekce1");
    trainer.answer()->setText("half typed");
    trainer.leave()->click();

    QVERIFY(trainer.form1.isVisible());
    QVERIFY(!trainer.form2.isVisible());
    QVERIFY(trainer.load()->isEnabled());
    QVERIFY(trainer.name()->isEnabled());
    // The drill is left as it was.
    QVERIFY(trainer.timer()->isActive());
    QVERIFY(trainer.ok()->isEnabled());
    QVERIFY(trainer.stop()->isEnabled());
    QCOMPARE(trainer.shownWord()->text(), "dům");

    trainer.loadDictionary("lekce1");
    trainer.start()->click();
    QVERIFY(trainer.form2.isVisible());
    QCOMPARE(trainer.shownWord()->text(), "dům");
    QCOMPARE(trainer.answer()->text(), "half typed");
}

void QuickLearningTest::longShownWordStaysInItsRoom_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("shortened");

    QTest::addRow("fits") << u"dobré ráno"_s << false;
    QTest::addRow("long phrase")
        << u"mít máslo na hlavě, kázat vodu a pít víno, chytat lelky a mlátit prázdnou slámu"_s
        << true;
    QTest::addRow("one long word") << QString(300, u'w') << true;
}

void QuickLearningTest::longShownWordStaysInItsRoom()
{
    QFETCH(QString, word);
    QFETCH(bool, shortened);
    m_folder->writeDictionary(
        "dlouhe", dictionaryBytes({u"cz"_s, word, u"---"_s, u"en"_s, u"x"_s, u"---"_s}));
    TrainerWindows trainer;
    trainer.form2.setChooser(sequence({0, 0}));
    trainer.beginDrill("dlouhe");

    auto *shown = qobject_cast<Widgets::ElidingLabel *>(trainer.shownWord());
    QVERIFY(shown);
    QCOMPARE(shown->text(), word); // the drill reads the whole word back
    QVERIFY(shown->geometry().right() < trainer.learned()->geometry().left());
    QVERIFY(shown->geometry().right() < trainer.form2.width());
    QCOMPARE(shown->isElided(), shortened);
    QCOMPARE(toolTip(shown, shown->rect().center()), shortened ? word : QString());
    QVERIFY(!shortened || shown->width() < shown->fontMetrics().horizontalAdvance(word));
    QCOMPARE(m_recorder->entries(), {});
}

// What a sighted learner sees at a glance after START, each answer and STOP, a screen reader
// is told, every time, also when the same word and verdict come again.
void QuickLearningTest::tellsAScreenReader()
{
    TrainerWindows trainer;
    // pes; then cat, dům, dog, dog (index, direction for each draw)
    trainer.form2.setChooser(sequence({0, 0, 1, 1, 2, 0, 0, 1, 0, 1, 0, 1}));
    trainer.loadDictionary("lekce1");
    AnnouncementRecorder recorder;
    trainer.start()->click();
    trainer.startDrill()->click();
    QCOMPARE(recorder.texts(), QStringList{u"Slovo: pes"_s});
    QCOMPARE(trainer.form2.focusWidget(), trainer.answer());

    const struct
    {
        QString typed;
        QString told;
    } answers[] = {
        {u"dog"_s, u"Správně. Tvé znalosti: 25%. Slovo: cat"_s},
        {u"x"_s, u"Špatně. Správně má být: kočka. Tvé znalosti: 25%. Slovo: dům"_s},
        {QString(), u"Nepřeloženo. Správně má být: house. Tvé znalosti: 25%. Slovo: dog"_s},
        {QString(), u"Nepřeloženo. Správně má být: pes. Tvé znalosti: 25%. Slovo: dog"_s},
        {QString(), u"Nepřeloženo. Správně má být: pes. Tvé znalosti: 25%. Slovo: dog"_s},
    };
    QStringList expected = recorder.texts();
    for (const auto &step : answers) {
        trainer.ok()->setFocus(); // as where the learner presses OK
        trainer.answer()->setText(step.typed);
        trainer.ok()->click();
        expected.append(step.told);
        QCOMPARE(recorder.texts(), expected);
        QCOMPARE(trainer.form2.focusWidget(), trainer.answer());
    }
    // Each told at the answer field, where the focus returns.
    QCOMPARE(recorder.controls(), QStringList(expected.size(), u"Edit1"_s));
    // The correction said is the one the list shows.
    QCOMPARE(trainer.wrongWords()->items().constLast(), u"Správně má být: pes"_s);

    trainer.stop()->setFocus();
    trainer.stop()->click();
    expected.append(u"Zkoušení zastaveno"_s);
    QCOMPARE(recorder.texts(), expected);
    // Where the focus went as STOP turned grey.
    QCOMPARE(recorder.controls().constLast(), trainer.form2.focusWidget()->objectName());
    // Nothing of it shows: the labels keep what the window always showed.
    QCOMPARE(trainer.label("Label17")->text(), u"Nepřeloženo"_s);
    QCOMPARE(trainer.shownWord()->text(), u"---"_s);
    QVERIFY(trainer.answer()->toolTip().isEmpty());
}

// The answer that exhausts the vocabulary is told without a next word, before the message.
void QuickLearningTest::tellsTheLastVerdictBeforeExhaustion()
{
    m_folder->writeDictionary(
        "jedno", dictionaryBytes({u"cz"_s, u"pes"_s, u"---"_s, u"en"_s, u"dog"_s, u"---"_s}));
    TrainerWindows trainer;
    trainer.form2.setChooser(sequence({0, 0}));
    trainer.loadDictionary("jedno");
    AnnouncementRecorder announcements;
    QStringList toldAtMessage;
    Widgets::setMessageSink(
        [&](Widgets::MessageKind, const QString &) { toldAtMessage = announcements.texts(); });
    trainer.start()->click();
    trainer.startDrill()->click();
    for (int round = 0; round < 2; ++round) {
        trainer.answer()->setText(u"dog"_s);
        trainer.ok()->click();
    }
    m_recorder.reset(); // the program's sink back, then a fresh recorder for cleanup()
    m_recorder = std::make_unique<MessageRecorder>();
    // The final knowledge with the last verdict.
    const QStringList expected{u"Slovo: pes"_s, u"Správně. Tvé znalosti: 50%. Slovo: pes"_s,
                               u"Správně. Tvé znalosti: 100%"_s};
    QCOMPARE(toldAtMessage, expected);
    QCOMPARE(announcements.texts(), expected);
    QVERIFY(!trainer.ok()->isEnabled());
    QCOMPARE(trainer.form2.focusWidget(), trainer.answer());
}

// What is told never stays where it would be read out of date: at most the control with the
// focus holds it, as its description (where Qt has no announcements), and only the latest.
// The answer field keeps only the word shown, and only while it is asked.
void QuickLearningTest::nothingToldIsLeftBehind()
{
    TrainerWindows trainer;
    trainer.form2.setChooser(sequence({0, 0, 1, 1})); // pes, then cat
    trainer.loadDictionary("lekce1");
    trainer.start()->click();
    QVERIFY(QTest::qWaitForWindowActive(&trainer.form2));
    QWidget &window = trainer.form2;
    // The descriptions that are not `told` at the control with the focus.
    const auto stale = [&](const QString &told) {
        QStringList found;
        QWidgetList widgets = window.findChildren<QWidget *>();
        widgets.append(&window);
        for (const QWidget *widget : std::as_const(widgets)) {
            const QString description = widget->accessibleDescription();
            const bool shownWord = widget == trainer.answer() && trainer.ok()->isEnabled() &&
                                   description == u"Slovo: "_s + trainer.shownWord()->text();
            // Worked out as the focus reaches it.
            const bool statistics = widget == window.focusWidget() &&
                                    widget == trainer.wrongWords() &&
                                    description.contains(u"Statistika. "_s);
            // What is told, followed by what the control says of itself as the focus
            // reaches it (a list's current entry, before Qt 6.5).
            const bool isTold = widget == window.focusWidget() &&
                                (description == told || description.startsWith(told + u". "_s));
            if (!description.isEmpty() && !shownWord && !statistics && !isTold)
                found.append(widget->objectName() + u": "_s + description);
        }
        return found;
    };
    // Tabs to the button, with nothing told along the way, and presses it.
    const auto press = [&](QPushButton *button) {
        QStringList found;
        for (int tabs = 0; window.focusWidget() != button && tabs < 10; ++tabs) {
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
            found += stale(QString());
        }
        QTest::keyClick(button, Qt::Key_Space);
        return found;
    };

    trainer.startDrill()->setFocus();
    QCOMPARE(press(trainer.startDrill()), QStringList());
    QCOMPARE(stale(u"Slovo: pes"_s), QStringList());
    trainer.answer()->setText(u"dog"_s);
    QCOMPARE(press(trainer.ok()), QStringList());
    QCOMPARE(window.focusWidget(), trainer.answer());
    QCOMPARE(stale(u"Správně. Tvé znalosti: 25%. Slovo: cat"_s), QStringList());
    QCOMPARE(press(trainer.stop()), QStringList());
    QCOMPARE(stale(u"Zkoušení zastaveno"_s), QStringList());
    QCOMPARE(press(trainer.startDrill()), QStringList());
    QCOMPARE(window.focusWidget(), trainer.answer());
    QCOMPARE(stale(u"Slovo: cat"_s), QStringList());
}

// Once the wrong-answer list holds more than it shows, each answer brings its newest
// entry into view, also after the learner scrolled up to read older ones.
void QuickLearningTest::newestCorrectionInView()
{
    TrainerWindows trainer;
    trainer.form2.setChooser(sequence({0, 0}));
    trainer.beginDrill("lekce1");
    QVERIFY(QTest::qWaitForWindowExposed(&trainer.form2));
    Widgets::ListBox *list = trainer.wrongWords();
    const auto newestInView = [list] {
        const QRect newest = list->visualRect(list->model()->index(int(list->count()) - 1, 0));
        return list->viewport()->rect().contains(newest);
    };
    for (int round = 0; round < 12; ++round) {
        if (round == 8)
            list->scrollToTop();
        trainer.answer()->setText(round % 2 ? u"x"_s : QString());
        trainer.ok()->click();
        QTRY_VERIFY2(newestInView(), qPrintable(QString::number(round)));
    }
    QVERIFY(list->verticalScrollBar()->maximum() > 0); // it holds more than it shows
    trainer.answer()->setText(u"dog"_s); // right: nothing new, the newest stays in view
    trainer.ok()->click();
    QTRY_VERIFY(newestInView());
}

QTEST_MAIN(QuickLearningTest)
#include "tst_quicklearning.moc"
