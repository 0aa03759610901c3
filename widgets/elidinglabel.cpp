/*
 * Draws a label's text shortened when it is too wide. Painting and the tool tip both ask
 * isElided() afresh, so they follow the current text, font and width without stored state.
 */
#include "widgets/elidinglabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace Widgets {

bool ElidingLabel::isElided() const
{
    // A text exactly as wide as the room still fits: 100 pixels in 100 is drawn whole, 101 is not.
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

void ElidingLabel::paintEvent(QPaintEvent *event)
{
    if (!isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // QLabel's own painting is skipped on this path, so the frame has to be drawn here.
    drawFrame(&painter);
    const QRect room = contentsRect();
    const QString shortened = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shortened,
                          foregroundRole());
}

bool ElidingLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (isElided())
            QToolTip::showText(help->globalPos(), text(), this, rect());
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

} // namespace Widgets
