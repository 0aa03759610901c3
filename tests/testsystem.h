#pragma once

#include "tests/testsupport.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What the tests do differently on each system: the files they make that no editor writes,
// the limits they set, and what they look at behind the programs' backs. One implementation
// for POSIX (testsystem_posix.cpp) and one for Windows (testsystem_windows.cpp).
namespace TestSystem {

// A kind of slovnik/lekce1.vcb that the programs must neither read as a dictionary nor
// replace. `read` and `save` say which presses the kind is tried with; `error` is what each
// shows, and `refusedAtOpening` whether it comes before anything is read.
struct HostileKind
{
    QString kind;
    bool read;
    bool save;
    QString error;
    bool refusedAtOpening;
};
QList<HostileKind> hostileKinds();

// Makes slovnik/lekce1.vcb of the folder into that kind, and keeps it so (a lock stays
// held) while the object lives.
class HostileNode
{
public:
    HostileNode(const WorkFolder &folder, const QString &kind);
    ~HostileNode();
    HostileNode(const HostileNode &) = delete;
    HostileNode &operator=(const HostileNode &) = delete;

    // Empty when the node was made, else why the system refused.
    QString failure() const { return m_failure; }

    struct State;

private:
    std::unique_ptr<State> m_state;
    QString m_failure;
};

// Ways another program (an editor, a sync tool) keeps a dictionary open for writing while
// sharing it. The programs read such a file; a save over it shows `saveError` (empty: it
// is saved).
struct SharedKind
{
    QString kind;
    QString saveError;
};
QList<SharedKind> sharedKinds();

// Keeps the file at `path` open for reading and writing that way while the object lives.
class SharedHolder
{
public:
    SharedHolder(const QString &path, const QString &kind);
    ~SharedHolder();
    SharedHolder(const SharedHolder &) = delete;
    SharedHolder &operator=(const SharedHolder &) = delete;

    // Empty when the file is held, else why the system refused.
    QString failure() const { return m_failure; }

    struct State;

private:
    std::unique_ptr<State> m_state;
    QString m_failure;
};

// What `path` is and what it leads to: type, identity, size and time of each, so that a
// replaced or changed node shows.
QList<quint64> nodeIdentity(const QString &path);

// Dictionary names that the system refuses, each with the error the programs show for it.
struct RefusedName
{
    QString name;
    QString error;
};
QList<RefusedName> refusedNames();

// Dictionary names near the system's limits of the length of a name and of a path, each
// with whether the system takes it; longName() gives the name for a folder.
struct LongName
{
    QString length; // what is long, and how long
    bool fits;
};
QList<LongName> longNames();
QString longName(const QString &length, const WorkFolder &folder);

// Kinds of dictionary file whose nature a save keeps: makeKept() makes slovnik/d.vcb of
// that kind with the bytes and returns the path of the file that holds them, or an empty
// path when the system refuses; keptAsMade() tells whether both still are what was made.
QStringList keptKinds();
QString makeKept(const QString &kind, const QByteArray &bytes);
bool keptAsMade(const QString &kind, const QString &replaced);

// A name of slovnik/ whose path passes the system's length limit, for a file made there
// that the name leads to. Empty, with the reason in `failure`, when it cannot be made.
QString overlongPathName(const WorkFolder &folder, QString *failure);

// The bytes as the system's own Windows-1250 converter reads them (ICU through Qt on POSIX,
// MultiByteToWideChar on Windows); nothing where the system has none.
std::optional<QString> decodeWindows1250(const QByteArray &bytes);

// How far the process has read the file at `path` through the handle it holds open, or -1.
qint64 readOffset(const QString &path);

// Memory the process has taken from the heap and not given back, in bytes; -1 where the
// system does not say.
qint64 heapInUse();

// Every file the process may open is taken while the object lives.
class OpenFilesExhausted
{
public:
    // Whether the system has a limit of open files that a test can reach.
    static bool supported();

    OpenFilesExhausted();
    ~OpenFilesExhausted();
    OpenFilesExhausted(const OpenFilesExhausted &) = delete;
    OpenFilesExhausted &operator=(const OpenFilesExhausted &) = delete;

    bool exhausted() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// The process may take at most `budget` more bytes of address space while the object lives.
class MemoryCapped
{
public:
    // Whether the system has such a cap that a test can set and lift.
    static bool supported();

    explicit MemoryCapped(qint64 budget);
    ~MemoryCapped();
    MemoryCapped(const MemoryCapped &) = delete;
    MemoryCapped &operator=(const MemoryCapped &) = delete;

    bool capped() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// Lets the process write files of at most `bytes` bytes while the object lives; a longer
// write fails, or ends the process unless it has been told otherwise.
class FileSizeLimit
{
public:
    // Whether the system has such a limit.
    static bool supported();
    // Whether a write past the limit fails instead of ending the process: the editor's
    // start-up sees to it.
    static bool writesPastItFail();

    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// The signals that end a program from outside (Ctrl-C, kill, a closed terminal), by name,
// where the system has them; none on Windows.
QStringList endingSignals();
// Starts the program so that those signals do to it what they do by default, whatever the
// tests were started with (a shell starts a command in the background ignoring SIGINT).
void startWithDefaultSignals(QProcess &process, const QString &program,
                             const QStringList &arguments);
// Sends the running process that signal; false where that cannot be done.
bool sendSignal(const QProcess &process, const QString &name);

} // namespace TestSystem
