#include "convert/csv.h"

#include "common/apperror.h"
#include "convert/convertertexts.h"

namespace Csv {

Parser::Parser(QChar separator, qsizetype firstLine)
    : m_separator(separator)
    , m_line(firstLine)
    , m_fieldLine(firstLine)
{}

void Parser::endField()
{
    m_record.fields.append(std::move(m_field));
    m_record.lines.append(m_fieldLine);
    m_field.clear();
    m_state = State::FieldStart;
}

void Parser::endRecord()
{
    const qsizetype fields = m_record.fields.size();
    m_ready.push_back(std::move(m_record));
    // Records of a file are as wide as each other: room for the next at once.
    m_record = Record();
    m_record.fields.reserve(fields);
    m_record.lines.reserve(fields);
    m_recordLength = 0;
}

void Parser::feed(QStringView text)
{
    const QChar *next = text.begin();
    const QChar *const end = text.end();
    while (next < end) {
        // Most characters stand in a run of a field's own, taken at once: no line end, no
        // separator (outside quotes) and no quote (inside them).
        if (m_state == State::Unquoted || m_state == State::Quoted) {
            const QChar stop = m_state == State::Unquoted ? m_separator : QChar(u'"');
            const QChar *run = next;
            while (run < end && *run != stop && *run != u'\r' && *run != u'\n')
                ++run;
            if (run > next) {
                m_recordLength += run - next;
                if (m_recordLength > maxRecordLength)
                    throw AppError(
                        ConvertTexts::lineTooLongToRead(m_record.lines.value(0, m_fieldLine)));
                m_field.append(next, run - next);
                m_afterCr = false;
                m_skipLineFeed = false;
                next = run;
                continue;
            }
        }
        step(*next++);
    }
}

void Parser::endLine(QChar lineEnd)
{
    endField();
    endRecord();
    // A LF right after is the same line end.
    m_skipLineFeed = lineEnd == u'\r';
}

void Parser::step(QChar character)
{
    const qsizetype line = m_line;
    // Lines are counted for every character, inside quotes too: CR LF, LF and CR.
    if (character == u'\n') {
        if (!m_afterCr)
            ++m_line;
    } else if (character == u'\r') {
        ++m_line;
    }
    m_afterCr = character == u'\r';
    if (m_skipLineFeed) {
        m_skipLineFeed = false;
        if (character == u'\n')
            return;
    }
    if (++m_recordLength > maxRecordLength)
        throw AppError(ConvertTexts::lineTooLongToRead(m_record.lines.value(0, m_fieldLine)));
    const bool lineEnd = character == u'\r' || character == u'\n';
    switch (m_state) {
    case State::FieldStart:
        m_fieldLine = line;
        if (character == u'"') {
            m_state = State::Quoted;
            m_quoteLine = line;
            break;
        }
        m_state = State::Unquoted;
        [[fallthrough]];
    case State::Unquoted:
        if (character == m_separator) {
            endField();
        } else if (lineEnd) {
            endLine(character);
        } else {
            m_field += character;
        }
        break;
    case State::Quoted:
        if (character == u'"')
            m_state = State::QuoteInQuoted;
        else
            m_field += character;
        break;
    case State::QuoteInQuoted:
        if (character == u'"') {
            m_field += character;
            m_state = State::Quoted;
        } else if (character == m_separator) {
            endField();
        } else if (lineEnd) {
            endLine(character);
        } else {
            throw AppError(ConvertTexts::textAfterQuote(line, character));
        }
        break;
    }
}

void Parser::finish()
{
    if (m_state == State::Quoted)
        throw AppError(ConvertTexts::unclosedQuote(m_quoteLine));
    // A last line without its line end; a file that ends in one has no record after it.
    if (m_state != State::FieldStart || !m_record.fields.isEmpty()) {
        endField();
        endRecord();
    }
}

bool Parser::take(Record &record)
{
    if (m_ready.empty())
        return false;
    record = std::move(m_ready.front());
    m_ready.pop_front();
    return true;
}

namespace {
constexpr char16_t separatorCandidates[] = {u';', u'\t', u','};

int candidateIndex(QChar character)
{
    for (int i = 0; i < 3; ++i)
        if (character == separatorCandidates[i])
            return i;
    return -1;
}
} // namespace

qsizetype FirstRecord::feed(QStringView text)
{
    if (m_end >= 0)
        return m_end;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (m_state == State::Quoted) {
            if (character == u'"')
                m_state = State::QuoteInQuoted;
            continue;
        }
        if (character == u'\r' || character == u'\n') {
            m_end = m_length + i;
            return m_end;
        }
        if (const int candidate = candidateIndex(character); candidate >= 0) {
            ++m_counts[candidate];
            m_state = State::FieldStart;
        } else if (character == u'"' &&
                   (m_state == State::FieldStart || m_state == State::QuoteInQuoted)) {
            m_state = State::Quoted; // "" in a quoted field stays in it
        } else {
            m_state = State::Unquoted;
        }
    }
    m_length += text.size();
    return -1;
}

QChar FirstRecord::separator() const
{
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (m_counts[i] > m_counts[best])
            best = i;
    return m_counts[best] > 0 ? QChar(separatorCandidates[best]) : QChar();
}

QChar detectSeparator(QStringView firstRecord)
{
    FirstRecord record;
    record.feed(firstRecord);
    return record.separator();
}

qsizetype lineOf(QStringView field, qsizetype position, qsizetype fieldLine)
{
    qsizetype line = fieldLine;
    for (qsizetype i = 0; i < position && i < field.size(); ++i) {
        if (field[i] == u'\r' || (field[i] == u'\n' && (i == 0 || field[i - 1] != u'\r')))
            ++line;
    }
    return line;
}

QString quoted(const QString &field)
{
    bool needsQuotes = false;
    for (const QChar character : field) {
        if (character == u'"' || character == u';' || character == u',' || character == u'\t' ||
            character == u'\r' || character == u'\n') {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes)
        return field;
    QString text = field;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return u'"' + text + u'"';
}

} // namespace Csv
