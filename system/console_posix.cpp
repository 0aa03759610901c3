/*
 * Wraps the C stream in a QFile; closing the device leaves stdout or stderr open.
 */
#include "system/console.h"

#include <QFile>

#include <cstdio>

namespace Console {

std::unique_ptr<QIODevice> open(Stream stream)
{
    auto file = std::make_unique<QFile>();
    file->open(stream == Stream::Output ? stdout : stderr, QIODevice::WriteOnly);
    return file;
}

} // namespace Console
