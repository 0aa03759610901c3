#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

// The file operations a dictionary needs, over the system's own calls: one implementation
// for POSIX (filesystem_posix.cpp) and one for Windows (filesystem_windows.cpp), chosen by
// the build. Only regular files are read or replaced: a path that leads to a folder, pipe,
// device or socket, or that the system takes for a device, gives "File access denied" at
// once. Every failure throws FileError with the system's error code.
namespace FileSystem {

// What the process must set up before it writes files (once, at start-up).
void prepareProcess();

// The path, or FileError "Invalid filename" where no system can be given it as it is: a NUL
// would end it there, so that the file of the cut name were read or written instead, and a
// lone surrogate, which is no character, would become U+FFFD, so that "\ud800x" and
// "\udc00x" named one file. InputFile and ReplacingFile check every path so.
const QString &nameablePath(const QString &path);

// The program's command line, its name first, as QCoreApplication::arguments() gives it, but
// so that every name reaches the system as it was given or not at all. Windows gives the
// arguments as UTF-16. On POSIX they are bytes: see decodeArgument().
QStringList arguments(int argc, char *argv[]);

// The bytes of a POSIX argument as text: UTF-8, where each byte that is no part of a UTF-8
// character becomes a lone surrogate (U+DC80 + the byte), so that a name that is no UTF-8
// is refused as "Invalid filename" by nameablePath(), rather than read as U+FFFD, which
// would open another file, or one file for two names.
QString decodeArgument(QByteArrayView bytes);

// An existing regular file, open for reading.
class InputFile
{
public:
    explicit InputFile(const QString &path);
    ~InputFile(); // closes without a word
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    // Reads up to `size` bytes into `data`; 0 at the end of the file.
    qint64 read(char *data, qint64 size);

    void close();

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

// A new file that takes the place of `path` only when commit() succeeds. Until then, and
// after any failure, whatever the path held stays as it was.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString &path);
    ~ReplacingFile(); // cancels what was not committed
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    void write(const char *data, qint64 size);

    // Puts the new file in the place of the old one, all at once.
    void commit();

    // Drops the new file; the old one stays. Never fails.
    void cancel();

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

// How many bytes a file is read or written at a time.
qsizetype chunkSize();

// A file saved whole or not at all: what is written gathers in memory and goes to a
// ReplacingFile a chunk at a time; commit() puts the new file in the place of `path`.
// Until then, and after any failure, whatever the path held stays as it was.
class SaveFile
{
public:
    explicit SaveFile(const QString &path);

    void write(QByteArrayView bytes);

    void commit();

private:
    void flush();

    ReplacingFile m_file;
    QByteArray m_buffer;
};

} // namespace FileSystem
