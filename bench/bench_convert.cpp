// memorka-convert on large files: a million rows in and out, against reading a dictionary of
// the same words with the programs' reader, and its peak memory, which must not grow with
// the file.
#include "bench/benchsupport.h"
#include "common/dictionaryfile.h"
#include "convert/converter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>
#include <fstream>
#include <map>

namespace {

constexpr int small = 100000;
constexpr int large = 1000000;

// The peak memory after each benchmark, by name, in megabytes.
std::map<std::string, double> peaks;
double peakBefore = 0;

QString csvPath(int rows)
{
    return QStringLiteral("rows%1.csv").arg(rows);
}

QString dictionaryName(int rows)
{
    return QStringLiteral("rows%1").arg(rows);
}

// The words of writeLargeDictionary() as a spreadsheet saves them, in UTF-8.
void writeLargeCsv(int rows)
{
    std::ofstream out(csvPath(rows).toStdString(), std::ios::binary);
    for (int k = 0; k < rows; ++k)
        out << "slovo " << k << " \xc4\x8d\xc3\xad" << k << ";word " << k << "\r\n";
    if (!out.flush())
        qFatal("cannot write the CSV file");
}

// The files, made once; the reference dictionaries are those of the other benchmarks.
void prepare()
{
    static WorkFolder folder;
    for (const int rows : {small, large}) {
        writeLargeCsv(rows);
        writeLargeDictionary(dictionaryName(rows), rows);
    }
    QString out, errors;
    QTextStream outStream(&out), errorStream(&errors);
    if (Convert::run({dictionaryPath(dictionaryName(large)), QStringLiteral("rows.kvtml")},
                     outStream, errorStream) != Convert::Converted)
        qFatal("cannot make the KVTML file: %s", qPrintable(errors));
    peakBefore = peakMemoryMegabytes();
}

void converted(benchmark::State &state, const std::string &key, const QString &input,
               const QString &output)
{
    for (auto _ : state) {
        QString out, errors;
        QTextStream outStream(&out), errorStream(&errors);
        const int code =
            Convert::run({QStringLiteral("--force"), input, output}, outStream, errorStream);
        if (code != Convert::Converted) {
            state.SkipWithError(qPrintable(errors));
            return;
        }
    }
    peaks[key] = peakMemoryMegabytes();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void csvIn(benchmark::State &state)
{
    const int rows = int(state.range(0));
    converted(state, "csvIn/" + std::to_string(rows), csvPath(rows),
              QStringLiteral("slovnik/out.vcb"));
}
BENCHMARK(csvIn)->Arg(small)->Arg(large)->Iterations(1)->Repetitions(3)->Unit(
    benchmark::kMillisecond);

void kvtmlIn(benchmark::State &state)
{
    converted(state, "kvtmlIn", QStringLiteral("rows.kvtml"), QStringLiteral("slovnik/out.vcb"));
}
BENCHMARK(kvtmlIn)->Arg(large)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void csvOut(benchmark::State &state)
{
    converted(state, "csvOut", dictionaryPath(dictionaryName(large)), QStringLiteral("out.csv"));
}
BENCHMARK(csvOut)->Arg(large)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void kvtmlOut(benchmark::State &state)
{
    converted(state, "kvtmlOut", dictionaryPath(dictionaryName(large)),
              QStringLiteral("out.kvtml"));
}
BENCHMARK(kvtmlOut)->Arg(large)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Qt's floor for KVTML in: every token of the same file, read and dropped.
void xmlScan(benchmark::State &state)
{
    for (auto _ : state) {
        QFile file(QStringLiteral("rows.kvtml"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot open rows.kvtml");
        QXmlStreamReader xml(&file);
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError())
            state.SkipWithError(qPrintable(xml.errorString()));
    }
}
BENCHMARK(xmlScan)->Arg(large)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Qt's floor for KVTML out: the same elements written straight to a file, with the words
// ready in memory.
void xmlWrite(benchmark::State &state)
{
    const int entries = int(state.range(0));
    QStringList first, second;
    for (int k = 0; k < entries; ++k) {
        first.append(QStringLiteral("slovo %1 čí%1").arg(k));
        second.append(QStringLiteral("word %1").arg(k));
    }
    for (auto _ : state) {
        QFile file(QStringLiteral("floor.kvtml"));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write floor.kvtml");
        QXmlStreamWriter xml(&file);
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(1);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("entries"));
        for (int k = 0; k < entries; ++k) {
            xml.writeStartElement(QStringLiteral("entry"));
            xml.writeAttribute(QStringLiteral("id"), QString::number(k));
            const QString *words[] = {&first.at(k), &second.at(k)};
            for (int id = 0; id < 2; ++id) {
                xml.writeStartElement(QStringLiteral("translation"));
                xml.writeAttribute(QStringLiteral("id"), QString::number(id));
                xml.writeTextElement(QStringLiteral("text"), *words[id]);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        for (int k = 0; k < entries; ++k) {
            xml.writeEmptyElement(QStringLiteral("entry"));
            xml.writeAttribute(QStringLiteral("id"), QString::number(k));
        }
        xml.writeEndDocument();
    }
}
BENCHMARK(xmlWrite)->Arg(large)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The reference: the programs' reader over the dictionary of the same words, line by line.
void readDictionary(benchmark::State &state)
{
    const QString path = dictionaryPath(dictionaryName(int(state.range(0))));
    qsizetype lines = 0;
    for (auto _ : state) {
        DictionaryReader reader(path);
        lines = 0;
        while (!reader.atEnd()) {
            benchmark::DoNotOptimize(reader.readLine());
            ++lines;
        }
        reader.close();
    }
    if (lines != 2 * (state.range(0) + 2))
        state.SkipWithError("the dictionary did not read whole");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(readDictionary)->Arg(large)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// What holding the words would cost: the reader into two lists, as a program loads them.
void readAndKeep(benchmark::State &state)
{
    const QString path = dictionaryPath(dictionaryName(int(state.range(0))));
    for (auto _ : state) {
        DictionaryReader reader(path);
        QStringList first{reader.readLine()}, second;
        reader.readBlock([&first](QString word) { first.append(std::move(word)); });
        second.append(reader.readLine());
        reader.readBlock([&second](QString word) { second.append(std::move(word)); });
        benchmark::DoNotOptimize(second.size());
    }
    peaks["readAndKeep"] = peakMemoryMegabytes();
}
BENCHMARK(readAndKeep)->Arg(large)->Iterations(1)->Unit(benchmark::kMillisecond);

double peak(const std::string &name)
{
    const auto found = peaks.find(name);
    return found == peaks.end() ? -1 : found->second;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    prepare();
    Figures figures;
    runBenchmarks(&argc, argv, figures);
    Verdicts verdicts(figures);
    const std::string small = "/100000/iterations:1", large = "/1000000/iterations:1";
    // A conversion also writes its output, and the atomic save waits for the disk.
    verdicts.ratioAtMost("CSV in / reader, 10^6 rows", "csvIn" + large, "readDictionary" + large,
                         12);
    verdicts.ratioAtMost("CSV out / reader, 10^6 pairs", "csvOut" + large, "readDictionary" + large,
                         10);
    verdicts.ratioAtMost("CSV in, 10^6 / 10^5 rows", "csvIn" + large, "csvIn" + small, 12);
    // XML costs what Qt's reader and writer cost: KVTML is judged against them.
    verdicts.ratioAtMost("KVTML in / bare XML scan of the file, 10^6 entries", "kvtmlIn" + large,
                         "xmlScan" + large, 1.5);
    verdicts.ratioAtMost("KVTML out / bare XML writer, 10^6 entries", "kvtmlOut" + large,
                         "xmlWrite" + large, 1.6);
    for (const char *name : {"kvtmlIn", "kvtmlOut"}) {
        const double time = figures.seconds(name + large);
        const double reader = figures.seconds("readDictionary" + large);
        if (time > 0 && reader > 0)
            std::printf("info %s / reader, 10^6: %.3g\n", name, time / reader);
    }
    // Memory: the peak of the whole process, which only grows.
    const double afterSmall = peak("csvIn/100000");
    const double afterAll = peak("kvtmlOut");
    const double kept = peak("readAndKeep");
    std::printf("info peak memory: %.1f MB before, %.1f MB after 10^5 rows, %.1f MB after all "
                "conversions of 10^6, %.1f MB holding 10^6 pairs\n",
                peakBefore, afterSmall, afterAll, kept);
    if (afterSmall > 0 && afterAll > 0) {
        verdicts.valueAtMost("peak memory of the conversions above the process's own",
                             afterAll - peakBefore, " MB", 40);
        verdicts.valueAtMost("peak memory growth from 10^5 to 10^6 rows", afterAll - afterSmall,
                             " MB", 8);
    }
    return verdicts.exitCode();
}
