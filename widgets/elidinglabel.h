#pragma once

#include <QLabel>

namespace Widgets {

// A label that keeps its whole text but never grows past its maximum width, the room the
// form gives it: a text too long for that room is drawn shortened with "…" and shows
// itself whole as the tool tip.
class ElidingLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // The text does not fit the label's width and is drawn shortened.
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
};

} // namespace Widgets
