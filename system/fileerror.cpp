#include "system/fileerror.h"

#include <cerrno>

namespace {
const char *const fileNotFound = "File not found";
const char *const invalidFilename = "Invalid filename";
const char *const accessDenied = "File access denied";
const char *const diskFull = "Disk full";
const char *const tooManyOpenFiles = "Too many open files";

QString ioError(long code)
{
    return QStringLiteral("I/O error %1").arg(code);
}
} // namespace

QString fileErrorText(int errnoValue, bool folderMissing)
{
    switch (errnoValue) {
    case ENOENT:
        return QString::fromLatin1(folderMissing ? invalidFilename : fileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return QString::fromLatin1(invalidFilename);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENXIO: // a socket, or a device without its hardware
    case ETXTBSY:
        return QString::fromLatin1(accessDenied);
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QString::fromLatin1(diskFull);
    case EMFILE:
    case ENFILE:
        return QString::fromLatin1(tooManyOpenFiles);
    default:
        return ioError(errnoValue);
    }
}

QString windowsFileErrorText(unsigned long code)
{
    // Codes from winerror.h. The run-time library names only a few of them; every other
    // code, a sharing violation (32) among them, is shown as "I/O error <code>".
    switch (code) {
    case 2: // ERROR_FILE_NOT_FOUND
        return QString::fromLatin1(fileNotFound);
    case 3:   // ERROR_PATH_NOT_FOUND: a missing folder
    case 123: // ERROR_INVALID_NAME: a character the file system refuses
    case 161: // ERROR_BAD_PATHNAME
    case 206: // ERROR_FILENAME_EXCED_RANGE: a name or path over the length limit
        return QString::fromLatin1(invalidFilename);
    case 4: // ERROR_TOO_MANY_OPEN_FILES
        return QString::fromLatin1(tooManyOpenFiles);
    case 5: // ERROR_ACCESS_DENIED: a folder, a read-only file
        return QString::fromLatin1(accessDenied);
    case 39:  // ERROR_HANDLE_DISK_FULL
    case 112: // ERROR_DISK_FULL
        return QString::fromLatin1(diskFull);
    default:
        return ioError(long(code));
    }
}

void throwFileError(int errnoValue, bool folderMissing)
{
    throw FileError(fileErrorText(errnoValue, folderMissing));
}

void throwWindowsFileError(unsigned long code)
{
    throw FileError(windowsFileErrorText(code));
}

void throwInvalidFilename()
{
    throw FileError(QString::fromLatin1(invalidFilename));
}

void throwNotARegularFile()
{
    throw FileError(QString::fromLatin1(accessDenied));
}
