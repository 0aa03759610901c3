// CSV and TSV: the reader, which reads the formats built on CSV too (Preamble), and the writer.
#include "convert/csv.h"

#include "common/texts.h"
#include "convert/convertertexts.h"
#include "convert/csvparser.h"
#include "convert/options.h"
#include "convert/textinput.h"
#include "system/apperror.h"
#include "system/filesystem.h"

// CSV's own messages; the converter's others are in convertertexts.h.
namespace ConvertTexts {
namespace {
QString noSeparator()
{
    return QStringLiteral("Soubor má méně než dva sloupce: první řádek nemá oddělovač „;“, „,“ "
                          "ani tabulátor");
}

QString missingColumn(qsizetype line, int column, qsizetype columns)
{
    return QStringLiteral("Řádek %1 nemá sloupec %2 (sloupců má %3)")
        .arg(line)
        .arg(column)
        .arg(columns);
}

QString onFileLine(qsizetype line, int column)
{
    return QStringLiteral("na řádku %1 ve sloupci %2").arg(line).arg(column);
}

QString notForUtf8(const QString &codePoint, const QString &place)
{
    return QStringLiteral("Znak %1 %2 nelze zapsat v kódování UTF-8").arg(codePoint, place);
}
} // namespace
} // namespace ConvertTexts

namespace Csv {

using namespace Convert;

namespace {

// The start of a text file, read ahead of the parser: the text not yet taken, and the line
// it begins on. Nothing is looked for further than a record may be long, so that no file is
// read whole.
struct Ahead
{
    explicit Ahead(TextInput &input)
        : input(input)
    {}

    TextInput &input;
    QString text;
    bool ended = false; // all of the file is read
    LineCount lines;

    void readMore()
    {
        QString piece;
        if (!ended && input.read(piece))
            text += piece;
        else
            ended = true;
    }
};

// The preamble's lines, one a line at the top.
void readPreamble(Ahead &ahead, Preamble &preamble)
{
    for (;;) {
        while (ahead.text.isEmpty() && !ahead.ended)
            ahead.readMore();
        if (!ahead.text.startsWith(preamble.mark()))
            break;
        LineEnd end = lineEndIn(ahead.text, 0, ahead.ended);
        while (end.at < 0 && !ahead.ended && ahead.text.size() <= maxRecordLength) {
            // A CR last may be the start of CR LF.
            const qsizetype searched = qMax(ahead.text.size() - 1, qsizetype(0));
            ahead.readMore();
            end = lineEndIn(ahead.text, searched, ahead.ended);
        }
        if (end.at < 0 && !ahead.ended)
            break;
        const qsizetype length = end.at < 0 ? ahead.text.size() : end.at;
        if (!preamble.take(QStringView(ahead.text).left(length)))
            break;
        for (qsizetype i = length; i < length + end.length; ++i)
            ahead.lines.take(ahead.text[i]);
        ahead.text.remove(0, length + end.length);
    }
}

// The blank lines before the first record are counted, not kept.
void skipBlankLines(Ahead &ahead)
{
    for (;;) {
        qsizetype blank = 0;
        while (blank < ahead.text.size() &&
               (ahead.text[blank] == u'\r' || ahead.text[blank] == u'\n'))
            ahead.lines.take(ahead.text[blank++]);
        ahead.text.remove(0, blank);
        if (!ahead.text.isEmpty() || ahead.ended)
            return;
        ahead.readMore();
    }
}

// The separator, found from the first record when no option or header names it.
QChar separatorOf(Ahead &ahead)
{
    FirstRecord first;
    qsizetype end = first.feed(ahead.text);
    while (end < 0 && !ahead.ended && ahead.text.size() <= maxRecordLength) {
        const qsizetype from = ahead.text.size();
        ahead.readMore();
        end = first.feed(QStringView(ahead.text).mid(from));
    }
    QChar separator = first.separator();
    // A quote that never closes is the fault, which the parser reports with its line.
    if (separator.isNull() && end < 0 && first.inQuotes())
        separator = u';';
    if (separator.isNull())
        throw AppError(ConvertTexts::noSeparator());
    return separator;
}

// CSV, TSV and the formats built on CSV: what precedes the first record (the preamble,
// blank lines), the separator, the columns, then a record a pair. `separator` is that of the
// format (TSV's tab), or none.
class TextSource : public PairSource
{
public:
    TextSource(const QString &path, QChar separator, std::unique_ptr<Preamble> preamble,
               const Options &options)
        : m_input(path)
        , m_preamble(std::move(preamble))
    {
        Ahead ahead(m_input);
        if (m_preamble)
            readPreamble(ahead, *m_preamble);
        skipBlankLines(ahead);
        if (ahead.text.isEmpty())
            throw AppError(ConvertTexts::emptyFile());
        if (!options.separator.isNull())
            separator = options.separator;
        else if (m_preamble && !m_preamble->separator().isNull())
            separator = m_preamble->separator();
        m_parser.emplace(separator.isNull() ? separatorOf(ahead) : separator, ahead.lines.line());
        m_pending = std::move(ahead.text);
        m_inputEnded = ahead.ended;
        nameLanguages(options);
    }

    QString language(Side side) const override { return m_languages[indexOf(side)]; }

    bool next(QString &first, QString &second) override
    {
        if (!nextRecord())
            return false;
        first = field(Side::First);
        second = field(Side::Second);
        return true;
    }

