// The dictionary file: reading and writing lines, the code page and the file errors.
#include "common/codepage.h"
#include "common/dictionaryfile.h"
#include "system/fileerror.h"
#include "tests/testsupport.h"
#include "tests/testsystem.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

using namespace Qt::StringLiterals;

// Most tests write raw bytes into a work folder's slovnik, go through DictionaryReader or
// DictionaryWriter, and compare lines, bytes or error texts. The tests of error texts and of the
// code page need no files.
class DictionaryFileTest : public QObject
{
    Q_OBJECT

private slots:
    void readsLines_data();
    void readsLines();
    void overlongLineEndsTheRead_data();
    void overlongLineEndsTheRead();
    void readingPastTheEndGivesEmptyLines();
    void blockLineAtTheEndIsTheTerminator();
    void everyByteSurvivesReadAndWrite();
    void writesCrLfAfterEveryLine();
    void openFailures_data();
    void openFailures();
    void createInMissingFolderFails();
    void replacingKeepsWhatTheFileWas_data();
    void replacingKeepsWhatTheFileWas();
    void errorTexts_data();
    void errorTexts();
    void windowsErrorTexts_data();
    void windowsErrorTexts();
    void indexOfUnencodable_data();
    void indexOfUnencodable();
    void codePageAgreesWithTheSystemConverter();
};

namespace {
// Every line until the reader reports the end.
QStringList readAll(const QString &path)
{
    DictionaryReader reader(path);
    QStringList lines;
    // atEnd() has to be asked before each line: past the end readLine() gives empty lines without
    // an error, so nothing else would stop this loop.
    while (!reader.atEnd())
        lines.append(reader.readLine());
    reader.close();
    return lines;
}

} // namespace

void DictionaryFileTest::readsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::addRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::addRow("LF only") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    // A CR is dropped wherever it stands and only LF ends a line, so "a\rb" reads as "ab".
    QTest::addRow("lone CR is dropped") << QByteArray("a\rb\r\nc") << QStringList{"ab", "c"};
    QTest::addRow("CR CR LF") << QByteArray("a\r\r\n") << QStringList{"a"};
    QTest::addRow("last line without end") << QByteArray("a\nb") << QStringList{"a", "b"};
    // An empty line is a word like another and does not end the reading.
    QTest::addRow("empty word") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    // What stands before the Ctrl-Z still counts as a line, so "b" is read and "c" is not.
    QTest::addRow("Ctrl-Z ends the file")
        << QByteArray("a\r\nb\x1a\r\nc\r\n") << QStringList{"a", "b"};
    // The literal is split because "a" is a hexadecimal digit: in one piece it would become part
    // of the \x escape. The same goes for the split literals below.
    QTest::addRow("Ctrl-Z first") << QByteArray("\x1a"
                                                "a\r\n")
                                  << QStringList{};
    QTest::addRow("empty file") << QByteArray() << QStringList{};
    QTest::addRow("Czech in Windows-1250") << QByteArray("\xe8"
                                                         "esk\xfd \x9e"
                                                         "lu\x9d"
                                                         "ou\xe8k\xfd k\xf9\xf2\r\n")
                                           << QStringList{QStringLiteral("český žluťoučký kůň")};
    // Byte A0 is part of the word and is not treated as blank space to trim or replace.
    QTest::addRow("no-break space kept") << QByteArray("a\xa0"
                                                       "b\r\n")
                                         << QStringList{u"a\u00a0b"_s};
    // The longest line there may be, across the end of the first 64 KiB read.
    const QByteArray shortLines = QByteArray("a\n").repeated(30000);
    // The short lines take 60000 bytes and the long one 10000, so it runs from byte 60000 to
    // 70000, across the first read's end at 65536.
    const QByteArray longLine(maxLineLength, 'x');
    QTest::addRow("longest line across reads")
        << shortLines + longLine + "\r\ny"
        << QStringList(30000, "a") + QStringList{QString::fromLatin1(longLine), "y"};
    // Its CR is the last byte of the first 64 KiB: the CR is not one of its characters.
    const QByteArray before = "ab\n" + QByteArray("a\n").repeated(27766);
    QTest::addRow("longest line, CR at the end of a read")
        << before + longLine + "\r\n"
        << QStringList{"ab"} + QStringList(27766, "a") + QStringList{QString::fromLatin1(longLine)};
    // The line takes more than 20000 bytes but has only 10000 characters: dropped CRs do not count
    // towards the limit.
    QTest::addRow("longest line among lone CRs")
        << QByteArray("x\r").repeated(maxLineLength) + "\r\ny"
        << QStringList{QString(maxLineLength, u'x'), "y"};
}

