// Where files have no extended attributes (the browser's file system): nothing to keep.
#include "system/extendedattributes.h"

namespace FileSystem {

KeptAttributes keepExtendedAttributes(int, const QByteArray &)
{
    return {};
}

} // namespace FileSystem
