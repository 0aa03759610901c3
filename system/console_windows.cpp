#include "system/console.h"

#include <QFile>
#include <QStringDecoder>

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace Console {

namespace {

// The text of the UTF-8 bytes written to it, put into the console with WriteConsoleW. The
// decoder keeps a character that a write cuts in two for the next one.
class WideConsole : public QIODevice
{
public:
    explicit WideConsole(HANDLE console)
        : m_console(console)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 size) override
    {
        const QString text = m_decoder.decode(QByteArrayView(data, size));
        auto characters = reinterpret_cast<const wchar_t *>(text.utf16());
        qsizetype left = text.size();
        while (left > 0) {
            DWORD written = 0;
            const auto chunk = static_cast<DWORD>(std::min<qsizetype>(left, 16384));
            if (!WriteConsoleW(m_console, characters, chunk, &written, nullptr) || written == 0)
                return -1;
            characters += written;
            left -= written;
        }
        return size;
    }

private:
    HANDLE m_console;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
};

} // namespace

std::unique_ptr<QIODevice> open(Stream stream)
{
    const HANDLE handle =
        GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode))
        return std::make_unique<WideConsole>(handle);
    auto file = std::make_unique<QFile>();
    file->open(stream == Stream::Output ? stdout : stderr, QIODevice::WriteOnly);
    return file;
}

} // namespace Console
