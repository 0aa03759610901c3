// What the browser tests (tests/web) read of the windows, Module.memorkaWindows(): the web
// edition's test probe, apart from the edition's behaviour (edition_browser.cpp). Linked
// whole into the programs (widgets/CMakeLists.txt), as nothing calls it from C++.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <emscripten/bind.h>

#include <string>

namespace {

// A widget's text as the user reads it.
QString shownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
        return memo->toPlainText();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    return {};
}

QJsonObject described(const QWidget *widget)
{
    const QRect rect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    QJsonObject object{
        {QStringLiteral("name"), widget->objectName()},
        {QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className())},
        {QStringLiteral("text"), shownText(widget)},
        {QStringLiteral("enabled"), widget->isEnabled()},
        {QStringLiteral("focus"), widget->hasFocus()},
        {QStringLiteral("x"), rect.x()},
        {QStringLiteral("y"), rect.y()},
        {QStringLiteral("width"), rect.width()},
        {QStringLiteral("height"), rect.height()}};
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget)) {
        QJsonArray items;
        const QAbstractItemModel *model = view->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            items.append(model->index(row, 0).data().toString());
        object.insert(QStringLiteral("items"), items);
    }
    return object;
}

// The shown windows and their shown controls, with their texts, states and places on the
// page, as JSON: what the browser tests read of the windows (tests/web).
std::string shownWindows()
{
    QJsonArray windows;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QJsonObject object = described(window);
        object.insert(QStringLiteral("title"), window->windowTitle());
        object.insert(QStringLiteral("active"), window->isActiveWindow());
        QJsonArray controls;
        for (const QWidget *control : window->findChildren<QWidget *>()) {
            if (control->isVisibleTo(window) && (!control->objectName().isEmpty() ||
                                                 qobject_cast<const QAbstractButton *>(control)))
                controls.append(described(control));
        }
        object.insert(QStringLiteral("controls"), controls);
        windows.append(object);
    }
    return QJsonDocument(windows).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

EMSCRIPTEN_BINDINGS(memorka_test_probe)
{
    emscripten::function("memorkaWindows", &shownWindows);
}
