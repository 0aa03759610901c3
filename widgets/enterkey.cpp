/*
 * Turns a plain function into an event filter: its result becomes the filter's, so true stops the
 * key press and false lets it go on to the watched object.
 */
#include "widgets/enterkey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace Widgets {

namespace {
class EnterFilter : public QObject
{
public:
    EnterFilter(QObject *parent, EnterHandler handler)
        : QObject(parent)
        , m_handler(handler)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        return m_handler(watched, *key);
    }

private:
    EnterHandler m_handler;
};
} // namespace

QObject *newEnterFilter(QObject *parent, EnterHandler handler)
{
    // The parent deletes the filter; one filter can serve many objects, since the handler is told
    // which.
    return new EnterFilter(parent, handler);
}

} // namespace Widgets
