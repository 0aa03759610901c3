#include "widgets/startup.h"

#include "system/filesystem.h"
#include "widgets/application.h"
#include "widgets/groupboxframe.h"

namespace Widgets {

QString titleOf(Program program)
{
    return program == Program::Trainer ? QStringLiteral("Memorka 2.0")
                                       : QStringLiteral("Memorka 2.0 [Editor slovníků]");
}

void startProgram(Program program)
{
    setProgramTitle(titleOf(program));
    installFontSubstitutions();
    keepGroupBoxFramesClosed();
    if (program == Program::Editor)
        FileSystem::prepareProcess();
}

} // namespace Widgets
