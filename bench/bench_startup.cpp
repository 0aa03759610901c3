// Start-up of both programs against a Qt program that shows one label: the time from starting
// the program to its first window being mapped, on a virtual X server of its own (Xvfb, with no
// window manager, so a mapped top-level is a child of the root window). The runner watches the
// root window for MapNotify over its own X connection, so the overhead is the same for every
// program. Runs alternate between the programs, so that a slow spell hits all of them alike;
// each program's figure is the median of its runs.
//
//   bench_startup [--runs N] [--trainer PATH] [--editor PATH]
//     N runs of each program (default 101, at least 7); PATH measures another build, such as
//     one from before a change.
#include "bench/benchsupport.h"

#include <QFile>
#include <QFileInfo>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto mapTimeout = std::chrono::seconds(20);
constexpr auto destroyTimeout = std::chrono::seconds(5);

struct Program
{
    std::string name;
    std::string path;
};

const Program reference{"one-label program", STARTUP_REFERENCE};
constexpr double limit = 1.15;

[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error(what);
}

// Starts `path` with `arguments` in `folder`; it is killed when the runner dies. Its output
// goes to /dev/null: it would only differ between the programs in what it costs.
pid_t spawn(const char *path, std::vector<const char *> arguments, const char *folder,
            char *const *environment, int keepOpen = -1)
{
    arguments.insert(arguments.begin(), path);
    arguments.push_back(nullptr);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (keepOpen >= 0)
            ::fcntl(keepOpen, F_SETFD, 0);
        if (folder && ::chdir(folder) != 0)
            ::_exit(126);
        ::execve(path, const_cast<char *const *>(arguments.data()), environment);
        ::_exit(127);
    }
    ::close(null);
    if (pid < 0)
        fail("cannot fork");
    return pid;
}

