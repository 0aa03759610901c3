#include "widgets/window.h"

#include "widgets/edition.h"
#include "widgets/enterkey.h"

#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPoint>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace Widgets {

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

// Enter and the keypad's Enter press the focused push button, once a press as Space does.
// Outside a dialog Qt's buttons take only Space; and this makes no button the window's
// default, so Enter in a text field still presses nothing.
bool pressButton(QObject *watched, const QKeyEvent &key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) || key.isAutoRepeat())
        return false;
    static_cast<QPushButton *>(watched)->click();
    return true;
}

// The window with its frame. Before it is first shown the window system has not told the
// frame yet: the style's title bar and border stand in for it.
QSize frameSize(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const QMargins margins = handle ? handle->frameMargins() : QMargins();
    if (!margins.isNull())
        return window->size().grownBy(margins);
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return window->size() + QSize(2 * border, title + 2 * border);
}

// The designed position, moved only as far as it takes for the window to lie in the room of
// the screen that holds that position (or of the window's own screen).
void placeOnScreen(QWidget *window, QPoint designed)
{
    QScreen *screen = QGuiApplication::screenAt(designed);
    if (!screen)
        screen = window->screen();
    window->move(screen ? positionWithin(designed, frameSize(window), screen->availableGeometry())
                        : designed);
}
} // namespace

QPoint positionWithin(QPoint wanted, QSize frame, const QRect &room)
{
    // The right and bottom edges first, then the left and top ones, which keeps the title
    // bar in reach where the window is larger than the room.
    const int x = std::max(room.left(), std::min(wanted.x(), room.right() + 1 - frame.width()));
    const int y = std::max(room.top(), std::min(wanted.y(), room.bottom() + 1 - frame.height()));
    return {x, y};
}

void setupFixedWindow(QWidget *window, TitleButtons buttons)
{
    Qt::WindowFlags flags = Edition::formKind() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (buttons == TitleButtons::CloseAndMinimize)
        flags |= Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    window->setWindowFlags(flags);
    window->setFixedSize(window->size());

    applyPixelSizes(window);

    QObject *enter = newEnterFilter(window, pressButton);
    for (QPushButton *button : window->findChildren<QPushButton *>())
        button->installEventFilter(enter);

    // Labels size themselves to their text, in the fonts that the machine has.
    window->ensurePolished();
    for (QLabel *label : window->findChildren<QLabel *>()) {
        label->ensurePolished();
        label->adjustSize();
    }

    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);

    const QVariant position = window->property("designedPosition");
    if (position.isValid())
        placeOnScreen(window, position.toPoint());
    Edition::followForm(window);
}

} // namespace Widgets
