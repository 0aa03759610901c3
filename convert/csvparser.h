#pragma once

#include "convert/linecount.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>

// Comma-separated values as RFC 4180 has them, with the separator of the file: fields in
// double quotes may hold separators, line breaks and "" for a quote. A quote inside an
// unquoted field is taken as it stands. A line ends in CR LF, LF or a lone CR, in this and in
// every text the converter reads.
namespace Csv {

// Where the first line end from `from` on stands in `text`, and how long it is (CR LF: 2);
// none (at -1) while it has not come. A CR last in text that may go on (`complete` false) is
// not known yet to be a line end of its own.
struct LineEnd
{
    qsizetype at = -1;
    qsizetype length = 0;
};
LineEnd lineEndIn(QStringView text, qsizetype from, bool complete);

// Where a character stands in the fields of a record, as the parser and FirstRecord follow
// it: a quote opens a quoted field only where a field begins.
enum class Quoting { FieldStart, Unquoted, Quoted, QuoteInQuoted };

// The longest record that is read, in characters: a file with a quote that never closes
// would otherwise be read into memory whole.
inline constexpr qsizetype maxRecordLength = 1000000;

struct Record
{
    QStringList fields;
    QList<qsizetype> lines; // the file line that each field begins on, counting from 1
    qsizetype line() const { return lines.value(0, 0); }
    // A line with nothing on it.
    bool isBlank() const { return fields.size() == 1 && fields.at(0).isEmpty(); }
};

// Splits text, given a piece at a time, into records. Malformed text throws AppError with
// its line.
class Parser
{
public:
    explicit Parser(QChar separator, qsizetype firstLine = 1);

    void feed(QStringView text);
    // After the last piece.
    void finish();
    // The next complete record, if there is one.
    bool take(Record &record);

private:
    void step(QChar character);
    void endField();
    void endRecord();
    void endLine(QChar lineEnd); // the field and the record, at CR or LF

    QChar m_separator;
    Quoting m_state = Quoting::FieldStart;
    Convert::LineCount m_lines;
    qsizetype m_fieldLine;
    qsizetype m_quoteLine = 0;
    qsizetype m_recordLength = 0;
    bool m_skipLineFeed = false; // a record just ended at CR
    QString m_field;
    Record m_record;
    std::deque<Record> m_ready;
};

// The first record of a file, looked at before its separator is known, a piece of text at
// a time, with the parser's quoting: each of ";", tab and "," is taken for a separator.
class FirstRecord
{
public:
    // Looks at the next piece; the index of the record's line end in all the text given so
    // far, or -1 while it has not come.
    qsizetype feed(QStringView text);
    // The one of ";", tab and "," that stands most often outside quotes (on a tie in that
    // order), or a null QChar when none does.
    QChar separator() const;
    // The text so far ends inside a quoted field.
    bool inQuotes() const { return m_state == Quoting::Quoted; }

private:
    Quoting m_state = Quoting::FieldStart;
    int m_counts[3] = {};
    qsizetype m_length = 0;
    qsizetype m_end = -1;
};

// The file line of the character at `position` of a field that begins on `fieldLine`.
qsizetype lineOf(QStringView field, qsizetype position, qsizetype fieldLine);

// One field as a CSV file with the separator holds it: in quotes when it holds a quote, a
// line break or any of the separators ";", "," and tab, so that the separator of the file
// is still found from its first line.
QString quoted(const QString &field);

} // namespace Csv
