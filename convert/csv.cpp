// Where the pairs come from: a dictionary, a CSV, TSV or Anki text file, or KVTML.
#include "convert/pairs.h"

#include "common/apperror.h"
#include "common/dictionaryfile.h"
#include "common/texts.h"
#include "convert/anki.h"
#include "convert/convertertexts.h"
#include "convert/csv.h"
#include "convert/gzipdevice.h"
#include "convert/kvtml.h"
#include "convert/textinput.h"

#include <QFile>
#include <QFileInfo>

namespace Convert {

QString PairSource::languagePlace(bool second) const
{
    return Texts::inLanguageName(second);
}

namespace {

// A dictionary read by two readers at once, one in each block, so that the pairs come in
// step without either block in memory. A compressed one is unpacked as it is read, by each
// reader for itself.
class DictionarySource : public PairSource
{
public:
    explicit DictionarySource(const QString &path)
        : m_firstDevice(openInput(path))
        , m_secondDevice(openInput(path))
        , m_firstReader(bytesOf(*m_firstDevice))
        , m_secondReader(bytesOf(*m_secondDevice))
    {
        // A gzip file may hold nothing.
        if (m_firstReader.atEnd())
            throw AppError(ConvertTexts::emptyFile());
        m_first = m_firstReader.readLine();
        m_secondReader.readLine();
        QString word;
        while (nextWord(m_secondReader, word)) {
        }
        m_second = m_secondReader.atEnd() ? QString() : m_secondReader.readLine();
    }

    QString language(bool second) const override { return second ? m_second : m_first; }

    bool next(QString &first, QString &second) override
    {
        const bool hasFirst = nextWord(m_firstReader, first);
        const bool hasSecond = nextWord(m_secondReader, second);
        if (hasFirst && hasSecond) {
            ++m_pairs;
            return true;
        }
        if (hasFirst != hasSecond) {
            qsizetype firstCount = m_pairs + hasFirst, secondCount = m_pairs + hasSecond;
            QString word;
            while (nextWord(m_firstReader, word))
                ++firstCount;
            while (nextWord(m_secondReader, word))
                ++secondCount;
            throw AppError(ConvertTexts::unequalLists(firstCount, secondCount));
        }
        // Nothing after the second block is read, but a gzip file is checked to its end:
        // one cut short or with bytes after its data is refused.
        readToEnd(*m_secondDevice);
        return false;
    }

    QString place(bool second, qsizetype) const override
    {
        return Texts::onWordListLine(m_pairs, second);
    }

private:
    static DictionaryReader::ByteSource bytesOf(QIODevice &device)
    {
        return [&device](char *data, qint64 size) { return readSome(device, data, size); };
    }

    // As the programs read a block: up to "---" or the end of the file.
    static bool nextWord(DictionaryReader &reader, QString &word)
    {
        if (reader.atEnd())
            return false;
        word = reader.readLine();
        return word != terminatorLine;
    }

