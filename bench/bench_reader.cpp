// Reading a dictionary: the programs' reader against a bare read of the same file.
#include "bench/benchsupport.h"
#include "common/dictionaryfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

namespace {

constexpr int words = 100000;

// Both word lists keep the closing "---" as their last entry, so each holds one entry more than
// there are words.
struct Dictionary
{
    QString first, second;
    QStringList firstWords, secondWords;
};

// As the trainer reads: a language, its block up to and with "---", a language, its block.
void readBlock(DictionaryReader &file, QStringList &list)
{
    // The callback takes the words, and the terminator is appended afterwards, so that this list
    // matches the one readBare() cuts from the file with its "---" included.
    file.readBlock([&list](QString word) { list.append(std::move(word)); });
    list.append(terminatorLine.toString());
}

// The reader goes forward through the file, so these four reads must stay in the order of the
// file.
Dictionary readWithReader(const QString &path)
{
    Dictionary dictionary;
    DictionaryReader file(path);
    dictionary.first = file.readLine();
    readBlock(file, dictionary.firstWords);
    dictionary.second = file.readLine();
    readBlock(file, dictionary.secondWords);
    file.close();
    return dictionary;
}

// The baseline: the whole file at once, split on LF, each line decoded.
Dictionary readBare(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(path));
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
    QStringList lines;
    qsizetype begin = 0;
    while (begin < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', begin);
        // A last line without a line feed ends at the end of the data. For "ab\r\ncd" the first
        // round takes bytes 0 to 1 and sets begin to 4; the second finds no line feed, takes "cd"
        // and sets begin to 7, which ends the loop.
        if (end < 0)
            end = bytes.size();
        qsizetype length = end - begin;
        // The length test keeps an empty line from looking at the byte before its own start.
        // Without dropping the CR, the search for "---" below would not match.
        if (length > 0 && bytes.at(end - 1) == '\r')
            --length;
        lines.append(decoder.decode(QByteArrayView(bytes.constData() + begin, length)));
        begin = end + 1;
    }
    Dictionary dictionary;
    const qsizetype middle = lines.indexOf(QStringLiteral("---"));
    dictionary.first = lines.value(0);
    dictionary.firstWords = lines.mid(1, middle);
    dictionary.second = lines.value(middle + 1);
    dictionary.secondWords = lines.mid(middle + 2);
    return dictionary;
}

// Made on the first call and shared by both benchmarks. The folder is static so that it lasts
// beyond this call, and it stands first so that it exists before the file is written.
const QString &largeDictionary()
{
    static WorkFolder folder;
    static const QString path = [] {
        writeLargeDictionary(QStringLiteral("velky"), words);
        return dictionaryPath(QStringLiteral("velky"));
    }();
    return path;
}

// The path is fetched before the loop, so making the file is not timed. Freeing each Dictionary
// is, for both readers alike.
void readerCheck(benchmark::State &state, Dictionary (*read)(const QString &))
{
    const QString &path = largeDictionary();
    qsizetype count = 0;
    for (auto _ : state) {
        const Dictionary dictionary = read(path);
        count = dictionary.firstWords.size() + dictionary.secondWords.size();
        benchmark::DoNotOptimize(count);
    }
    // Two lists of 100000 words and a terminator each make 200002.
    if (count != 2 * (words + 1))
        state.SkipWithError("the dictionary did not read whole");
    state.SetItemsProcessed(state.iterations() * count);
}

void readDictionary(benchmark::State &state)
{
    readerCheck(state, readWithReader);
}
BENCHMARK(readDictionary)->Unit(benchmark::kMillisecond);

void readBaseline(benchmark::State &state)
{
    readerCheck(state, readBare);
}
BENCHMARK(readBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    Figures figures;
    runBenchmarks(&argc, argv, figures);
    Verdicts verdicts(figures);
    // These benchmarks take no Arg, so their names carry no number.
    verdicts.ratioAtMost("reader / bare read, 100000 words", "readDictionary", "readBaseline", 1.5);
    return verdicts.exitCode();
}
