#pragma once

#include <QIODevice>

#include <memory>

// Reads a gzip file (one member or several after each other) as the bytes it holds, a
// buffer at a time, so that a large file never is in memory whole. A damaged or cut file
// ends the reading with an error (failed(), errorString()).
class GzipDevice : public QIODevice
{
public:
    // Takes an open source positioned at the gzip header.
    explicit GzipDevice(std::unique_ptr<QIODevice> source);
    ~GzipDevice() override;

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    bool failed() const { return m_failed; }

    // The bytes that start a gzip file.
    static bool hasGzipMagic(QByteArrayView start);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 fail(const QString &reason);

    struct Stream;
    std::unique_ptr<QIODevice> m_source;
    std::unique_ptr<Stream> m_stream;
    QByteArray m_input;
    bool m_ended = false;
    bool m_failed = false;
};
