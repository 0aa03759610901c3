#include "common/saverules.h"

#include "common/codepage.h"
#include "common/dictionaryfile.h"
#include "common/side.h"
#include "common/texts.h"

#include <algorithm>

namespace SaveRules {

namespace {
enum class Kind { TooLong, Terminator, ControlCharacter, Unencodable };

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
    if (isWord && line == terminatorLine)
        return Found{Kind::Terminator, 0, line.size()};
    // Ctrl-Z counts as unencodable too; whichever of the two comes first is reported.
    const qsizetype unencodable = CodePage::indexOfUnencodable(line);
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

QString message(QStringView line, const Found &found, const QString &place)
{
    const QStringView character = line.mid(found.position, found.length);
    const char32_t value = found.length == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                             : char32_t(character[0].unicode());
    switch (found.kind) {
    case Kind::TooLong:
        return Texts::wordTooLong(maxLineLength, place);
    case Kind::Terminator:
        return Texts::terminatorAsWord(place);
    case Kind::ControlCharacter:
        return Texts::controlCharacter(Texts::codePoint(value), place);
    case Kind::Unencodable:
        break;
    }
    return Texts::cannotEncode(character.toString(), Texts::codePoint(value), place);
}

std::optional<Offence> inLanguage(Field field, const QString &language, Side side)
{
    const std::optional<Found> found = findInLine(language, false);
    if (!found)
        return std::nullopt;
    return Offence{field, 0, found->position, found->length,
                   message(language, *found, Texts::inLanguageName(side)) + u'.'};
}

std::optional<Offence> inWords(Field field, const QStringList &words, Side side)
{
    for (qsizetype k = 0; k < words.size(); ++k) {
        const QString &word = words.at(k);
        if (const std::optional<Found> found = findInLine(word, true))
            return Offence{field, k, found->position, found->length,
                           message(word, *found, Texts::onWordListLine(k + 1, side)) + u'.'};
    }
    return std::nullopt;
}
} // namespace

std::optional<Offence> firstOffence(const Dictionary &dictionary)
{
    if (auto offence = inLanguage(Field::FirstLanguage, dictionary.firstLanguage, Side::First))
        return offence;
    if (auto offence = inWords(Field::FirstWords, dictionary.firstWords, Side::First))
        return offence;
    if (auto offence = inLanguage(Field::SecondLanguage, dictionary.secondLanguage, Side::Second))
        return offence;
    return inWords(Field::SecondWords, dictionary.secondWords, Side::Second);
}

QString lineOffence(QStringView line)
{
    const std::optional<Found> found = findInLine(line, false);
    return found ? message(line, *found, QString()) : QString();
}

QString textOffence(QStringView text, bool isWord, const QString &place)
{
    const std::optional<Found> found = findInLine(text, isWord);
    return found ? message(text, *found, place) : QString();
}

std::pair<QStringList, QStringList> wordsToSave(QStringList first, qsizetype firstOpened,
                                                QStringList second, qsizetype secondOpened)
{
    const auto wordCount = [](const QStringList &lines, qsizetype opened) {
        if (opened >= 0)
            return opened;
        qsizetype count = lines.size();
        while (count > 1 && lines.at(count - 1).isEmpty())
            --count;
        return count;
    };
    qsizetype firstCount = wordCount(first, firstOpened);
    qsizetype secondCount = wordCount(second, secondOpened);
    if ((firstOpened < 0 || secondOpened < 0) && first.size() == second.size())
        firstCount = secondCount = std::max(firstCount, secondCount);
    first.resize(firstCount);
    second.resize(secondCount);
    return {std::move(first), std::move(second)};
}

} // namespace SaveRules