void stop(pid_t pid, int signalNumber)
{
    ::kill(pid, signalNumber);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// A virtual X server on a display number it picks itself, stopped with the object.
class VirtualScreen
{
public:
    VirtualScreen()
    {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
            fail("cannot make a pipe");
        const std::string fd = std::to_string(pipeEnds[1]);
        m_pid = spawn("/usr/bin/Xvfb",
                      {"-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                       "-noreset"},
                      nullptr, environ, pipeEnds[1]);
        ::close(pipeEnds[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char c = 0;
        while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipeEnds[0]);
        if (number.empty()) {
            stop(m_pid, SIGKILL);
            fail("cannot start Xvfb (Debian package xvfb)");
        }
        m_display = ':' + number;
    }
    ~VirtualScreen() { stop(m_pid, SIGTERM); }
    VirtualScreen(const VirtualScreen &) = delete;
    VirtualScreen &operator=(const VirtualScreen &) = delete;

    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Top-level windows of an X display as they are mapped and destroyed.
class RootWatcher
{
public:
    explicit RootWatcher(const std::string &display)
        : m_connection(xcb_connect(display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to " + display);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const xcb_void_cookie_t cookie =
            xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            std::free(error);
            fail("cannot watch the root window");
        }
    }
    ~RootWatcher() { xcb_disconnect(m_connection); }
    RootWatcher(const RootWatcher &) = delete;
    RootWatcher &operator=(const RootWatcher &) = delete;

    // Drops what happened so far.
    void forget()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // The next top-level window mapped, or 0 when `child` ends or the time runs out first.
    xcb_window_t nextMapped(pid_t child)
    {
        xcb_window_t mapped = 0;
        waitFor(child, mapTimeout, [&](const xcb_generic_event_t *event) {
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                return false;
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            if (map->event != m_root || map->override_redirect)
                return false;
            mapped = map->window;
            return true;
        });
        return mapped;
    }

    // Waits until `window` is destroyed, so that no late event of one run reaches the next.
    bool destroyed(xcb_window_t window)
    {
        return waitFor(-1, destroyTimeout, [&](const xcb_generic_event_t *event) {
            return (event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
                   reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == window;
        });
    }

private:
    bool waitFor(pid_t child, Clock::duration timeout,
                 const std::function<bool(const xcb_generic_event_t *)> &wanted)
    {
        const Clock::time_point deadline = Clock::now() + timeout;
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const bool found = wanted(event);
                std::free(event);
                if (found)
                    return true;
            }
            if (xcb_connection_has_error(m_connection))
                fail("lost the X connection");
            int status = 0;
            if (child > 0 && ::waitpid(child, &status, WNOHANG) == child)
                fail("the program ended before it showed a window (status " +
                     std::to_string(status) + ")");
            if (Clock::now() >= deadline)
                return false;
            // The poll ends as soon as an event arrives; its timeout only paces the checks.
            pollfd socket{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&socket, 1, 20);
        }
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
};

// Where the programs start: a fresh working folder (the test support's) with the sample
// dictionary.
class WorkingFolder
{
public:
    WorkingFolder()
        : m_path(QFile::encodeName(m_folder.path()).toStdString())
    {
        QFile sample(QStringLiteral(SAMPLE_DICTIONARY));
        if (!sample.open(QIODevice::ReadOnly))
            fail("cannot read the sample dictionary");
        m_folder.writeDictionary(QStringLiteral("lekce1"), sample.readAll());
    }

    const char *path() const { return m_path.c_str(); }

private:
    WorkFolder m_folder;
    std::string m_path;
};

// The environment of the runner with the programs sent to the virtual display.
class Environment
{
public:
    explicit Environment(const std::string &display)
    {
        for (char **entry = environ; *entry; ++entry) {
            if (std::strncmp(*entry, "DISPLAY=", 8) != 0 &&
                std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0)
                m_entries.emplace_back(*entry);
        }
        m_entries.push_back("DISPLAY=" + display);
        m_entries.emplace_back("QT_QPA_PLATFORM=xcb");
        for (std::string &entry : m_entries)
            m_pointers.push_back(entry.data());
        m_pointers.push_back(nullptr);
    }

    char *const *get() const { return m_pointers.data(); }

private:
    std::vector<std::string> m_entries;
    std::vector<char *> m_pointers;
};

struct Bench
{
    RootWatcher &watcher;
    const WorkingFolder &folder;
    const Environment &environment;

    // Milliseconds from starting the program to its first window mapped.
    double startUp(const Program &program)
    {
        watcher.forget();
        const Clock::time_point start = Clock::now();
        const pid_t pid = spawn(program.path.c_str(), {}, folder.path(), environment.get());
        const xcb_window_t window = watcher.nextMapped(pid);
        const Clock::time_point mapped = Clock::now();
        stop(pid, SIGKILL);
        if (!window)
            fail(program.name + " showed no window");
        watcher.destroyed(window);
        return std::chrono::duration<double, std::milli>(mapped - start).count();
    }
};

struct Times
{
    std::vector<double> runs;

    double median() const
    {
        std::vector<double> sorted = runs;
        std::sort(sorted.begin(), sorted.end());
        const size_t middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
    double min() const { return *std::min_element(runs.begin(), runs.end()); }
    double max() const { return *std::max_element(runs.begin(), runs.end()); }
};

struct Options
{
    int runs = 101;
    Program trainer{"trainer", TRAINER_PROGRAM};
    Program editor{"editor", EDITOR_PROGRAM};
};

// The programs start in another folder.
std::string absolute(const char *path)
{
    return QFile::encodeName(QFileInfo(QFile::decodeName(path)).absoluteFilePath()).toStdString();
}

Options options(int argc, char **argv)
{
    Options options;
    for (int k = 1; k < argc; ++k) {
        const bool valued = k + 1 < argc;
        if (valued && std::strcmp(argv[k], "--runs") == 0)
            options.runs = std::atoi(argv[++k]);
        else if (valued && std::strcmp(argv[k], "--trainer") == 0)
            options.trainer.path = absolute(argv[++k]);
        else if (valued && std::strcmp(argv[k], "--editor") == 0)
            options.editor.path = absolute(argv[++k]);
        else if (std::strncmp(argv[k], "--benchmark_", 12) != 0) // as the others take
            fail(std::string("unknown argument ") + argv[k] +
                 "; usage: bench_startup [--runs N] [--trainer PATH] [--editor PATH]");
    }
    if (options.runs < 7)
        fail("at least 7 runs");
    return options;
}

int run(int argc, char **argv)
{
    const Options chosen = options(argc, argv);
    const int runs = chosen.runs;
    VirtualScreen screen;
    RootWatcher watcher(screen.display());
    const WorkingFolder folder;
    const Environment environment(screen.display());
    Bench bench{watcher, folder, environment};

    const std::vector<const Program *> programs{&reference, &chosen.trainer, &chosen.editor};
    std::vector<Times> times(programs.size());
    // The first start of each reads its libraries and fonts from disk; it is not counted.
    for (const Program *program : programs)
        bench.startUp(*program);
    // Each round starts with the next program, so that none always follows the same one.
    for (int k = 0; k < runs; ++k) {
        for (size_t step = 0; step < programs.size(); ++step) {
            const size_t p = (k + step) % programs.size();
            times[p].runs.push_back(bench.startUp(*programs[p]));
        }
    }

    std::printf("Start-up, from exec to the first window mapped on Xvfb, median of %d runs "
                "(min - max):\n",
                runs);
    for (size_t p = 0; p < programs.size(); ++p)
        std::printf("  %-18s %6.1f ms  (%.1f - %.1f)\n", programs[p]->name.c_str(),
                    times[p].median(), times[p].min(), times[p].max());
    std::fflush(stdout);

    const Figures none; // the figures are measured here, not by Google Benchmark
    Verdicts verdicts(none);
    for (size_t p = 1; p < programs.size(); ++p)
        verdicts.valueAtMost(programs[p]->name + " start-up / one-label program",
                             times[p].median() / times[0].median(), "", limit);
    return verdicts.exitCode();
}

} // namespace

int main(int argc, char *argv[])
{
    try {
        return run(argc, argv);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        std::printf("ratio start-up: not measured FAIL\n");
        return 1;
    }
}
