#include "system/datafolder.h"

#include <QCoreApplication>
#include <QDir>

namespace Platform {

// $XDG_DATA_HOME/memorka, ~/.local/share/memorka by default, as the launchers have it.
QString userDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/memorka");
}

// Installed under share/memorka of the prefix whose libexec/memorka holds the program.
QString shippedSample()
{
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/../../share/memorka/slovnik/lekce1.vcb");
}

} // namespace Platform
