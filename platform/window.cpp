#include "platform/window.h"

#include <QFont>
#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPoint>
#include <QVariant>
#include <QWidget>

namespace Platform {

namespace {
// Designer keeps font sizes in points only, so the forms give theirs in pixels as the
// "pixelSize" property of the window or of a control. The window comes before its controls,
// which inherit its size unless they have their own; what a control's form sets (family,
// bold) stays its own.
void applyPixelSizes(QWidget *window)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        const QVariant pixelSize = widget->property("pixelSize");
        if (!pixelSize.isValid())
            continue;
        QFont font = widget->font();
        font.setPixelSize(pixelSize.toInt());
        widget->setFont(font);
    }
}
} // namespace

void setupFixedWindow(QWidget *window, TitleButtons buttons)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (buttons == TitleButtons::CloseAndMinimize)
        flags |= Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    window->setWindowFlags(flags);
    window->setFixedSize(window->size());

    const QVariant position = window->property("designedPosition");
    if (position.isValid())
        window->move(position.toPoint());

    applyPixelSizes(window);

    // Labels size themselves to their text, in the fonts that the machine has.
    window->ensurePolished();
    for (QLabel *label : window->findChildren<QLabel *>()) {
        label->ensurePolished();
        label->adjustSize();
    }

    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
}

} // namespace Platform
