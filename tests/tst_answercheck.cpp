// The answer check: verdict, statistics, learned list, knowledge and the next word.
#include "tests/testsupport.h"
#include "tests/trainerfixture.h"
#include "trainer/answercheck.h"
#include "trainer/pairindex.h"
#include "widgets/startup.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using AnswerCheck::Verdict;

// Some tests call AnswerCheck and PairIndex directly; the others drive the two real windows and
// read the outcome back from their labels and lists. A window test writes its dictionaries into
// the work folder and, where the order of words matters, sets a chooser before START, because
// START already takes the first draw. A draw takes two values from the chooser: the pair's index,
// then the direction, where 0 shows the first language and 1 the second. Qt Test runs init() and
// cleanup() around each data row, so rows share neither files nor windows.
class AnswerCheckTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, after QTEST_MAIN has created the application and before the first init().
    void initTestCase() { Widgets::startProgram(Widgets::Program::Trainer); }
    void init();
    // The windows are locals of the test functions, so they are destroyed before the folder is
    // released here.
    void cleanup() { m_folder.reset(); }
    void judge_data();
    void judge();
    void knowledgePercent_data();
    void knowledgePercent();
    void tallies_data();
    void tallies();
    void anyPairOfTheAskedWordIsRight_data();
    void anyPairOfTheAskedWordIsRight();
    void pairsFollowTheLoadedDictionary();
    void pairIndexAgreesWithAScan_data();
    void pairIndexAgreesWithAScan();
    void knowledgeInTheWindow_data();
    void knowledgeInTheWindow();
    void drillsToExhaustion();
    void startAfterExhaustionEndsAtOnce();
    void searchLooksAtNoMoreThanTwiceTheWords_data();
    void searchLooksAtNoMoreThanTwiceTheWords();
    void placeholderIsNoLearnedWord_data();
    void placeholderIsNoLearnedWord();
    void drawEndsWhenEveryWordIsLearned();
    void longDrawFindsTheLastUnlearnedWord();
    void indexBeyondASmallerDictionaryChangesNothing();
    void answerFieldKeepsTheFocus();

private:
    // Set only between init() and cleanup(), and null outside a test.
    std::unique_ptr<WorkFolder> m_folder;
};

namespace {
// Pairs (first, second) as a dictionary file.
QByteArray pairs(const QList<QPair<QString, QString>> &words)
{
    // Each half opens with its language's name and closes with a "---" line, and words pair up by
    // position. The single pair pes/dog gives Čeština, pes, ---, English, dog, ---.
    QStringList first{u"Čeština"_s}, second{u"English"_s};
    for (const auto &[a, b] : words) {
        first.append(a);
        second.append(b);
    }
    return dictionaryBytes(first + QStringList{u"---"_s} + second + QStringList{u"---"_s});
}

// Built during static initialisation, before QTEST_MAIN creates the application, so pairs() must
// not depend on one. Its three pairs give C = 4, one more than the pairs: C divides the
// percentage, and the drill ends once the learned list, placeholder included, grows past it.
const QByteArray lesson =
    pairs({{u"pes"_s, u"dog"_s}, {u"kočka"_s, u"cat"_s}, {u"dům"_s, u"house"_s}});

// Replaces whatever the field holds, without key events, so decomposed letters arrive exactly as
// given. Clicking a disabled button does nothing: an answer sent after the drill has ended is
// silently dropped, and only the counters can show it.
void answer(const TrainerWindows &trainer, const QString &text)
{
    trainer.answer()->setText(text);
    trainer.ok()->click();
}

// The label must be polished first, since a widget may get its final palette only then; read
// earlier, the colour could be the default one. The foreground role is asked of the label rather
// than assumed.
QColor verdictColour(const TrainerWindows &trainer)
{
    QLabel *verdict = trainer.label("Label17");
    verdict->ensurePolished();
    return verdict->palette().color(verdict->foregroundRole());
}
} // namespace

// Runs before each row, also for the tests that open no window. Tests that need other dictionaries
// add them beside lekce1 in the same folder.
void AnswerCheckTest::init()
{
    m_folder = std::make_unique<WorkFolder>();
    m_folder->writeDictionary("lekce1", lesson);
}

