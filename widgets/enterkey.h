#pragma once

class QKeyEvent;
class QObject;

namespace Widgets {

// What a press of Enter or of the keypad's Enter does on the object it is meant for: true
// when the handler has taken it, and the object does not get it.
using EnterHandler = bool (*)(QObject *watched, const QKeyEvent &enter);

// An event filter, a child of `parent`, that hands every press of either Enter key, with any
// modifiers, on the objects it is installed on to `handler`; all other events pass.
QObject *newEnterFilter(QObject *parent, EnterHandler handler);

} // namespace Widgets
