// libFuzzer target over memorka-convert: any file in any format that the table of formats
// (convert/formats.cpp) reads, but the dictionary's own (fuzz_dictionary reads that), is
// converted into a dictionary or refused with an exit code, and never leaves a file behind
// when refused; a dictionary it writes goes out to CSV and KVTML and comes back the same.
//
// The first byte picks the options (bit 2: --header, bit 3: --skip) and, with the other
// bits, the format: those bits as a number (the two low ones lowest) modulo the count of
// the formats, in the table's order (csv, tsv, txt, kvtml: the two low bits alone while
// they are four); the rest is the file.
#include "convert/converter.h"
#include "convert/formats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, const QString &said = {})
{
    std::fprintf(stderr, "fuzz_convert: %s\n%s\n", what, qPrintable(said));
    std::abort();
}

// A working folder, in memory where there is a tmpfs.
QString workFolder()
{
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/memorka-fuzz-convert-XXXXXX")
                                    : QDir::tempPath() +
                                          QStringLiteral("/memorka-fuzz-convert-XXXXXX"));
    if (!folder.isValid())
        fail("no working folder");
    return folder.path() + u'/';
}

int convert(const QStringList &arguments, QString *errors = nullptr)
{
    QString out, said;
    QTextStream outStream(&out), errorStream(&said);
    const int code = Convert::run(arguments, outStream, errorStream);
    errorStream.flush();
    if (errors)
        *errors = said;
    return code;
}

// The formats read into a dictionary, in the table's order: each by its first extension.
const QStringList &inputExtensions()
{
    static const QStringList extensions = [] {
        QStringList found;
        for (const Convert::Format &format : Convert::formats())
            if (format.openReader && format.extensions.first() != u"vcb")
                found.append(format.extensions.first());
        return found;
    }();
    return extensions;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read back", path);
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString folder = workFolder();
    const QStringList &extensions = inputExtensions();
    const int pick = (data[0] & 3) | (data[0] & 0xf0) >> 2;
    const QString input = folder + QStringLiteral("vstup.") + extensions[pick % extensions.size()];
    const QString dictionary = folder + QStringLiteral("slovnik.vcb");
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        QFile::remove(folder + name);
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char *>(data + 1),
                                                           qint64(size - 1)) != qint64(size - 1))
            fail("cannot write the input");
    }
    QStringList arguments{input, dictionary};
    if (data[0] & 4)
        arguments.prepend(QStringLiteral("--header"));
    if (data[0] & 8)
        arguments.prepend(QStringLiteral("--skip"));

    QString said;
    const int code = convert(arguments, &said);
    if (code != Convert::Converted) {
        if (code != Convert::Refused && code != Convert::InputError)
            fail("an exit code that a readable input cannot give", said);
        if (QFile::exists(dictionary))
            fail("a refused conversion wrote its output", said);
        return 0;
    }
    const QByteArray written = contents(dictionary);

    const QString csv = folder + QStringLiteral("ven.csv");
    const QString back = folder + QStringLiteral("zpet.vcb");
    if (convert({dictionary, csv}, &said) != Convert::Converted)
        fail("a dictionary it wrote does not go out to CSV", said);
    if (convert({QStringLiteral("--header"), csv, back}, &said) != Convert::Converted)
        fail("its CSV does not come back", said);
    if (contents(back) != written)
        fail("through CSV and back, the dictionary changed");
    QFile::remove(back);

    const QString kvtml = folder + QStringLiteral("ven.kvtml");
    const int out = convert({dictionary, kvtml}, &said);
    if (out == Convert::Refused) // control characters, which XML cannot hold
        return 0;
    if (out != Convert::Converted)
        fail("a dictionary it wrote does not go out to KVTML", said);
    if (convert({kvtml, back}, &said) != Convert::Converted)
        fail("its KVTML does not come back", said);
    if (contents(back) != written)
        fail("through KVTML and back, the dictionary changed");
    return 0;
}