void AnswerCheckTest::judge_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Verdict>("verdict");

    QTest::addRow("right") << "dog"
                           << "pes"
                           << "dog" << Verdict::Right;
    QTest::addRow("empty") << ""
                           << "pes"
                           << "dog" << Verdict::Unanswered;
    // Emptiness is tested before equality: an empty answer stays unanswered even where it equals
    // the expected text.
    QTest::addRow("empty, expected empty") << ""
                                           << "pes"
                                           << "" << Verdict::Unanswered;
    QTest::addRow("asked word typed back") << "pes"
                                           << "pes"
                                           << "dog" << Verdict::Wrong;
    // The comparison with the asked word comes before the one with the expected word. With taxi on
    // both sides the answer matches both, and typing the question back still counts as wrong.
    QTest::addRow("same in both languages") << "taxi"
                                            << "taxi"
                                            << "taxi" << Verdict::Wrong;
    QTest::addRow("letter case") << "Dog"
                                 << "pes"
                                 << "dog" << Verdict::Wrong;
    QTest::addRow("trailing space") << "dog "
                                    << "pes"
                                    << "dog" << Verdict::Wrong;
    QTest::addRow("something else") << "kocka"
                                    << "pes"
                                    << "dog" << Verdict::Wrong;
    // The typed text has U+00A0 where the expected one has an ordinary space, and the two are not
    // treated as equal.
    QTest::addRow("no-break space differs") << u"dobrý\u00a0den"_s << "ahoj"
                                            << "dobrý den" << Verdict::Wrong;
    // Canonically equal text is the same answer; nothing else is forgiven.
    QTest::addRow("decomposed letter") << u"r\u030ceka"_s << "river" << u"řeka"_s << Verdict::Right;
    QTest::addRow("decomposed, stored so")
        << u"řeka"_s << "river" << u"r\u030ceka"_s << Verdict::Right;
    // Typed as r plus a combining caron while the asked word has the single letter ř; the result
    // is wrong, as for the composed spelling.
    QTest::addRow("decomposed asked word typed back")
        << u"r\u030ceka"_s << u"řeka"_s << "river" << Verdict::Wrong;
    QTest::addRow("decomposed, other case")
        << u"R\u030ceka"_s << "river" << u"řeka"_s << Verdict::Wrong;
    QTest::addRow("decomposed, trailing space")
        << u"r\u030ceka "_s << "river" << u"řeka"_s << Verdict::Wrong;
    // U+FB01 equals "fi" only under compatibility normalisation. This row would turn right if the
    // check moved from canonical to compatibility forms.
    QTest::addRow("compatibility ligature differs")
        << u"\ufb01lm"_s << "film" << u"film"_s << Verdict::Wrong;
    // Composing turns z plus caron into ž, so the first letters match; the no-break space is then
    // the one remaining difference and must still decide.
    QTest::addRow("no-break space still differs after composing")
        << u"z\u030ce\u00a0mi"_s << "land" << u"že mi"_s << Verdict::Wrong;
}

void AnswerCheckTest::judge()
{
    QFETCH(QString, answer);
    QFETCH(QString, asked);
    QFETCH(QString, expected);
    QFETCH(Verdict, verdict);
    QCOMPARE(AnswerCheck::judge(answer, asked, expected), verdict);
}

// The percentage is 100 * learned / entries, rounded half to even and capped at 100. In the
// windows, entries is the number of pairs plus one.
void AnswerCheckTest::knowledgePercent_data()
{
    QTest::addColumn<int>("learned");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("percent");

    QTest::addRow("n = 4, two learned") << 2 << 5 << 40;
    // 1 of 8 is 12.5 and goes to 12, while 3 of 8 is 37.5 and goes to 38. Rounding halves up would
    // give 13 here, and truncating would give 37 in the next row.
    QTest::addRow("12.5 rounds down to even") << 1 << 8 << 12;
    QTest::addRow("37.5 rounds up to even") << 3 << 8 << 38;
    QTest::addRow("nothing learned") << 0 << 4 << 0;
    QTest::addRow("all learned") << 4 << 4 << 100;
    // 5 of 4 would be 125. The learned list can outgrow the entries, so the cap is needed.
    QTest::addRow("never more than 100") << 5 << 4 << 100;
}

void AnswerCheckTest::knowledgePercent()
{
    QFETCH(int, learned);
    QFETCH(int, entries);
    QFETCH(int, percent);
    QCOMPARE(AnswerCheck::knowledgePercent(learned, entries), percent);
}

