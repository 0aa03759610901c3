#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>

// Comma-separated values as RFC 4180 has them, with the separator of the file: fields in
// double quotes may hold separators, line breaks and "" for a quote. A line ends in CR LF,
// LF or CR. A quote inside an unquoted field is taken as it stands.
namespace Csv {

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
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    void step(QChar character);
    void endField();
    void endRecord();
    void endLine(QChar lineEnd); // the field and the record, at CR or LF

    QChar m_separator;
    State m_state = State::FieldStart;
    qsizetype m_line;
    qsizetype m_fieldLine;
    qsizetype m_quoteLine = 0;
    qsizetype m_recordLength = 0;
    bool m_afterCr = false;      // the last character was CR: an LF after it ends no line
    bool m_skipLineFeed = false; // a record just ended at CR
    QString m_field;
    Record m_record;
    std::deque<Record> m_ready;
};

// The first record of a file, looked at before its separator is known, a piece of text at
// a time. As the parser has it, a quote opens a quoted field only where a field begins: at
// the start of the record or after one of ";", tab and ",".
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
    bool inQuotes() const { return m_state == State::Quoted; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    State m_state = State::FieldStart;
    int m_counts[3] = {};
    qsizetype m_length = 0;
    qsizetype m_end = -1;
};

// The separator of a file from its first record: the one of ";", tab and "," that stands
// most often outside quotes (on a tie in that order), or a null QChar when none does.
QChar detectSeparator(QStringView firstRecord);

// The file line of the character at `position` of a field that begins on `fieldLine`.
qsizetype lineOf(QStringView field, qsizetype position, qsizetype fieldLine);

// One field as a CSV file with the separator holds it: in quotes when it holds a quote, a
// line break or any of the separators ";", "," and tab, so that the separator of the file
// is still found from its first line.
QString quoted(const QString &field);

} // namespace Csv
