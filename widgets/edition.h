#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

// What the programs do differently in the desktop edition (edition_desktop.cpp: Linux,
// Windows) and in the web edition, in the browser (edition_browser.cpp), chosen by the build.
namespace Widgets::Edition {

// The kind of top-level window the forms are: a plain window on the desktop; in the browser,
// whose Qt shows a plain window full-screen, a dialog, which it shows at its own size and
// place with its title bar, as a desktop would.
Qt::WindowType formKind();

// Makes the fonts that ship with the programs known to Qt. The desktop has its own fonts;
// the browser gives Qt none, so the web edition brings those the forms ask for.
void addShippedFonts();

// Shows a message or error box modally, one at a time: on the desktop in a loop of its
// own until it is closed; in the browser, which has no such loop, at once without waiting,
// and a box asked for while one is open after it is closed. The box is deleted once closed.
void showModal(std::unique_ptr<QMessageBox> box);

// Follows a form (set up by setupFixedWindow) through the page it is shown in. In the
// browser, whose page scales the screen to fit another viewport (a turned phone, a zoom), the
// form keeps wholly on the screen, moved just enough; the page learns when the program's
// last window is closed, and whether leaving would lose what a second form holds (a drill,
// a dictionary being edited). On the desktop the window system does all of that.
void followForm(QWidget *form);

// Runs `then` once the files at `paths` (just written) are kept for the next start: at
// once on the desktop, where they are on the disk; in the browser, where the files are in
// memory, once they are written to the browser's storage, and instead of `then` the error
// box if that fails. On the desktop `then` runs in the caller, in the browser later, guarded
// (runGuarded).
void afterKeeping(const QStringList &paths, std::function<void()> then);

} // namespace Widgets::Edition
