#include "editor/editorapp.h"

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
}

} // namespace EditorApp
