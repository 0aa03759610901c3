#pragma once

#include "common/dictionarylines.h"
#include "system/apperror.h"
#include "system/filesystem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// A dictionary file: a language name, its words one per line, "---", the second language
// name, its words, "---". Lines end in CR LF; the text is Windows-1250.

// Where the dictionary of that name lives, relative to the working folder. The name is
// used exactly as typed.
QString dictionaryPath(const QString &name);

// A line that no reader would take back, or that the file cannot hold as it is. A file that
// cannot be read or written throws FileError instead.
class DictionaryError : public AppError
{
public:
    enum class Kind {
        LineTooLong, // a line of a file read is longer than maxLineLength
        WordTooLong, // a text to write is
        Unwritable   // a text to write holds CR, LF, Ctrl-Z or a character Windows-1250 lacks
    };

    static DictionaryError lineTooLong(qsizetype lineNumber);
    static DictionaryError wordTooLong();
    static DictionaryError unwritable(QStringView text);

    Kind kind() const noexcept { return m_kind; }

    QString text() const override;

private:
    DictionaryError(Kind kind, qsizetype lineNumber, QString text);

    Kind m_kind;
    qsizetype m_lineNumber; // LineTooLong: counting from 1
    QString m_text;         // Unwritable: the text refused
};

// Reads a dictionary line by line. Every failure throws FileError or DictionaryError.
class DictionaryReader
{
public:
    // Opens the existing file for reading, as the file layer opens one (system/filesystem.h:
    // only regular files, at once), and refuses a path with a NUL.
    explicit DictionaryReader(const QString &path);
    // Reads the bytes that `source` gives as those of a file: up to `size` bytes into
    // `data`, 0 at the end; a failure throws. A dictionary unpacked as it is read.
    using ByteSource = std::function<qint64(char *data, qint64 size)>;
    explicit DictionaryReader(ByteSource source);
    DictionaryReader(const DictionaryReader &) = delete;
    DictionaryReader &operator=(const DictionaryReader &) = delete;

    // The next line without its line end. LF ends a line, every CR is dropped, Ctrl-Z ends
    // the file, and at the end of the file the line is empty. A line longer than
    // maxLineLength throws DictionaryError as soon as that much of it is read.
    QString readLine();

    // No line is left: the data or a Ctrl-Z has been reached.
    bool atEnd();

    // Reads the words of a block up to its terminator and hands each to `sink` in order;
    // the terminator is not handed on. A file that ends before the terminator is taken as
    // if the terminator stood there, so that no reader loops at the end of the file. What
    // was read before a failure has reached the sink.
    template <typename Sink> void readBlock(Sink &&sink)
    {
        for (QString line = readBlockLine(); line != terminatorLine; line = readBlockLine())
            sink(std::move(line));
    }

    void close();

private:
    QString readBlockLine();
    bool fill();
    QString checkedLength(QString line) const;

    std::optional<FileSystem::InputFile> m_file; // none for a ByteSource
    ByteSource m_read;
    qsizetype m_lineNumber = 0;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_dataEnded = false;
};

// Writes a dictionary line by line. The old file of that name is replaced only by a
// complete new one, when close() succeeds; until then, and after any failure, it stays
// as it was. Every failure throws FileError or DictionaryError.
//
// The new contents go to a temporary file of a short name of its own in the same folder,
// which close() puts in the dictionary's place: a name the folder takes is never made
// longer.
class DictionaryWriter
{
public:
    // Creates the file for writing. A name that leads to a folder, pipe, device or socket
    // is refused, and that node is never replaced; so is a path with a NUL. A symlink to a
    // dictionary keeps leading to it: the file it leads to is replaced.
    explicit DictionaryWriter(const QString &path);
    DictionaryWriter(const DictionaryWriter &) = delete;
    DictionaryWriter &operator=(const DictionaryWriter &) = delete;

    // Writes the text and CR LF. Text that would not read back as it is throws
    // DictionaryError (see SaveRules::lineOffence()): CR, LF, Ctrl-Z or a character that
    // Windows-1250 cannot hold; so does text longer than maxLineLength, which no reader would take.
    void writeLine(QStringView text);

    // A block: the language name, its words one a line, and the terminator.
    void writeBlock(QStringView language, const QStringList &words);

    // Lines as they are, encoded and checked before (see SaveRules), each ended by CR LF.
    void writeRaw(QByteArrayView bytes);

    void close();

private:
    FileSystem::SaveFile m_file;
};