void DictionaryFileTest::readsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    WorkFolder folder;
    // The bytes go to the file as they are, so the rows decide on line ends and code page
    // themselves.
    folder.writeDictionary("d", bytes);
    QCOMPARE(readAll(dictionaryPath("d")), lines);
}

void DictionaryFileTest::overlongLineEndsTheRead_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("repeated"); // up to `size` bytes
    QTest::addColumn<qint64>("size");         // of the file; past what is written it is sparse
    // The number of the overlong line, counted from 1, as the error text gives it.
    QTest::addColumn<int>("line");

    constexpr qint64 mebibyte = 1024 * 1024;
    // Sparse space reads as zero bytes and takes next to no room on the disk. There is no LF in
    // it, so a reader that waited for the line's end would have to hold all 4 GiB.
    QTest::addRow("4 GiB sparse, no line end")
        << QByteArray() << QByteArray() << 4096 * mebibyte << 1;
    // After the 4 bytes of "cz" and its line end, 8388604 letters fill the file exactly.
    QTest::addRow("second line of 8 MiB")
        << QByteArray("cz\r\n") << QByteArray("x") << 8 * mebibyte << 2;
    // Only every second byte counts, so the limit is passed at byte 20001, the 10001st letter.
    // This is why the bound on the offset below allows two bytes for each character.
    QTest::addRow("letters and lone CRs, no line end")
        << QByteArray() << QByteArray("x\r") << 8 * mebibyte << 1;
    // The languages, the word and the terminator take four lines, so the zeros begin the fifth.
    QTest::addRow("after a block, 4 GiB of nothing")
        << QByteArray("cz\r\na\r\n---\r\nen\r\n") << QByteArray() << 4096 * mebibyte << 5;
}

// A line is refused as soon as it passes the limit, not when it ends: whatever the file's
// size, reading stops within a few pieces of the limit.
void DictionaryFileTest::overlongLineEndsTheRead()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, repeated);
    QFETCH(qint64, size);
    QFETCH(int, line);
    WorkFolder folder;
    {
        QFile file(QStringLiteral("slovnik/d.vcb"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(start), start.size());
        // Whole repeats only, as many as fit after `start`; resize() then sets the exact size.
        if (!repeated.isEmpty())
            QVERIFY(file.write(repeated.repeated(int((size - start.size()) / repeated.size()))) >
                    0);
        QVERIFY(file.resize(size));
    }
    // Declared outside the try block: its file must still be open when the read offset is asked
    // for below.
    DictionaryReader reader(dictionaryPath("d"));
    try {
        // One call more than the line's number is allowed. What counts is that the error comes and
        // names the right line, not which call raises it.
        for (int k = 0; k < line + 1; ++k)
            reader.readLine();
        QFAIL("the line was read");
    } catch (const DictionaryError &error) {
        QCOMPARE(error.kind(), DictionaryError::Kind::LineTooLong);
        QCOMPARE(error.text(),
                 u"Slovník nelze načíst: řádek %1 má více než 10000 znaků"_s.arg(line));
    }
    // The system's own position in the open file shows how much was really read; a negative value
    // means that no such open file was found.
    const qint64 offset = TestSystem::readOffset(QStringLiteral("slovnik/d.vcb"));
    QVERIFY2(offset >= 0, "the reader's file is not open");
    // For the first row the bound is 0 + 20000 + 131072 = 151072 bytes: the limit at two bytes for
    // each character, and two pieces of 64 KiB for reading ahead. The file has 4 GiB.
    QVERIFY2(offset <= start.size() + 2 * maxLineLength + 128 * 1024,
             qPrintable(QString::number(offset)));
}

void DictionaryFileTest::readingPastTheEndGivesEmptyLines()
{
    WorkFolder folder;
    folder.writeDictionary("d", "only\r\n");
    DictionaryReader reader(dictionaryPath("d"));
    QCOMPARE(reader.readLine(), "only");
    QVERIFY(reader.atEnd());
    // Reading on is allowed and changes nothing: the lines are empty and atEnd() stays true.
    QCOMPARE(reader.readLine(), "");
    QCOMPARE(reader.readLine(), "");
    QVERIFY(reader.atEnd());
}

void DictionaryFileTest::blockLineAtTheEndIsTheTerminator()
{
    WorkFolder folder;
    // There is no "---" in the file, so its end has to close the block.
    folder.writeDictionary("d", "cz\r\nword\r\n");
    DictionaryReader reader(dictionaryPath("d"));
    QCOMPARE(reader.readLine(), "cz");
    QStringList words;
    const auto collect = [&words](QString word) { words.append(word); };
    reader.readBlock(collect);
    QCOMPARE(words, QStringList{"word"});
    // A block begun at the end of the file is empty: the callback is not called and no error is
    // raised, so `words` stays as it was.
    reader.readBlock(collect);
    QCOMPARE(words, QStringList{"word"});
}

