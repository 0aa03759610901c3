// What the file operations of every system share.
#include "system/filesystem.h"

#include "system/fileerror.h"

// The fuzzer's build makes the chunks small, so that short inputs already cross their ends.
#ifndef MEMORKA_FILE_CHUNK
#define MEMORKA_FILE_CHUNK (64 * 1024)
#endif

namespace FileSystem {

qsizetype chunkSize()
{
    return MEMORKA_FILE_CHUNK;
}

const QString &nameablePath(const QString &path)
{
    if (path.contains(QChar(u'\0')) || !path.isValidUtf16())
        throw FileError::invalidFilename();
    return path;
}

QString decodeArgument(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const auto lead = uchar(bytes[at]);
        const qsizetype length = lead < 0x80   ? 1
                                 : lead < 0xc2 ? 0
                                 : lead < 0xe0 ? 2
                                 : lead < 0xf0 ? 3
                                 : lead < 0xf5 ? 4
                                               : 0;
        // A sequence is a character when it comes back as itself: an overlong form, a
        // surrogate or a cut sequence becomes U+FFFD.
        const QByteArrayView sequence = bytes.sliced(at, qMin(length, bytes.size() - at));
        const QString character = QString::fromUtf8(sequence);
        if (length > 0 && sequence.size() == length && character.toUtf8() == sequence) {
            text += character;
            at += length;
        } else {
            text += QChar(char16_t(0xdc00 + lead));
            ++at;
        }
    }
    return text;
}

SaveFile::SaveFile(const QString &path)
    : m_file(path)
{}

void SaveFile::write(QByteArrayView bytes)
{
    m_buffer += bytes;
    if (m_buffer.size() >= chunkSize())
        flush();
}

void SaveFile::flush()
{
    if (m_buffer.isEmpty())
        return;
    m_file.write(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
}

void SaveFile::commit()
{
    flush();
    m_file.commit();
}

} // namespace FileSystem
