// memorka-convert IN OUT: see convert/converter.h and the manual page.
#include "convert/converter.h"
#include "system/console.h"
#include "system/filesystem.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    FileSystem::prepareProcess();
    const auto output = Console::open(Console::Stream::Output);
    const auto errorOutput = Console::open(Console::Stream::Error);
    // The streams hold bare pointers to the devices, so the devices are declared first and outlive
    // them.
    QTextStream out(output.get());
    QTextStream errors(errorOutput.get());
    // The program's name is dropped here, or it would count among the files.
    return Convert::run(FileSystem::arguments(argc, argv).mid(1), out, errors);
}