void DictionaryFileTest::everyByteSurvivesReadAndWrite()
{
    QByteArray line;
    // CR, LF and Ctrl-Z shape the file and cannot be part of a line. The other 253 bytes can,
    // including those that Windows-1250 leaves unassigned.
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n' && byte != 0x1a)
            line.append(char(byte));
    const QByteArray bytes = line + "\r\n---\r\n";

    WorkFolder folder;
    folder.writeDictionary("in", bytes);
    DictionaryReader reader(dictionaryPath("in"));
    const QString text = reader.readLine();
    // One byte is one character, so none was dropped, merged or widened in decoding.
    QCOMPARE(text.size(), line.size());
    QStringList words;
    // The next line is the terminator, so this block has no words, and the terminator itself is
    // not passed on as one.
    reader.readBlock([&words](QString word) { words.append(word); });
    QVERIFY(words.isEmpty());
    DictionaryWriter writer(dictionaryPath("out"));
    // The text is encoded again here; together with the terminator the file must come out byte for
    // byte as it went in.
    writer.writeLine(text);
    writer.writeLine(terminatorLine);
    writer.close();
    QCOMPARE(folder.readDictionary("out"), bytes);
}

void DictionaryFileTest::writesCrLfAfterEveryLine()
{
    WorkFolder folder;
    // Longer than the new contents, so a writer that wrote over the old bytes without cutting the
    // file would leave their tail behind.
    folder.writeDictionary("d", "old contents that are longer than the new ones\r\n");
    DictionaryWriter writer(dictionaryPath("d"));
    // Letters outside ASCII, an empty line and plain ASCII: the empty one still gets its own CR
    // LF.
    for (const QString &line : {u"Čeština"_s, u""_s, u"pes"_s})
        writer.writeLine(line);
    writer.close();
    QCOMPARE(folder.readDictionary("d"), QByteArray("\xc8"
                                                    "e\x9atina\r\n\r\npes\r\n"));
    // Only the dictionary may be left after close(), with no temporary file beside it.
    QCOMPARE(folder.dictionaryFolderEntries(), QStringList{"d.vcb"});
}

void DictionaryFileTest::openFailures_data()
{
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    // A missing file and a missing folder give different texts, although POSIX reports ENOENT for
    // both; errorTexts below checks the flag that separates them.
    QTest::addRow("missing file") << true << "nothere"
                                  << "File not found";
    QTest::addRow("missing folder") << false << "lekce1"
                                    << "Invalid filename";
    QTest::addRow("missing subfolder") << true << "sub/lekce1"
                                       << "Invalid filename";
    // The test makes a folder named "folder.vcb", so the path exists but cannot be read as a file.
    QTest::addRow("a folder") << true << "folder"
                              << "File access denied";
}

void DictionaryFileTest::openFailures()
{
    QFETCH(bool, withFolder);
    QFETCH(QString, name);
    QFETCH(QString, text);
    // With false the work folder has no "slovnik" in it.
    WorkFolder folder(withFolder);
    if (withFolder)
        QVERIFY(QDir("slovnik").mkdir("folder.vcb"));
    try {
        DictionaryReader reader(dictionaryPath(name));
        QFAIL("opening did not fail");
    } catch (const FileError &error) {
        QCOMPARE(error.text(), text);
    }
}

void DictionaryFileTest::createInMissingFolderFails()
{
    WorkFolder folder(false);
    try {
        DictionaryWriter writer(dictionaryPath("new"));
        QFAIL("creating did not fail");
    } catch (const FileError &error) {
        QCOMPARE(error.text(), "Invalid filename");
    }
    // The writer must not make the missing folder on its own.
    QVERIFY(!QDir("slovnik").exists());
}

void DictionaryFileTest::replacingKeepsWhatTheFileWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("completed"); // close() is reached; otherwise a line is refused
    // The system's helper gives the kinds, so the rows depend on the platform. Each kind is tried
    // with a save that ends and with one that does not.
    for (const QString &kind : TestSystem::keptKinds()) {
        QTest::addRow("%s, saved", qPrintable(kind)) << kind << true;
        QTest::addRow("%s, abandoned", qPrintable(kind)) << kind << false;
    }
}

