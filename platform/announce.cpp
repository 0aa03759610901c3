#include "platform/announce.h"

#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace Platform {

namespace {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
constexpr bool hasAnnouncements = true;

void sendAnnouncement(QWidget *control, const QString &text)
{
    QAccessibleAnnouncementEvent event(control, text);
    QAccessible::updateAccessibility(&event);
}
#else
constexpr bool hasAnnouncements = false;

void sendAnnouncement(QWidget *, const QString &) {}
#endif

bool leavesTheWindow(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// Removes an announcement kept as a control's description when the focus moves on from it
// in its window.
class DescriptionKeeper : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void keep(QWidget *control, const QString &text)
    {
        if (m_control && m_control != control)
            m_control->setAccessibleDescription(QString());
        if (m_control != control) {
            m_control = control;
            control->installEventFilter(this);
        }
        // From empty, so that the change is told also when the same text comes again.
        control->setAccessibleDescription(QString());
        control->setAccessibleDescription(text);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Another window (a message box) leaves the text in place: it is still true when
        // the focus comes back.
        if (event->type() == QEvent::FocusOut && watched == m_control &&
            !leavesTheWindow(static_cast<QFocusEvent *>(event)->reason())) {
            m_control->removeEventFilter(this);
            m_control->setAccessibleDescription(QString());
            m_control = nullptr;
        }
        return false;
    }

private:
    QPointer<QWidget> m_control;
};

// One for each window, which owns it.
DescriptionKeeper &keeper(QWidget *control)
{
    QWidget *window = control->window();
    auto *found = window->findChild<DescriptionKeeper *>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new DescriptionKeeper(window);
}

void tellScreenReader(QWidget *control, const QString &text)
{
    if (hasAnnouncements)
        sendAnnouncement(control, text);
    else
        keeper(control).keep(control, text);
}

AnnouncementSink &sink()
{
    static AnnouncementSink value = tellScreenReader;
    return value;
}

QWidget *focusedControl(QWidget *widget)
{
    QWidget *window = widget->window();
    return window->focusWidget() ? window->focusWidget() : window;
}
} // namespace

void focusAndAnnounce(QWidget *control, const QString &text)
{
    if (hasAnnouncements) {
        // After the focus, which would cut the announcement short.
        control->setFocus();
        sink()(control, text);
        return;
    }
    // Before the focus arrives, so that the control is read with it.
    sink()(control, text);
    control->setFocus();
}

void announce(QWidget *widget, const QString &text)
{
    sink()(focusedControl(widget), text);
}

AnnouncementSink setAnnouncementSink(AnnouncementSink newSink)
{
    AnnouncementSink previous = std::move(sink());
    sink() = newSink ? std::move(newSink) : AnnouncementSink(tellScreenReader);
    return previous;
}

} // namespace Platform

#include "announce.moc"
