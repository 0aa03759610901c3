#pragma once

#include "common/side.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

// Where the pairs of a conversion come from and where they go, one pair at a time, so that
// a file of any size takes little memory.
namespace Convert {

struct Options;

class PairSource
{
public:
    virtual ~PairSource() = default;

    // Known once the source is open.
    virtual QString language(Side side) const = 0;
    // The next pair; false after the last. A fault of the input throws AppError.
    virtual bool next(QString &first, QString &second) = 0;
    // Where the character at `position` of a side of the last pair stands in the input, in
    // the words of the save rules' messages ("na řádku 5 ve sloupci 2").
    virtual QString place(Side side, qsizetype position) const = 0;
};

class PairSink
{
public:
    virtual ~PairSink() = default;

    // Where the first character of a text stands that the output cannot hold as it is, and
    // the message that says so with the place; a word may be held to more than a language
    // name ("---" ends a block of a dictionary).
    virtual std::optional<qsizetype> offenceAt(QStringView text, bool isWord) const = 0;
    virtual QString offence(QStringView text, bool isWord, const QString &place) const = 0;
    // The longest text that the output takes, or -1 for any: of a longer one, a source need
    // keep only the first character past it for the text to be refused as it would be whole.
    virtual qsizetype longestText() const { return -1; }

    virtual void begin(const QString &firstLanguage, const QString &secondLanguage) = 0;
    virtual void add(const QString &first, const QString &second) = 0;
    // Replaces the output file with the complete new one. Until then it stays as it was, and
    // a sink destroyed before it leaves it so. A failure throws AppError.
    virtual void commit() = 0;
};

} // namespace Convert