// Each row names the one counter that must rise. The wrong-words list takes two lines for a wrong
// or missing answer and none for a right one, while the learned list grows only on a right one.
void AnswerCheckTest::tallies_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QStringList>("wrongLines");
    QTest::addColumn<QStringList>("learned");

    const QStringList none{u"žádná"_s};
    QTest::addRow("right") << "dog" << u"Správně"_s << QColor(0, 128, 0) << "Label8"
                           << QStringList{} << none + QStringList{u"pes"_s};
    QTest::addRow("wrong") << "kocka" << u"Špatně"_s << QColor(255, 0, 0) << "Label9"
                           << QStringList{u"Špatně: kocka neznamená pes"_s,
                                          u"Správně má být: dog"_s}
                           << none;
    QTest::addRow("typed back") << "pes" << u"Špatně"_s << QColor(255, 0, 0) << "Label9"
                                << QStringList{u"Špatně: pes neznamená pes"_s,
                                               u"Správně má být: dog"_s}
                                << none;
    QTest::addRow("empty") << "" << u"Nepřeloženo"_s << QColor(255, 0, 0) << "Label10"
                           << QStringList{u"Npřeloženo slovo: pes"_s, u"Správně má být: dog"_s}
                           << none;
}

// Follows one answer through the whole window: verdict and colour, counters, both lists,
// percentage and the next word. The recorder is declared before the windows, so it is in place
// while they are built and until after they are gone.
void AnswerCheckTest::tallies()
{
    QFETCH(QString, typed);
    QFETCH(QString, verdict);
    QFETCH(QColor, colour);
    QFETCH(QString, counter);
    QFETCH(QStringList, wrongLines);
    QFETCH(QStringList, learned);
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.form2.setChooser(sequence({0, 0, 1, 0})); // "pes", then "kočka"
    trainer.beginDrill("lekce1");
    QCOMPARE(trainer.shownWord()->text(), "pes");

    // Typed as key events, unlike answer(); the row with an empty string sends none and leaves the
    // field as it was.
    QTest::keyClicks(trainer.answer(), typed);
    trainer.ok()->click();

    QCOMPARE(recorder.entries(), {});
    QCOMPARE(trainer.label("Label17")->text(), verdict);
    QCOMPARE(verdictColour(trainer), colour);
    // Exactly one of the three verdict counters may move, and Label11 counts the answer whatever
    // its verdict.
    for (const char *name : {"Label8", "Label9", "Label10"})
        QCOMPARE(trainer.label(name)->text(), name == counter ? "1" : "0");
    QCOMPARE(trainer.label("Label11")->text(), "1");
    QCOMPARE(trainer.wrongWords()->items(), wrongLines);
    QCOMPARE(trainer.learned()->items(), learned);
    // Two entries are the placeholder and "pes", so one right answer out of C = 4 gives 25%. A
    // wrong or missing answer leaves 0 of 4.
    QCOMPARE(trainer.label("Label16")->text(), learned.size() == 2 ? "25%" : "0%");
    QCOMPARE(trainer.shownWord()->text(), "kočka");
    QCOMPARE(trainer.label("Label19")->text(), "Nenalezeno");
    QCOMPARE(trainer.answer()->text(), "");
    QVERIFY(trainer.ok()->isEnabled());
}

namespace {
// Words with several translations on either side, and a word spelled alike in both.
const QByteArray homonyms = pairs({{u"banka"_s, u"bank"_s},
                                   {u"břeh"_s, u"bank"_s},
                                   {u"koruna"_s, u"crown"_s},
                                   {u"koruna"_s, u"currency"_s},
                                   {u"taxi"_s, u"taxi"_s},
                                   {u"pes"_s, u"dog"_s}});
} // namespace

