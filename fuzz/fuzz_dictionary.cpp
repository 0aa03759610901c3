// libFuzzer target: reading any file as the trainer and as the editor read a dictionary ends,
// gives the same dictionary both ways, and writing it and reading it again gives it back.
#include "common/dictionaryfile.h"
#include "common/fileerror.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Dictionary
{
    QString first, second;
    QStringList firstWords, secondWords; // without the terminators

    bool operator==(const Dictionary &other) const
    {
        return first == other.first && second == other.second && firstWords == other.firstWords &&
               secondWords == other.secondWords;
    }
};

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_dictionary: %s\n", what);
    std::abort();
}

// Reads a dictionary as a program does; `readBlock` reads one block after its language.
template <typename ReadBlock> Dictionary readWith(const QString &path, ReadBlock readBlock)
{
    Dictionary dictionary;
    DictionaryReader file(path);
    dictionary.first = file.readLine();
    readBlock(file, dictionary.firstWords);
    dictionary.second = file.readLine();
    readBlock(file, dictionary.secondWords);
    file.close();
    return dictionary;
}

// The trainer: each block into a list, its terminator included.
Dictionary readAsTrainer(const QString &path)
{
    return readWith(path, [](DictionaryReader &file, QStringList &list) {
        QString line;
        do {
            line = file.readBlockLine();
            list.append(line);
        } while (line != terminatorLine);
        list.removeLast();
    });
}

// The editor: each block into a word box, the terminator left out.
Dictionary readAsEditor(const QString &path)
{
    return readWith(path, [](DictionaryReader &file, QStringList &list) {
        for (QString line = file.readBlockLine(); line != terminatorLine;
             line = file.readBlockLine())
            list.append(line);
    });
}

void write(const QString &path, const Dictionary &dictionary)
{
    DictionaryWriter file(path);
    file.writeLine(dictionary.first);
    for (const QString &word : dictionary.firstWords)
        file.writeLine(word);
    file.writeLine(terminatorLine);
    file.writeLine(dictionary.second);
    for (const QString &word : dictionary.secondWords)
        file.writeLine(word);
    file.writeLine(terminatorLine);
    file.close();
}

// A working folder with "slovnik", in memory where there is a tmpfs.
const QTemporaryDir &workFolder()
{
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/memorka-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/memorka-fuzz-XXXXXX"));
    static const bool ready = folder.isValid() && QDir(folder.path()).mkpath("slovnik");
    if (!ready)
        fail("no working folder");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // libFuzzer keeps its corpus relative to the current folder: stay where we are.
    const QString folder = workFolder().path() + u'/';
    const QString input = folder + dictionaryPath(QStringLiteral("vstup"));
    const QString copy = folder + dictionaryPath(QStringLiteral("kopie"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            fail("cannot write the input");
    }

    Dictionary trainer, editor;
    bool trainerRefused = false, editorRefused = false;
    try {
        trainer = readAsTrainer(input);
    } catch (const FileError &) {
        trainerRefused = true; // a line too long to read
    }
    try {
        editor = readAsEditor(input);
    } catch (const FileError &) {
        editorRefused = true;
    }
    if (trainerRefused != editorRefused)
        fail("one program read what the other refused");
    if (trainerRefused)
        return 0;
    if (!(trainer == editor))
        fail("the programs read different dictionaries");

    // Every byte that is read decodes, and every character read encodes again.
    write(copy, editor);
    if (!(readAsTrainer(copy) == trainer))
        fail("read, write, read: the reads differ");
    return 0;
}
