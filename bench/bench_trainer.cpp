// The trainer with large dictionaries: loading through the selection window, and the answer
// check with the draw of the next word against a linear search of the learned list.
#include "bench/benchsupport.h"
#include "tests/trainerfixture.h"
#include "trainer/answercheck.h"
#include "widgets/application.h"
#include "widgets/labels.h"
#include "widgets/startup.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace {

const QString dictionaryName = QStringLiteral("velky");

QString firstWord(int k)
{
    return QStringLiteral("slovo %1 čí%1").arg(k);
}

QString secondWord(int k)
{
    return QStringLiteral("word %1").arg(k);
}

// The trainer's windows with a large dictionary in the working folder; messages are counted
// instead of shown.
struct Trainer
{
    explicit Trainer(int words)
    {
        writeLargeDictionary(dictionaryName, words);
        Widgets::setMessageSink([this](Widgets::MessageKind, const QString &) { ++messages; });
        windows.name()->setText(dictionaryName);
    }
    ~Trainer() { Widgets::setMessageSink(nullptr); }

    void load()
    {
        windows.load()->setEnabled(true);
        windows.load()->click();
    }

    WorkFolder folder;
    TrainerWindows windows;
    int messages = 0;
};

void loadDictionary(benchmark::State &state)
{
    const int words = int(state.range(0));
    Trainer trainer(words);
    for (auto _ : state) {
        // A load into empty lists, as after start-up: the clearing of the last dictionary
        // is timed by loadDictionaryAgain.
        state.PauseTiming();
        trainer.windows.words1()->clear();
        trainer.windows.words2()->clear();
        state.ResumeTiming();
        trainer.load();
    }
    if (trainer.messages != 0 || trainer.windows.wordCount()->text() != QString::number(words))
        state.SkipWithError("the dictionary did not load");
}
// The best of five runs, against a busy machine.
BENCHMARK(loadDictionary)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

// A load over a loaded dictionary of the same size, which the load clears first.
void loadDictionaryAgain(benchmark::State &state)
{
    const int words = int(state.range(0));
    Trainer trainer(words);
    for (auto _ : state)
        trainer.load();
    if (trainer.messages != 0 || trainer.windows.wordCount()->text() != QString::number(words))
        state.SkipWithError("the dictionary did not load");
}
BENCHMARK(loadDictionaryAgain)
    ->Arg(100000)
    ->Arg(1000000)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

// The accessibility events of the last loadDictionaryAccessible run, per load.
double accessibilityEventsPerLoad = -1;

// A load as loadDictionary times it, with accessibility on, as a screen reader turns it on:
// run on a display with the accessibility bus and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 (see
// docs/performance.md), else skipped. The events of one load are counted first, by a
// handler in place of the bridge to the screen reader: a load must not cost an event per
// word. The timed loads then go through the bridge.
void loadDictionaryAccessible(benchmark::State &state)
{
    // The bridge turns accessibility on once the bus has answered.
    QDeadlineTimer activation(5000);
    while (!QAccessible::isActive() && !activation.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!QAccessible::isActive()) {
        state.SkipWithError("accessibility is off: no accessibility bus");
        return;
    }
    const int words = int(state.range(0));
    Trainer trainer(words);
    static long events = 0;
    events = 0;
    const QAccessible::UpdateHandler bridge =
        QAccessible::installUpdateHandler([](QAccessibleEvent *) { ++events; });
    trainer.load();
    QAccessible::installUpdateHandler(bridge);
    accessibilityEventsPerLoad = double(events);
    state.counters["events"] = accessibilityEventsPerLoad;
    for (auto _ : state) {
        state.PauseTiming();
        trainer.windows.words1()->clear();
        trainer.windows.words2()->clear();
        state.ResumeTiming();
        trainer.load();
    }
    if (trainer.messages != 0 || trainer.windows.wordCount()->text() != QString::number(words))
        state.SkipWithError("the dictionary did not load");
}
BENCHMARK(loadDictionaryAccessible)->Arg(100000)->Repetitions(5)->Unit(benchmark::kMillisecond);

// How many words the learned list holds beside "žádná" when it is 90% full.
int learnedWords(int words)
{
    return (words + 1) * 9 / 10;
}

