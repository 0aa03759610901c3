#include "trainer/Unit2.h"
#include "ui_Unit2.h"

#include "trainer/Unit1.h"
#include "trainer/answercheck.h"
#include "trainer/drillspeech.h"
#include "trainer/learnedlist.h"
#include "widgets/announce.h"
#include "widgets/application.h"
#include "widgets/labels.h"
#include "widgets/window.h"

#include <QShowEvent>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <utility>

using namespace AnswerCheck;

namespace Trainer {

namespace {
const QColor rightColour(0, 128, 0);
const QColor wrongColour(255, 0, 0);

// Draws in a row that all found learned words before the draw checks whether any word is
// left to find at all (a dictionary that repeats words may have none).
constexpr int drawsBeforeFullCheck = 64;
} // namespace

TForm2::TForm2(TForm1 &form1, QWidget *parent)
    : Widgets::SecondaryForm(parent)
    , ui(std::make_unique<Ui::TForm2>())
    , m_form1(form1)
    , Timer1(new QTimer(this))
{
    ui->setupUi(this);
    Widgets::setupFixedWindow(this, Widgets::TitleButtons::None);
    m_learned = std::make_unique<LearnedList>(ui->ListBox2);
    // Both lists grow at their ends: the learner reaches the newest entry first.
    ui->ListBox1->setNewestFirstReached(true);
    ui->ListBox2->setNewestFirstReached(true);
    // The statistics, said as the wrong-answer list in their group is reached.
    Widgets::describeOnFocus(ui->ListBox1, [this] { return statistics(); });
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    setChooser(nullptr);

    connect(ui->Button1, &QPushButton::clicked, this,
            Widgets::guarded(this, &TForm2::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this,
            Widgets::guarded(this, &TForm2::Button2Click));
    connect(ui->Button3, &QPushButton::clicked, this,
            Widgets::guarded(this, &TForm2::Button3Click));
    connect(ui->Button4, &QPushButton::clicked, this,
            Widgets::guarded(this, &TForm2::Button4Click));
    // Enter presses nothing here; a screen reader is told what does.
    connect(ui->Edit1, &QLineEdit::returnPressed, this, [this] {
        Widgets::runGuarded([this] {
            if (ui->Button3->isEnabled())
                Widgets::focusAndAnnounce(ui->Edit1,
                                          DrillSpeech::enterPressesNothing(ui->Label2->text()));
        });
    });
    connect(Timer1, &QTimer::timeout, this, Widgets::guarded(this, &TForm2::Timer1Timer));
}

TForm2::~TForm2() = default;

// The window opens at the learner's next step, wherever Tab goes from there: START, or the
// answer field while a drill runs.
void TForm2::showEvent(QShowEvent *event)
{
    Widgets::SecondaryForm::showEvent(event);
    if (!event->spontaneous())
        (ui->Button2->isEnabled() ? static_cast<QWidget *>(ui->Button2) : ui->Edit1)->setFocus();
}

void TForm2::setChooser(Chooser chooser)
{
    if (chooser) {
        m_chooser = std::move(chooser);
        return;
    }
    m_chooser = [this](int bound) {
        return std::uniform_int_distribution<int>(0, bound - 1)(m_generator);
    };
}

void TForm2::drawWord()
{
    pickWord();
    showDrawnWord();
}

void TForm2::pickWord()
{
    const int n = m_form1.wordCount();
    m_drawnIndex = n > 0 ? m_chooser(n) : 0;
    m_askedSide = m_chooser(2) == 0 ? Side::First : Side::Second;
}

QString TForm2::drawnWord() const
{
    return m_form1.word(m_askedSide, m_drawnIndex);
}

void TForm2::showDrawnWord()
{
    showWord(drawnWord());
}

void TForm2::showWord(const QString &word)
{
    Widgets::setCaption(ui->Label2, word);
    // The word to translate stays with the answer field while it is shown.
    Widgets::describe(ui->Edit1,
                      ui->Button3->isEnabled() ? DrillSpeech::nextWord(word) : QString());
}

QString TForm2::knowledge() const
{
    return ui->Label15->text() + u' ' + ui->Label16->text();
}

QString TForm2::statistics() const
{
    QStringList parts{ui->GroupBox1->title()};
    for (const auto &[name, value] : {std::pair{ui->Label4, ui->Label8},
                                      {ui->Label5, ui->Label9},
                                      {ui->Label6, ui->Label10},
                                      {ui->Label7, ui->Label11},
                                      {ui->Label13, ui->Label14},
                                      {ui->Label15, ui->Label16}})
        parts.append(name->text() + u' ' + value->text());
    return parts.join(QStringLiteral(". "));
}

// START
void TForm2::Button2Click()
{
    m_generator.seed(
        std::uint_fast32_t(std::chrono::system_clock::now().time_since_epoch().count()));
    for (QLabel *counter : {ui->Label8, ui->Label9, ui->Label10, ui->Label11, ui->Label16})
        Widgets::setCounter(counter, 0);
    ui->ListBox1->clear();
    ui->Button4->setEnabled(true);
    ui->Button3->setEnabled(true);
    m_seconds = 0;
    Timer1->start();
    drawWord();
    // The focus in the answer field before START goes grey, so that it arrives there with the
    // word, not passed on without it.
    Widgets::focusAndAnnounce(ui->Edit1, DrillSpeech::nextWord(ui->Label2->text()));
    ui->Button2->setEnabled(false);
}

// STOP
void TForm2::Button4Click()
{
    Timer1->stop();
    ui->Button2->setEnabled(true);
    ui->Button3->setEnabled(false);
    showWord(QStringLiteral("---"));
    // Told where the focus goes as STOP goes grey.
    Widgets::disableAndAnnounce(ui->Button4, DrillSpeech::stopped());
}

// Leave ("Ukončit")
void TForm2::Button1Click()
{
    m_form1.show();
    hide();
    m_form1.enableLoading();
}

void TForm2::Timer1Timer()
{
    ++m_seconds;
    Widgets::setCaption(ui->Label14, QString::number(m_seconds) + QLatin1Char('s'));
}

// OK: the answer check.
void TForm2::Button3Click()
{
    // The drill's names, kept short as in its rules: A the answer, S the shown word, W the
    // asked word as the list holds it (normally S), E the expected answer, n the word count,
    // C the entries of the first word list (n + 1), and below L, the entries of the learned
    // list with its first entry "žádná".
    const QString A = ui->Edit1->text();
    const QString S = ui->Label2->text();
    // Read first: an index beyond a smaller dictionary ends the check before anything changes.
    const QString W = m_form1.word(m_askedSide, m_drawnIndex);
    const QString E = m_form1.word(other(m_askedSide), m_drawnIndex);
    const int n = m_form1.wordCount();
    const qsizetype C = m_form1.entryCount();

    // 1. Verdict: a word with several translations takes any of them. The dictionary's
    // words are Windows-1250 text, always composed, and the answer is looked up composed.
    const Verdict verdict = judge(A, W, E, m_form1.isPair(m_askedSide, W, comparable(A)));
    Widgets::setCaption(ui->Label17, verdictText(verdict));

    // 2. Tally. The correction is the wrong-answer list's last line, also said aloud.
    const QString correction = QStringLiteral("Správně má být: ") + E;
    switch (verdict) {
    case Verdict::Right:
        Widgets::setFontColour(ui->Label17, rightColour);
        Widgets::incrementCounter(ui->Label8);
        m_learned->append(W);
        break;
    case Verdict::Wrong:
        Widgets::setFontColour(ui->Label17, wrongColour);
        Widgets::incrementCounter(ui->Label9);
        // One append: the wrong answer is the entry a screen reader reaches first, and Down
        // its correction.
        ui->ListBox1->append(QStringList{
            QStringLiteral("Špatně: ") + A + QStringLiteral(" neznamená ") + S, correction});
        break;
    case Verdict::Unanswered:
        Widgets::setFontColour(ui->Label17, wrongColour);
        Widgets::incrementCounter(ui->Label10);
        // "Npřeloženo" as the users have always read it in this list.
        ui->ListBox1->append(QStringList{QStringLiteral("Npřeloženo slovo: ") + S, correction});
        break;
    }
    // The newest correction in view, however long the list has grown.
    ui->ListBox1->showLastEntry();

    // 3. Every answer counts.
    Widgets::incrementCounter(ui->Label11);

    // 4. Knowledge
    Widgets::setCaption(ui->Label16,
                        QString::number(knowledgePercent(m_learned->count() - 1, C)) + u'%');

    // 5. Next word
    drawNextWord(n, C);

    // 6. Exhaustion. Words kept from an earlier drill or dictionary can take the learned
    // list past the dictionary's size, so the test is "at least".
    const bool exhausted = m_learned->count() - 1 >= C;
    if (exhausted) {
        // The focus in the answer field before OK goes grey, so that it does not pass on.
        Widgets::focusAndAnnounce(
            ui->Edit1, DrillSpeech::afterAnswer(verdict, correction, knowledge(), std::nullopt));
        ui->Button3->setEnabled(false);
        ui->Button4->setEnabled(false);
        ui->Button2->setEnabled(true);
        // No word is asked any more.
        Widgets::describe(ui->Edit1, QString());
        Widgets::showMessage(
            QStringLiteral("Slovní zásoba vyčerpána, tvé znalosti jsou maximální."));
    }

    // 7. The next answer can be typed at once. The focus returns first, so that a screen
    // reader reads the field with what it is told, not as a field that was merely cleared.
    if (exhausted)
        ui->Edit1->setFocus();
    else
        Widgets::focusAndAnnounce(
            ui->Edit1,
            DrillSpeech::afterAnswer(verdict, correction, knowledge(), ui->Label2->text()));
    ui->Edit1->clear();
}

// Draws words until one is not yet learned, every word is learned, or the knowledge is full.
void TForm2::drawNextWord(int wordCount, qsizetype entries)
{
    const qsizetype L = m_learned->count();
    const qsizetype limit = searchLimit(L, wordCount);
    // Nothing is painted while the handler runs, so the shown word and the search flag are
    // set once, to the outcome of the last draw: a label costs a text layout per change.
    bool found = false;
    for (int draws = 1;; ++draws) {
        pickWord();
        found = m_learned->containsWithin(drawnWord(), limit);
        if (!found || L == entries || knowledgePercent(L - 1, entries) >= 100)
            break;
        if (draws == drawsBeforeFullCheck) {
            found = !pickUnlearnedWord(wordCount, limit);
            break;
        }
    }
    showDrawnWord();
    Widgets::setCaption(ui->Label19,
                        found ? QStringLiteral("Nalezeno") : QStringLiteral("Nenalezeno"));
}

// Ends a long draw at once: picks one of the words that are not learned, each as likely as
// further draws would make it, or keeps the word drawn last when there is none. Tells
// whether it found one.
bool TForm2::pickUnlearnedWord(int wordCount, qsizetype limit)
{
    QList<QPair<int, Side>> unlearned; // index, asked side
    for (int index = 0; index < wordCount; ++index) {
        for (Side side : {Side::First, Side::Second}) {
            if (!m_learned->containsWithin(m_form1.word(side, index), limit))
                unlearned.append({index, side});
        }
    }
    if (unlearned.isEmpty())
        return false;
    std::tie(m_drawnIndex, m_askedSide) = unlearned.at(m_chooser(int(unlearned.size())));
    return true;
}

} // namespace Trainer