// The index and direction pick the asked word, and the typed word may come from any pair that
// holds it on the same side. With index 0 and direction 1 the question is "bank": "banka" is the
// drawn partner, and "břeh" counts through the second pair. A wrong answer is still corrected with
// the drawn pair's word, here "banka".
void AnswerCheckTest::anyPairOfTheAskedWordIsRight_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QStringList>("wrongLines");

    const QStringList right;
    QTest::addRow("drawn pair") << 0 << 1 << "banka" << u"Správně"_s << right;
    QTest::addRow("other pair, second language shown")
        << 0 << 1 << u"břeh"_s << u"Správně"_s << right;
    QTest::addRow("other pair, the other way") << 1 << 1 << "banka" << u"Správně"_s << right;
    QTest::addRow("other pair, first language shown") << 3 << 0 << "crown" << u"Správně"_s << right;
    QTest::addRow("a word of another pair")
        << 0 << 1 << "pes" << u"Špatně"_s
        << QStringList{u"Špatně: pes neznamená bank"_s, u"Správně má být: banka"_s};
    QTest::addRow("the asked word's own language")
        << 2 << 0 << u"břeh"_s << u"Špatně"_s
        << QStringList{u"Špatně: břeh neznamená koruna"_s, u"Správně má být: crown"_s};
    QTest::addRow("a translation from the other side")
        << 2 << 0 << "bank" << u"Špatně"_s
        << QStringList{u"Špatně: bank neznamená koruna"_s, u"Správně má být: crown"_s};
    QTest::addRow("drawn pair, typed decomposed")
        << 1 << 1 << u"br\u030ceh"_s << u"Správně"_s << right;
    QTest::addRow("other pair, typed decomposed")
        << 0 << 1 << u"br\u030ceh"_s << u"Správně"_s << right;
    // The message repeats the answer as it was typed, still decomposed. Normalising is for
    // comparing only and must not leak into the displayed text.
    QTest::addRow("decomposed word of another pair")
        << 0 << 1 << u"r\u030ceka"_s << u"Špatně"_s
        << QStringList{u"Špatně: r\u030ceka neznamená bank"_s, u"Správně má být: banka"_s};
    // The pair taxi/taxi exists, yet repeating the asked word stays wrong: the rule against typing
    // it back outranks the search among the pairs.
    QTest::addRow("spelled alike in both")
        << 4 << 0 << "taxi" << u"Špatně"_s
        << QStringList{u"Špatně: taxi neznamená taxi"_s, u"Správně má být: taxi"_s};
}

void AnswerCheckTest::anyPairOfTheAskedWordIsRight()
{
    QFETCH(int, index);
    QFETCH(int, direction);
    QFETCH(QString, typed);
    QFETCH(QString, verdict);
    QFETCH(QStringList, wrongLines);
    m_folder->writeDictionary("homonyma", homonyms);
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.form2.setChooser(sequence({index, direction, 5, 0})); // then "pes"
    trainer.beginDrill("homonyma");
    // Taken from the selection window's own lists, so the expected learned entry is the text that
    // was loaded and not a second copy kept in this test.
    const QString asked = (direction == 0 ? trainer.words1() : trainer.words2())->item(index);

    answer(trainer, typed);

    QCOMPARE(recorder.entries(), {});
    QCOMPARE(trainer.label("Label17")->text(), verdict);
    QCOMPARE(trainer.wrongWords()->items(), wrongLines);
    // The learned list takes the asked word, whichever translation was typed.
    const QStringList learned =
        wrongLines.isEmpty() ? QStringList{u"žádná"_s, asked} : QStringList{u"žádná"_s};
    QCOMPARE(trainer.learned()->items(), learned);
}

// The same question and answer are judged twice, with another dictionary loaded in between. An
// index left over from the first one would still know břeh/bank and accept the second answer.
void AnswerCheckTest::pairsFollowTheLoadedDictionary()
{
    // A translation counts only while its pair stands in the dictionary loaded now.
    m_folder->writeDictionary("homonyma", homonyms);
    m_folder->writeDictionary("jen-banka", pairs({{u"banka"_s, u"bank"_s}, {u"pes"_s, u"dog"_s}}));
    MessageRecorder recorder;
    TrainerWindows trainer;
    // Two values for each draw: START shows "bank", the right answer leads to "koruna", and the
    // second START shows "bank" again although it is already in the learned list.
    trainer.form2.setChooser(sequence({0, 1, 2, 0, 0, 1})); // "bank", "koruna", "bank"
    trainer.beginDrill("homonyma");
    answer(trainer, u"břeh"_s);
    QCOMPARE(trainer.label("Label17")->text(), u"Správně"_s);

    trainer.stop()->click();
    trainer.leave()->click();
    trainer.loadDictionary("jen-banka");
    trainer.start()->click();
    trainer.startDrill()->click();
    answer(trainer, u"břeh"_s);
    QCOMPARE(trainer.label("Label17")->text(), u"Špatně"_s);
    QCOMPARE(trainer.wrongWords()->items(),
             (QStringList{u"Špatně: břeh neznamená bank"_s, u"Správně má být: banka"_s}));
    QCOMPARE(recorder.entries(), {});
}

