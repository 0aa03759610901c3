// What the tests do on POSIX systems: pipes, devices, sockets and links made with the
// system calls, rlimits, and /proc for what the process holds.
#include "tests/testsystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace TestSystem {

namespace {
const QString denied = u"File access denied."_s;
const QString tooLong = u"Slovník nelze načíst: řádek 1 má více než 10000 znaků."_s;

// Makes slovnik/lekce1.vcb into the named kind of file. False when the system refuses.
bool makeNode(const WorkFolder &folder, const QString &kind)
{
    // The kind strings compared below are the ones hostileKinds() lists, so a name changed in one
    // place has to change in the other or the run ends in qFatal().
    const QByteArray path = QFile::encodeName(folder.path() + "/slovnik/lekce1.vcb");
    const QByteArray own = QFile::encodeName(folder.path() + "/null");
    if (kind == "named pipe")
        return ::mkfifo(path.constData(), 0644) == 0;
    if (kind == "link to /dev/zero")
        return ::symlink("/dev/zero", path.constData()) == 0;
    if (kind == "link to /dev/null")
        return ::symlink("/dev/null", path.constData()) == 0;
    // The system resolves a link's target from the folder the link lies in, slovnik/, so
    // "../folder" is the folder just made beside slovnik/.
    if (kind == "link to a folder")
        return QDir(folder.path()).mkdir("folder") && ::symlink("../folder", path.constData()) == 0;
    // A null device of the test's own, for saving: should saving replace it, only the test's
    // folder suffers.
    if (kind == "character device")
        return ::mknod(path.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    // Making a device node needs privileges. For an ordinary user mknod() fails, no link is made,
    // and the caller sees false with the reason in errno.
    if (kind == "link to a character device")
        return ::mknod(own.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
               ::symlink("../null", path.constData()) == 0;
    if (kind == "socket") {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // A socket address holds only about a hundred bytes of path, which a temporary folder's
        // full path could pass. The short relative path fits, but needs the work folder to be the
        // current one. The zeroed address supplies the ending NUL.
        const QByteArray relative = "slovnik/lekce1.vcb";
        std::memcpy(address.sun_path, relative.constData(), size_t(relative.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool bound =
            fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd); // the node stays
        return bound;
    }
    if (kind == "4 GiB without line end") {
        // ftruncate() only sets the length, so the file is a hole that reads as zero bytes and has
        // no line break in it. The cast comes first so that 4096 × 1024 × 1024 = 4294967296 is
        // worked out in off_t; in a 32-bit int it would overflow.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const bool sized = fd >= 0 && ::ftruncate(fd, off_t(4096) * 1024 * 1024) == 0;
        if (fd >= 0)
            ::close(fd);
        return sized;
    }
    qFatal("no such kind of file: %s", qPrintable(kind));
}
} // namespace

// Only the last kind is an ordinary file: it opens, and the error comes from what is read, a first
// line without end. The others are to be refused before any reading.
QList<HostileKind> hostileKinds()
{
    // Saving goes only to nodes of the test's own: a system device replaced would be lost.
    return {{"named pipe", true, true, denied, true},
            {"link to /dev/zero", true, false, denied, true},
            {"link to /dev/null", true, false, denied, true},
            {"link to a folder", true, true, denied, true},
            {"character device", true, true, denied, true},
            {"link to a character device", true, true, denied, true},
            {"socket", true, true, denied, true},
            {"4 GiB without line end", true, false, tooLong, false}};
}

// Nothing has to be held here, since the node stays in the folder by itself. The type must still
// be complete before the destructor below, because unique_ptr deletes through it.
struct HostileNode::State
{
};

HostileNode::HostileNode(const WorkFolder &folder, const QString &kind)
{
    // errno is read straight after makeNode(); any system call put between them could replace the
    // reason that failure() reports.
    if (!makeNode(folder, kind))
        m_failure = u"the system does not make a "_s + kind + u": "_s +
                    QString::fromLocal8Bit(std::strerror(errno));
}

HostileNode::~HostileNode() = default;

// POSIX has no sharing modes: a file open elsewhere is read and replaced as any other.
QList<SharedKind> sharedKinds()
{
    return {{"open for writing", QString()}};
}

struct SharedHolder::State
{
    // Stays -1 when the open fails, so that the destructor closes only what was really opened.
    int descriptor = -1;
};

SharedHolder::SharedHolder(const QString &path, const QString &kind)
    : m_state(std::make_unique<State>())
{
    if (kind != u"open for writing")
        qFatal("no such kind of holding: %s", qPrintable(kind));
    // Without O_CREAT a missing file is a failure instead of a new empty file. O_CLOEXEC keeps the
    // descriptor from the programs that the tests start.
    m_state->descriptor = open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (m_state->descriptor < 0)
        m_failure = QString::fromLocal8Bit(std::strerror(errno));
}

SharedHolder::~SharedHolder()
{
    if (m_state->descriptor >= 0)
        close(m_state->descriptor);
}

QList<quint64> nodeIdentity(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Both start as zeros so that a failed call adds the same values each time and two lists can
    // be compared. A link that leads nowhere gives its own data, then false and zeros for the
    // target.
    struct stat link = {}, target = {};
    const bool linked = ::lstat(native.constData(), &link) == 0;
    const bool leads = ::stat(native.constData(), &target) == 0;
    return {linked,
            link.st_mode,
            link.st_ino,
            link.st_rdev,
            quint64(link.st_size),
            leads,
            target.st_mode,
            target.st_ino,
            target.st_rdev,
            quint64(target.st_size),
            quint64(target.st_mtim.tv_sec),
            quint64(target.st_mtim.tv_nsec)};
}

QList<RefusedName> refusedNames()
{
    // A POSIX file name holds every character but "/" and NUL, and those are tried on every
    // system.
    return {};
}

QList<LongName> longNames()
{
    // A file name is at most 255 bytes, ".vcb" included; "ř" is two of them.
    return {{u"123 × ř, 250 bytes"_s, true},
            {u"125 × ř and a, 255 bytes"_s, true},
            {u"251 × a, 255 bytes"_s, true},
            {u"252 × a, 256 bytes"_s, false}};
}

// The names come without ".vcb", which adds 4 bytes: 123 × 2 + 4 = 250, 125 × 2 + 1 + 4 = 255, 251
// + 4 = 255 and 252 + 4 = 256. The label's beginning picks the name, and a label that matches none
// gives the 252 letters.
QString longName(const QString &length, const WorkFolder &)
{
    if (length.startsWith(u"123 × ř"))
        return QString(123, u'ř');
    if (length.startsWith(u"125 × ř"))
        return QString(125, u'ř') + u'a';
    return QString(length.startsWith(u"251") ? 251 : 252, u'a');
}

QStringList keptKinds()
{
    QStringList kinds = {u"permissions 0640"_s, u"symlink to a dictionary elsewhere"_s,
                         u"symlink to a dictionary not there yet"_s};
    // Only root can give a file to another owner (a package build runs as a user).
    if (::geteuid() == 0)
        kinds.insert(1, u"owner 4321, group 4322, set-group-ID 02664"_s);
    return kinds;
}

namespace {
// What makeKept() gives a kind of file: its owner (-1: the tester's) and mode.
struct KeptNature
{
    int owner;
    mode_t mode;
};

// The group is not stored: makeKept() and keptAsMade() both take it as owner + 1, here 4322 as the
// kind's label says. Both symlink kinds share the mode 0640 with the plain one.
KeptNature keptNature(const QString &kind)
{
    if (kind.startsWith(u"owner"))
        return {4321, 02664};
    return {-1, 0640};
}
} // namespace

// The paths are relative, so the work folder must be the current one. A symlink kind can be made
// once in a folder, as mkdir() fails when "elsewhere" is already there.
QString makeKept(const QString &kind, const QByteArray &bytes)
{
    QString replaced = QStringLiteral("slovnik/d.vcb");
    if (kind.startsWith(u"symlink")) {
        replaced = QStringLiteral("elsewhere/target.vcb");
        if (!QDir().mkdir("elsewhere") ||
            ::symlink("../elsewhere/target.vcb", "slovnik/d.vcb") != 0)
            return {};
        // Its file comes only with the save.
        if (kind.endsWith(u"not there yet"))
            return replaced;
    }
    QFile file(replaced);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // Closing writes out what QFile still buffers. It has to come before the mode is set, since a
    // write can clear the set-group-ID bit.
    file.close();
    const KeptNature nature = keptNature(kind);
    const QByteArray native = QFile::encodeName(replaced);
    // The owner first: chown() clears the set-group-ID bit.
    if (nature.owner >= 0 &&
        ::chown(native.constData(), uid_t(nature.owner), gid_t(nature.owner + 1)) != 0)
        return {};
    // chmod() sets the mode exactly, whereas the mode given at creation is cut by the umask.
    if (::chmod(native.constData(), nature.mode) != 0)
        return {};
    return replaced;
}

bool keptAsMade(const QString &kind, const QString &replaced)
{
    struct stat status;
    // lstat() looks at the name itself, not at what it leads to, so a symlink replaced by a plain
    // file is noticed, and the reverse too.
    if (::lstat("slovnik/d.vcb", &status) != 0 ||
        S_ISLNK(status.st_mode) != kind.startsWith(u"symlink"))
        return false;
    const bool exists = ::stat(QFile::encodeName(replaced).constData(), &status) == 0;
    // The target may still be missing if nothing was saved. Once it is there it only has to be a
    // regular file, as makeKept() gave it no mode to keep.
    if (kind.endsWith(u"not there yet"))
        return !exists || S_ISREG(status.st_mode);
    const KeptNature nature = keptNature(kind);
    // The mask drops the file type and keeps the permissions with the set-ID and sticky bits:
    // 0102664 & 07777 is 02664.
    return exists && (status.st_mode & 07777) == nature.mode &&
           (nature.owner < 0 ||
            (status.st_uid == uid_t(nature.owner) && status.st_gid == gid_t(nature.owner + 1)));
}

QString overlongPathName(const WorkFolder &folder, QString *failure)
{
    // "./" leads nowhere new, so the file is slovnik/x.vcb, but the path passes PATH_MAX.
    folder.writeDictionary("x", dictionaryBytes({"cz", "---", "en", "---"}));
    // With a PATH_MAX of 4096 this is 2049 times "./" and an "x", 4099 characters even before the
    // folder and ".vcb" are added.
    const QString name = QString(u"./"_s).repeated(PATH_MAX / 2 + 1) + u"x"_s;
    failure->clear();
    return name;
}

std::optional<QString> decodeWindows1250(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
    // Qt knows this encoding only through ICU, so a Qt built without it gives an invalid decoder
    // and the caller gets nothing to compare with.
    if (!decoder.isValid())
        return std::nullopt;
    return QString(decoder.decode(bytes));
}

qint64 readOffset(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    const QStringList entries =
        descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &fd : entries) {
        // Each entry of /proc/self/fd is a link to the open file, so comparing canonical paths
        // finds the descriptor even if the file was opened through a symlink. The first match is
        // taken, so the file should be open only once.
        if (QFileInfo(descriptors.filePath(fd)).canonicalFilePath() != target)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            return -1;
        // The kernel writes the offset as a line such as "pos:", a tab and "4096". Cutting the
        // first 4 characters and trimming leaves 4096.
        for (const QByteArray &line : info.readAll().split('\n'))
            if (line.startsWith("pos:"))
                return line.mid(4).trimmed().toLongLong();
    }
    return -1;
}

qint64 heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    // Large blocks are mapped on their own and are not part of uordblks; hblkhd adds them.
    return qint64(info.uordblks + info.hblkhd);
}

struct OpenFilesExhausted::State
{
    rlimit previous{};
    QList<int> held;
    bool exhausted = false;
};

bool OpenFilesExhausted::supported()
{
    return true;
}

OpenFilesExhausted::OpenFilesExhausted()
    : m_state(std::make_unique<State>())
{
    ::getrlimit(RLIMIT_NOFILE, &m_state->previous);
    rlimit limit = m_state->previous;
    // Only the soft limit is lowered, so the destructor may raise it again without privileges. At
    // most 256 keeps the loop below short, and a limit already lower stays.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 256);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    for (;;) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // EMFILE means that this process has reached its own limit. Any other error, such as a
            // full table of the whole system, ends the loop too but does not count as exhausted.
            m_state->exhausted = errno == EMFILE;
            break;
        }
        m_state->held.append(fd);
    }
}

