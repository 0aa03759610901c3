/*
 * Writes the large input dictionary, runs the benchmarks and turns their timings into pass or fail
 * lines. The benchmark library reports through a Figures, which prints the usual table and keeps
 * the fastest time under a shortened name. Verdicts looks times up by that name, so it has to be
 * asked after the run. A missing time never counts as a failure.
 */
#include "bench/benchsupport.h"

#include "common/dictionaryfile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

void writeLargeDictionary(const QString &name, int words)
{
    std::ofstream out(dictionaryPath(name).toStdString(), std::ios::binary);
    // The literal is split because a hex escape takes in every hex digit after it, and the e of
    // "esky" is one.
    out << "\xc8"
           "esky\r\n";
    for (int k = 0; k < words; ++k)
        out << "slovo " << k << " \xe8\xed" << k << "\r\n";
    out << "---\r\nAnglicky\r\n";
    for (int k = 0; k < words; ++k)
        out << "word " << k << "\r\n";
    out << "---\r\n";
    // Stream errors stick, so this one check also covers a failed open and every write above.
    if (!out.flush())
        qFatal("cannot write the dictionary");
}

// Google Benchmark 1.8 replaced Run::error_occurred with Run::skipped, which also covers
// a run skipped on purpose; neither has figures.
static bool hasFigures(const benchmark::BenchmarkReporter::Run &run)
{
#ifdef MEMORKA_BENCHMARK_HAS_SKIPPED
    return run.skipped == benchmark::internal::NotSkipped;
#else
    return !run.error_occurred;
#endif
}

Figures::Figures()
    : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
{}

void Figures::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        // Repetitions also report aggregates such as the mean, which are no measured run; zero
        // iterations would divide by zero below.
        if (run.run_type != Run::RT_Iteration || !hasFigures(run) || run.iterations <= 0)
            continue;
        // The accumulated time is the total in seconds, whatever unit the table shows: 0.5 s over
        // 10 iterations gives 0.05.
        const double seconds = run.real_accumulated_time / double(run.iterations);
        // "save/100000/repeats:3" is "save/100000".
        std::string name = run.benchmark_name();
        // Erases up to the next slash, so a later suffix stays. Without one, the count runs past
        // the end and erase() clips it.
        if (const auto repeats = name.find("/repeats:"); repeats != std::string::npos)
            name.erase(repeats, name.find('/', repeats + 1) - repeats);
        const auto found = m_seconds.find(name);
        if (found == m_seconds.end())
            m_seconds.emplace(name, seconds);
        else
            found->second = std::min(found->second, seconds);
    }
}

double Figures::seconds(const std::string &name) const
{
    const auto found = m_seconds.find(name);
    return found == m_seconds.end() ? -1.0 : found->second;
}

void Verdicts::report(const std::string &what, double value, const char *op, double limit,
                      bool pass, const char *unit)
{
    std::printf("ratio %s: %.3g%s target %s %g%s %s\n", what.c_str(), value, unit, op, limit, unit,
                pass ? "PASS" : "FAIL");
    std::fflush(stdout);
    // A miss sticks: later passes do not clear it.
    m_failed = m_failed || !pass;
}

void Verdicts::ratioAtMost(const std::string &what, const std::string &numerator,
                           const std::string &denominator, double limit)
{
    const double top = m_figures.seconds(numerator);
    const double bottom = m_figures.seconds(denominator);
    // A zero numerator is a valid time, but a zero denominator cannot be divided by.
    if (top < 0 || bottom <= 0) {
        std::printf("ratio %s: not measured in this run\n", what.c_str());
        return;
    }
    report(what, top / bottom, "<=", limit, top / bottom <= limit);
}

void Verdicts::speedupAtLeast(const std::string &what, const std::string &fast,
                              const std::string &slow, double limit)
{
    const double quick = m_figures.seconds(fast);
    const double reference = m_figures.seconds(slow);
    // The fast time is the divisor here: 0.2 s against 0.001 s is a speedup of 200.
    if (quick <= 0 || reference < 0) {
        std::printf("ratio %s: not measured in this run\n", what.c_str());
        return;
    }
    report(what, reference / quick, ">=", limit, reference / quick >= limit);
}

void Verdicts::speedupInfo(const std::string &what, const std::string &fast,
                           const std::string &slow)
{
    const double quick = m_figures.seconds(fast);
    const double reference = m_figures.seconds(slow);
    if (quick > 0 && reference >= 0)
        std::printf("info %s: %.3g\n", what.c_str(), reference / quick);
}

void Verdicts::secondsAtMost(const std::string &what, const std::string &name, double limit)
{
    const double value = m_figures.seconds(name);
    if (value < 0) {
        std::printf("ratio %s: not measured in this run\n", what.c_str());
        return;
    }
    report(what, value, "<=", limit, value <= limit, " s");
}

void Verdicts::valueAtMost(const std::string &what, double value, const char *unit, double limit)
{
    report(what, value, "<=", limit, value <= limit, unit);
}

void runBenchmarks(int *argc, char **argv, Figures &figures)
{
    // Takes the library's own flags out of argv and lowers argc, so it must precede the run.
    benchmark::Initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks(&figures);
    benchmark::Shutdown();
}

double peakMemoryMegabytes()
{
    // The peak of this program image: getrusage() would also count what a process that
    // forked this one had resident at the fork.
    std::ifstream status("/proc/self/status");
    // The text after the six characters of "VmHWM:" is padded and ends in kB; stod() skips the
    // padding and stops at the unit. 2048 kB gives 2.0.
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // kB
    }
    // Reached only when the status file gave no such line.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}
