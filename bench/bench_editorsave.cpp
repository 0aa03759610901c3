// Saving in the editor: the editing window's "Uložit" against writing the same lines with a
// bare std::ofstream.
#include "bench/benchsupport.h"
#include "common/dictionaryfile.h"
#include "editor/Unit1.h"
#include "editor/Unit2.h"
#include "widgets/application.h"
#include "widgets/startup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>

#include <fstream>

namespace {

const QString dictionaryName = QStringLiteral("velky");

// The prefix is a pattern whose %1 takes the number: "word %1" with count 2 gives "word 0" and
// "word 1".
QStringList words(const QString &prefix, int count)
{
    QStringList list;
    list.reserve(count);
    for (int k = 0; k < count; ++k)
        list.append(prefix.arg(k));
    return list;
}

// The lines of the file as the editor writes them.
QStringList fileLines(const QStringList &first, const QStringList &second)
{
    // Each language name is followed by its words and a closing "---", so there are 2 * count + 4
    // lines: 200004 for 100000 words per box.
    return QStringList{QStringLiteral("Česky")} + first +
           QStringList{QStringLiteral("---"), QStringLiteral("Anglicky")} + second +
           QStringList{QStringLiteral("---")};
}

// The windows are filled once, before the loop, and each iteration presses the same button again,
// so the later rounds save over the file of the first.
void save(benchmark::State &state)
{
    const int count = int(state.range(0));
    WorkFolder folder;
    int errors = 0;
    int messages = 0;
    // Errors are counted apart from other messages because a good save also reports something: the
    // check after the loop expects no error and exactly one other message for each click.
    Widgets::setMessageSink([&](Widgets::MessageKind kind, const QString &) {
        ++(kind == Widgets::MessageKind::Error ? errors : messages);
    });
    Editor::TForm1 form1;
    Editor::TForm2 form2;
    form1.setEditingWindow(&form2);
    form1.show();
    control<QLineEdit>(form2, "Edit1")->setText(dictionaryName);
    control<QLineEdit>(form2, "Edit2")->setText(QStringLiteral("Česky"));
    control<QLineEdit>(form2, "Edit3")->setText(QStringLiteral("Anglicky"));
    control<QPlainTextEdit>(form2, "memo1")
        ->setPlainText(words(QStringLiteral("slovo %1 čí"), count).join(u'\n'));
    control<QPlainTextEdit>(form2, "Memo2")
        ->setPlainText(words(QStringLiteral("word %1"), count).join(u'\n'));
    QPushButton *saveButton = control<QPushButton>(form2, "Button1");
    for (auto _ : state)
        saveButton->click(); // also while hidden after the first save
    // The sink refers to the two local counters and must not outlive them.
    Widgets::setMessageSink(nullptr);
    if (errors != 0 || messages != int(state.iterations()))
        state.SkipWithError("saving failed");
}
// The disk's flushes vary: each figure is the best of three runs.
BENCHMARK(save)->Arg(10000)->Arg(100000)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The lines are built before the loop, but their encoding is inside it, since turning the text
// into bytes is part of what a save has to do.
void saveBaseline(benchmark::State &state)
{
    const int count = int(state.range(0));
    WorkFolder folder;
    const QStringList lines = fileLines(words(QStringLiteral("slovo %1 čí"), count),
                                        words(QStringLiteral("word %1"), count));
    const std::string path = dictionaryPath(dictionaryName).toStdString();
    // One encoder serves all lines; Stateless keeps anything from one call from carrying over into
    // the next.
    QStringEncoder encoder("windows-1250", QStringConverter::Flag::Stateless);
    for (auto _ : state) {
        // Truncating makes each round write the file from empty, and binary mode leaves the "\r\n"
        // written below as it is.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const QString &line : lines) {
            const QByteArray bytes = encoder.encode(line);
            out.write(bytes.constData(), bytes.size());
            out.write("\r\n", 2);
        }
        // Closing flushes what is still buffered, and a failure there sets the stream's state. The
        // test therefore comes after it: before it, a full disk could go unnoticed.
        out.close();
        if (!out)
            state.SkipWithError("writing failed");
    }
}
BENCHMARK(saveBaseline)->Arg(100000)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Widgets::startProgram(Widgets::Program::Editor);
    Figures figures;
    runBenchmarks(&argc, argv, figures);
    Verdicts verdicts(figures);
    // Ten times the words may take at most 12 times as long, which leaves a little room above
    // linear growth. A step of quadratic cost would push the ratio towards 100.
    verdicts.ratioAtMost("save 10^5 / save 10^4", "save/100000", "save/10000", 12);
    verdicts.ratioAtMost("save / bare std::ofstream, 10^5 words per box", "save/100000",
                         "saveBaseline/100000", 3);
    return verdicts.exitCode();
}
