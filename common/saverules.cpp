/*
 * Finds the first text of a dictionary that would not survive being written and read back, and
 * words the complaint. findInLine() judges one line and yields a kind and a span. firstOffence()
 * runs it over both blocks and keeps the field and line with the result, which message() words
 * later without the dictionary; lineOffence() and textOffence() word the span at once.
 * wordsToSave() stands apart: it settles how many lines of each word list are kept.
 */
#include "common/saverules.h"

#include "common/codepage.h"
#include "common/dictionarylines.h"
#include "common/side.h"
#include "common/texts.h"

#include <algorithm>

namespace SaveRules {

namespace {
struct Found
{
    Kind kind;
    qsizetype position;
    qsizetype length;
};

bool isControlCharacter(QChar character)
{
    return character == u'\r' || character == u'\n' || character == u'\x1a';
}

std::optional<Found> findInLine(QStringView line, bool isWord)
{
    // No reader takes such a line back: the whole of it is refused.
    if (line.size() > maxLineLength)
        return Found{Kind::TooLong, 0, line.size()};
    // As a word this line would end the block early in readBlock(); a language name is read
    // outside the block's loop and may be "---".
    if (isWord && line == terminatorLine)
        return Found{Kind::Terminator, 0, line.size()};
    // Ctrl-Z counts as unencodable too; whichever of the two comes first is reported.
    const qsizetype unencodable = CodePage::indexOfUnencodable(line);
    // Only CR or LF can turn up before this index, as Ctrl-Z stops the search itself and is sorted
    // out after the loop. In "a\nб" the search gives 2, and the LF at 1 is reported.
    const qsizetype end = unencodable < 0 ? line.size() : unencodable;
    for (qsizetype i = 0; i < end; ++i)
        if (isControlCharacter(line[i]))
            return Found{Kind::ControlCharacter, i, 1};
    if (unencodable < 0)
        return std::nullopt;
    if (isControlCharacter(line[unencodable]))
        return Found{Kind::ControlCharacter, unencodable, 1};
    return Found{Kind::Unencodable, unencodable, CodePage::characterLength(line, unencodable)};
}

QString wording(Kind kind, QStringView character, const QString &place)
{
    // The first two kinds must return here: message() hands them an empty character, which the
    // indexing below cannot take.
    switch (kind) {
    case Kind::TooLong:
        return Texts::wordTooLong(maxLineLength, place);
    case Kind::Terminator:
        return Texts::terminatorAsWord(place);
    case Kind::ControlCharacter:
    case Kind::Unencodable:
        break;
    }
    // A surrogate pair is joined into one code point: D83D DE00 becomes U+1F600. A lone surrogate
    // keeps its own value.
    const char32_t value = character.size() == 2
                               ? QChar::surrogateToUcs4(character[0], character[1])
                               : char32_t(character[0].unicode());
    if (kind == Kind::ControlCharacter)
        return Texts::controlCharacter(Texts::codePoint(value), place);
    return Texts::cannotEncode(character.toString(), Texts::codePoint(value), place);
}

QString wording(QStringView text, const Found &found, const QString &place)
{
    return wording(found.kind, text.mid(found.position, found.length), place);
}

Offence offence(Field field, qsizetype line, QStringView text, const Found &found)
{
    const bool isCharacter =
        found.kind == Kind::ControlCharacter || found.kind == Kind::Unencodable;
    // The character is copied, so the offence does not depend on the text it was found in.
    return Offence{field,
                   line,
                   found.position,
                   found.length,
                   found.kind,
                   isCharacter ? text.mid(found.position, found.length).toString() : QString()};
}

std::optional<Offence> inLanguage(Field field, const QString &language)
{
    const std::optional<Found> found = findInLine(language, false);
    if (!found)
        return std::nullopt;
    return offence(field, 0, language, *found);
}

std::optional<Offence> inWords(Field field, const QStringList &words)
{
    for (qsizetype k = 0; k < words.size(); ++k) {
        if (const std::optional<Found> found = findInLine(words.at(k), true))
            return offence(field, k, words.at(k), *found);
    }
    return std::nullopt;
}
} // namespace

QString Offence::message() const
{
    const Side side =
        field == Field::SecondLanguage || field == Field::SecondWords ? Side::Second : Side::First;
    const bool inWordList = field == Field::FirstWords || field == Field::SecondWords;
    const QString place =
        inWordList ? Texts::onWordListLine(line + 1, side) : Texts::inLanguageName(side);
    // Only this caller adds the full stop; the other two return the wording without it.
    return wording(kind, character, place) + u'.';
}

std::optional<Offence> firstOffence(const Dictionary &dictionary)
{
    if (auto found = inLanguage(Field::FirstLanguage, dictionary.firstLanguage))
        return found;
    if (auto found = inWords(Field::FirstWords, dictionary.firstWords))
        return found;
    if (auto found = inLanguage(Field::SecondLanguage, dictionary.secondLanguage))
        return found;
    return inWords(Field::SecondWords, dictionary.secondWords);
}

QString lineOffence(QStringView line)
{
    const std::optional<Found> found = findInLine(line, false);
    return found ? wording(line, *found, QString()) : QString();
}

QString textOffence(QStringView text, bool isWord, const QString &place)
{
    const std::optional<Found> found = findInLine(text, isWord);
    return found ? wording(text, *found, place) : QString();
}

std::pair<QStringList, QStringList> wordsToSave(QStringList first, qsizetype firstOpened,
                                                QStringList second, qsizetype secondOpened)
{
    const auto wordCount = [](const QStringList &lines, qsizetype opened) {
        // A count of 0 or more is taken as it stands, so resize() below may cut words off or pad
        // with empty ones.
        if (opened >= 0)
            return opened;
        qsizetype count = lines.size();
        // One line always stays, even if blank; an empty list stays empty.
        while (count > 1 && lines.at(count - 1).isEmpty())
            --count;
        return count;
    };
    qsizetype firstCount = wordCount(first, firstOpened);
    qsizetype secondCount = wordCount(second, secondOpened);
    // Lists of equal length are kept equal, so that lines still pair up: {"a", "b", ""} and {"x",
    // "", ""}, both with -1, count 2 and 1, and both keep 2.
    if ((firstOpened < 0 || secondOpened < 0) && first.size() == second.size())
        firstCount = secondCount = std::max(firstCount, secondCount);
    first.resize(firstCount);
    second.resize(secondCount);
    return {std::move(first), std::move(second)};
}

} // namespace SaveRules
