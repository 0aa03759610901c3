#pragma once

#include <QIODevice>

#include <memory>

// The standard output and error of a console program, for a QTextStream, which writes
// UTF-8. Into a file or a pipe the bytes go as they are. A Windows console shows bytes in its
// own code page (852 for a Czech one), so there the text goes to it as UTF-16 instead.
namespace Console {

enum class Stream { Output, Error };

std::unique_ptr<QIODevice> open(Stream stream);

} // namespace Console
