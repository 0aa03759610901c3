// What the tests do on Windows: device names and the characters that names cannot hold, a
// file held open without sharing, the read-only and hidden attributes, MAX_PATH, and what
// the process holds seen through its handles and its heap.
#include "tests/testsystem.h"

#include <QDir>
#include <QFile>

#include <malloc.h>
#include <windows.h>
#include <winioctl.h>

#include <string>

using namespace Qt::StringLiterals;

namespace TestSystem {

namespace {
const QString denied = u"File access denied."_s;
const QString invalid = u"Invalid filename."_s;
const QString tooLong = u"Slovník nelze načíst: řádek 1 má více než 10000 znaků."_s;
// The system's own text for a sharing violation.
const QString sharingViolation = u"I/O error 32."_s;

// The longest path, in characters, that a program without the long-path opt-in may give.
constexpr qsizetype maxPath = MAX_PATH - 1;

std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString lastError()
{
    return u"error %1"_s.arg(GetLastError());
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QByteArray lesson = "cz\r\npes\r\n---\r\nen\r\ndog\r\n---\r\n";
} // namespace

QList<HostileKind> hostileKinds()
{
    return {{"4 GiB without line end", true, false, tooLong, false},
            {"held open without sharing", true, true, sharingViolation, true},
            {"read-only", false, true, denied, true}};
}

struct HostileNode::State
{
    std::wstring path;
    HANDLE held = INVALID_HANDLE_VALUE;
    bool readOnly = false;
};

HostileNode::HostileNode(const WorkFolder &folder, const QString &kind)
    : m_state(std::make_unique<State>())
{
    State &state = *m_state;
    const QString path = folder.path() + u"/slovnik/lekce1.vcb"_s;
    state.path = wide(path);
    if (kind == u"4 GiB without line end") {
        HANDLE file = CreateFileW(state.path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            m_failure = lastError();
            return;
        }
        // Sparse where the file system can: nothing of the 4 GiB is written.
        DWORD returned = 0;
        DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
        LARGE_INTEGER size;
        size.QuadPart = qint64(4096) * 1024 * 1024; // past what a 32-bit long holds
        if (!SetFilePointerEx(file, size, nullptr, FILE_BEGIN) || !SetEndOfFile(file))
            m_failure = lastError();
        CloseHandle(file);
        return;
    }
    if (!writeFile(path, lesson)) {
        m_failure = u"cannot write "_s + path;
        return;
    }
    if (kind == u"held open without sharing") {
        // As another program that opened it without sharing would.
        state.held = CreateFileW(state.path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (state.held == INVALID_HANDLE_VALUE)
            m_failure = lastError();
    } else if (kind == u"read-only") {
        state.readOnly = SetFileAttributesW(state.path.c_str(), FILE_ATTRIBUTE_READONLY);
        if (!state.readOnly)
            m_failure = lastError();
    } else {
        qFatal("no such kind of file: %s", qPrintable(kind));
    }
}

HostileNode::~HostileNode()
{
    if (m_state->held != INVALID_HANDLE_VALUE)
        CloseHandle(m_state->held);
    // The temporary folder can go only without it.
    if (m_state->readOnly)
        SetFileAttributesW(m_state->path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A save keeps the file and says why: without its deletion shared the old file cannot be
// opened to be replaced, and with it Windows does not rename over a file open elsewhere.
QList<SharedKind> sharedKinds()
{
    return {{"sharing reads and writes", sharingViolation},
            {"sharing reads, writes and deletion", denied}};
}

struct SharedHolder::State
{
    HANDLE held = INVALID_HANDLE_VALUE;
};

SharedHolder::SharedHolder(const QString &path, const QString &kind)
    : m_state(std::make_unique<State>())
{
    DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (kind == u"sharing reads, writes and deletion")
        sharing |= FILE_SHARE_DELETE;
    else if (kind != u"sharing reads and writes")
        qFatal("no such kind of holding: %s", qPrintable(kind));
    m_state->held = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, sharing, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_state->held == INVALID_HANDLE_VALUE)
        m_failure = lastError();
}

SharedHolder::~SharedHolder()
{
    if (m_state->held != INVALID_HANDLE_VALUE)
        CloseHandle(m_state->held);
}

QList<quint64> nodeIdentity(const QString &path)
{
    const std::wstring native = wide(path);
    const DWORD attributes = GetFileAttributesW(native.c_str());
    // Reading the attributes is not reading the file: a file held without sharing opens so.
    HANDLE file = CreateFileW(native.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool known = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return {attributes,
            known,
            info.dwVolumeSerialNumber,
            info.nFileIndexHigh,
            info.nFileIndexLow,
            info.nFileSizeHigh,
            info.nFileSizeLow,
            info.ftLastWriteTime.dwHighDateTime,
            info.ftLastWriteTime.dwLowDateTime};
}

QList<RefusedName> refusedNames()
{
    QList<RefusedName> names;
    // Devices, whatever the case, with an extension or with spaces and dots after them.
    for (const char *device : {"CON", "nul", "Aux", "PRN", "COM1", "com9", "LPT1", "CONOUT$",
                               "CON.txt", "NUL .txt", "con  ", "lpt3. ", "COM\u00b9"})
        names.append({QString::fromUtf8(device), denied});
    for (const char *name : {"a<b", "a>b", "a:b", "a\"b", "a|b", "a?b", "a*b", "tab\there"})
        names.append({QString::fromUtf8(name), invalid});
    return names;
}

QList<LongName> longNames()
{
    return {{u"path of %1 characters"_s.arg(maxPath), true},
            {u"path of %1 characters"_s.arg(maxPath + 1), false}};
}

QString longName(const QString &length, const WorkFolder &folder)
{
    const qsizetype path = length.contains(QString::number(maxPath + 1)) ? maxPath + 1 : maxPath;
    const qsizetype taken = QDir::toNativeSeparators(folder.path() + u"/slovnik/.vcb"_s).size();
    if (path - taken > 251)
        qFatal("the working folder's path is too short for a long name");
    return QString(path - taken, u'a');
}

QStringList keptKinds()
{
    return {u"hidden"_s};
}

QString makeKept(const QString &kind, const QByteArray &bytes)
{
    if (kind != u"hidden")
        qFatal("no such kind of file: %s", qPrintable(kind));
    const QString replaced = QStringLiteral("slovnik/d.vcb");
    if (!writeFile(replaced, bytes) ||
        !SetFileAttributesW(wide(replaced).c_str(), FILE_ATTRIBUTE_HIDDEN))
        return {};
    return replaced;
}

bool keptAsMade(const QString &, const QString &replaced)
{
    const DWORD attributes = GetFileAttributesW(wide(replaced).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
}

QString overlongPathName(const WorkFolder &folder, QString *failure)
{
    // Each name within the limit of a name, the whole path past MAX_PATH. Qt itself makes
    // them: it gives long paths to the system in their long form.
    const QString inner(150, u'd');
    if (!QDir(folder.path() + u"/slovnik"_s).mkdir(inner)) {
        *failure = u"cannot make a folder of a long name"_s;
        return {};
    }
    const qsizetype taken = (folder.path() + u"/slovnik/"_s + inner + u"/.vcb"_s).size();
    const QString name =
        inner + u'/' + QString(std::max<qsizetype>(maxPath + 10 - taken, 10), u'x');
    if (!writeFile(folder.path() + u"/slovnik/"_s + name + u".vcb"_s, lesson)) {
        *failure = u"cannot write a file of a long path"_s;
        return {};
    }
    failure->clear();
    return name;
}

std::optional<QString> decodeWindows1250(const QByteArray &bytes)
{
    const int size = MultiByteToWideChar(1250, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    if (size <= 0 && !bytes.isEmpty())
        return std::nullopt;
    std::wstring text(size_t(size), L'\0');
    MultiByteToWideChar(1250, 0, bytes.constData(), int(bytes.size()), text.data(), size);
    return QString::fromStdWString(text);
}

qint64 readOffset(const QString &path)
{
    // The file's own name as the system gives it, to know the reader's handle by.
    const auto finalName = [](HANDLE file) {
        wchar_t buffer[4096];
        const DWORD length =
            GetFinalPathNameByHandleW(file, buffer, DWORD(std::size(buffer)), FILE_NAME_NORMALIZED);
        return length > 0 && length < std::size(buffer) ? std::wstring(buffer, length)
                                                        : std::wstring();
    };
    HANDLE own = CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (own == INVALID_HANDLE_VALUE)
        return -1;
    const std::wstring target = finalName(own);
    const quintptr ownValue = quintptr(own);
    CloseHandle(own);
    if (target.empty())
        return -1;
    // Handles are small multiples of four: each is looked at, the reader's among them.
    for (quintptr value = 4; value < 65536; value += 4) {
        if (value == ownValue)
            continue;
        HANDLE handle = reinterpret_cast<HANDLE>(value);
        if (GetFileType(handle) != FILE_TYPE_DISK || finalName(handle) != target)
            continue;
        LARGE_INTEGER zero = {}, position = {};
        if (SetFilePointerEx(handle, zero, &position, FILE_CURRENT))
            return position.QuadPart;
    }
    return -1;
}

qint64 heapInUse()
{
    _HEAPINFO entry = {};
    qint64 used = 0;
    int status;
    while ((status = _heapwalk(&entry)) == _HEAPOK)
        if (entry._useflag == _USEDENTRY)
            used += qint64(entry._size);
    return status == _HEAPEND ? used : -1;
}

struct OpenFilesExhausted::State
{
};

bool OpenFilesExhausted::supported()
{
    // Handles run out only with the memory they take.
    return false;
}

OpenFilesExhausted::OpenFilesExhausted() = default;
OpenFilesExhausted::~OpenFilesExhausted() = default;

bool OpenFilesExhausted::exhausted() const
{
    return false;
}

struct MemoryCapped::State
{
};

bool MemoryCapped::supported()
{
    // A job object's memory limit stays with the process, and Wine does not hold to it.
    return false;
}

MemoryCapped::MemoryCapped(qint64) {}
MemoryCapped::~MemoryCapped() = default;

bool MemoryCapped::capped() const
{
    return false;
}

struct FileSizeLimit::State
{
};

bool FileSizeLimit::supported()
{
    return false;
}

bool FileSizeLimit::writesPastItFail()
{
    return true;
}

FileSizeLimit::FileSizeLimit(qint64) {}
FileSizeLimit::~FileSizeLimit() = default;

bool FileSizeLimit::active() const
{
    return false;
}

QStringList endingSignals()
{
    return {};
}

void startWithDefaultSignals(QProcess &process, const QString &program,
                             const QStringList &arguments)
{
    process.start(program, arguments);
}

bool sendSignal(const QProcess &, const QString &)
{
    return false;
}

} // namespace TestSystem
