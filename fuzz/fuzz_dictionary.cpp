// libFuzzer target: reading any file as the programs read a dictionary ends, and writing what
// was read and reading it again gives it back.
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

// Reads a dictionary as both programs do: a language, its block, a language, its block.
Dictionary read(const QString &path)
{
    Dictionary dictionary;
    DictionaryReader file(path);
    const auto into = [](QStringList &words) {
        return [&words](QString word) { words.append(std::move(word)); };
    };
    dictionary.first = file.readLine();
    file.readBlock(into(dictionary.firstWords));
    dictionary.second = file.readLine();
    file.readBlock(into(dictionary.secondWords));
    file.close();
    return dictionary;
}

void write(const QString &path, const Dictionary &dictionary)
{
    DictionaryWriter file(path);
    file.writeBlock(dictionary.first, dictionary.firstWords);
    file.writeBlock(dictionary.second, dictionary.secondWords);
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

    Dictionary dictionary;
    try {
        dictionary = read(input);
    } catch (const FileError &) {
        return 0; // a line too long to read
    }

    // Every byte that is read decodes, and every character read encodes again.
    write(copy, dictionary);
    if (!(read(copy) == dictionary))
        fail("read, write, read: the reads differ");
    return 0;
}
