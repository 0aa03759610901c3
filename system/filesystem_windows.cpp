// The file operations on Windows: the wide API (CreateFileW and its kin), so that every
// name reaches the system as UTF-16 and never through the ANSI code page; handles read and
// write bytes as they are; GetLastError() gives the texts.
#include "system/filesystem.h"

#include "system/fileerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QStringView>

#include <windows.h>

#include <string>

namespace FileSystem {

namespace {

std::wstring widePath(const QString &path)
{
    // wchar_t is UTF-16 on Windows: the name goes through as it is.
    return QDir::toNativeSeparators(path).toStdWString();
}

// A character that no Windows file name holds.
bool refusedCharacter(QChar character)
{
    const char16_t code = character.unicode();
    return code < 32 || code == u'<' || code == u'>' || code == u':' || code == u'"' ||
           code == u'|' || code == u'?' || code == u'*';
}

QStringView lastComponent(const QString &path)
{
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return QStringView(path).mid(separator + 1);
}

// The system takes the name for a device, whatever the folder: "CON", "nul.vcb",
// "COM1 .txt.vcb". It reads a device name up to the first dot and drops the spaces and dots
// at its end.
bool namesDevice(const QString &path)
{
    QStringView name = lastComponent(path);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name = name.left(dot);
    while (!name.isEmpty() && (name.back() == u' ' || name.back() == u'.'))
        name.chop(1);
    for (const char16_t *device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"})
        if (name.compare(QStringView(device), Qt::CaseInsensitive) == 0)
            return true;
    if (name.size() != 4)
        return false;
    const QStringView port = name.left(3);
    const bool numbered = port.compare(u"COM", Qt::CaseInsensitive) == 0 ||
                          port.compare(u"LPT", Qt::CaseInsensitive) == 0;
    const char16_t digit = name[3].unicode();
    return numbered && ((digit >= u'0' && digit <= u'9') || digit == u'\u00b9' ||
                        digit == u'\u00b2' || digit == u'\u00b3');
}

// Refuses, before any system call, a name that Windows cannot hold and a name of a device,
// which would be opened or written as that device.
void checkName(const QString &path)
{
    // A drive ("C:") may lead the path; a colon anywhere else names a stream.
    const qsizetype start = path.size() >= 2 && path[1] == u':' && path[0].isLetter() ? 2 : 0;
    for (qsizetype k = start; k < path.size(); ++k)
        if (refusedCharacter(path[k]))
            throw FileError::invalidFilename();
    if (namesDevice(path))
        throw FileError::notARegularFile();
}

// The limits of a program that has not opted into long paths: MAX_PATH for the whole path,
// with its drive and the working folder, and 255 characters for each name in it. Windows
// holds such programs to them; the check keeps them for dictionaries on every file system,
// under Wine too, and where the shipped programs' manifest opts into long paths (for Qt's
// own paths) and the system allows them.
void checkLength(const std::wstring &path)
{
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed > MAX_PATH) // the terminating NUL included
        throw FileError::fromWindowsCode(ERROR_FILENAME_EXCED_RANGE);
    size_t start = 0;
    for (size_t end; (end = path.find(L'\\', start)) != std::wstring::npos; start = end + 1)
        if (end - start > 255)
            throw FileError::fromWindowsCode(ERROR_INVALID_NAME);
    if (path.size() - start > 255)
        throw FileError::fromWindowsCode(ERROR_INVALID_NAME);
}

[[noreturn]] void throwLastError()
{
    throw FileError::fromWindowsCode(GetLastError());
}

bool isFolder(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A name for the new file beside the old one, no longer than the old one's, so that a path
// the system takes for the old file it takes for the new one too.
std::wstring temporaryPath(const std::wstring &replaced, quint32 random)
{
    const size_t separator = replaced.find_last_of(L'\\');
    const size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
    const size_t length = std::min<size_t>(std::max<size_t>(replaced.size() - nameStart, 4), 12);
    std::wstring name = L"~";
    for (; name.size() < length; random = random >> 4 | random << 28)
        name += L"0123456789abcdef"[random & 15];
    return replaced.substr(0, nameStart) + name;
}

// The path of the open file after links, in its long form ("\\?\C:\..."), or empty.
std::wstring finalPath(HANDLE file)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(file, path.data(), DWORD(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

} // namespace

void prepareProcess()
{
    // Nothing: a failed write reports its error and never ends the program.
}

QStringList arguments(int, char *[])
{
    // From the command line in UTF-16, not from the bytes of argv.
    return QCoreApplication::arguments();
}

struct InputFile::Handle
{
    HANDLE file = INVALID_HANDLE_VALUE;

    void closeQuietly()
    {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
};

InputFile::InputFile(const QString &path)
    : m_handle(std::make_unique<Handle>())
{
    checkName(nameablePath(path));
    const std::wstring native = widePath(path);
    checkLength(native);
    if (isFolder(native))
        throw FileError::notARegularFile();
    // Shared as a reader shares (as Qt's own files are): a file that an editor or a sync tool
    // keeps open for writing while sharing it is read; one opened without sharing still gives
    // the sharing violation. Deletion is not shared: while the trainer reads, a save of the
    // editor is refused at once with that error, before it writes anything (Windows would not
    // let it rename over the open file at the end).
    const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE file = CreateFileW(native.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throwLastError();
    m_handle->file = file;
    // A link may still lead to a pipe or a device.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        m_handle->closeQuietly();
        throw FileError::notARegularFile();
    }
}

InputFile::~InputFile()
{
    m_handle->closeQuietly();
}

qint64 InputFile::read(char *data, qint64 size)
{
    if (m_handle->file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD count = 0;
    const DWORD wanted = DWORD(std::min<qint64>(size, 1 << 30));
    if (!ReadFile(m_handle->file, data, wanted, &count, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE)
            return 0;
        throw FileError::fromWindowsCode(error);
    }
    return qint64(count);
}

void InputFile::close()
{
    HANDLE file = m_handle->file;
    m_handle->file = INVALID_HANDLE_VALUE;
    if (file != INVALID_HANDLE_VALUE && !CloseHandle(file))
        throwLastError();
}

struct ReplacingFile::Handle
{
    std::wstring replaced;  // the file replaced, after links
    std::wstring temporary; // empty once renamed or removed
    HANDLE file = INVALID_HANDLE_VALUE;

    void discard() noexcept
    {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        if (!temporary.empty())
            DeleteFileW(temporary.c_str());
        temporary.clear();
    }

    [[noreturn]] void fail(DWORD error)
    {
        discard();
        throw FileError::fromWindowsCode(error);
    }
};

ReplacingFile::ReplacingFile(const QString &path)
    : m_handle(std::make_unique<Handle>())
{
    checkName(nameablePath(path));
    Handle &handle = *m_handle;
    handle.replaced = widePath(path);
    checkLength(handle.replaced);
    const DWORD attributes = GetFileAttributesW(handle.replaced.c_str());
    DWORD kept = FILE_ATTRIBUTE_NORMAL;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A missing folder, a path over the length limit: refused before anything is made.
        if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND)
            throw FileError::fromWindowsCode(error);
    } else {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            throw FileError::notARegularFile();
        // Windows neither writes nor replaces a read-only file; where the system would let
        // it (Wine run by root), it stays so too.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            throw FileError::fromWindowsCode(ERROR_ACCESS_DENIED);
        // The old file may be replaced only as it could be written: one that another program
        // holds open without sharing is refused now, with that error, and stays.
        HANDLE old = CreateFileW(handle.replaced.c_str(), GENERIC_WRITE | DELETE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (old == INVALID_HANDLE_VALUE)
            throwLastError();
        const DWORD type = GetFileType(old);
        // A symbolic link keeps leading to the dictionary: the file it leads to is replaced.
        if (type == FILE_TYPE_DISK && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            if (std::wstring resolved = finalPath(old); !resolved.empty())
                handle.replaced = std::move(resolved);
        }
        CloseHandle(old);
        if (type != FILE_TYPE_DISK)
            throw FileError::notARegularFile();
        // The new file is what the old one was to the user: hidden, a system file.
        kept =
            attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    }
    // A new name each time: an existing file of that name is never opened.
    for (int attempt = 0;; ++attempt) {
        std::wstring temporary =
            temporaryPath(handle.replaced, QRandomGenerator::global()->generate());
        handle.file =
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, kept, nullptr);
        if (handle.file != INVALID_HANDLE_VALUE) {
            handle.temporary = std::move(temporary);
            return;
        }
        const DWORD error = GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100)
            throw FileError::fromWindowsCode(error);
    }
}

ReplacingFile::~ReplacingFile()
{
    cancel();
}

void ReplacingFile::write(const char *data, qint64 size)
{
    Handle &handle = *m_handle;
    if (handle.file == INVALID_HANDLE_VALUE)
        throw FileError::fromWindowsCode(ERROR_INVALID_HANDLE);
    while (size > 0) {
        DWORD written = 0;
        const DWORD wanted = DWORD(std::min<qint64>(size, 1 << 30));
        if (!WriteFile(handle.file, data, wanted, &written, nullptr))
            handle.fail(GetLastError());
        if (written == 0)
            handle.fail(ERROR_DISK_FULL);
        data += written;
        size -= written;
    }
}

void ReplacingFile::commit()
{
    Handle &handle = *m_handle;
    if (handle.file == INVALID_HANDLE_VALUE)
        throw FileError::fromWindowsCode(ERROR_INVALID_HANDLE);
    if (!FlushFileBuffers(handle.file))
        handle.fail(GetLastError());
    HANDLE file = handle.file;
    handle.file = INVALID_HANDLE_VALUE;
    if (!CloseHandle(file))
        handle.fail(GetLastError());
    // The new file replaces whatever the name leads to by then: look again just before.
    if (isFolder(handle.replaced)) {
        handle.discard();
        throw FileError::notARegularFile();
    }
    if (!MoveFileExW(handle.temporary.c_str(), handle.replaced.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        handle.fail(GetLastError());
    handle.temporary.clear();
}

void ReplacingFile::cancel()
{
    m_handle->discard();
}

} // namespace FileSystem