// The counts may differ, because a dictionary's two lists need not be equally long. A small
// alphabet yields few distinct words: three letters and lengths 1 to 3 give 3 + 9 + 27 = 39.
void AnswerCheckTest::pairIndexAgreesWithAScan_data()
{
    QTest::addColumn<int>("firstCount");
    QTest::addColumn<int>("secondCount");
    QTest::addColumn<int>("alphabet"); // few letters: many repeated words and pairs

    QTest::addRow("empty") << 0 << 0 << 3;
    QTest::addRow("one pair") << 1 << 1 << 3;
    QTest::addRow("repeats everywhere") << 3000 << 3000 << 3;
    QTest::addRow("first list longer") << 2000 << 1500 << 4;
    QTest::addRow("second list longer") << 700 << 1200 << 5;
    QTest::addRow("mostly distinct") << 5000 << 5000 << 26;
}

// Checks the index against a plain set of pairs. The calls keep to the order clear, note for each
// word of both sides, then build; contains is asked only after that.
void AnswerCheckTest::pairIndexAgreesWithAScan()
{
    QFETCH(int, firstCount);
    QFETCH(int, secondCount);
    QFETCH(int, alphabet);
    // The fixed seed makes a failing row fail again with the same words. The lambda below holds
    // the generator by reference, so each call moves it on.
    QRandomGenerator random(42);
    const auto word = [&random, alphabet] {
        QString text;
        for (int length = 1 + random.bounded(3); length > 0; --length)
            text += QChar(u'a' + random.bounded(alphabet));
        return text;
    };
    QStringList first, second;
    PairIndex index;
    index.clear();
    for (int k = 0; k < firstCount; ++k) {
        first.append(word());
        index.note(Side::First, first.constLast());
    }
    for (int k = 0; k < secondCount; ++k) {
        second.append(word());
        index.note(Side::Second, second.constLast());
    }
    index.build(first, second);

    // This set hides the function pairs() for the rest of the test. Words past the end of the
    // shorter list have no partner: with 2000 and 1500 words only the first 1500 positions form
    // pairs.
    QSet<QPair<QString, QString>> pairs;
    for (qsizetype k = 0; k < qMin(first.size(), second.size()); ++k)
        pairs.insert({first.at(k), second.at(k)});
    int found = 0;
    for (int query = 0; query < 4000; ++query) {
        // Two separate declarators, so a is drawn before b. Calling word() twice among the
        // arguments of one call would leave that order to the compiler.
        const QString a = word(), b = word();
        QCOMPARE(index.contains(a, b), pairs.contains({a, b}));
        found += pairs.contains({a, b});
    }
    // Random queries can miss many of the pairs, so each stored one is also asked for directly.
    for (const auto &[a, b] : std::as_const(pairs))
        QVERIFY(index.contains(a, b));
    // With few letters the queries must also have met pairs, not only misses.
    QVERIFY(pairs.isEmpty() || alphabet > 5 || found > 0);
}

// The same rounding as in knowledgePercent(), seen through the window, where the divisor is the
// number of pairs plus one: 2 of 5 is 40%, and 1 of 8 is 12.5, shown as 12%.
void AnswerCheckTest::knowledgeInTheWindow_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("learned");
    QTest::addColumn<QString>("knowledge");

    QTest::addRow("n = 4, two learned") << 4 << 2 << "40%";
    QTest::addRow("n = 7, one learned") << 7 << 1 << "12%";
}

void AnswerCheckTest::knowledgeInTheWindow()
{
    QFETCH(int, words);
    QFETCH(int, learned);
    QFETCH(QString, knowledge);
    QList<QPair<QString, QString>> list;
    for (int k = 0; k < words; ++k)
        list.append({u"slovo%1"_s.arg(k), u"word%1"_s.arg(k)});
    m_folder->writeDictionary("n", pairs(list));
    MessageRecorder recorder;
    TrainerWindows trainer;
    // Each draw: index k, direction 0.
    QList<int> choices;
    // One draw for each word and one more. In that last one the index equals the number of words,
    // and sequence() brings it back to the last pair.
    for (int k = 0; k <= words; ++k)
        choices << k << 0;
    trainer.form2.setChooser(sequence(choices));
    trainer.beginDrill("n");
    for (int k = 0; k < learned; ++k)
        answer(trainer, u"word%1"_s.arg(k));
    QCOMPARE(trainer.label("Label8")->text(), QString::number(learned));
    QCOMPARE(trainer.label("Label16")->text(), knowledge);
    QCOMPARE(recorder.entries(), {});
}

