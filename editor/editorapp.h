#pragma once

#include <QString>

namespace EditorApp {

// Captions every message box of the editor.
QString title();

// What start-up sets before the windows are created, the handling of signals included.
void initialise();

} // namespace EditorApp
