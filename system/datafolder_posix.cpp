#include "system/datafolder.h"

#include <QCoreApplication>
#include <QDir>

namespace DataFolder {

// $XDG_DATA_HOME/memorka, ~/.local/share/memorka by default or where XDG_DATA_HOME is not
// an absolute path, as the XDG base directory rules ask. Not QStandardPaths: Qt 6.4 takes a
// relative XDG_DATA_HOME as it is, a folder that moves with the working folder.
QString userFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/memorka");
}

// Installed under share/memorka of the prefix whose libexec/memorka holds the program
// (packaging/CMakeLists.txt, which checks that its layout agrees).
QString shippedSample()
{
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/../../share/memorka/slovnik/lekce1.vcb");
}

} // namespace DataFolder
