/*
 * Supplies the editor's caption and registers that same text at start-up, ahead of font
 * substitutions and process preparation.
 */
#include "editor/editorapp.h"

#include "system/filesystem.h"
#include "widgets/application.h"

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
