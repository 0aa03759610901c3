/*
 * Turns a laid-out form into a fixed-size window in one call. Callers show the window afterwards,
 * since setWindowFlags hides one that is visible.
 */
#include "platform/window.h"

#include <QLabel>
#include <QPalette>
#include <QPoint>
#include <QVariant>
#include <QWidget>

namespace Platform {

void setupFixedWindow(QWidget *window, TitleButtons buttons)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (buttons == TitleButtons::CloseAndMinimize)
        flags |= Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    window->setWindowFlags(flags);
    // The current size becomes both minimum and maximum, so the form must already have its
    // designed size.
    window->setFixedSize(window->size());

    const QVariant position = window->property("designedPosition");
    if (position.isValid())
        window->move(position.toPoint());

    // Labels size themselves to their text, in the fonts that the machine has.
    window->ensurePolished();
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // Polishing applies the style sheet's font; without it adjustSize could measure the text
        // in another one.
        label->ensurePolished();
        label->adjustSize();
    }

    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
}

} // namespace Platform
