#pragma once

#include "tests/testsupport.h" // the working folder and the controls, as the tests have them

#include <QString>

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Writes slovnik/<name>.vcb of the current folder with `words` pairs, streamed so that even a
// million words costs no memory: "Česky", "slovo <k> čí<k>"..., "---", "Anglicky", "word <k>"...,
// "---".
void writeLargeDictionary(const QString &name, int words);

// The time of one iteration of every benchmark that ran, by name ("check/100000", without
// "/repeats:3"), the best of its repetitions.
class Figures : public benchmark::ConsoleReporter
{
public:
    Figures(); // in colour on a terminal only

    void ReportRuns(const std::vector<Run> &runs) override;

    // Seconds per iteration, or a negative value when the benchmark did not run.
    double seconds(const std::string &name) const;

private:
    std::map<std::string, double> m_seconds;
};

// Judges the figures of one run against their targets and prints each verdict as
// "ratio <what>: <value> target <op> <limit> PASS|FAIL".
class Verdicts
{
public:
    explicit Verdicts(const Figures &figures)
        : m_figures(figures)
    {}

    // numerator / denominator <= limit; skipped when either did not run.
    void ratioAtMost(const std::string &what, const std::string &numerator,
                     const std::string &denominator, double limit);
    // denominator / numerator >= limit, for "so many times faster".
    void speedupAtLeast(const std::string &what, const std::string &fast, const std::string &slow,
                        double limit);
    // The same figure as speedupAtLeast() without a verdict: printed as "info ...".
    void speedupInfo(const std::string &what, const std::string &fast, const std::string &slow);
    // The time of one iteration in seconds <= limit.
    void secondsAtMost(const std::string &what, const std::string &name, double limit);
    // Any measured value against its limit.
    void valueAtMost(const std::string &what, double value, const char *unit, double limit);

    // 0 when every target was met, 1 otherwise.
    int exitCode() const { return m_failed ? 1 : 0; }

private:
    void report(const std::string &what, double value, const char *op, double limit, bool pass,
                const char *unit = "");

    const Figures &m_figures;
    bool m_failed = false;
};

// Runs the benchmarks that argv selects and reports through `figures`.
void runBenchmarks(int *argc, char **argv, Figures &figures);

// The process's peak resident memory since it started its program, in megabytes.
double peakMemoryMegabytes();
