#include "platform/labels.h"

#include "common/apperror.h"

#include <QLabel>

namespace Platform {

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

void setFontColour(QLabel *label, const QColor &colour)
{
    // The forms style their fonts with style sheets, which would override a palette.
    // Restyling a widget is costly, and a label often keeps its colour from one answer to
    // the next.
    const QString styleSheet = QStringLiteral("color: %1;").arg(colour.name());
    if (label->styleSheet() != styleSheet)
        label->setStyleSheet(styleSheet);
}

} // namespace Platform
