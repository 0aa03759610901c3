/*
 * Inflates gzip data from another device as it is read. Each read goes on from the zlib state and
 * the input left by the one before, and takes more from the source only when that input is used
 * up. A failure is final: later reads give -1 at once.
 */
#include "convert/gzipdevice.h"

#include "convert/convertertexts.h"

#include <zlib.h>

namespace {
constexpr qint64 inputChunk = 64 * 1024;
}

struct GzipDevice::Stream
{
    // Zeroed because inflateInit2() reads the allocator and input fields; null allocators choose
    // zlib's own.
    z_stream z{};
    bool memberOpen = false; // inside a member: its end has not been reached
};

GzipDevice::GzipDevice(std::unique_ptr<QIODevice> source)
    : m_source(std::move(source))
    , m_stream(std::make_unique<Stream>())
{
    // 16 + window bits: a gzip header and trailer, whose checksum zlib verifies.
    if (inflateInit2(&m_stream->z, 16 + MAX_WBITS) != Z_OK)
        qFatal("zlib cannot start inflating");
    open(QIODevice::ReadOnly);
}

GzipDevice::~GzipDevice()
{
    inflateEnd(&m_stream->z);
}

bool GzipDevice::hasGzipMagic(QByteArrayView start)
{
    return start.size() >= 2 && uchar(start[0]) == 0x1f && uchar(start[1]) == 0x8b;
}

bool GzipDevice::atEnd() const
{
    // Bytes that QIODevice has buffered still count as unread, even after the source has ended or
    // failed.
    return (m_ended || m_failed) && QIODevice::bytesAvailable() == 0;
}

qint64 GzipDevice::fail(const QString &reason)
{
    m_failed = true;
    setErrorString(ConvertTexts::badGzip(reason));
    return -1;
}

qint64 GzipDevice::readData(char *data, qint64 maxSize)
{
    if (m_failed)
        return -1;
    // QIODevice asks for nothing at times; inflate() would take that for a stuck stream.
    if (maxSize <= 0)
        return 0;
    z_stream &z = m_stream->z;
    qint64 produced = 0;
    // A round may give no bytes, as when the input held only part of a header, so the loop goes on
    // until some come or the data ends.
    while (produced == 0 && !m_ended) {
        if (z.avail_in == 0) {
            // Overwriting the buffer is allowed only here, with avail_in at 0: until then next_in
            // points into it.
            m_input.resize(inputChunk);
            const qint64 count = m_source->read(m_input.data(), inputChunk);
            if (count < 0)
                return fail(m_source->errorString());
            m_input.resize(count);
            z.next_in = reinterpret_cast<Bytef *>(m_input.data());
            z.avail_in = uInt(count);
            if (count == 0) {
                if (m_stream->memberOpen)
                    return fail(QStringLiteral("soubor je useknutý"));
                m_ended = true;
                break;
            }
        }
        // Checked after the refill, so that a source ending between members is a normal end. The
        // reset keeps next_in and avail_in: bytes left after one member are read as the next one's
        // header.
        if (!m_stream->memberOpen) {
            // Another member follows the last one, or the first begins.
            if (inflateReset(&z) != Z_OK)
                return fail(QStringLiteral("zlib"));
            m_stream->memberOpen = true;
        }
        z.next_out = reinterpret_cast<Bytef *>(data);
        // avail_out is a 32-bit count on common platforms, so a huge request is answered in part.
        z.avail_out = uInt(qMin<qint64>(maxSize, 1 << 30));
        const int status = inflate(&z, Z_NO_FLUSH);
        produced = qint64(reinterpret_cast<char *>(z.next_out) - data);
        if (status == Z_STREAM_END)
            m_stream->memberOpen = false;
        else if (status == Z_BUF_ERROR && produced == 0 && z.avail_in == 0)
            continue; // needs more input
        else if (status != Z_OK)
            return fail(QString::fromLatin1(z.msg ? z.msg : "inflate"));
    }
    return produced;
}