// The new file takes the old one's place with its owner and permissions, a symlink stays a
// symlink to the file it named (there or not yet), and a save that does not end leaves only
// the old file.
void DictionaryFileTest::replacingKeepsWhatTheFileWas()
{
    QFETCH(QString, kind);
    QFETCH(bool, completed);
    WorkFolder folder;
    const QByteArray old = "old\r\n";
    // The path of the file that holds the contents: for a symlink it is the target, while the
    // writer below is given the link's own path.
    const QString replaced = TestSystem::makeKept(kind, old);
    QVERIFY2(!replaced.isEmpty(), "the file cannot be made");
    const bool existed = QFile::exists(replaced); // a symlink's file may come with the save

    try {
        // Declared inside the try block, so that an abandoned writer is already destroyed, without
        // close(), when the files are checked.
        DictionaryWriter writer(dictionaryPath("d"));
        writer.writeLine(u"new"_s);
        // Refused because the reader would take it for two lines. By then "new" has already been
        // accepted, so the save breaks off in the middle.
        if (!completed)
            writer.writeLine(u"a\nb"_s);
        writer.close();
        // Reached only if no line was refused; the catch below checks the opposite case.
        QVERIFY(completed);
    } catch (const AppError &) {
        QVERIFY(!completed);
    }

    QFile file(replaced);
    // There is one case without a file: a symlink to a file not made yet, with the save abandoned.
    // A finished save creates the target, and an old file must survive either way.
    QCOMPARE(file.open(QIODevice::ReadOnly), completed || existed);
    if (file.isOpen())
        QCOMPARE(file.readAll(), completed ? QByteArray("new\r\n") : old);
    QVERIFY(TestSystem::keptAsMade(kind, replaced));
    // A symlink that leads nowhere is no file: it is listed as a node of the system.
    QCOMPARE(QDir("slovnik").entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                       QDir::NoDotAndDotDot),
             QStringList{"d.vcb"});
    // The symlink's target has to be the only file there, so a temporary one left beside it would
    // be seen. For the other kinds nothing is expected in this folder.
    QCOMPARE(QDir("elsewhere").entryList(QDir::Files | QDir::Hidden),
             kind.startsWith(u"symlink") && (completed || existed) ? QStringList{"target.vcb"}
                                                                   : QStringList());
}

void DictionaryFileTest::errorTexts_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("folderMissing");
    QTest::addColumn<FileError::Kind>("kind");
    QTest::addColumn<QString>("text");

    using Kind = FileError::Kind;
    QTest::addRow("not found") << ENOENT << false << Kind::FileNotFound << "File not found";
    // The same ENOENT as in the row above: only folderMissing turns a missing file into an invalid
    // name.
    QTest::addRow("folder not found")
        << ENOENT << true << Kind::InvalidFilename << "Invalid filename";
    QTest::addRow("name too long")
        << ENAMETOOLONG << false << Kind::InvalidFilename << "Invalid filename";
    QTest::addRow("access") << EACCES << false << Kind::AccessDenied << "File access denied";
    QTest::addRow("disk full") << ENOSPC << false << Kind::DiskFull << "Disk full";
    QTest::addRow("open files") << EMFILE << false << Kind::TooManyOpenFiles
                                << "Too many open files";
    // An error without a text of its own keeps its number, here EIO, which is 5.
    QTest::addRow("other") << EIO << false << Kind::Other << "I/O error 5";
}

void DictionaryFileTest::errorTexts()
{
    QFETCH(int, error);
    QFETCH(bool, folderMissing);
    QFETCH(FileError::Kind, kind);
    QFETCH(QString, text);
    const FileError fileError = FileError::fromErrno(error, folderMissing);
    QCOMPARE(fileError.kind(), kind);
    // The scope tells whose number the code is: 5 is EIO here, but access denied among the Windows
    // codes below.
    QCOMPARE(fileError.scope(), FileError::Scope::Posix);
    QCOMPARE(fileError.code(), error);
    QCOMPARE(fileError.text(), text);
}

