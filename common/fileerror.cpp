/*
 * Turns an errno value into one of a few fixed texts and throws it as a FileError; a value without
 * a text of its own keeps its number, so that 5 gives "I/O error 5".
 */
#include "common/fileerror.h"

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
    // ENOENT is also what a missing folder on the way gives, so the caller finds out which it is;
    // the flag changes no other case.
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
    // Not every system defines this one.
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

void throwFileError(int errnoValue, bool folderMissing)
{
    throw FileError(fileErrorText(errnoValue, folderMissing));
}

// The file's type is refused here, not a failed call, so there is no errno to translate.
void throwNotARegularFile()
{
    throw FileError(QString::fromLatin1(accessDenied));
}