// Sets no chooser, so the expectations must hold for whatever words and directions are drawn.
void AnswerCheckTest::drillsToExhaustion()
{
    // Keyed both ways, because the direction of each question is not known beforehand. A word not
    // in the table would give an empty answer and upset the counts below.
    const QHash<QString, QString> translation{{"pes", "dog"},      {"dog", "pes"},
                                              {u"kočka"_s, "cat"}, {"cat", u"kočka"_s},
                                              {u"dům"_s, "house"}, {"house", u"dům"_s}};
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.beginDrill("lekce1");
    QStringList knowledge;
    int answers = 0;
    // The bound of 100 only stops the loop if the drill never ends; a proper run leaves it when OK
    // is disabled.
    while (trainer.ok()->isEnabled() && answers < 100) {
        const QString shown = trainer.shownWord()->text();
        // The draw prefers words that are not learned yet.
        if (trainer.learned()->count() < 4)
            QVERIFY2(!trainer.learned()->items().contains(shown), qPrintable(shown));
        answer(trainer, translation.value(shown));
        knowledge.append(trainer.label("Label16")->text());
        ++answers;
    }
    // Three words learned in their shown direction fill the list to C = 4; one more ends it.
    QCOMPARE(answers, 4);
    QCOMPARE(knowledge, (QStringList{"25%", "50%", "75%", "100%"}));
    QCOMPARE(recorder.messages(),
             QStringList{u"Slovní zásoba vyčerpána, tvé znalosti jsou maximální."_s});
    QCOMPARE(trainer.label("Label8")->text(), "4");
    QCOMPARE(trainer.label("Label11")->text(), "4");
    // The placeholder and four right answers. The fourth word may repeat an earlier one, since the
    // list takes an entry for each right answer.
    QCOMPARE(trainer.learned()->count(), 5);
    QVERIFY(!trainer.ok()->isEnabled());
    QVERIFY(!trainer.stop()->isEnabled());
    QVERIFY(trainer.startDrill()->isEnabled());
    QVERIFY(trainer.timer()->isActive()); // the clock is not touched
}

// The counters start afresh with a new drill but the learned list does not, so a single answer is
// enough to pass C again.
void AnswerCheckTest::startAfterExhaustionEndsAtOnce()
{
    MessageRecorder recorder;
    TrainerWindows trainer;
    // Learn "pes", "kočka", "dům", then "pes" again: exhausted.
    trainer.form2.setChooser(sequence({0, 0, 1, 0, 2, 0, 0, 0, 0, 0}));
    trainer.beginDrill("lekce1");
    for (const char *word : {"dog", "cat", "house", "dog"})
        answer(trainer, QString::fromLatin1(word));
    QCOMPARE(recorder.messages().size(), 1);

    // A new drill keeps the learned list: the first right answer ends it again at 100%.
    trainer.startDrill()->click();
    QCOMPARE(trainer.label("Label16")->text(), "0");
    answer(trainer, "dog");
    // One right answer of C = 4 would be 25%; exhaustion sets the display to 100% regardless.
    QCOMPARE(trainer.label("Label16")->text(), "100%");
    QCOMPARE(recorder.messages().size(), 2);
    QVERIFY(!trainer.ok()->isEnabled());
    QVERIFY(trainer.startDrill()->isEnabled());
}

// A dictionary of n pairs holds at most 2n different words, so the search covers the placeholder
// and 2n entries after it. With n = 1 it ends at position 2: "b" stands there and is found, while
// "x" at position 4 is not.
void AnswerCheckTest::searchLooksAtNoMoreThanTwiceTheWords_data()
{
    QTest::addColumn<QString>("leftOver");
    QTest::addColumn<QString>("flag");

    // The learned list ends up as žádná, a, b, c, x; with n = 1 only žádná, a, b are searched.
    QTest::addRow("beyond entry 2n") << "x"
                                     << "Nenalezeno";
    QTest::addRow("within entry 2n") << "b"
                                     << "Nalezeno";
}