    std::unique_ptr<QIODevice> m_firstDevice;
    std::unique_ptr<QIODevice> m_secondDevice;
    DictionaryReader m_firstReader;
    DictionaryReader m_secondReader;
    QString m_first, m_second;
    qsizetype m_pairs = 0;
};

// CSV, TSV and Anki's text export.
class TextSource : public PairSource
{
public:
    TextSource(const QString &path, Format format, const Options &options)
        : m_input(path)
        , m_anki(format == Format::Anki)
    {
        // What is read before the parser starts; it begins on the file line `line`. Nothing
        // is looked for further than a record may be long, so that no file is read whole.
        QString start;
        bool ended = false;
        qsizetype line = 1;
        auto readMore = [&] {
            QString piece;
            if (!ended && m_input.read(piece))
                start += piece;
            else
                ended = true;
        };
        // Anki's headers, one a line at the top.
        Anki::Headers headers;
        while (m_anki) {
            while (start.isEmpty() && !ended)
                readMore();
            if (!start.startsWith(u'#'))
                break;
            qsizetype end = start.indexOf(u'\n');
            while (end < 0 && !ended && start.size() <= Csv::maxRecordLength) {
                const qsizetype searched = start.size();
                readMore();
                end = start.indexOf(u'\n', searched);
            }
            if (end < 0 && !ended)
                break;
            const QStringView header = QStringView(start).left(end < 0 ? start.size() : end);
            if (!Anki::readHeader(header.endsWith(u'\r') ? header.chopped(1) : header, headers))
                break;
            start.remove(0, end < 0 ? start.size() : end + 1);
            ++line;
        }
        // The separator is found from the first line that is not blank; the blank lines
        // before it are counted, not kept.
        bool afterCr = false;
        for (;;) {
            qsizetype blank = 0;
            for (; blank < start.size() && (start[blank] == u'\r' || start[blank] == u'\n');
                 ++blank) {
                if (start[blank] == u'\r' || !afterCr)
                    ++line;
                afterCr = start[blank] == u'\r';
            }
            start.remove(0, blank);
            if (!start.isEmpty() || ended)
                break;
            readMore();
        }
        if (start.isEmpty())
            throw AppError(ConvertTexts::emptyFile());
        QChar separator = options.separator;
        if (separator.isNull())
            separator = headers.separator;
        if (separator.isNull() && format == Format::Tsv)
            separator = u'\t';
        if (separator.isNull()) {
            Csv::FirstRecord first;
            qsizetype end = first.feed(start);
            while (end < 0 && !ended && start.size() <= Csv::maxRecordLength) {
                const qsizetype from = start.size();
                readMore();
                end = first.feed(QStringView(start).mid(from));
            }
            separator = first.separator();
            // A quote that never closes is the fault, which the parser reports with its line.
            if (separator.isNull() && end < 0 && first.inQuotes())
                separator = u';';
        }
        if (separator.isNull())
            throw AppError(ConvertTexts::noSeparator());
        m_html = headers.html;
        if (options.firstColumn >= 0) {
            m_columns[0] = options.firstColumn;
            m_columns[1] = options.secondColumn;
        } else if (m_anki) {
            const QList<int> columns = Anki::wordColumns(headers);
            m_columns[0] = columns.at(0);
            m_columns[1] = columns.at(1);
        }
        m_parser.emplace(separator, line);
        m_pending = std::move(start);
        m_inputEnded = ended;

        for (int side = 0; side < 2; ++side)
            m_languages[side] = headers.columnNames.value(m_columns[side],
                                                          ConvertTexts::defaultLanguage(side == 1));
        if (options.header) {
            if (!nextRecord())
                throw AppError(ConvertTexts::emptyFile());
            for (int side = 0; side < 2; ++side)
                m_languages[side] = field(side);
        }
    }

    QString language(bool second) const override { return m_languages[second ? 1 : 0]; }

    bool next(QString &first, QString &second) override
    {
        if (!nextRecord())
            return false;
        first = field(0);
        second = field(1);
        return true;
    }

    QString place(bool second, qsizetype position) const override
    {
        const int side = second ? 1 : 0;
        const qsizetype column = m_columns[side];
        const qsizetype fieldLine = m_record.lines.at(column);
        // Anki's HTML is not the text the position counts in: the field's first line.
        const qsizetype line =
            m_anki ? fieldLine : Csv::lineOf(m_record.fields.at(column), position, fieldLine);
        return ConvertTexts::onFileLine(line, int(column) + 1);
    }

private:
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

    QString field(int side) const
    {
        const QString &text = m_record.fields.at(m_columns[side]);
        return m_anki ? Anki::plainText(text, m_html) : text;
    }

    TextInput m_input;
    bool m_anki;
    static constexpr qsizetype pendingPiece = 64 * 1024;

    bool m_html = true;
    bool m_inputEnded = false; // nothing more to read
    bool m_ended = false;      // the parser has had all of the text
    QString m_pending;
    qsizetype m_pendingAt = 0;
    int m_columns[2] = {0, 1};
    QString m_languages[2];
    std::optional<Csv::Parser> m_parser;
    Csv::Record m_record;
};

class KvtmlSource : public PairSource
{
public:
    KvtmlSource(const QString &path, const Options &options, qsizetype longestText)
        : m_device(openInput(path))
        , m_reader(m_device.get(), qMax(options.firstColumn, 0),
                   options.firstColumn >= 0 ? options.secondColumn : 1, longestText)
    {}

    QString language(bool second) const override { return m_reader.language(second); }
    bool next(QString &first, QString &second) override { return m_reader.next(first, second); }
    QString place(bool second, qsizetype) const override { return m_reader.place(second); }

private:
    std::unique_ptr<QIODevice> m_device;
    Kvtml::Reader m_reader;
};

} // namespace

std::unique_ptr<PairSource> openSource(const QString &path, Format format, const Options &options,
                                       qsizetype longestText)
{
    switch (format) {
    case Format::Vcb:
        return std::make_unique<DictionarySource>(path);
    case Format::Csv:
    case Format::Tsv:
    case Format::Anki:
        return std::make_unique<TextSource>(path, format, options);
    case Format::Kvtml:
        return std::make_unique<KvtmlSource>(path, options, longestText);
    }
    return nullptr;
}

} // namespace Convert
