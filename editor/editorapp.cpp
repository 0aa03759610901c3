#include "editor/editorapp.h"

#include "platform/application.h"

#include <csignal>

namespace EditorApp {

QString title()
{
    return QStringLiteral("Memorka 2.0 [Editor slovníků]");
}

void initialise()
{
    Platform::setProgramTitle(title());
    Platform::installFontSubstitutions();
#ifdef SIGXFSZ
    // Past a file size limit the system ends the program in the middle of a save; ignored,
    // the write fails with EFBIG instead, and the save reports it and keeps the old file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace EditorApp
