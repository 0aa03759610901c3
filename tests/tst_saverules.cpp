// What saving refuses because the dictionary file could not hold it, and where it is.
#include "common/dictionaryfile.h"
#include "common/saverules.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using SaveRules::Field;

// Checks both answers of the save rules: a refusal must give the right field, span and message,
// and an accepted dictionary must come back unchanged after it is written to a file and read
// again. Qt Test fills a table from the slot ending in _data and calls the slot of the same name
// once a row; columns are matched by name with QFETCH and by order with the values streamed in.
// The helpers build the expected messages from a place and a character. Two smaller tables cover
// the guard inside DictionaryWriter, which sees single lines, and the choice of which lines become
// words.
class SaveRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void firstOffence_data();
    void firstOffence();
    void lineOffence_data();
    void lineOffence();
    void wordsToSave_data();
    void wordsToSave();
};

namespace {
const QString first = u"v názvu prvního jazyka"_s;
const QString second = u"v názvu druhého jazyka"_s;

QString firstList(int line)
{
    return u"na řádku %1 prvního seznamu slov"_s.arg(line);
}

QString secondList(int line)
{
    return u"na řádku %1 druhého seznamu slov"_s.arg(line);
}

// What the user is told, and why.
struct Refusal
{
    SaveRules::Kind kind;
    QString message;
};

Refusal unencodable(const QString &character, const QString &codePoint, const QString &place)
{
    return {SaveRules::Kind::Unencodable, u"Znak „"_s + character + u"“ (U+"_s + codePoint +
                                              u") "_s + place +
                                              u" nelze uložit v kódování Windows-1250."_s};
}

Refusal control(const QString &codePoint, const QString &place)
{
    return {SaveRules::Kind::ControlCharacter,
            u"Znak U+"_s + codePoint + u' ' + place + u" nelze uložit do slovníku."_s};
}

// The limit is spelled out as 10000 here, while rows build their texts from maxLineLength; a
// change to that constant has to be carried over to this text.
Refusal tooLong(const QString &place)
{
    return {SaveRules::Kind::TooLong,
            u"Text "_s + place + u" má více než 10000 znaků a nelze jej uložit."_s};
}

// The place is a line of a list in every row that uses this, because "---" ends a block of words
// but is accepted as a language name.
Refusal terminator(const QString &place)
{
    return {SaveRules::Kind::Terminator,
            u"Slovo „---“ "_s + place + u" nelze uložit: ve slovníku ukončuje seznam."_s};
}

// Writes the dictionary and reads it back as the editor reads it.
SaveRules::Dictionary writtenAndRead(const SaveRules::Dictionary &dictionary)
{
    const QString path = dictionaryPath(u"d"_s);
    {
        DictionaryWriter file(path);
        // The words go in without "---": writeBlock() closes each list with it, and readBlock()
        // below stops there without handing it on.
        file.writeBlock(dictionary.firstLanguage, dictionary.firstWords);
        file.writeBlock(dictionary.secondLanguage, dictionary.secondWords);
        file.close();
    }
    SaveRules::Dictionary read;
    DictionaryReader file(path);
    // The calls must follow the order of the file. readLine() takes whatever the line holds, so a
    // language called "---" survives, while the same text inside readBlock() would end the list.
    read.firstLanguage = file.readLine();
    file.readBlock([&read](QString word) { read.firstWords.append(word); });
    read.secondLanguage = file.readLine();
    file.readBlock([&read](QString word) { read.secondWords.append(word); });
    file.close();
    return read;
}
} // namespace

