// What the file operations of every system share.
#include "common/filesystem.h"

#include "common/fileerror.h"

namespace FileSystem {

const QString &nameablePath(const QString &path)
{
    if (path.contains(QChar(u'\0')) || !path.isValidUtf16())
        throwInvalidFilename();
    return path;
}

} // namespace FileSystem
