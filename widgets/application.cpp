#include "widgets/application.h"

#include "system/apperror.h"
#include "widgets/edition.h"
#include "widgets/fontengine.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>

#include <memory>

namespace Widgets {

namespace {
QString &title()
{
    static QString value;
    return value;
}

void showBox(MessageKind kind, const QString &text)
{
    auto box = std::make_unique<QMessageBox>(
        kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, programTitle(),
        text, QMessageBox::Ok, QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    // What its icon shows, for a screen reader, which finds every box an alert: in its name,
    // since a description would take the place of its text.
    box->setAccessibleName(programTitle() + QStringLiteral(" - ") + kindName(kind));
    Edition::showModal(std::move(box));
}

MessageSink &sink()
{
    static MessageSink value = showBox;
    return value;
}
} // namespace

QString kindName(MessageKind kind)
{
    return kind == MessageKind::Error ? QStringLiteral("Chyba") : QStringLiteral("Zpráva");
}

void setProgramTitle(const QString &newTitle)
{
    title() = newTitle;
}

QString programTitle()
{
    return title();
}

void installFontSubstitutions()
{
    Edition::addShippedFonts();
    const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                              QStringLiteral("Noto Sans"), QStringLiteral("FreeSans")};
    // "MS Sans Serif" is a bitmap font of a few sizes, where a system has it at all: on
    // Windows (and in Wine) Qt draws it at another size than asked, or leaves out letters.
    // Its outline successor takes its place, as in Windows' own dialogs, and elsewhere the
    // faces of the other systems.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               QStringList{QStringLiteral("Microsoft Sans Serif")} + sans);
    QFont::insertSubstitutions(QStringLiteral("Verdana"),
                               QStringList{QStringLiteral("DejaVu Sans")} + sans);

    // Each window sets this font itself. As the default too, it is the one font a control
    // meets before its window's reaches it (a line edit lays out its text as it is made), so
    // start-up loads no font that no window shows. Every control takes from it that only
    // outline faces are drawn, and what the system's font engine needs.
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    windowFont.setStyleStrategy(QFont::ForceOutline);
    suitFontEngine(windowFont);
    QApplication::setFont(windowFont);
}

MessageSink setMessageSink(MessageSink newSink)
{
    MessageSink previous = std::move(sink());
    sink() = newSink ? std::move(newSink) : MessageSink(showBox);
    return previous;
}

void showMessage(const QString &text)
{
    sink()(MessageKind::Message, text);
}

void showError(const QString &text)
{
    sink()(MessageKind::Error, text + QLatin1Char('.'));
}

void runGuarded(const std::function<void()> &handler)
{
    try {
        try {
            handler();
        } catch (const AppError &error) {
            showError(error.text());
        } catch (const std::bad_alloc &) {
            showError(QStringLiteral("Out of memory"));
        } catch (const std::exception &error) {
            showError(QString::fromUtf8(error.what()));
        } catch (...) {
            showError(QStringLiteral("Unknown error"));
        }
    } catch (...) {
        // The box itself failed, out of memory: the handler has ended all the same, and
        // nothing reaches Qt's event loop.
    }
}

} // namespace Widgets
