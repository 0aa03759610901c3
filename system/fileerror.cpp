#include "system/fileerror.h"

#include <cerrno>

namespace {
using Kind = FileError::Kind;

Kind kindOfErrno(int errnoValue, bool folderMissing)
{
    switch (errnoValue) {
    case ENOENT:
        return folderMissing ? Kind::InvalidFilename : Kind::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return Kind::InvalidFilename;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENXIO: // a socket, or a device without its hardware
    case ETXTBSY:
        return Kind::AccessDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return Kind::DiskFull;
    case EMFILE:
    case ENFILE:
        return Kind::TooManyOpenFiles;
    default:
        return Kind::Other;
    }
}

Kind kindOfWindowsCode(unsigned long code)
{
    // Codes from winerror.h. The run-time library names only a few of them; every other
    // code, a sharing violation (32) among them, is shown as "I/O error <code>".
    switch (code) {
    case 2: // ERROR_FILE_NOT_FOUND
        return Kind::FileNotFound;
    case 3:   // ERROR_PATH_NOT_FOUND: a missing folder
    case 123: // ERROR_INVALID_NAME: a character the file system refuses
    case 161: // ERROR_BAD_PATHNAME
    case 206: // ERROR_FILENAME_EXCED_RANGE: a name or path over the length limit
        return Kind::InvalidFilename;
    case 4: // ERROR_TOO_MANY_OPEN_FILES
        return Kind::TooManyOpenFiles;
    case 5: // ERROR_ACCESS_DENIED: a folder, a read-only file
        return Kind::AccessDenied;
    case 39:  // ERROR_HANDLE_DISK_FULL
    case 112: // ERROR_DISK_FULL
        return Kind::DiskFull;
    default:
        return Kind::Other;
    }
}

const char *scopeName(FileError::Scope scope)
{
    switch (scope) {
    case FileError::Scope::Posix:
        return "errno";
    case FileError::Scope::Windows:
        return "Windows error";
    case FileError::Scope::Program:
        break;
    }
    return "file layer";
}
} // namespace

FileError::FileError(Kind kind, Scope scope, qint64 code)
    : AppError(Diagnostic{QByteArray("file error: ") + scopeName(scope) + ' ' +
                          QByteArray::number(code)})
    , m_kind(kind)
    , m_scope(scope)
    , m_code(code)
{}

FileError FileError::fromErrno(int errnoValue, bool folderMissing)
{
    return {kindOfErrno(errnoValue, folderMissing), Scope::Posix, errnoValue};
}

FileError FileError::fromWindowsCode(unsigned long code)
{
    return {kindOfWindowsCode(code), Scope::Windows, qint64(code)};
}

FileError FileError::invalidFilename()
{
    return {Kind::InvalidFilename, Scope::Program, 0};
}

FileError FileError::notARegularFile()
{
    return {Kind::AccessDenied, Scope::Program, 0};
}

QString FileError::text() const
{
    switch (m_kind) {
    case Kind::FileNotFound:
        return QStringLiteral("File not found");
    case Kind::InvalidFilename:
        return QStringLiteral("Invalid filename");
    case Kind::AccessDenied:
        return QStringLiteral("File access denied");
    case Kind::DiskFull:
        return QStringLiteral("Disk full");
    case Kind::TooManyOpenFiles:
        return QStringLiteral("Too many open files");
    case Kind::Other:
        break;
    }
    return QStringLiteral("I/O error %1").arg(m_code);
}
