#pragma once

#include <QString>

namespace EditorApp {

// Captions every message box of the editor.
QString title();

// What start-up sets before the windows are created.
void initialise();

} // namespace EditorApp
