#include "widgets/groupboxframe.h"

#include <QApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace Widgets {

namespace {

// The longest length from `start` whose device pixels, as a style rounds the start and the
// length each on its own (Qt's qDrawShadeRect), end within those of the box, which reach to
// start + length rounded: at 125 % a frame 7 pixels down in a box of 177 would otherwise draw
// its last line one device pixel below the box, where nothing shows it.
int lengthWithin(int start, int length, qreal ratio)
{
    const int end = qRound(ratio * (start + length));
    while (length > 0 && qRound(ratio * start) + qRound(ratio * length) > end)
        --length;
    return length;
}

QRect fittedWithin(QRect rect, qreal ratio)
{
    rect.setWidth(lengthWithin(rect.x(), rect.width(), ratio));
    rect.setHeight(lengthWithin(rect.y(), rect.height(), ratio));
    return rect;
}

class GroupBoxFrameStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override
    {
        const qreal ratio = painter->device()->devicePixelRatio();
        if (element != PE_FrameGroupBox || ratio == 1.0) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // Copies of the option's own type: QStyleOption has no virtual destructor.
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
            QStyleOptionFrame fitted(*frame);
            fitted.rect = fittedWithin(frame->rect, ratio);
            QProxyStyle::drawPrimitive(element, &fitted, painter, widget);
        } else {
            QStyleOption fitted(*option);
            fitted.rect = fittedWithin(option->rect, ratio);
            QProxyStyle::drawPrimitive(element, &fitted, painter, widget);
        }
    }
};

} // namespace

void keepGroupBoxFramesClosed()
{
    QStyle *current = QApplication::style();
    if (dynamic_cast<GroupBoxFrameStyle *>(current))
        return;
    // The style the application has (the system's, or one asked for by -style or
    // QT_STYLE_OVERRIDE), made anew for the proxy to own.
    QApplication::setStyle(new GroupBoxFrameStyle(QStyleFactory::create(current->name())));
}

} // namespace Widgets
