// memorka-convert IN OUT: see convert/converter.h and the manual page.
#include "common/console.h"
#include "common/filesystem.h"
#include "convert/converter.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    FileSystem::prepareProcess();
    const Utf8Console console;
    QTextStream out(stdout);
    QTextStream errors(stderr);
    return Convert::run(application.arguments().mid(1), out, errors);
}