void DictionaryFileTest::windowsErrorTexts_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<FileError::Kind>("kind");
    QTest::addColumn<QString>("text");

    using Kind = FileError::Kind;
    // Windows has separate codes for a missing file and a missing path, so fromWindowsCode needs
    // no flag for the folder.
    QTest::addRow("file not found") << 2u << Kind::FileNotFound << "File not found";
    QTest::addRow("path not found") << 3u << Kind::InvalidFilename << "Invalid filename";
    QTest::addRow("too many open files") << 4u << Kind::TooManyOpenFiles << "Too many open files";
    QTest::addRow("access denied") << 5u << Kind::AccessDenied << "File access denied";
    // A file locked by another program is not reported as denied access; the number stays in the
    // text instead.
    QTest::addRow("sharing violation") << 32u << Kind::Other << "I/O error 32";
    QTest::addRow("lock violation") << 33u << Kind::Other << "I/O error 33";
    // Two codes, 112 and 39, mean a full disk and give the same kind and text.
    QTest::addRow("disk full") << 112u << Kind::DiskFull << "Disk full";
    QTest::addRow("handle disk full") << 39u << Kind::DiskFull << "Disk full";
    QTest::addRow("invalid name") << 123u << Kind::InvalidFilename << "Invalid filename";
    QTest::addRow("name too long") << 206u << Kind::InvalidFilename << "Invalid filename";
    QTest::addRow("write protected") << 19u << Kind::Other << "I/O error 19";
}

void DictionaryFileTest::windowsErrorTexts()
{
    QFETCH(uint, code);
    QFETCH(FileError::Kind, kind);
    QFETCH(QString, text);
    const FileError error = FileError::fromWindowsCode(code);
    QCOMPARE(error.kind(), kind);
    QCOMPARE(error.scope(), FileError::Scope::Windows);
    QCOMPARE(error.text(), text);
}

void DictionaryFileTest::indexOfUnencodable_data()
{
    QTest::addColumn<QString>("text");
    // The first character that cannot be stored, or empty when the whole text can.
    QTest::addColumn<QString>("character");

    QTest::addRow("Czech only") << u"Příliš žluťoučký kůň"_s << QString();
    // Windows-1250 assigns nothing to these five bytes. They stand for the control characters of
    // the same number, so that a file holding them can be written back unchanged.
    QTest::addRow("unassigned bytes") << u"\u0081\u0083\u0088\u0090\u0098"_s << QString();
    QTest::addRow("Cyrillic") << u"dům Жук"_s << u"Ж"_s;
    // The emoji starts at index 1 and takes two UTF-16 units, so both have to be returned. The
    // Chinese character cannot be stored either, but it comes later.
    QTest::addRow("emoji is one character") << u"a😀b中"_s << u"😀"_s;
    // The code page has a byte for it, but in a dictionary that byte would end the file when read.
    QTest::addRow("Ctrl-Z") << u"a\u001ab"_s << u"\u001a"_s;
    // The converter leaves these out without a word, or gives another character.
    QTest::addRow("zero width space") << u"ab\u200b"_s << u"\u200b"_s;
    QTest::addRow("right-to-left mark") << u"a\u200fb"_s << u"\u200f"_s;
    QTest::addRow("byte order mark") << u"\ufeffa"_s << u"\ufeff"_s;
    QTest::addRow("word joiner") << u"a\u2060"_s << u"\u2060"_s;
    QTest::addRow("combining grapheme joiner") << u"a\u034f"_s << u"\u034f"_s;
    QTest::addRow("Mongolian vowel separator") << u"a\u180e"_s << u"\u180e"_s;
    // Lies above U+FFFF, so it is a surrogate pair although it is invisible.
    QTest::addRow("language tag") << u"a\U000e0001"_s << u"\U000e0001"_s;
    QTest::addRow("hyphen") << u"a\u2010b"_s << u"\u2010"_s;
}

void DictionaryFileTest::indexOfUnencodable()
{
    QFETCH(QString, text);
    QFETCH(QString, character);
    // The character found starts there and is whole: a surrogate pair is one character.
    const qsizetype position = CodePage::indexOfUnencodable(text);
    // A negative position means that everything can be encoded; it must not reach mid(), which
    // would then start from the beginning.
    const QString found =
        position < 0 ? QString() : text.mid(position, CodePage::characterLength(text, position));
    QCOMPARE(found, character);
}

void DictionaryFileTest::codePageAgreesWithTheSystemConverter()
{
    // Here CR, LF and Ctrl-Z are included, since no file and no lines are involved.
    QByteArray every(256, Qt::Uninitialized);
    for (int byte = 0; byte < 256; ++byte)
        every[byte] = char(byte);
    const std::optional<QString> decoded = TestSystem::decodeWindows1250(every);
    // Without a converter there is nothing to compare with, so the test is skipped and does not
    // fail.
    if (!decoded)
        QSKIP("the system has no Windows-1250 converter");
    QCOMPARE(CodePage::decode(every), *decoded);
    // Getting all 256 bytes back shows that no two of them decode to the same character.
    QCOMPARE(CodePage::encode(*decoded), every);
}

// Runs without a GUI application, as nothing here opens a window, so no display is needed.
QTEST_GUILESS_MAIN(DictionaryFileTest)
#include "tst_dictionaryfile.moc"
