#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Widgets {

// What a screen reader says of a change that a sighted user sees at a glance, without the
// focus going anywhere it would not go anyway. Where Qt has announcements (6.8 on), they
// carry the text. Before that, the text is the description of the control with the focus,
// which a screen reader reads with the control as the focus reaches it; it is removed
// again as the focus moves on in the window, so that it is never read out of date.

// Gives `control` the focus and has the text said with it.
void focusAndAnnounce(QWidget *control, const QString &text);

// Has the text said where the focus is in the window of `widget`.
void announce(QWidget *widget, const QString &text);

// Disables `control` and has the text said where the focus then is: with the control that
// the focus passes on to, where `control` had it.
void disableAndAnnounce(QWidget *control, const QString &text);

// What the control stands for beyond its name, for as long as it holds (an empty text
// ends it): its description, read whenever the focus reaches it or the screen reader is
// asked where it is. After an announcement at the control it is not said again while the
// focus stays there.
void describe(QWidget *control, const QString &text);

// A part of the description of `control`, worked out anew each time the focus reaches it;
// the parts follow each other in the order given, after an announcement kept there.
void describeOnFocus(QWidget *control, std::function<QString()> text);

// Where the texts go, with the control they are told at. By default to the screen reader as
// above; tests put a recorder here.
using AnnouncementSink = std::function<void(QWidget *control, const QString &text)>;
AnnouncementSink setAnnouncementSink(AnnouncementSink sink);

} // namespace Widgets
