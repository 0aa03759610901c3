#include "widgets/edition.h"

#include "system/fileerror.h"
#include "widgets/application.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPointer>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <cerrno>
#include <deque>
#include <map>
#include <string>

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

// JavaScript, which clang-format would lay out as C++ (and its versions differently).
// clang-format off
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

EMSCRIPTEN_BINDINGS(memorka_storage)
{
    emscripten::function("memorkaKept", &Widgets::Edition::kept);
}
