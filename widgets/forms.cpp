#include "widgets/forms.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>

namespace Widgets {

namespace {
// A plain widget made a window is a "filler" to a screen reader, which then finds no
// window title to read; the programs' windows are frames, as a main window is.
QAccessibleInterface *windowAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("Widgets::MainForm") &&
        className != QLatin1String("Widgets::SecondaryForm"))
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window)
                                        : nullptr;
}

void exposeAsFrames()
{
    static const bool installed = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
} // namespace

MainForm::MainForm(QWidget *parent)
    : QWidget(parent)
{
    exposeAsFrames();
}

void MainForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    QCoreApplication::quit();
}

SecondaryForm::SecondaryForm(QWidget *parent)
    : QWidget(parent)
{
    exposeAsFrames();
}

void SecondaryForm::present(QWidget *first)
{
    show();
    raise();
    activateWindow();
    first->setFocus(Qt::OtherFocusReason);
}

void SecondaryForm::closeEvent(QCloseEvent *event)
{
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}

} // namespace Widgets
