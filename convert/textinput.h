#pragma once

#include "convert/linecount.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>

#include <memory>

namespace Convert {

// An input file's bytes, uncompressed when the file is gzip, read through the programs' file
// layer (system/filesystem.h: which files are read, names as the system takes them, the
// system's error texts). A file that the layer refuses or cannot open, and an empty one,
// throw AppError.
std::unique_ptr<QIODevice> openInput(const QString &path);

// Whether a read of a device of openInput() failed; its errorString() is then the text for
// the user.
bool readFailed(const QIODevice &device);

// Reads what the device holds into `buffer`, up to its size; throws AppError on a failure.
qint64 readSome(QIODevice &device, QByteArray &buffer);
// The same into `data`, up to `size` bytes.
qint64 readSome(QIODevice &device, char *data, qint64 size);

// Reads the rest of what the device holds and drops it, so that a damaged end (a gzip file cut
// short of its trailer, or with bytes after it) is found; throws AppError on a failure.
void readToEnd(QIODevice &device);

enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1250 };

// A byte-order mark decides; without one, a text that is valid UTF-8 throughout is UTF-8
// (plain ASCII too), anything else Windows-1250.
Encoding encodingOf(QByteArrayView start, bool validUtf8);

// Whether the bytes given to a stateful UTF-8 decoder end inside a character, which the
// decoder keeps back; the decoder is of no further use.
bool endsCut(QStringDecoder &decoder);

// The text of `bytes` before the first sequence that is no UTF-8 character.
QString soundUtf8(QByteArrayView bytes, QStringConverter::Flags flags);

// The text of an input file, decoded a piece at a time in its encoding (see encodingOf);
// without a byte-order mark the file is read once to check it for UTF-8 first, so that a
// large file is never in memory whole. A byte-order mark is not part of the text. Bytes
// that are no character of the encoding (stray bytes in UTF-8, a character cut off at the
// end, an odd byte in UTF-16) throw AppError with their line and character, counted as the
// CSV parser counts lines; none becomes U+FFFD.
class TextInput
{
public:
    explicit TextInput(const QString &path);

    // The next piece of text; false at the end.
    bool read(QString &piece);

private:
    // The text decoded so far ends with `piece`.
    void advance(QStringView piece);
    [[noreturn]] void failDamaged() const;
    [[noreturn]] void failDamagedUtf8();
    void keepTail();

    std::unique_ptr<QIODevice> m_device;
    Encoding m_encoding = Encoding::Utf8;
    std::optional<QStringDecoder> m_decoder; // none for Windows-1250
    QByteArray m_buffer;
    QByteArray m_tail;      // the last three bytes decoded as UTF-8
    qint64 m_decoded = 0;   // bytes handed to the decoder
    LineCount m_lines;      // to where the text decoded so far ends
    qsizetype m_column = 0; // characters of that line so far
};

} // namespace Convert
