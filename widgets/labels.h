#pragma once

#include <QColor>
#include <QString>

class QLabel;

namespace Widgets {

// Sets a label's text; the label sizes itself to it. Texts show as typed, never as markup.
void setCaption(QLabel *label, const QString &text);

// A counter label keeps its count as decimal text and nothing else.
int counterValue(const QLabel *label);
void setCounter(QLabel *label, int value);
void incrementCounter(QLabel *label);

// The label's text in `colour`, made lighter in its own hue where the background behind the
// label is dark, so that it stays readable there.
void setFontColour(QLabel *label, const QColor &colour);

} // namespace Widgets