// A drill on `words` pairs whose learned list is 90% full. The product's check learns the
// first words one by one (the draw steered to each in turn), then draws at random.
std::unique_ptr<Trainer> productDrill(int words)
{
    auto trainer = std::make_unique<Trainer>(words);
    TrainerWindows &windows = trainer->windows;
    int next = 0;
    windows.form2.setChooser([&next](int bound) { return bound == 2 ? 0 : next; });
    windows.beginDrill(dictionaryName);
    const int learned = learnedWords(words);
    for (int k = 0; k < learned; ++k) {
        windows.answer()->setText(secondWord(k));
        next = k + 1;
        windows.ok()->click();
    }
    auto generator = std::make_shared<std::mt19937>(1);
    windows.form2.setChooser([generator](int bound) {
        return std::uniform_int_distribution<int>(0, bound - 1)(*generator);
    });
    if (windows.learned()->count() != learned + 1 || trainer->messages != 0)
        qFatal("the learned list did not fill");
    return trainer;
}

void check(benchmark::State &state)
{
    const std::unique_ptr<Trainer> trainer = productDrill(int(state.range(0)));
    for (auto _ : state)
        trainer->windows.ok()->click(); // an empty answer: the learned list stays as it is
    if (trainer->messages != 0 || !trainer->windows.ok()->isEnabled())
        state.SkipWithError("the drill ended");
}
// Each figure of the check is the best of three runs, against a busy machine.
BENCHMARK(check)->Arg(100)->Arg(10000)->Arg(100000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// The answer check done step by step on the same controls, but with the search of the
// learned list as a scan from its first entry that sets the search flag at each step. The
// lean variant keeps the flag aside during the scan and shows it once.
class ReferenceCheck
{
public:
    ReferenceCheck(TrainerWindows &windows, bool lean)
        : w(windows)
        , m_lean(lean)
        , m_generator(1)
    {}

    void draw()
    {
        const int n = Widgets::counterValue(w.wordCount());
        m_index = n > 0 ? std::uniform_int_distribution<int>(0, n - 1)(m_generator) : 0;
        m_direction = std::uniform_int_distribution<int>(0, 1)(m_generator);
        Widgets::setCaption(w.shownWord(),
                            (m_direction == 0 ? w.words1() : w.words2())->item(m_index));
    }

    void check()
    {
        using namespace AnswerCheck;
        Widgets::ListBox *asked = m_direction == 0 ? w.words1() : w.words2();
        Widgets::ListBox *other = m_direction == 0 ? w.words2() : w.words1();
        Widgets::ListBox *learned = w.learned();
        const QString A = w.answer()->text();
        const QString S = w.shownWord()->text();
        const QString W = asked->item(m_index);
        const QString E = other->item(m_index);
        const int n = Widgets::counterValue(w.wordCount());
        const qsizetype C = w.words1()->count();
        QLabel *verdictLabel = w.label("Label17");

        const Verdict verdict = judge(A, W, E);
        Widgets::setCaption(verdictLabel, verdictText(verdict));
        switch (verdict) {
        case Verdict::Right:
            Widgets::setFontColour(verdictLabel, QColor(0, 128, 0));
            Widgets::incrementCounter(w.label("Label8"));
            learned->append(W);
            break;
        case Verdict::Wrong:
            Widgets::setFontColour(verdictLabel, QColor(255, 0, 0));
            Widgets::incrementCounter(w.label("Label9"));
            w.wrongWords()->append(QStringLiteral("Špatně: ") + A + QStringLiteral(" neznamená ") +
                                   S);
            w.wrongWords()->append(QStringLiteral("Správně má být: ") + E);
            break;
        case Verdict::Unanswered:
            Widgets::setFontColour(verdictLabel, QColor(255, 0, 0));
            Widgets::incrementCounter(w.label("Label10"));
            w.wrongWords()->append(QStringLiteral("Npřeloženo slovo: ") + S);
            w.wrongWords()->append(QStringLiteral("Správně má být: ") + E);
            break;
        }
        Widgets::incrementCounter(w.label("Label11"));
        const qsizetype L = learned->count();
        Widgets::setCaption(w.label("Label16"), QString::number(knowledgePercent(L - 1, C)) + u'%');
        for (;;) {
            draw();
            const QString shown = w.shownWord()->text();
            QLabel *flag = w.label("Label19");
            bool found = false;
            qsizetype j = 0;
            do {
                found = learned->item(j) == shown;
                if (!m_lean)
                    Widgets::setCaption(flag, found ? QStringLiteral("Nalezeno")
                                                    : QStringLiteral("Nenalezeno"));
                ++j;
            } while (!found && j <= 2 * qsizetype(n) && j < L);
            if (m_lean)
                Widgets::setCaption(flag, found ? QStringLiteral("Nalezeno")
                                                : QStringLiteral("Nenalezeno"));
            if (!found || L == C || knowledgePercent(L - 1, C) >= 100)
                break;
        }
        if (L - 1 >= C) {
            w.ok()->setEnabled(false);
            w.stop()->setEnabled(false);
            w.startDrill()->setEnabled(true);
        }
        w.answer()->clear();
    }

private:
    TrainerWindows &w;
    bool m_lean;
    std::mt19937 m_generator;
    int m_index = 0;
    int m_direction = 0;
};

void referenceCheck(benchmark::State &state, bool lean)
{
    const int words = int(state.range(0));
    Trainer trainer(words);
    trainer.windows.beginDrill(dictionaryName);
    for (int k = 0; k < learnedWords(words); ++k)
        trainer.windows.learned()->append(firstWord(k));
    ReferenceCheck reference(trainer.windows, lean);
    reference.draw();
    for (auto _ : state)
        reference.check();
    if (trainer.messages != 0 || !trainer.windows.ok()->isEnabled())
        state.SkipWithError("the drill ended");
}

void checkReference(benchmark::State &state)
{
    referenceCheck(state, false);
}
BENCHMARK(checkReference)->Arg(100)->Arg(100000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void checkLeanReference(benchmark::State &state)
{
    referenceCheck(state, true);
}
BENCHMARK(checkLeanReference)->Arg(100)->Arg(100000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// Loads a million words in this process and prints the process's peak memory in MB.
int peakMemoryRun()
{
    Trainer trainer(1000000);
    std::fprintf(stderr, "peak memory with the windows, before loading: %.1f MB\n",
                 peakMemoryMegabytes());
    trainer.load();
    if (trainer.messages != 0 || trainer.windows.wordCount()->text() != "1000000")
        return 1;
    std::printf("%.1f\n", peakMemoryMegabytes());
    return 0;
}

// The peak memory of a fresh process that loads a million words, or a negative value.
double measurePeakMemory()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-memory")});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double megabytes = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? megabytes : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Widgets::startProgram(Widgets::Program::Trainer);
    if (argc > 1 && std::strcmp(argv[1], "--peak-memory") == 0)
        return peakMemoryRun();

    Figures figures;
    runBenchmarks(&argc, argv, figures);
    Verdicts verdicts(figures);
    verdicts.ratioAtMost("load 10^6 / load 10^5", "loadDictionary/1000000", "loadDictionary/100000",
                         12);
    verdicts.secondsAtMost("load 10^5 words", "loadDictionary/100000", 0.5);
    verdicts.ratioAtMost("load over a loaded dictionary, 10^6 / 10^5",
                         "loadDictionaryAgain/1000000", "loadDictionaryAgain/100000", 12);
    verdicts.secondsAtMost("load 10^5 words, accessibility on", "loadDictionaryAccessible/100000",
                           0.5);
    if (accessibilityEventsPerLoad >= 0)
        verdicts.valueAtMost("accessibility events of a load of 10^5 words",
                             accessibilityEventsPerLoad, "", 100);
    verdicts.ratioAtMost("check at 10^5 / check at 10^2", "check/100000", "check/100", 3);
    verdicts.speedupAtLeast("linear-search reference / check, at 10^5", "check/100000",
                            "checkReference/100000", 100);
    // How much of the check is the search: the scan alone, without the flag at each step.
    verdicts.speedupInfo("lean linear-search reference / check, at 10^5", "check/100000",
                         "checkLeanReference/100000");
    if (figures.seconds("loadDictionary/1000000") >= 0) {
        const double megabytes = measurePeakMemory();
        if (megabytes < 0) {
            std::printf("ratio peak memory loading 10^6 words: run failed FAIL\n");
            return 1;
        }
        verdicts.valueAtMost("peak memory loading 10^6 words", megabytes, " MB", 250);
    }
    return verdicts.exitCode();
}
