#pragma once

#include <QWidget>

class QCloseEvent;

namespace Widgets {

// A program's main window: closing it ends the program, whatever other window is open.
// Screen readers see it, as every window of the programs, as a frame with its title.
class MainForm : public QWidget
{
    Q_OBJECT

public:
    explicit MainForm(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
};

// A window without a close button, left only through its own buttons. A close request of
// the window system leaves it open; the program's own end (a close that the window system
// did not send) closes it, since quitting asks every window to close.
class SecondaryForm : public QWidget
{
    Q_OBJECT

public:
    explicit SecondaryForm(QWidget *parent = nullptr);

    // Shows the window in front of the others and gives `first` the focus, so that a
    // screen reader says the window and the control where typing begins.
    void present(QWidget *first);

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace Widgets
