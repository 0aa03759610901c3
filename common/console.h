#pragma once

// While it lives, text that a console program writes in UTF-8 shows as such in the console
// it runs in: the Windows console shows bytes in its own code page (852 for Czech) unless
// told otherwise, and is told back when the program ends. Output to a file or a pipe stays
// UTF-8 bytes as they are; POSIX terminals need nothing.
class Utf8Console
{
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console &) = delete;
    Utf8Console &operator=(const Utf8Console &) = delete;

private:
    unsigned m_previousCodePage = 0; // 0: not changed
};
