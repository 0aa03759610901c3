// libFuzzer target: reading any file as the programs read a dictionary ends, and writing what
// was read and reading it again gives it back. The same input as text drives the save rules:
// whatever they let through reads back exactly.
#include "common/codepage.h"
#include "common/dictionaryfile.h"
#include "common/saverules.h"
#include "system/fileerror.h"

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

// Whether the offence the save rules found stands where they say, as what they say it is.
bool isRefusable(const Dictionary &typed, const SaveRules::Offence &offence)
{
    using SaveRules::Field;
    using SaveRules::Kind;
    const QStringList &words =
        offence.field == Field::FirstWords ? typed.firstWords : typed.secondWords;
    const bool isWord = offence.field == Field::FirstWords || offence.field == Field::SecondWords;
    if (isWord && (offence.line < 0 || offence.line >= words.size()))
        return false;
    const QString &text = isWord                                  ? words.at(offence.line)
                          : offence.field == Field::FirstLanguage ? typed.first
                                                                  : typed.second;
    const QStringView found = QStringView(text).mid(offence.position, offence.length);
    if (!offence.message().endsWith(u'.'))
        return false;
    switch (offence.kind) {
    case Kind::TooLong:
        return text.size() > maxLineLength && found == text;
    case Kind::Terminator:
        return isWord && text == terminatorLine && found == text;
    case Kind::ControlCharacter:
        return found.size() == 1 && found == offence.character &&
               (found[0] == u'\r' || found[0] == u'\n' || found[0] == u'\x1a');
    case Kind::Unencodable:
        break;
    }
    return found == offence.character && CodePage::indexOfUnencodable(text) == offence.position &&
           CodePage::decode(CodePage::encode(found)) != found;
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
        if (!isRefusable(typed, *offence))
            fail("the save rules refuse what the file can hold");
        return;
    }
    const QString path = folder + dictionaryPath(name);
    try {
        write(path, typed);
    } catch (const FileError &error) {
        // A NUL or a lone surrogate gives no file name.
        if ((name.contains(QChar(u'\0')) || !name.isValidUtf16()) &&
            error.kind() == FileError::Kind::InvalidFilename)
            return;
        fail("the save rules let through what could not be written");
    } catch (const AppError &) {
        fail("the save rules let through what the writer refuses");
    }
    const Dictionary readBack = read(path);
    QFile::remove(path);
    if (!(readBack == typed))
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

    Dictionary dictionary;
    try {
        dictionary = read(input);
    } catch (const DictionaryError &error) {
        if (error.kind() != DictionaryError::Kind::LineTooLong)
            fail("reading refuses what is no over-long line");
        return 0;
    }

    // Every byte that is read decodes, and every character read encodes again.
    write(copy, dictionary);
    if (!(read(copy) == dictionary))
        fail("read, write, read: the reads differ");
    // What the editor loads it may save again.
    if (SaveRules::firstOffence(
            {dictionary.first, dictionary.firstWords, dictionary.second, dictionary.secondWords}))
        fail("the save rules refuse a dictionary that was read");
    return 0;
}
