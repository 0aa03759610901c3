#include "widgets/labels.h"

#include "system/apperror.h"
#include "widgets/contrast.h"

#include <QLabel>
#include <QPalette>

namespace Widgets {

void setCaption(QLabel *label, const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->adjustSize();
}

int counterValue(const QLabel *label)
{
    bool ok = false;
    const int value = label->text().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(label->text()));
    return value;
}

void setCounter(QLabel *label, int value)
{
    setCaption(label, QString::number(value));
}

void incrementCounter(QLabel *label)
{
    setCounter(label, counterValue(label) + 1);
}

namespace {
// What shows behind a label: the background of the nearest widget up to its window that
// paints one.
QColor backgroundBehind(const QWidget *widget)
{
    while (!widget->isWindow() && !widget->autoFillBackground())
        widget = widget->parentWidget();
    return widget->palette().color(widget->backgroundRole());
}
} // namespace

void setFontColour(QLabel *label, const QColor &wanted)
{
    const QColor colour = readableOn(wanted, backgroundBehind(label));
    // A label often keeps its colour from one answer to the next.
    if (label->palette().color(QPalette::WindowText) == colour)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace Widgets