OpenFilesExhausted::~OpenFilesExhausted()
{
    // These descriptors are closed before the old limit returns, so the process can open files
    // again as soon as the object is gone.
    for (const int fd : std::as_const(m_state->held))
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &m_state->previous);
}

bool OpenFilesExhausted::exhausted() const
{
    return m_state->exhausted;
}

struct MemoryCapped::State
{
    rlimit previous{};
    bool capped = false;
};

bool MemoryCapped::supported()
{
    return true;
}

MemoryCapped::MemoryCapped(qint64 budget)
    : m_state(std::make_unique<State>())
{
    ::getrlimit(RLIMIT_AS, &m_state->previous);
    QFile statm("/proc/self/statm");
    // The first number in statm is the size of the whole address space in pages. RLIMIT_AS caps
    // that total, so the budget is added on top: 50000 pages of 4096 bytes and a budget of 1000000
    // give 205800000. When statm cannot be read, pages is 0 and no cap is set.
    const qint64 pages =
        statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toLongLong() : 0;
    rlimit limit = m_state->previous;
    limit.rlim_cur = rlim_t(pages * ::sysconf(_SC_PAGESIZE) + budget);
    m_state->capped = pages > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
}

MemoryCapped::~MemoryCapped()
{
    ::setrlimit(RLIMIT_AS, &m_state->previous);
}

