#pragma once

#include "system/apperror.h"

// A failed open, create, read, write or close of a dictionary file. It keeps what the
// system said, its error number and which system's numbers those are, or what the file
// layer found itself; callers ask kind(), and text() words it where it is shown, as the
// run-time library of the programs' first version does. Both tables live in
// fileerror.cpp, as plain numbers, so that each builds and is tested on every system.
class FileError : public AppError
{
public:
    enum class Kind {
        FileNotFound,
        InvalidFilename, // also a missing folder, and a name no system can be given
        AccessDenied,    // also a file that is not read or replaced (filesystem.h)
        DiskFull,
        TooManyOpenFiles,
        Other // "I/O error <code>"
    };
    enum class Scope {
        Posix,   // an errno
        Windows, // a Windows error code (GetLastError())
        Program  // found by the file layer, code 0
    };

    // `folderMissing` tells a missing folder ("Invalid filename") from a missing file where
    // the system reports both as ENOENT.
    static FileError fromErrno(int errnoValue, bool folderMissing = false);
    static FileError fromWindowsCode(unsigned long code);
    // A name the file system cannot hold as it is typed.
    static FileError invalidFilename();
    // A dictionary path that leads to a folder, named pipe, device or socket: only regular
    // files are read or replaced.
    static FileError notARegularFile();

    Kind kind() const noexcept { return m_kind; }
    Scope scope() const noexcept { return m_scope; }
    qint64 code() const noexcept { return m_code; }

    QString text() const override;

private:
    FileError(Kind kind, Scope scope, qint64 code);

    Kind m_kind;
    Scope m_scope;
    qint64 m_code;
};