void SaveRulesTest::firstOffence_data()
{
    QTest::addColumn<QString>("firstLanguage");
    QTest::addColumn<QStringList>("firstWords");
    QTest::addColumn<QString>("secondLanguage");
    QTest::addColumn<QStringList>("secondWords");
    QTest::addColumn<int>("field"); // -1: nothing is refused
    QTest::addColumn<int>("line");
    // Position and length count UTF-16 units: in "smích 😀" six units stand before the emoji, which
    // takes two, giving 6 and 2.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");

    const QStringList plain{u"pes"_s};
    // The five values after -1 only fill their columns; firstOffence() returns before it compares
    // them when the field is negative.
    const auto none = [](const char *name, const QString &a, const QStringList &aw,
                         const QString &b, const QStringList &bw) {
        QTest::addRow("%s", name) << a << aw << b << bw << -1 << 0 << 0 << 0 << 0 << QString();
    };
    // U+0081, U+0083, U+0088, U+0090 and U+0098 are the five places Windows-1250 leaves
    // unassigned; they still have to be accepted and come back.
    none("Czech and every special byte", u"Čeština"_s,
         {u"žluťoučký kůň"_s, u"„uvozovky“ – €"_s, u"\u0081\u0083\u0088\u0090\u0098\u00a0"_s},
         u"Angličtina"_s, {u"dog"_s});
    none("NUL and tab are stored", u"a\u0000b"_s, {u"\t"_s}, u"x"_s, {u"\u0000"_s});
    none("--- as a language name, or near it as a word", u"---"_s,
         {u"----"_s, u" ---"_s, u"--- "_s, u"–––"_s}, u"---"_s, {u""_s, u"--"_s});
    none("empty words", u"a"_s, {u""_s}, u"b"_s, {u""_s, u""_s, u"x"_s});
    // Exactly at the limit, one letter short of the over-long rows. The letter ž takes two bytes
    // in UTF-8 and one in Windows-1250, so the limit cannot be counted in UTF-8 bytes.
    const QString longest(maxLineLength, u'ž');
    none("longest language names and words", longest, {longest}, longest, {u"x"_s, longest});

    const auto row = [](const char *name, const QString &a, const QStringList &aw, const QString &b,
                        const QStringList &bw, Field field, int line, int position, int length,
                        const Refusal &refusal) {
        QTest::addRow("%s", name) << a << aw << b << bw << int(field) << line << position << length
                                  << int(refusal.kind) << refusal.message;
    };
    // A word that ends its block.
    row("--- in the first list", u"a"_s, {u"x"_s, u"---"_s, u"y"_s}, u"b"_s, plain,
        Field::FirstWords, 1, 0, 3, terminator(firstList(2)));
    row("--- in the second list after empty lines", u"a"_s, plain, u"b"_s, {u""_s, u""_s, u"---"_s},
        Field::SecondWords, 2, 0, 3, terminator(secondList(3)));
    // Line breaks and the end of the file.
    row("LF in the first language", u"Čes\nky"_s, plain, u"b"_s, plain, Field::FirstLanguage, 0, 3,
        1, control(u"000A"_s, first));
    row("CR in the second language", u"a"_s, plain, u"b\r"_s, plain, Field::SecondLanguage, 0, 1, 1,
        control(u"000D"_s, second));
    row("Ctrl-Z in a word", u"a"_s, {u"x"_s, u"y\u001az"_s}, u"b"_s, plain, Field::FirstWords, 1, 1,
        1, control(u"001A"_s, firstList(2)));
    row("CR in a word of the second list", u"a"_s, plain, u"b"_s, {u"x\ry"_s}, Field::SecondWords,
        0, 1, 1, control(u"000D"_s, secondList(1)));
    // What comes first in the text wins, whatever its kind: here the control character at 0 hides
    // ж at 1, and in the next row ж at 0 hides the line feed.
    row("Ctrl-Z before an unencodable character", u"\u001aж"_s, plain, u"b"_s, plain,
        Field::FirstLanguage, 0, 0, 1, control(u"001A"_s, first));
    row("unencodable before LF", u"ж\n"_s, plain, u"b"_s, plain, Field::FirstLanguage, 0, 0, 1,
        unencodable(u"ж"_s, u"0436"_s, first));
    // Characters that do not come back, the invisible ones included.
    const struct
    {
        const char *name;
        char32_t value;
        const char *hex;
    } invisible[] = {{"U+200B zero width space", 0x200b, "200B"},
                     {"U+200E left-to-right mark", 0x200e, "200E"},
                     {"U+200F right-to-left mark", 0x200f, "200F"},
                     {"U+FEFF byte order mark", 0xfeff, "FEFF"},
                     {"U+2060 word joiner", 0x2060, "2060"},
                     {"U+034F combining grapheme joiner", 0x034f, "034F"},
                     {"U+180E Mongolian vowel separator", 0x180e, "180E"},
                     {"U+E0001 language tag", 0xe0001, "E0001"},
                     {"U+2010 hyphen", 0x2010, "2010"},
                     {"U+FF21 fullwidth A", 0xff21, "FF21"}};
    for (const auto &character : invisible) {
        // Not QString::fromUcs4(), which takes U+FEFF for a byte order mark and drops it.
        const QString text = QStringView(QChar::fromUcs4(character.value)).toString();
        // The leading a puts the offence at position 1. Its length is 1 except for U+E0001, which
        // is a surrogate pair and gives 2.
        row(character.name, u"a"_s, {u"x"_s, u"a"_s + text + u"b"_s}, u"b"_s, plain,
            Field::FirstWords, 1, 1, int(text.size()),
            unencodable(text, QString::fromLatin1(character.hex), firstList(2)));
    }
    row("emoji is one character", u"a"_s, plain, u"b"_s, {u"smích 😀"_s}, Field::SecondWords, 0, 6,
        2, unencodable(u"😀"_s, u"1F600"_s, secondList(1)));
    row("lone surrogate", u"a\xd83d"_s, plain, u"b"_s, plain, Field::FirstLanguage, 0, 1, 1,
        unencodable(u"\xd83d"_s, u"D83D"_s, first));
    row("Cyrillic in the second language", u"a"_s, plain, u"Русский"_s, plain,
        Field::SecondLanguage, 0, 0, 1, unencodable(u"Р"_s, u"0420"_s, second));
    // Text that no reader takes back, refused whole, before what it holds.
    const QString overLong = QString(maxLineLength, u'x') + u'y';
    row("over-long word in the second list", u"a"_s, plain, u"b"_s, {u"x"_s, overLong},
        Field::SecondWords, 1, 0, maxLineLength + 1, tooLong(secondList(2)));
    row("over-long first language", overLong, plain, u"b"_s, plain, Field::FirstLanguage, 0, 0,
        maxLineLength + 1, tooLong(first));
    // The line feed at 0 would be an offence itself, but length is checked first. It adds one to
    // the over-long text, hence maxLineLength + 2.
    row("over-long second language with LF", u"a"_s, plain, u"\n"_s + overLong, plain,
        Field::SecondLanguage, 0, 0, maxLineLength + 2, tooLong(second));
    row("over-long word of ---", u"a"_s, {u"---"_s.repeated(3334)}, u"b"_s, plain,
        Field::FirstWords, 0, 0, 10002, tooLong(firstList(1)));
    // File order: language, its words, the other language, its words.
    row("first list before the second language", u"a"_s, {u"x"_s, u"y"_s, u"ω"_s}, u"中文"_s, plain,
        Field::FirstWords, 2, 0, 1, unencodable(u"ω"_s, u"03C9"_s, firstList(3)));
    row("second language before the second list", u"a"_s, plain, u"b\n"_s, {u"---"_s},
        Field::SecondLanguage, 0, 1, 1, control(u"000A"_s, second));
    row("first language before its words", u"ä\u200b"_s, {u"---"_s}, u"b"_s, plain,
        Field::FirstLanguage, 0, 1, 1, unencodable(u"\u200b"_s, u"200B"_s, first));
}

