#pragma once

class QWidget;

namespace Platform {

enum class TitleButtons { CloseAndMinimize, None };

// Gives a top-level form a fixed single border at its designed client size, the title bar
// buttons asked for, its designed screen position (the form's "designedPosition" property),
// the pixel sizes of its fonts (the "pixelSize" property of the form or of a control) and the
// button-face background.
void setupFixedWindow(QWidget *window, TitleButtons buttons);

} // namespace Platform
