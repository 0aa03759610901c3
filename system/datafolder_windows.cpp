#include "system/datafolder.h"

#include <QCoreApplication>
#include <QDir>

// windows.h first: the shell's headers build on it.
#include <windows.h>

#include <shlobj.h>

namespace DataFolder {

// %APPDATA%\Memorka: the roaming application data, which follows the user between machines.
// Not QStandardPaths: its roaming folder, AppDataLocation, is %APPDATA%\<application name>,
// and the programs' application name is that of their executable (which Qt passes on, to
// screen readers among others), not "Memorka"; GenericDataLocation is the local one.
QString userFolder()
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path)))
        folder =
            QDir::fromNativeSeparators(QString::fromWCharArray(path)) + QStringLiteral("/Memorka");
    CoTaskMemFree(path);
    return folder;
}

// Installed beside the program, in its own "slovnik".
QString shippedSample()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/slovnik/lekce1.vcb");
}

} // namespace DataFolder
