#pragma once

#include "common/apperror.h"

// A failed open, create, read, write or close of a dictionary file.
class FileError : public AppError
{
public:
    using AppError::AppError;
};

// The texts a failed file operation is reported with, as the run-time library of the
// programs' first version words them, from the system's error number: a POSIX errno, or a
// Windows error code (GetLastError()). Both tables live here, as plain numbers, so that
// each builds and is tested on every system. `folderMissing` tells a missing folder
// ("Invalid filename") from a missing file where the system reports both as ENOENT.
QString fileErrorText(int errnoValue, bool folderMissing = false);
QString windowsFileErrorText(unsigned long code);

[[noreturn]] void throwFileError(int errnoValue, bool folderMissing = false);
[[noreturn]] void throwWindowsFileError(unsigned long code);

// A name the file system cannot hold as it is typed.
[[noreturn]] void throwInvalidFilename();

// A dictionary path that leads to a folder, named pipe, device or socket: only regular
// files are read or replaced.
[[noreturn]] void throwNotARegularFile();
