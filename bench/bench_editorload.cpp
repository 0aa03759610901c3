// Opening a dictionary in the editor against the floor that Qt sets: the same words put into
// the two word boxes with one setPlainText() each.
#include "bench/benchsupport.h"
#include "tests/editorfixture.h"
#include "widgets/application.h"
#include "widgets/startup.h"

#include <QApplication>

namespace {

const QString dictionaryName = QStringLiteral("velky");

// The words of writeLargeDictionary(), one per line.
QString boxText(const char *prefix, bool czech, int count)
{
    // With count 2, boxText("slovo ", true, 2) gives "slovo 0 čí0", a line feed and "slovo 1 čí1".
    // The join puts no line feed after the last line, so a box filled with it has count blocks and
    // not one empty block more.
    QStringList lines;
    lines.reserve(count);
    for (int k = 0; k < count; ++k) {
        QString line = QString::fromLatin1(prefix) + QString::number(k);
        if (czech)
            line += QStringLiteral(" čí") + QString::number(k);
        lines.append(line);
    }
    return lines.join(u'\n');
}

// Writing the dictionary and building the windows come before the loop, so only the click on OK is
// timed.
void openDictionary(benchmark::State &state)
{
    const int words = int(state.range(0));
    WorkFolder folder;
    writeLargeDictionary(dictionaryName, words);
    int messages = 0;
    // The sink counts messages of every kind, and one is enough to fail the run below. It holds a
    // reference to the local counter, so it has to be removed before this function returns.
    Widgets::setMessageSink([&messages](Widgets::MessageKind, const QString &) { ++messages; });
    EditorWindows windows;
    windows.editExisting()->setChecked(true);
    windows.actionName()->setText(dictionaryName);
    for (auto _ : state)
        windows.ok()->click();
    Widgets::setMessageSink(nullptr);
    // The block count is read straight after the last click, so the check also needs the loading
    // to be finished when click() returns.
    if (messages != 0 || windows.secondWords()->document()->blockCount() != words)
        state.SkipWithError("the dictionary did not open");
}
BENCHMARK(openDictionary)->Arg(100000)->Repetitions(3)->Unit(benchmark::kMillisecond);

void setPlainTextBaseline(benchmark::State &state)
{
    const int words = int(state.range(0));
    const QString first = boxText("slovo ", true, words);
    const QString second = boxText("word ", false, words);
    EditorWindows windows;
    windows.form2.show();
    for (auto _ : state) {
        // Emptying both boxes is timed too. It makes each round fill empty boxes instead of
        // replacing the text of the round before.
        windows.firstWords()->clear();
        windows.secondWords()->clear();
        windows.firstWords()->setPlainText(first);
        windows.secondWords()->setPlainText(second);
    }
}
BENCHMARK(setPlainTextBaseline)->Arg(100000)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Widgets::startProgram(Widgets::Program::Editor);
    Figures figures;
    runBenchmarks(&argc, argv, figures);
    Verdicts verdicts(figures);
    // The names are the function name plus its Arg: changing an Arg above means changing it here
    // as well. With the limit of 1.3, a baseline of 100 ms allows 130 ms for opening.
    verdicts.ratioAtMost("open / two setPlainText, 10^5 words per box", "openDictionary/100000",
                         "setPlainTextBaseline/100000", 1.3);
    return verdicts.exitCode();
}
