// How long the editor takes to open a dictionary of many words (saving: bench_editorsave).
#include "common/codepage.h"
#include "editor/Unit1.h"
#include "editor/Unit2.h"
#include "editor/editorapp.h"
#include "platform/application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A working folder with slovnik/velky.vcb of `words` pairs, the editor's windows, and
// message boxes swallowed.
class Fixture
{
public:
    explicit Fixture(int words)
        : m_previous(QDir::currentPath())
    {
        QDir(m_dir.path()).mkdir(QStringLiteral("slovnik"));
        QDir::setCurrent(m_dir.path());
        QByteArray bytes = "\xc8"
                           "esky\r\n";
        for (int k = 0; k < words; ++k)
            bytes += "slovo " + QByteArray::number(k) + " \xe8\xed\xf8\r\n";
        bytes += "---\r\nAnglicky\r\n";
        for (int k = 0; k < words; ++k)
            bytes += "word " + QByteArray::number(k) + "\r\n";
        bytes += "---\r\n";
        QFile file(QStringLiteral("slovnik/velky.vcb"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the dictionary");
        file.close();

        Platform::setMessageSink([this](Platform::MessageKind, const QString &) { ++messages; });
        form1.setEditingWindow(&form2);
        form1.show();
        form1.findChild<QRadioButton *>(QStringLiteral("RadioButton1"))->setChecked(true);
        form1.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("velky"));
    }
    ~Fixture()
    {
        Platform::setMessageSink(nullptr);
        QDir::setCurrent(m_previous);
    }

    void open() { form1.findChild<QPushButton *>(QStringLiteral("Button1"))->click(); }

    int messages = 0;
    Editor::TForm1 form1;
    Editor::TForm2 form2;

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

void loadDictionary(benchmark::State &state)
{
    Fixture fixture(int(state.range(0)));
    for (auto _ : state)
        fixture.open();
    if (fixture.messages != 0)
        state.SkipWithError("loading failed");
}
BENCHMARK(loadDictionary)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    EditorApp::initialise();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
