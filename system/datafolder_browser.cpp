#include "system/datafolder.h"

namespace DataFolder {

// The folder that the page's storage script (packaging/web/storage.js) keeps in the
// browser's IndexedDB; the programs are started in it.
QString userFolder()
{
    return QStringLiteral("/memorka");
}

// Preloaded with the program (packaging/web/web.cmake).
QString shippedSample()
{
    return QStringLiteral("/memorka-shipped/slovnik/lekce1.vcb");
}

} // namespace DataFolder
