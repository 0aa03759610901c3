#pragma once

#include "apperror.h"

// A failed open, create, read, write or close of a dictionary file.
class FileError : public AppError
{
public:
    using AppError::AppError;
};

// The texts a failed file operation is reported with, from the system's error number.
// `folderMissing` tells a missing folder ("Invalid filename") from a missing file.
QString fileErrorText(int errnoValue, bool folderMissing = false);

// The same texts from a Windows error code, so that every platform reports alike.
QString windowsFileErrorText(unsigned long code);

[[noreturn]] void throwFileError(int errnoValue, bool folderMissing = false);

// A dictionary path that leads to a folder, named pipe, device or socket: only regular
// files are read or replaced.
[[noreturn]] void throwNotARegularFile();
