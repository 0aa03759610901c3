#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

// What a dictionary file cannot hold as typed, found before anything is written: a line
// longer than maxLineLength would not be read back, a word "---" would end its block, CR
// or LF would split a line and Ctrl-Z would end the file, and a character without a byte
// of its own in Windows-1250 would be changed or lost.
namespace SaveRules {

// The texts of a dictionary, in the order its file holds them.
enum class Field { FirstLanguage, FirstWords, SecondLanguage, SecondWords };

struct Dictionary
{
    QString firstLanguage;
    QStringList firstWords;
    QString secondLanguage;
    QStringList secondWords;
};

// Why a text cannot be saved as it is.
enum class Kind {
    TooLong,          // longer than maxLineLength
    Terminator,       // a word "---"
    ControlCharacter, // CR, LF or Ctrl-Z
    Unencodable       // a character without a byte of its own in Windows-1250
};

// The first text that the file cannot hold, and where it stands.
struct Offence
{
    Field field = Field::FirstLanguage;
    qsizetype line = 0;     // in a word list, counting from 0; 0 in a language name
    qsizetype position = 0; // in that line, in UTF-16 units
    qsizetype length = 0;   // the whole "---" or over-long text, or one character (a
                            // surrogate pair is one)
    Kind kind = Kind::TooLong;
    QString character; // ControlCharacter, Unencodable: that character

    // As the user is told, with its full stop.
    QString message() const;
};

// The first offence in file order, or none when the file would read back exactly.
std::optional<Offence> firstOffence(const Dictionary &dictionary);

// The same rules for one line whose place is not known (the terminator aside): the text
// of the first offence without its full stop, or an empty string.
QString lineOffence(QStringView line);

// The same rules for a text whose place the caller names in the messages' words (for
// instance "na řádku 5 ve sloupci 2" of another program's file): the text of the first
// offence without its full stop, or an empty string. A word may not be "---"; a language
// name may.
QString textOffence(QStringView text, bool isWord, const QString &place);

// The words of the two boxes that are saved. A box unchanged since the opening saves the
// words it was read with, as many as its `...Opened` count (-1 for a box typed or cleared):
// an empty last word looks like an Enter after the last word, and a box without words like
// one with an empty word.
// A box as typed saves every line up to the last non-empty one, an empty line in between as
// an empty word, and at least one line, so that an empty box gives one empty word; an Enter
// after the last word gives none. Where both boxes hold as many lines and one was typed in,
// an empty last line stays while the other box has a word in that line: lists of equal
// length are never saved unequal.
std::pair<QStringList, QStringList> wordsToSave(QStringList first, qsizetype firstOpened,
                                                QStringList second, qsizetype secondOpened);

} // namespace SaveRules
