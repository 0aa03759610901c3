// The web edition's side of what a screen reader hears (edition.h): the page's live region
// and the page's text box that the keys reach (packaging/web/page/memorka.js); and the name
// that a link to the trainer's page gives (trainer.html?slovnik=NAME), put into "Název".
#include "widgets/edition.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <string>

namespace Widgets::Edition {

namespace {
// JavaScript, which clang-format would lay out as C++ (and its versions differently).
// clang-format off
EM_JS(void, sayOnPage, (const char *text), {
    if (Module.memorkaSay) Module.memorkaSay(UTF8ToString(text));
});
EM_JS(void, describeKeyBox, (const char *name, const char *description, const char *text), {
    if (Module.memorkaKeyBox) Module.memorkaKeyBox(UTF8ToString(name), UTF8ToString(description),
                                                   UTF8ToString(text));
});
// clang-format on

QString accessibleText(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(kind) : QString();
}

// What the control's kind and state are, in the words a Czech screen reader uses.
QString kindOf(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return {};
    QString kind;
    switch (face->role()) {
    case QAccessible::Button:
        kind = QStringLiteral("tlačítko");
        break;
    case QAccessible::RadioButton:
        kind = face->state().checked ? QStringLiteral("přepínač, vybráno")
                                     : QStringLiteral("přepínač, nevybráno");
        break;
    case QAccessible::EditableText:
        kind = QStringLiteral("textové pole");
        break;
    case QAccessible::List:
        kind = QStringLiteral("seznam");
        break;
    default:
        break;
    }
    if (!kind.isEmpty() && face->state().disabled)
        kind += QStringLiteral(", nedostupné");
    return kind;
}

QString textOf(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->displayText();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
        return memo->toPlainText();
    return {};
}

// The page's text box that the keys reach stands for the control with the focus, described
// as the control is: without the description that an announcement holds back, which the
// page's screen reader would say once more as changed.
void describeForKeys(QWidget *widget)
{
    const QString name = widget ? accessibleText(widget, QAccessible::Name) : QString();
    const QString description =
        widget ? accessibleText(widget, QAccessible::Description) : QString();
    describeKeyBox(name.toUtf8().constData(), description.toUtf8().constData(),
                   textOf(widget).toUtf8().constData());
}

// A field cleared by the program (the answer field after OK) is cleared on the page too.
QMetaObject::Connection &clearing()
{
    static QMetaObject::Connection connection;
    return connection;
}

void focusMoved(QWidget *old, QWidget *now)
{
    QObject::disconnect(clearing());
    describeForKeys(now);
    if (!now)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(now)) {
        clearing() = QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
            if (edit->text().isEmpty())
                describeForKeys(edit);
        });
    }
    QStringList parts;
    // A window of its own is said with its title, as a desktop's reader does; a message box
    // is said as a whole when it is shown.
    QWidget *window = now->window();
    if ((!old || old->window() != window) && !qobject_cast<QMessageBox *>(window) &&
        !window->windowTitle().isEmpty())
        parts.append(window->windowTitle());
    parts.append(accessibleText(now, QAccessible::Name));
    parts.append(kindOf(now));
    parts.append(accessibleText(now, QAccessible::Description));
    parts.removeAll(QString());
    if (!parts.isEmpty())
        announceOnPage(parts.join(QStringLiteral(", ")));
}

// Puts `name` into the first field of the program's window, as if the learner had typed it,
// and says so.
void fillName(const std::string &name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || qobject_cast<QMessageBox *>(window))
            continue;
        for (auto *field : window->findChildren<QLineEdit *>()) {
            if (!field->isEnabled() || !field->isVisibleTo(window))
                continue;
            field->setText(QString::fromStdString(name));
            announceOnPage(accessibleText(field, QAccessible::Name) + u' ' + field->text());
            return;
        }
    }
}
} // namespace

void followForScreenReader()
{
    QObject::connect(qApp, &QApplication::focusChanged, qApp, focusMoved);
}

void announceOnPage(const QString &text)
{
    sayOnPage(text.toUtf8().constData());
    // What the control stands for may have changed with what is said (the next word).
    describeForKeys(QApplication::focusWidget());
}

} // namespace Widgets::Edition

EMSCRIPTEN_BINDINGS(memorka_link)
{
    emscripten::function("memorkaFillName", &Widgets::Edition::fillName);
}
