#pragma once

#include <QString>

namespace Widgets {

// The windowed programs.
enum class Program { Trainer, Editor };

// The title that captions every message box of the program.
QString titleOf(Program program);

// What start-up sets before the windows are created: the program's title, the font
// substitutions and, in the editor, which writes dictionaries, the handling of signals.
void startProgram(Program program);

} // namespace Widgets
