#include "convert/csvparser.h"

#include "convert/convertertexts.h"
#include "system/apperror.h"

// CSV's syntax's own messages; the converter's others are in convertertexts.h.
namespace ConvertTexts {
namespace {
QString unclosedQuote(qsizetype line)
{
    return QStringLiteral("Chybné CSV: uvozovky otevřené na řádku %1 se neuzavírají").arg(line);
}

QString textAfterQuote(qsizetype line, QChar character)
{
    return QStringLiteral("Chybné CSV: na řádku %1 stojí za uzavíracími uvozovkami znak „%2“ "
                          "místo oddělovače")
        .arg(line)
        .arg(character);
}

QString lineTooLongToRead(qsizetype line)
{
    return QStringLiteral("Chybné CSV: záznam od řádku %1 je delší než 1 000 000 znaků").arg(line);
}
} // namespace
} // namespace ConvertTexts

namespace Csv {

LineEnd lineEndIn(QStringView text, qsizetype from, bool complete)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return {i, 1};
        if (text[i] == u'\r') {
            if (i + 1 < text.size())
                return {i, text[i + 1] == u'\n' ? 2 : 1};
            return complete ? LineEnd{i, 1} : LineEnd{};
        }
    }
    return {};
}

namespace {
// What a character is to the quoting.
enum class Kind { Text, Quote, Separator, LineEnd };

Kind kindOf(QChar character, bool separator)
{
    if (character == u'"')
        return Kind::Quote;
    if (separator)
        return Kind::Separator;
    return character == u'\r' || character == u'\n' ? Kind::LineEnd : Kind::Text;
}

// What the character does to the record.
enum class Step {
    Keep,       // it is part of the field
    OpenQuote,  // it opens a quoted field
    CloseQuote, // it closes one, or is the first of "" in it
    EndField,
    EndRecord,
    AfterQuote, // a character that may not follow a closing quote
};

// The quoting after a character of `kind`, and what the character does.
Step advance(Quoting &state, Kind kind)
{
    switch (state) {
    case Quoting::FieldStart:
        if (kind == Kind::Quote) {
            state = Quoting::Quoted;
            return Step::OpenQuote;
        }
        state = Quoting::Unquoted;
        [[fallthrough]];
    case Quoting::Unquoted:
        break;
    case Quoting::Quoted:
        if (kind == Kind::Quote)
            state = Quoting::QuoteInQuoted;
        return kind == Kind::Quote ? Step::CloseQuote : Step::Keep;
    case Quoting::QuoteInQuoted:
        if (kind == Kind::Quote) {
            state = Quoting::Quoted;
            return Step::Keep;
        }
        if (kind == Kind::Text)
            return Step::AfterQuote;
        break;
    }
    if (kind == Kind::Separator || kind == Kind::LineEnd) {
        state = Quoting::FieldStart;
        return kind == Kind::Separator ? Step::EndField : Step::EndRecord;
    }
    return Step::Keep;
}
} // namespace

Parser::Parser(QChar separator, qsizetype firstLine)
    : m_separator(separator)
    , m_lines(firstLine)
    , m_fieldLine(firstLine)
{}

void Parser::endField()
{
    m_record.fields.append(std::move(m_field));
    m_record.lines.append(m_fieldLine);
    m_field.clear();
    m_state = Quoting::FieldStart;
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
        if (m_state == Quoting::Unquoted || m_state == Quoting::Quoted) {
            const QChar stop = m_state == Quoting::Unquoted ? m_separator : QChar(u'"');
            const QChar *run = next;
            while (run < end && *run != stop && *run != u'\r' && *run != u'\n')
                ++run;
            if (run > next) {
                m_recordLength += run - next;
                if (m_recordLength > maxRecordLength)
                    throw AppError(
                        ConvertTexts::lineTooLongToRead(m_record.lines.value(0, m_fieldLine)));
                m_field.append(next, run - next);
                m_lines.takeText();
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
    const qsizetype line = m_lines.line();
    // Lines are counted for every character, inside quotes too.
    m_lines.take(character);
    if (m_skipLineFeed) {
        m_skipLineFeed = false;
        if (character == u'\n')
            return;
    }
    if (++m_recordLength > maxRecordLength)
        throw AppError(ConvertTexts::lineTooLongToRead(m_record.lines.value(0, m_fieldLine)));
    if (m_state == Quoting::FieldStart)
        m_fieldLine = line;
    switch (advance(m_state, kindOf(character, character == m_separator))) {
    case Step::Keep:
        m_field += character;
        break;
    case Step::OpenQuote:
        m_quoteLine = line;
        break;
    case Step::CloseQuote:
        break;
    case Step::EndField:
        endField();
        break;
    case Step::EndRecord:
        endLine(character);
        break;
    case Step::AfterQuote:
        throw AppError(ConvertTexts::textAfterQuote(line, character));
    }
}

void Parser::finish()
{
    if (m_state == Quoting::Quoted)
        throw AppError(ConvertTexts::unclosedQuote(m_quoteLine));
    // A last line without its line end; a file that ends in one has no record after it.
    if (m_state != Quoting::FieldStart || !m_record.fields.isEmpty()) {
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
        const int candidate = candidateIndex(text[i]);
        switch (advance(m_state, kindOf(text[i], candidate >= 0))) {
        case Step::EndField:
            ++m_counts[candidate];
            break;
        case Step::EndRecord:
            m_end = m_length + i;
            return m_end;
        case Step::AfterQuote:
            m_state = Quoting::Unquoted; // the parser reports it, with its line
            break;
        default:
            break;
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

qsizetype lineOf(QStringView field, qsizetype position, qsizetype fieldLine)
{
    Convert::LineCount lines(fieldLine);
    for (qsizetype i = 0; i < position && i < field.size(); ++i)
        lines.take(field[i]);
    return lines.line();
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
