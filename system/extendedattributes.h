#pragma once

#include <QByteArray>

// The extended attributes of the file a save replaces, its access ACL among them, where the
// system has them: extendedattributes_linux.cpp, and extendedattributes_none.cpp where files
// have none (the browser's file system). Only for filesystem_posix.cpp.
namespace FileSystem {

struct KeptAttributes
{
    // An errno where the new file would keep an ACL of its own that the old file did not
    // give (from the folder's default ACL), else 0.
    int error = 0;
    // Where the old file had an ACL that the new one could not be given: the rights (0-7)
    // that it gave the owning group, which the new file's mode gives it then. Else -1.
    int groupRights = -1;
};

// Gives the open new file `fd` the extended attributes of the file at `path` that the system
// lets the caller read and set (as GNU cp --preserve=xattr does), the access ACL among them;
// one that cannot be set is left out. A new file without the old one's ACL has none.
KeptAttributes keepExtendedAttributes(int fd, const QByteArray &path);

} // namespace FileSystem