void SaveRulesTest::firstOffence()
{
    QFETCH(QString, firstLanguage);
    QFETCH(QStringList, firstWords);
    QFETCH(QString, secondLanguage);
    QFETCH(QStringList, secondWords);
    QFETCH(int, field);
    QFETCH(int, line);
    QFETCH(int, position);
    QFETCH(int, length);
    QFETCH(int, kind);
    QFETCH(QString, message);

    const SaveRules::Dictionary dictionary{firstLanguage, firstWords, secondLanguage, secondWords};
    const std::optional<SaveRules::Offence> offence = SaveRules::firstOffence(dictionary);
    if (field < 0) {
        QVERIFY2(!offence, qPrintable(offence ? offence->message() : QString()));
        // What is not refused is what the file gives back.
        WorkFolder folder;
        const SaveRules::Dictionary read = writtenAndRead(dictionary);
        QCOMPARE(read.firstLanguage, firstLanguage);
        QCOMPARE(read.firstWords, firstWords);
        QCOMPARE(read.secondLanguage, secondLanguage);
        QCOMPARE(read.secondWords, secondWords);
        return;
    }
    // Leaves the test on failure, which is what makes the dereferences below valid.
    QVERIFY(offence);
    QCOMPARE(offence->message(), message);
    QCOMPARE(int(offence->kind), kind);
    QCOMPARE(int(offence->field), field);
    QCOMPARE(offence->line, line);
    QCOMPARE(offence->position, position);
    QCOMPARE(offence->length, length);
}

void SaveRulesTest::lineOffence_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    QTest::addRow("plain") << u"Příliš žluťoučký kůň"_s << QString();
    // A single line cannot show whether it is a word or the end of a block, so this check lets
    // "---" pass, and it is firstOffence() that refuses it among the words.
    QTest::addRow("the terminator is the writer's own") << u"---"_s << QString();
    QTest::addRow("LF") << u"a\nb"_s << u"Znak U+000A nelze uložit do slovníku"_s;
    QTest::addRow("Ctrl-Z") << u"\u001a"_s << u"Znak U+001A nelze uložit do slovníku"_s;
    QTest::addRow("over-long")
        << QString(maxLineLength + 1, u'x')
        << u"Slovo nebo název jazyka má více než 10000 znaků a nelze je uložit"_s;
    QTest::addRow("invisible") << u"a\u200fb"_s
                               << u"Znak „\u200f“ (U+200F) nelze uložit v kódování Windows-1250"_s;
}

