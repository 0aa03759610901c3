#pragma once

#include <QGuiApplication>

namespace Widgets {

// Shows the wait cursor over the program's windows while it lives, for work that makes the
// user wait; the cursor comes back however the work ends, an error included.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor()
    {
        try {
            QGuiApplication::restoreOverrideCursor();
        } catch (...) {
            // Out of memory: the cursor stays as it is, and nothing leaves a destructor.
        }
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace Widgets
