// libFuzzer target: reading any file as the trainer and as the editor read a dictionary ends,
// gives the same dictionary both ways, and writing it and reading it again gives it back.
// The same input as text drives the save rules: whatever they let through reads back exactly.
#include "codepage.h"
#include "dictionaryfile.h"
#include "fileerror.h"
#include "saverules.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

// The input as the editing window's five fields: the name, the first language, its words,
// the second language, its words. Byte 1 begins the next field, byte 2 the next line of a
// word box, byte 3 and two more give any UTF-16 unit (low byte first); every other byte is
// its Windows-1250 character, so that most input is text a dictionary can hold.
QStringList fieldsOf(const std::uint8_t *data, std::size_t size)
{
    const QString characters =
        CodePage::decode(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    QStringList fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 1) {
            fields.append(QString());
        } else if (data[i] == 2) {
            fields.last().append(QChar::ParagraphSeparator);
        } else if (data[i] == 3 && i + 2 < size) {
            fields.last().append(QChar(char16_t(data[i + 1] | data[i + 2] << 8)));
            i += 2;
        } else {
            fields.last().append(characters.at(qsizetype(i)));
        }
    }
    while (fields.size() < 5)
        fields.append(QString());
    return fields;
}

void checkSaveRules(const std::uint8_t *data, std::size_t size, const QString &folder)
{
    const QStringList fields = fieldsOf(data, size);
    // The name stays inside "slovnik", so that no input writes elsewhere, and apart from the
    // files of the reading checks.
    const QString name =
        QStringLiteral("ulozeny-") + QString(fields.at(0).left(40)).replace(u'/', u'_');
    const Dictionary typed{fields.at(1), fields.at(3),
                           fields.at(2).split(QChar::ParagraphSeparator),
                           fields.at(4).split(QChar::ParagraphSeparator)};

    const std::optional<SaveRules::Offence> offence =
        SaveRules::firstOffence({typed.first, typed.firstWords, typed.second, typed.secondWords});
    if (offence) {
        const QString &message = offence->message;
        const bool known =
            (message.startsWith(u"Slovo „---“ na řádku ") &&
             message.endsWith(u" seznamu slov nelze uložit: ve slovníku ukončuje seznam.")) ||
            (message.startsWith(u"Znak U+") && message.endsWith(u" nelze uložit do slovníku.")) ||
            (message.startsWith(u"Znak „") &&
             message.endsWith(u" nelze uložit v kódování Windows-1250."));
        if (!known)
            fail("the save rules refuse with an unknown message");
        return;
    }
    const QString path = folder + dictionaryPath(name);
    try {
        write(path, typed);
    } catch (const FileError &error) {
        if (name.contains(QChar(u'\0')) && error.text() == u"Invalid filename")
            return;
        fail("the save rules let through what could not be written");
    } catch (const AppError &) {
        fail("the save rules let through what the writer refuses");
    }
    const Dictionary read = readAsEditor(path);
    QFile::remove(path);
    if (!(read == typed))
        fail("the save rules let through what does not read back");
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

    checkSaveRules(data, size, folder);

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
    // What the editor loads it may save again.
    if (SaveRules::firstOffence(
            {editor.first, editor.firstWords, editor.second, editor.secondWords}))
        fail("the save rules refuse a dictionary that was read");
    return 0;
}