void AnswerCheckTest::searchLooksAtNoMoreThanTwiceTheWords()
{
    QFETCH(QString, leftOver);
    QFETCH(QString, flag);
    m_folder->writeDictionary("big", pairs({{"a", "A"}, {"b", "B"}, {"c", "C"}, {"x", "X"}}));
    m_folder->writeDictionary("small", pairs({{leftOver, "Y"}}));
    MessageRecorder recorder;
    TrainerWindows trainer;
    // Learns the four words in order. Five entries then equal C = 5, which is not yet past it, so
    // the drill is still running and can be stopped.
    trainer.form2.setChooser(sequence({0, 0, 1, 0, 2, 0, 3, 0, 0, 0}));
    trainer.beginDrill("big");
    for (const char *word : {"A", "B", "C", "X"})
        answer(trainer, QString::fromLatin1(word));
    QCOMPARE(trainer.learned()->items(), (QStringList{u"žádná"_s, "a", "b", "c", "x"}));
    recorder.clear();

    trainer.stop()->click();
    trainer.leave()->click();
    trainer.loadDictionary("small");
    trainer.start()->click();
    trainer.startDrill()->click();
    QCOMPARE(trainer.shownWord()->text(), leftOver);
    // Even a wrong answer triggers the check for exhaustion: the list carried over has five
    // entries against C = 2.
    answer(trainer, "wrong");
    QCOMPARE(trainer.shownWord()->text(), leftOver);
    QCOMPARE(trainer.label("Label19")->text(), flag);
    // More words are learned than this dictionary holds: the vocabulary counts as exhausted.
    QCOMPARE(recorder.messages(),
             QStringList{u"Slovní zásoba vyčerpána, tvé znalosti jsou maximální."_s});
}

void AnswerCheckTest::placeholderIsNoLearnedWord_data()
{
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<int>("direction"); // of the word "žádná"
    QTest::addColumn<QString>("translation");
    QTest::addRow("first language")
        << pairs({{u"žádná"_s, u"none"_s}, {u"pes"_s, u"dog"_s}}) << 0 << u"none"_s;
    QTest::addRow("second language")
        << pairs({{u"nic"_s, u"žádná"_s}, {u"pes"_s, u"dog"_s}}) << 1 << u"nic"_s;
}

// The learned list's first entry "žádná" stands for no word: a dictionary word "žádná" is
// drawn as not learned, and found once it is.
void AnswerCheckTest::placeholderIsNoLearnedWord()
{
    QFETCH(QByteArray, dictionary);
    QFETCH(int, direction);
    QFETCH(QString, translation);
    m_folder->writeDictionary("zadna", dictionary);
    MessageRecorder recorder;
    TrainerWindows trainer;
    // "pes" at START, then "žádná"; from there the chooser keeps drawing "žádná".
    trainer.form2.setChooser(sequence({1, 0, 0, direction}));
    trainer.beginDrill("zadna");
    QCOMPARE(trainer.shownWord()->text(), "pes");
    answer(trainer, "kocka");
    QCOMPARE(trainer.shownWord()->text(), u"žádná"_s);
    QCOMPARE(trainer.label("Label19")->text(), "Nenalezeno");
    QCOMPARE(trainer.learned()->items(), QStringList{u"žádná"_s});

    answer(trainer, translation);
    QCOMPARE(trainer.label("Label17")->text(), u"Správně"_s);
    QCOMPARE(trainer.learned()->items(), (QStringList{u"žádná"_s, u"žádná"_s}));
    // One right answer with two pairs: 1 of 3, so the placeholder does not count as learned here
    // either.
    QCOMPARE(trainer.label("Label16")->text(), "33%");
    // Learned now: the draws that find it give way to the words not yet learned.
    QCOMPARE(trainer.label("Label19")->text(), "Nenalezeno");
    QVERIFY(trainer.shownWord()->text() != u"žádná"_s);
    QCOMPARE(recorder.entries(), {});
}

