#include "editor/editorapp.h"

#include "common/filesystem.h"
#include "platform/application.h"

namespace EditorApp {

QString title()
{
    return QStringLiteral("Memorka 2.0 [Editor slovníků]");
}

void initialise()
{
    Platform::setProgramTitle(title());
    Platform::installFontSubstitutions();
    FileSystem::prepareProcess();
}

} // namespace EditorApp
