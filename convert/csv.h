#pragma once

#include "convert/pairs.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

// The CSV and TSV files of spreadsheets (their syntax: csvparser.h). Read, the separator is
// found from the first line that is not blank (Csv::FirstRecord) unless an option names it,
// and is tab in TSV; written, ";" or tab.
namespace Csv {

std::unique_ptr<Convert::PairSource>
openReader(const QString &path, const Convert::Options &options, qsizetype longestText);
std::unique_ptr<Convert::PairSource>
openTsvReader(const QString &path, const Convert::Options &options, qsizetype longestText);
std::unique_ptr<Convert::PairSink> openWriter(const QString &path);
std::unique_ptr<Convert::PairSink> openTsvWriter(const QString &path);

// The lines of its own that a text format built on CSV has on top of the records (Anki's
// text export has its headers there, anki.h), and what they say of the records.
class Preamble
{
public:
    virtual ~Preamble() = default;

    // The character its lines begin with: a line that does not is a record, never read
    // further than that.
    virtual QChar mark() const = 0;
    // Takes one line from the top of the file; false for a line that is none of its own,
    // where the records begin.
    virtual bool take(QStringView line) = 0;

    // What the lines taken say: the separator (none: found as in any CSV file), the two
    // columns of the words (counting from 0) when no option names them, the columns' names,
    // which name the languages.
    virtual QChar separator() const = 0;
    virtual QList<int> wordColumns() const = 0;
    virtual QStringList columnNames() const = 0;
    // A field as the word it holds. The positions in the word are not those in the field: a
    // place in it is the field's first line.
    virtual QString word(const QString &field) const = 0;
};

// The reader of CSV with a preamble.
std::unique_ptr<Convert::PairSource> openReader(const QString &path,
                                                const Convert::Options &options,
                                                std::unique_ptr<Preamble> preamble);

} // namespace Csv
