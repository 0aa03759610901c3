/*
 * Handles close requests: the main form ends the program, the secondary form obeys only closes the
 * program makes.
 */
#include "platform/forms.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace Platform {

void MainForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    QCoreApplication::quit();
}

void SecondaryForm::closeEvent(QCloseEvent *event)
{
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}

} // namespace Platform