bool MemoryCapped::capped() const
{
    return m_state->capped;
}

struct FileSizeLimit::State
{
    rlimit previous{};
    bool active = false;
};

bool FileSizeLimit::supported()
{
    return true;
}

bool FileSizeLimit::writesPastItFail()
{
    // A null new action makes sigaction() only report the current one. By default SIGXFSZ ends the
    // process; when it is ignored, the write fails with EFBIG instead.
    struct sigaction action = {};
    return ::sigaction(SIGXFSZ, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
    : m_state(std::make_unique<State>())
{
    ::getrlimit(RLIMIT_FSIZE, &m_state->previous);
    rlimit limit = m_state->previous;
    // The limit is on the size a file may grow to, not on the sum of what is written. The hard
    // limit stays, so the destructor can restore the soft one.
    limit.rlim_cur = rlim_t(bytes);
    m_state->active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_state->previous);
}

bool FileSizeLimit::active() const
{
    return m_state->active;
}

namespace {
// An unknown name gives 0, which is no real signal: kill() with 0 only checks that the process
// exists, so sendSignal() treats it as a refusal.
int signalNamed(const QString &name)
{
    return name == u"SIGINT"    ? SIGINT
           : name == u"SIGTERM" ? SIGTERM
           : name == u"SIGHUP"  ? SIGHUP
                                : 0;
}
} // namespace

QStringList endingSignals()
{
    return {u"SIGINT"_s, u"SIGTERM"_s, u"SIGHUP"_s};
}

void startWithDefaultSignals(QProcess &process, const QString &program,
                             const QStringList &arguments)
{
    // This runs in the child between fork and exec, so it may call only async-signal-safe
    // functions, as signal() is. An ignored signal stays ignored across exec, hence the reset
    // there; the tests' own handling is untouched. It must be set before start().
    process.setChildProcessModifier([] {
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
            ::signal(signalNumber, SIG_DFL);
    });
    process.start(program, arguments);
}

bool sendSignal(const QProcess &process, const QString &name)
{
    const int signalNumber = signalNamed(name);
    // processId() is 0 when the process is not running, and kill() with 0 would signal the whole
    // process group, the tests included.
    return signalNumber != 0 && process.processId() > 0 &&
           ::kill(pid_t(process.processId()), signalNumber) == 0;
}

} // namespace TestSystem
