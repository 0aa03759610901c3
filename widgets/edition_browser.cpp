#include "widgets/edition.h"

#include "system/fileerror.h"
#include "widgets/application.h"
#include "widgets/window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScroller>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Widgets::Edition {

namespace {
// Where the web edition's preloaded files put the fonts (packaging/web/web.cmake).
constexpr char fontFolder[] = "/memorka-shipped/fonts";

// The boxes waiting for the one on screen to be closed, in the order they were asked for.
std::deque<std::unique_ptr<QMessageBox>> &waitingBoxes()
{
    static std::deque<std::unique_ptr<QMessageBox>> boxes;
    return boxes;
}
QPointer<QMessageBox> &openBox()
{
    static QPointer<QMessageBox> box;
    return box;
}

void showNextBox()
{
    auto &waiting = waitingBoxes();
    if (openBox() || waiting.empty())
        return;
    QMessageBox *box = waiting.front().release();
    waiting.pop_front();
    openBox() = box;
    box->setAttribute(Qt::WA_DeleteOnClose);
    // As modal as exec() makes it, without the loop of its own that the browser lacks.
    box->setWindowModality(Qt::ApplicationModal);
    QObject::connect(box, &QDialog::finished, box, [] {
        openBox() = nullptr;
        showNextBox();
    });
    box->show();
}

// What the page's storage script (packaging/web/storage.js) is waiting to report, by number.
std::map<int, std::function<void()>> &waitingForStorage()
{
    static std::map<int, std::function<void()>> waiting;
    return waiting;
}

// Called by the storage script once the files of `id` are kept, or when that failed: then
// `error` names the browser's error (a full storage gives "QuotaExceededError").
void kept(int id, const std::string &error)
{
    auto &waiting = waitingForStorage();
    const auto found = waiting.find(id);
    if (found == waiting.end())
        return;
    const std::function<void()> then = std::move(found->second);
    waiting.erase(found);
    if (error.empty())
        runGuarded(then);
    else
        showError(FileError::fromErrno(error == "QuotaExceededError" ? ENOSPC : EIO).text());
}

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

// The forms that followForm follows.
std::vector<QPointer<QWidget>> &forms()
{
    static std::vector<QPointer<QWidget>> followed;
    return followed;
}

// Whether leaving the page would lose what a form beyond the first (the program's main
// window) holds: one is shown.
bool hasWork()
{
    const auto &followed = forms();
    return std::any_of(followed.begin() + std::min<std::size_t>(1, followed.size()), followed.end(),
                       [](const QPointer<QWidget> &form) { return form && form->isVisible(); });
}

// JavaScript, which clang-format would lay out as C++ (and its versions differently).
// clang-format off
EM_JS(void, tellEnded, (), {
    if (Module.memorkaEnded) Module.memorkaEnded();
});
EM_JS(void, keepFiles, (const char *paths, int id), {
    Module.memorkaKeep(UTF8ToString(paths).split('\n'),
                       function(error) { Module.memorkaKept(id, error || ""); });
});
// clang-format on
} // namespace

Qt::WindowType formKind()
{
    return Qt::Dialog;
}

void addShippedFonts()
{
    const QDir fonts(QString::fromLatin1(fontFolder));
    for (const QString &font : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(font));
}

void showModal(std::unique_ptr<QMessageBox> box)
{
    waitingBoxes().push_back(std::move(box));
    showNextBox();
}

void followForm(QWidget *form)
{
    if (forms().empty())
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [] { tellEnded(); });
    forms().emplace_back(form);
    // A finger's swipe scrolls a list or a word box, as on a phone (the mouse's drag still
    // selects).
    for (QAbstractScrollArea *area : form->findChildren<QAbstractScrollArea *>())
        QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
    if (QScreen *screen = form->screen())
        QObject::connect(
            screen, &QScreen::availableGeometryChanged, form, [form](const QRect &room) {
                form->move(positionWithin(form->pos(), form->frameGeometry().size(), room));
            });
}

void afterKeeping(const QStringList &paths, std::function<void()> then)
{
    static int lastId = 0;
    const int id = ++lastId;
    waitingForStorage().emplace(id, std::move(then));
    QStringList absolute;
    for (const QString &path : paths)
        absolute.append(QFileInfo(path).absoluteFilePath());
    keepFiles(absolute.join(QLatin1Char('\n')).toUtf8().constData(), id);
}

} // namespace Widgets::Edition

EMSCRIPTEN_BINDINGS(memorka_page)
{
    emscripten::function("memorkaHasWork", &Widgets::Edition::hasWork);
}

EMSCRIPTEN_BINDINGS(memorka_storage)
{
    emscripten::function("memorkaKept", &Widgets::Edition::kept);
    emscripten::function("memorkaWindows", &Widgets::Edition::shownWindows);
}
