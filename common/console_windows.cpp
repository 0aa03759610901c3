#include "common/console.h"

#include <windows.h>

namespace {
bool isConsole(DWORD handle)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(handle), &mode) != 0;
}
} // namespace

Utf8Console::Utf8Console()
{
    if (!isConsole(STD_OUTPUT_HANDLE) && !isConsole(STD_ERROR_HANDLE))
        return;
    const UINT codePage = GetConsoleOutputCP();
    if (codePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        m_previousCodePage = codePage;
}

Utf8Console::~Utf8Console()
{
    // The console outlives the program: the shell in it goes on with its own code page.
    if (m_previousCodePage != 0)
        SetConsoleOutputCP(m_previousCodePage);
}