    QString place(Side side, qsizetype position) const override
    {
        const qsizetype column = m_columns[indexOf(side)];
        const qsizetype fieldLine = m_record.lines.at(column);
        // A preamble's word is not the text the position counts in: the field's first line.
        const qsizetype line =
            m_preamble ? fieldLine : lineOf(m_record.fields.at(column), position, fieldLine);
        return ConvertTexts::onFileLine(line, int(column) + 1);
    }

private:
    // The columns of the words and the languages' names: from the options, from the
    // preamble, or from the first record with --header.
    void nameLanguages(const Options &options)
    {
        if (options.firstColumn >= 0) {
            m_columns[0] = options.firstColumn;
            m_columns[1] = options.secondColumn;
        } else if (m_preamble) {
            const QList<int> columns = m_preamble->wordColumns();
            m_columns[0] = columns.at(0);
            m_columns[1] = columns.at(1);
        }
        const QStringList names = m_preamble ? m_preamble->columnNames() : QStringList();
        for (Side side : {Side::First, Side::Second})
            m_languages[indexOf(side)] =
                names.value(m_columns[indexOf(side)], ConvertTexts::defaultLanguage(side));
        if (options.header) {
            if (!nextRecord())
                throw AppError(ConvertTexts::emptyFile());
            for (Side side : {Side::First, Side::Second})
                m_languages[indexOf(side)] = field(side);
        }
    }

    bool nextRecord()
    {
        for (;;) {
            if (m_parser->take(m_record)) {
                if (m_record.isBlank())
                    continue;
                const int needed = qMax(m_columns[0], m_columns[1]);
                if (m_record.fields.size() <= needed)
                    throw AppError(ConvertTexts::missingColumn(m_record.line(), needed + 1,
                                                               m_record.fields.size()));
                return true;
            }
            if (m_ended)
                return false;
            // What the constructor read goes in as pieces of the size read, so that the
            // records waiting at a time stay few.
            if (m_pendingAt < m_pending.size()) {
                const qsizetype count = qMin(pendingPiece, m_pending.size() - m_pendingAt);
                m_parser->feed(QStringView(m_pending).mid(m_pendingAt, count));
                m_pendingAt += count;
                if (m_pendingAt == m_pending.size()) {
                    m_pending.clear();
                    m_pendingAt = 0;
                }
                continue;
            }
            QString piece;
            if (!m_inputEnded && m_input.read(piece)) {
                m_parser->feed(piece);
            } else {
                m_parser->finish();
                m_ended = true;
            }
        }
    }

    QString field(Side side) const
    {
        const QString &text = m_record.fields.at(m_columns[indexOf(side)]);
        return m_preamble ? m_preamble->word(text) : text;
    }

    TextInput m_input;
    std::unique_ptr<Preamble> m_preamble; // none in CSV and TSV
    static constexpr qsizetype pendingPiece = 64 * 1024;

    bool m_inputEnded = false; // nothing more to read
    bool m_ended = false;      // the parser has had all of the text
    QString m_pending;
    qsizetype m_pendingAt = 0;
    int m_columns[2] = {0, 1};
    QString m_languages[2];
    std::optional<Parser> m_parser;
    Record m_record;
};

// UTF-8 with a byte-order mark, by which spreadsheets know it; a header row with the
// languages, then a row a pair, each ended by CR LF.
class CsvSink : public PairSink
{
public:
    CsvSink(const QString &path, QChar separator)
        : m_file(path)
        , m_separator(separator)
    {}

    // Half of a surrogate pair has no UTF-8: it would be written as "?".
    std::optional<qsizetype> offenceAt(QStringView text, bool) const override
    {
        if (text.isValidUtf16())
            return std::nullopt;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (text[i].isSurrogate())
                return i;
        }
        return std::nullopt;
    }

    QString offence(QStringView text, bool isWord, const QString &place) const override
    {
        const std::optional<qsizetype> position = offenceAt(text, isWord);
        return position
                   ? ConvertTexts::notForUtf8(Texts::codePoint(text[*position].unicode()), place)
                   : QString();
    }

    void begin(const QString &firstLanguage, const QString &secondLanguage) override
    {
        m_file.write("\xef\xbb\xbf");
        add(firstLanguage, secondLanguage);
    }

    void add(const QString &first, const QString &second) override
    {
        m_file.write((Csv::quoted(first) + m_separator + Csv::quoted(second)).toUtf8());
        m_file.write("\r\n");
    }

    void commit() override { m_file.commit(); }

private:
    FileSystem::SaveFile m_file;
    QChar m_separator;
};

} // namespace

std::unique_ptr<PairSource> openReader(const QString &path, const Options &options,
                                       std::unique_ptr<Preamble> preamble)
{
    return std::make_unique<TextSource>(path, QChar(), std::move(preamble), options);
}

std::unique_ptr<PairSource> openReader(const QString &path, const Options &options, qsizetype)
{
    return std::make_unique<TextSource>(path, QChar(), nullptr, options);
}

std::unique_ptr<PairSource> openTsvReader(const QString &path, const Options &options, qsizetype)
{
    return std::make_unique<TextSource>(path, u'\t', nullptr, options);
}

std::unique_ptr<PairSink> openWriter(const QString &path)
{
    return std::make_unique<CsvSink>(path, u';');
}

std::unique_ptr<PairSink> openTsvWriter(const QString &path)
{
    return std::make_unique<CsvSink>(path, u'\t');
}

} // namespace Csv
