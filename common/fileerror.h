#pragma once

#include "common/apperror.h"

// A failed open, create, read, write or close of a dictionary file.
class FileError : public AppError
{
public:
    using AppError::AppError;
};

// The texts a failed file operation is reported with, from the system's error number.
// `folderMissing` tells a missing folder ("Invalid filename") from a missing file.
QString fileErrorText(int errnoValue, bool folderMissing = false);

[[noreturn]] void throwFileError(int errnoValue, bool folderMissing = false);

// A dictionary path that leads to a folder, named pipe, device or socket: only regular
// files are read or replaced.
[[noreturn]] void throwNotARegularFile();
