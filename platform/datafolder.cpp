/*
 * When the option is among the arguments, makes the user's folder with its slovnik, copies the
 * sample in, and only then makes the folder current, so that relative paths resolve there. A step
 * that fails shows an error box and returns false with the current folder unchanged.
 */
#include "platform/datafolder.h"

#include "platform/application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Platform {

namespace {
// Through a temporary file, so that a failed copy leaves no half dictionary behind, and
// by a rename that fails where a file of that name turned up meanwhile.
bool copySampleUnlessPresent(const QString &sample, const QString &copy)
{
    if (QFileInfo::exists(copy) || !QFileInfo(sample).isFile())
        return true;
    const QString partial =
        copy + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    // QFile::copy does not overwrite, so a leftover from an earlier process with the same id has
    // to go first.
    QFile::remove(partial);
    const bool copied = QFile::copy(sample, partial);
    if (copied && !QFileInfo::exists(copy))
        QFile::rename(partial, copy);
    // Finds nothing after a successful rename; otherwise it clears the temporary file.
    QFile::remove(partial);
    return copied;
}
} // namespace

bool enterUserDataFolderIfAsked(const QStringList &arguments)
{
    if (!arguments.contains(QLatin1String(userDataOption)))
        return true;
    const QString folder = userDataFolder();
    const QString dictionaries = folder + QStringLiteral("/slovnik");
    // An empty folder would turn the path into /slovnik, at the root, so it is refused before
    // mkpath runs.
    if (folder.isEmpty() || !QDir().mkpath(dictionaries)) {
        showError(QStringLiteral("Nelze vytvořit složku se slovníky %1")
                      .arg(QDir::toNativeSeparators(dictionaries)));
        return false;
    }
    const QString sample = shippedSample();
    if (!copySampleUnlessPresent(sample,
                                 dictionaries + QLatin1Char('/') + QFileInfo(sample).fileName())) {
        showError(QStringLiteral("Nelze zkopírovat ukázkový slovník do složky %1")
                      .arg(QDir::toNativeSeparators(dictionaries)));
        return false;
    }
    if (!QDir::setCurrent(folder)) {
        showError(
            QStringLiteral("Nelze přejít do složky %1").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    return true;
}

} // namespace Platform
