#pragma once

#include "convert/options.h"

#include <QStringList>
#include <QTextStream>

// memorka-convert: a dictionary from another program's file, or one out into such a file.
namespace Convert {

// What the program ends with (also in its help and manual page).
enum ExitCode {
    Converted = 0,
    Refused = 1,     // words that the output cannot hold; nothing was written
    UsageError = 2,  // the command line is wrong
    InputError = 3,  // the input is missing, unreadable, empty or malformed
    OutputError = 4, // the output exists (without --force) or cannot be written
};

// Runs the conversion that the arguments (those after the program's name) ask for, saying
// what it did on `out` and every fault on `errors`.
int run(const QStringList &arguments, QTextStream &out, QTextStream &errors);

} // namespace Convert