// The draw has to give up by itself, as no unlearned word exists to stop it. The learned list has
// three entries against C = 4, so this is no exhaustion: the drill goes on with a learned word and
// no message.
void AnswerCheckTest::drawEndsWhenEveryWordIsLearned()
{
    // Every pair is a/b: once both are learned nothing is left to draw, though L < C.
    m_folder->writeDictionary("same", pairs({{"a", "b"}, {"a", "b"}, {"a", "b"}}));
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.form2.setChooser(sequence({0, 0, 0, 1, 1})); // a, then b, then always b
    trainer.beginDrill("same");
    answer(trainer, "b");
    answer(trainer, "a");
    QCOMPARE(trainer.learned()->items(), (QStringList{u"žádná"_s, "a", "b"}));
    // Two right answers of C = 4, although only two different words exist.
    QCOMPARE(trainer.label("Label16")->text(), "50%");
    QCOMPARE(trainer.label("Label19")->text(), "Nalezeno");
    QCOMPARE(trainer.shownWord()->text(), "b");
    QVERIFY(trainer.ok()->isEnabled());
    QCOMPARE(recorder.entries(), {});
}

// The chooser alone would never reach "c", so the draw must find the remaining word without it
// instead of settling for a learned one.
void AnswerCheckTest::longDrawFindsTheLastUnlearnedWord()
{
    // Only "c" (second language, third pair) is left; the chooser keeps drawing "a".
    m_folder->writeDictionary("nearly", pairs({{"a", "b"}, {"a", "b"}, {"a", "c"}}));
    MessageRecorder recorder;
    TrainerWindows trainer;
    // START shows "a" and the next draw "b"; after that the repeated 0 asks for index 0, direction
    // 0 each time.
    trainer.form2.setChooser(sequence({0, 0, 0, 1, 0}));
    trainer.beginDrill("nearly");
    answer(trainer, "b");
    answer(trainer, "a");
    QCOMPARE(trainer.shownWord()->text(), "c");
    QCOMPARE(trainer.label("Label19")->text(), "Nenalezeno");
    answer(trainer, "a");
    QCOMPARE(trainer.label("Label17")->text(), u"Správně"_s);
    QCOMPARE(trainer.learned()->items(), (QStringList{u"žádná"_s, "a", "b", "c"}));
    QCOMPARE(recorder.entries(), {});
}

// Leaving without STOP keeps the drill running, so its index 2 meets a dictionary with a single
// pair. The failed lookup has to come before anything is counted or shown, otherwise half an
// answer would remain in the window.
void AnswerCheckTest::indexBeyondASmallerDictionaryChangesNothing()
{
    m_folder->writeDictionary("small", pairs({{"jedna", "one"}}));
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.form2.setChooser(sequence({2, 1}));
    trainer.beginDrill("lekce1");
    QCOMPARE(trainer.shownWord()->text(), "house");
    trainer.leave()->click();
    trainer.loadDictionary("small");
    trainer.start()->click();
    QVERIFY(trainer.ok()->isEnabled());

    // The right answer to "house" in the old dictionary, so nothing but the index can be what
    // stops it.
    trainer.answer()->setText(u"dům"_s);
    trainer.ok()->click();
    QCOMPARE(recorder.errors(), QStringList{"List index out of bounds (2)."});
    // Label16 still reads "0", as START left it, without the percent sign that a judged answer
    // brings.
    for (const char *name : {"Label8", "Label9", "Label10", "Label11", "Label16"})
        QCOMPARE(trainer.label(name)->text(), "0");
    QCOMPARE(trainer.label("Label17")->text(), "");
    QCOMPARE(trainer.wrongWords()->count(), 0);
    // Only the placeholder is left in the list.
    QCOMPARE(trainer.learned()->count(), 1);
    QCOMPARE(trainer.answer()->text(), u"dům"_s);
    QCOMPARE(trainer.shownWord()->text(), "house");
}

void AnswerCheckTest::answerFieldKeepsTheFocus()
{
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.form2.setChooser(sequence({0, 0, 1, 0}));
    trainer.beginDrill("lekce1");
    // focusWidget() is null while none of the program's windows is active, so the test waits for
    // activation before it looks.
    trainer.form2.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&trainer.form2));
    QCOMPARE(QApplication::focusWidget(), trainer.answer());

    QTest::keyClicks(QApplication::focusWidget(), "dog");
    // A real mouse press can move the focus to the button, which click() would not do; only this
    // way is it tested that the field has the focus afterwards.
    QTest::mouseClick(trainer.ok(), Qt::LeftButton);
    QCOMPARE(trainer.label("Label17")->text(), u"Správně"_s);
    // The next answer goes straight into the field.
    QCOMPARE(QApplication::focusWidget(), trainer.answer());
    QCOMPARE(recorder.entries(), {});
}

// The moc include below has to follow the class, because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(AnswerCheckTest)
#include "tst_answercheck.moc"
