#include "widgets/startup.h"

#include "system/datafolder.h"
#include "system/filesystem.h"
#include "widgets/application.h"
#include "widgets/edition.h"
#include "widgets/groupboxframe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace Widgets {

namespace {
// Through a temporary file, so that a failed copy leaves no half dictionary behind, and
// by a rename that fails where a file of that name turned up meanwhile.
bool copySampleUnlessPresent(const QString &sample, const QString &copy)
{
    if (QFileInfo::exists(copy) || !QFileInfo(sample).isFile())
        return true;
    const QString partial =
        copy + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    QFile::remove(partial);
    const bool copied = QFile::copy(sample, partial);
    if (copied && !QFileInfo::exists(copy))
        QFile::rename(partial, copy);
    QFile::remove(partial);
    return copied;
}

// In the error box, and on the terminal for a program started from one.
bool failed(const char *text, const QString &folder)
{
    const QString message = QString::fromUtf8(text).arg(QDir::toNativeSeparators(folder));
    std::fprintf(
        stderr, "%s: %s.\n",
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLocal8Bit().constData(),
        message.toLocal8Bit().constData());
    showError(message);
    return false;
}
} // namespace

bool enterUserDataFolderIfAsked(const QStringList &arguments)
{
    return !arguments.contains(QLatin1String(userDataOption)) ||
           enterDataFolder(DataFolder::userFolder(), DataFolder::shippedSample());
}

bool enterDataFolder(const QString &folder, const QString &sample)
{
    const QString dictionaries = folder + QStringLiteral("/slovnik");
    if (folder.isEmpty() || !QDir().mkpath(dictionaries))
        return failed("Nelze vytvořit složku se slovníky %1", dictionaries);
    const QString copy = dictionaries + QLatin1Char('/') + QFileInfo(sample).fileName();
    const bool present = QFileInfo::exists(copy);
    if (!copySampleUnlessPresent(sample, copy))
        return failed("Nelze zkopírovat ukázkový slovník do složky %1", dictionaries);
    // The copy is kept for the next start too (in the browser it is in memory until then).
    if (!present && QFileInfo::exists(copy))
        Edition::afterKeeping({copy}, [] {});
    if (!QDir::setCurrent(folder))
        return failed("Nelze přejít do složky %1", folder);
    return true;
}

QString titleOf(Program program)
{
    return program == Program::Trainer ? QStringLiteral("Memorka 2.0")
                                       : QStringLiteral("Memorka 2.0 [Editor slovníků]");
}

bool startProgram(Program program, const QStringList &arguments)
{
    QGuiApplication::setDesktopFileName(program == Program::Trainer
                                            ? QStringLiteral("cz.memorka.Trainer")
                                            : QStringLiteral("cz.memorka.Editor"));
    setProgramTitle(titleOf(program));
    installFontSubstitutions();
    Edition::followForScreenReader();
    keepGroupBoxFramesClosed();
    if (program == Program::Editor)
        FileSystem::prepareProcess();
    // The installed program's Start-menu entry asks for the user's own data folder.
    return enterUserDataFolderIfAsked(arguments);
}

} // namespace Widgets
