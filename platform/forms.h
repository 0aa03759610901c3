#pragma once

#include <QWidget>

class QCloseEvent;

namespace Platform {

// A program's main window: closing it ends the program, whatever other window is open.
class MainForm : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void closeEvent(QCloseEvent *event) override;
};

// A window without a close button, left only through its own buttons. A close request of
// the window system leaves it open; the program's own end (a close that the window system
// did not send) closes it, since quitting asks every window to close.
class SecondaryForm : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace Platform