// The writer's own guard, for callers that do not check first: no place, no full stop.
void SaveRulesTest::lineOffence()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    QCOMPARE(SaveRules::lineOffence(line), message);
    WorkFolder folder;
    DictionaryWriter writer(dictionaryPath(u"d"_s));
    try {
        // A row passes in two ways: the line is taken and no message was expected, or it throws
        // and the text equals the one lineOffence() gave. An exception with an empty expected
        // message fails in the handler.
        writer.writeLine(line);
        QVERIFY2(message.isEmpty(), "the writer took the line");
    } catch (const DictionaryError &error) {
        QCOMPARE(error.text(), message);
    }
}

void SaveRulesTest::wordsToSave_data()
{
    QTest::addColumn<QStringList>("firstLines");
    // -1 marks a box that was typed in; the other values are the number of words it was opened
    // with. That number tells a box with no words from one with a single empty word, since both
    // show one empty line.
    QTest::addColumn<int>("firstOpened");
    QTest::addColumn<QStringList>("secondLines");
    QTest::addColumn<int>("secondOpened");
    QTest::addColumn<QStringList>("firstSaved");
    QTest::addColumn<QStringList>("secondSaved");

    // One empty line, not an empty list: this is how a box without text appears.
    const QStringList empty{QString()};
    QTest::addRow("typed: an Enter after the last word gives none")
        << QStringList{u"a"_s, QString()} << -1 << QStringList{u"x"_s} << -1 << QStringList{u"a"_s}
        << QStringList{u"x"_s};
    QTest::addRow("typed: an empty line in between is an empty word")
        << QStringList{u"a"_s, QString(), u"b"_s, QString(), QString()} << -1 << QStringList{u"x"_s}
        << -1 << QStringList{u"a"_s, QString(), u"b"_s} << QStringList{u"x"_s};
    QTest::addRow("typed: an empty box gives one empty word")
        << empty << -1 << QStringList{u"x"_s, u"y"_s} << -1 << empty << QStringList{u"x"_s, u"y"_s};
    // Two lines against two: dropping the empty one would leave one word against two, so equal
    // counts are kept as they are.
    QTest::addRow("typed: as many lines are saved as many words")
        << QStringList{u"a"_s, QString()} << -1 << QStringList{u"x"_s, u"y"_s} << -1
        << QStringList{u"a"_s, QString()} << QStringList{u"x"_s, u"y"_s};
    QTest::addRow("opened: an empty last word stays")
        << QStringList{u"a"_s, QString()} << 2 << QStringList{u"x"_s} << 1
        << QStringList{u"a"_s, QString()} << QStringList{u"x"_s};
    QTest::addRow("opened: a box without words saves none")
        << empty << 0 << empty << 0 << QStringList() << QStringList();
    QTest::addRow("opened beside typed: lines of equal count stay equal")
        << QStringList{u"a"_s, u"b"_s} << 2 << QStringList{u"x"_s, QString()} << -1
        << QStringList{u"a"_s, u"b"_s} << QStringList{u"x"_s, QString()};
    // The opened box keeps its two lines. The typed one loses both empty lines, not just the one
    // that would make the counts equal, and ends at one word.
    QTest::addRow("opened beside typed: unequal lines")
        << QStringList{u"a"_s, QString()} << 2 << QStringList{u"x"_s, QString(), QString()} << -1
        << QStringList{u"a"_s, QString()} << QStringList{u"x"_s};
}

void SaveRulesTest::wordsToSave()
{
    QFETCH(QStringList, firstLines);
    QFETCH(int, firstOpened);
    QFETCH(QStringList, secondLines);
    QFETCH(int, secondOpened);
    QFETCH(QStringList, firstSaved);
    QFETCH(QStringList, secondSaved);

    // Both boxes go in together because whether one is trimmed depends on the other's line count.
    const auto [firstWords, secondWords] =
        SaveRules::wordsToSave(firstLines, firstOpened, secondLines, secondOpened);
    QCOMPARE(firstWords, firstSaved);
    QCOMPARE(secondWords, secondSaved);
}

QTEST_GUILESS_MAIN(SaveRulesTest)
#include "tst_saverules.moc"
