/*
 * Boxes and continuations finish before their calls return; fonts and forms need nothing here.
 */
#include "widgets/edition.h"

#include <QMessageBox>

namespace Widgets::Edition {

Qt::WindowType formKind()
{
    return Qt::Window;
}

void addShippedFonts() {}

void showModal(std::unique_ptr<QMessageBox> box)
{
    box->exec();
}

void followForm(QWidget *) {}

void afterKeeping(const QStringList &, std::function<void()> then)
{
    // Runs unguarded: an exception from `then` reaches the caller.
    then();
}

} // namespace Widgets::Edition
