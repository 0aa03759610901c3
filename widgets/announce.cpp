#include "widgets/announce.h"

#include "widgets/edition.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <vector>

namespace Widgets {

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

const char *const notifierName = "memorkaNotifier";

// A window's notifier is a notification to a screen reader, named with its text.
QAccessibleInterface *notifierAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("QWidget") ||
        object->objectName() != QLatin1String(notifierName))
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    return new QAccessibleWidget(widget, QAccessible::Notification, widget->accessibleName());
}

// Qt has no announcements before 6.8. In their place a notification appears for a moment,
// which a screen reader reads as it appears (Orca 43 does); it draws nothing, and is gone
// again before anything is drawn.
void sendAnnouncement(QWidget *control, const QString &text)
{
    if (!QAccessible::isActive()) // no screen reader to read it
        return;
    static const bool installed = [] {
        QAccessible::installFactory(notifierAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    QWidget *window = control->window();
    auto *notifier =
        window->findChild<QWidget *>(QLatin1String(notifierName), Qt::FindDirectChildrenOnly);
    if (!notifier) {
        notifier = new QWidget(window);
        notifier->setObjectName(QLatin1String(notifierName));
        notifier->setGeometry(0, 0, 1, 1);
    }
    notifier->setAccessibleName(text);
    notifier->show();
    notifier->hide();
}
#endif

const char *const describedAs = "memorkaDescribedAs";

bool leavesTheWindow(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

QString lastingDescription(const QWidget *control)
{
    return control->property(describedAs).toString();
}

// Only a description that changes is told as changed.
void setDescription(QWidget *control, const QString &text)
{
    if (control->accessibleDescription() != text)
        control->setAccessibleDescription(text);
}

// Puts an announcement in the place of a control's own description until the focus moves
// on from it in its window, then gives the description back. Given back while the focus
// stays, it would be told as changed and said once more.
class DescriptionKeeper : public QObject
{
    Q_OBJECT

public:
    explicit DescriptionKeeper(QObject *parent)
        : QObject(parent)
    {}

    void keep(QWidget *control, const QString &text)
    {
        watch(control);
        m_text = text;
        // From empty, so that the change is told also when the same text comes again.
        control->setAccessibleDescription(QString());
        control->setAccessibleDescription(text);
    }

    // The text kept at the control, if it keeps one.
    std::optional<QString> kept(const QWidget *control) const
    {
        return m_control == control ? std::optional(m_text) : std::nullopt;
    }

    bool holds(const QWidget *control) const { return m_control == control; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Another window (a message box) leaves the text in place: it is still true when
        // the focus comes back.
        if (event->type() == QEvent::FocusOut && watched == m_control &&
            !leavesTheWindow(static_cast<QFocusEvent *>(event)->reason()))
            restore();
        return false;
    }

private:
    void watch(QWidget *control)
    {
        if (m_control == control)
            return;
        restore();
        m_control = control;
        control->installEventFilter(this);
    }

    void restore()
    {
        if (!m_control)
            return;
        m_control->removeEventFilter(this);
        setDescription(m_control, lastingDescription(m_control));
        m_control = nullptr;
    }

    QPointer<QWidget> m_control;
    QString m_text;
};

// One for each window, which owns it.
DescriptionKeeper &keeper(QWidget *control)
{
    QWidget *window = control->window();
    auto *found = window->findChild<DescriptionKeeper *>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new DescriptionKeeper(window);
}

// Describes its control anew as the focus reaches it, before the focus is told: the texts
// of its parts, after an announcement kept there; and takes them away as the focus leaves.
class FocusDescriber : public QObject
{
    Q_OBJECT

public:
    explicit FocusDescriber(QWidget *control)
        : QObject(control)
    {
        control->installEventFilter(this);
    }

    static FocusDescriber &of(QWidget *control)
    {
        auto *found = control->findChild<FocusDescriber *>(QString(), Qt::FindDirectChildrenOnly);
        return found ? *found : *new FocusDescriber(control);
    }

    void add(std::function<QString()> part) { m_parts.push_back(std::move(part)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *control = static_cast<QWidget *>(watched);
        // Worked out for this visit only: by the next, it may be out of date.
        if (event->type() == QEvent::FocusOut &&
            !leavesTheWindow(static_cast<QFocusEvent *>(event)->reason()))
            describe(control, QString());
        if (event->type() != QEvent::FocusIn)
            return false;
        QStringList texts;
        for (const auto &part : m_parts) {
            const QString text = part();
            if (!text.isEmpty())
                texts.append(text);
        }
        const QString lasting = texts.join(QStringLiteral(". "));
        describe(control, lasting);
        const std::optional<QString> kept = keeper(control).kept(control);
        if (kept && !lasting.isEmpty())
            setDescription(control, QStringList{*kept, lasting}.join(QStringLiteral(". ")));
        return false;
    }

private:
    std::vector<std::function<QString()>> m_parts;
};

// Where the focus is yet to come, the control's description, read with the control as the
// focus reaches it and again whenever the screen reader is asked where it is; it goes as
// the focus moves on. Where the focus is already, an announcement; before Qt 6.8 the text
// is the description too, for the screen reader asked where it is (Qt 6.4 tells no new
// description, so it is not said twice).
void tellScreenReader(QWidget *control, const QString &text)
{
    const bool focused = control->window()->focusWidget() == control;
    if (!focused || !hasAnnouncements)
        keeper(control).keep(control, text);
    if (focused) {
        sendAnnouncement(control, text);
        Edition::announceOnPage(text);
    }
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

// Where Tab goes from `control` in its window, as the focus goes when the control is disabled.
QWidget *nextFocus(QWidget *control)
{
    QWidget *window = control->window();
    for (QWidget *widget = control->nextInFocusChain(); widget && widget != control;
         widget = widget->nextInFocusChain()) {
        if (widget->window() == window && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isEnabled() && widget->isVisibleTo(window) && !widget->focusProxy())
            return widget;
    }
    return nullptr;
}
} // namespace

void focusAndAnnounce(QWidget *control, const QString &text)
{
    // Before the focus arrives, so that the control is read with it; where it is there
    // already, an announcement.
    sink()(control, text);
    control->setFocus();
}

void announce(QWidget *widget, const QString &text)
{
    sink()(focusedControl(widget), text);
}

void disableAndAnnounce(QWidget *control, const QString &text)
{
    QWidget *next = control->window()->focusWidget() == control ? nextFocus(control) : nullptr;
    if (!hasAnnouncements && next) {
        // Before the focus arrives there.
        sink()(next, text);
        control->setEnabled(false);
        return;
    }
    control->setEnabled(false);
    announce(control, text);
}

void describe(QWidget *control, const QString &text)
{
    control->setProperty(describedAs, text);
    if (!keeper(control).holds(control))
        setDescription(control, text);
}

void describeOnFocus(QWidget *control, std::function<QString()> text)
{
    FocusDescriber::of(control).add(std::move(text));
}

AnnouncementSink setAnnouncementSink(AnnouncementSink newSink)
{
    AnnouncementSink previous = std::move(sink());
    sink() = newSink ? std::move(newSink) : AnnouncementSink(tellScreenReader);
    return previous;
}

} // namespace Widgets

#include "announce.moc"
