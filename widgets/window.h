#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace Widgets {

enum class TitleButtons { CloseAndMinimize, None };

// Gives a top-level form a fixed single border at its designed client size, the title bar
// buttons asked for, its designed screen position (the form's "designedPosition" property),
// the pixel sizes of its fonts (the "pixelSize" property of the form or of a control) and the
// button-face background; Enter presses its focused push button. A window that would not lie
// wholly in the screen's available area at its designed position (a small screen, a large
// scale factor) is moved just enough.
void setupFixedWindow(QWidget *window, TitleButtons buttons);

// Where a window whose frame has the size `frame` lies in `room` as near `wanted` as it can;
// one larger than the room keeps its top left corner, and so its title bar, in it.
QPoint positionWithin(QPoint wanted, QSize frame, const QRect &room);

} // namespace Widgets
