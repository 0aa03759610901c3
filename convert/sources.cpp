// Where the pairs come from: a dictionary, a CSV, TSV or Anki text file, or KVTML.
#include "convert/pairs.h"

#include "common/apperror.h"
#include "common/dictionaryfile.h"
#include "common/texts.h"
#include "convert/anki.h"
#include "convert/convertertexts.h"
#include "convert/csv.h"
#include "convert/kvtml.h"
#include "convert/textinput.h"

#include <QFileInfo>

namespace Convert {

// None of the sources below overrides this, so a fault in a language name is placed by its side
// alone, without a line.
QString PairSource::languagePlace(bool second) const
{
    return Texts::inLanguageName(second);
}

namespace {

// A dictionary read by two readers at once, one in each block, so that the pairs come in
// step without either block in memory.
class DictionarySource : public PairSource
{
public:
    // Leaves each reader just before the first word of its own block. The members are initialised
    // in the order of their declaration, so checkedPath refuses an empty file before either reader
    // is made.
    explicit DictionarySource(const QString &path)
        : m_firstReader(checkedPath(path))
        , m_secondReader(path)
    {
        m_first = m_firstReader.readLine();
        m_secondReader.readLine();
        QString word;
        // Reads past the first block and its "---", so that the next line is the second language.
        // In a file that ends before it, the second name stays empty.
        while (nextWord(m_secondReader, word)) {
        }
        m_second = m_secondReader.atEnd() ? QString() : m_secondReader.readLine();
    }

    QString language(bool second) const override { return second ? m_second : m_first; }

    bool next(QString &first, QString &second) override
    {
        // Both readers are moved before either result is tested; joining the calls with && would
        // leave the second one behind whenever the first had ended.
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
        return false;
    }

    // A word is a whole line, so the position adds nothing. m_pairs was raised before the pair was
    // given and so counts from 1.
    QString place(bool second, qsizetype) const override
    {
        return Texts::onWordListLine(m_pairs, second);
    }

private:
    // Hands the path back so that the check can run inside the initializer list. Only an existing
    // regular file of size 0 is refused here; a missing one is left to the reader.
    static const QString &checkedPath(const QString &path)
    {
        const QFileInfo info(path);
        if (info.isFile() && info.size() == 0)
            throw AppError(ConvertTexts::emptyFile());
        return path;
    }

    // As the programs read a block: up to "---" or the end of the file.
    static bool nextWord(DictionaryReader &reader, QString &word)
    {
        // The terminator is consumed and left in the word, so a caller must not use the word after
        // false.
        if (reader.atEnd())
            return false;
        word = reader.readLine();
        return word != terminatorLine;
    }

    DictionaryReader m_firstReader;
    DictionaryReader m_secondReader;
    QString m_first, m_second;
    qsizetype m_pairs = 0;
};

// CSV, TSV and Anki's text export.
class TextSource : public PairSource
{
public:
    // Gathers text in start until the Anki headers and the first record are in it, settles
    // separator and columns from them, then feeds all that remains of start to the parser, so that
    // nothing read ahead is lost. Faults that show this early are thrown from here.
    TextSource(const QString &path, Format format, const Options &options)
        : m_input(path)
        , m_anki(format == Format::Anki)
    {
        QString start;
        bool ended = false;
        // Once the input gives no more, ended stays set and further calls do nothing; the loops
        // below test it so as not to wait forever for a line break.
        auto readMore = [&] {
            QString piece;
            if (!ended && m_input.read(piece))
                start += piece;
            else
                ended = true;
        };
        // Anki's headers, one a line at the top.
        qsizetype headerLines = 0;
        Anki::Headers headers;
        for (bool headerFound = m_anki; headerFound;) {
            qsizetype end = start.indexOf(u'\n');
            while (end < 0 && !ended) {
                readMore();
                end = start.indexOf(u'\n');
            }
            const QStringView line = QStringView(start).left(end < 0 ? start.size() : end);
            headerFound = Anki::readHeader(line.endsWith(u'\r') ? line.chopped(1) : line, headers);
            if (headerFound) {
                // The header is cut off so that it cannot pass for a record; headerLines keeps the
                // count for the line numbers. The line is a view into start and must not be used
                // after this.
                start.remove(0, end < 0 ? start.size() : end + 1);
                ++headerLines;
            }
        }
        // The separator is found from the first line that is not blank.
        qsizetype firstBegin = 0;
        // Blank lines are stepped over but not removed: the parser still gets them, and its line
        // numbers stay true to the file.
        for (;;) {
            while (firstBegin < start.size() &&
                   (start[firstBegin] == u'\r' || start[firstBegin] == u'\n'))
                ++firstBegin;
            if (firstBegin < start.size() || ended)
                break;
            readMore();
        }
        if (firstBegin == start.size())
            throw AppError(ConvertTexts::emptyFile());
        // A negative end means that the record is not complete yet, so the search runs again from
        // its beginning after each piece.
        qsizetype firstEnd = Csv::firstRecordEnd(QStringView(start).mid(firstBegin));
        while (firstEnd < 0 && !ended) {
            readMore();
            firstEnd = Csv::firstRecordEnd(QStringView(start).mid(firstBegin));
        }
        // The first source that knows the separator wins: the command line, then an Anki header,
        // then the tab of TSV, and last a guess from the first record.
        QChar separator = options.separator;
        if (separator.isNull())
            separator = headers.separator;
        if (separator.isNull() && format == Format::Tsv)
            separator = u'\t';
        if (separator.isNull())
            separator = Csv::detectSeparator(
                QStringView(start)
                    .mid(firstBegin)
                    .left(firstEnd < 0 ? start.size() - firstBegin : firstEnd));
        if (separator.isNull())
            throw AppError(ConvertTexts::noSeparator());
        m_html = headers.html;
        // With neither branch taken, as for CSV without --columns, the columns stay 0 and 1.
        if (options.firstColumn >= 0) {
            m_columns[0] = options.firstColumn;
            m_columns[1] = options.secondColumn;
        } else if (m_anki) {
            const QList<int> columns = Anki::wordColumns(headers);
            m_columns[0] = columns.at(0);
            m_columns[1] = columns.at(1);
        }
        m_parser.emplace(separator, headerLines + 1);
        m_parser->feed(start);
        // If the input has already ended, finish must be called here, since nextRecord does not
        // call it once m_ended is set.
        m_ended = ended;
        if (ended)
            m_parser->finish();

        for (int side = 0; side < 2; ++side)
            m_languages[side] = headers.columnNames.value(m_columns[side],
                                                          ConvertTexts::defaultLanguage(side == 1));
        // The names come from the first record that is not blank and replace those set above. That
        // record is used up, so next starts with the one after it.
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

    // Reads m_record, which the following call of next overwrites, so the place must be asked for
    // before it.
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
    // Takes a record if the parser has one, else feeds it another piece. At the end of the input
    // the loop goes round again after finish, so that a last record without a line break still
    // comes out.
    bool nextRecord()
    {
        for (;;) {
            if (m_parser->take(m_record)) {
                if (m_record.isBlank())
                    continue;
                // Columns 0 and 4 need five fields. This check is what lets field and place index
                // the record without testing.
                const int needed = qMax(m_columns[0], m_columns[1]);
                if (m_record.fields.size() <= needed)
                    throw AppError(ConvertTexts::missingColumn(m_record.line(), needed + 1,
                                                               m_record.fields.size()));
                return true;
            }
            if (m_ended)
                return false;
            QString piece;
            if (m_input.read(piece)) {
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
    bool m_html = true;
    bool m_ended = false;
    int m_columns[2] = {0, 1};
    QString m_languages[2];
    std::optional<Csv::Parser> m_parser;
    Csv::Record m_record;
};

class KvtmlSource : public PairSource
{
public:
    // The columns serve as numbers of identifiers here: "3,1" gives 2 and 0. Without --columns,
    // qMax turns -1 into 0 and the second is 1.
    KvtmlSource(const QString &path, const Options &options)
        : m_device(openInput(path))
        , m_reader(m_device.get(), qMax(options.firstColumn, 0),
                   options.firstColumn >= 0 ? options.secondColumn : 1)
    {}

    QString language(bool second) const override { return m_reader.language(second); }
    bool next(QString &first, QString &second) override { return m_reader.next(first, second); }
    QString place(bool second, qsizetype) const override { return m_reader.place(second); }

private:
    // Declared before m_reader, which is given a bare pointer to it: the device is made first and
    // destroyed last.
    std::unique_ptr<QIODevice> m_device;
    Kvtml::Reader m_reader;
};

} // namespace

// The constructors read ahead, so the language names are known when a source is returned. There is
// no default case, which lets a compiler warn about a format added without a source.
std::unique_ptr<PairSource> openSource(const QString &path, Format format, const Options &options)
{
    switch (format) {
    case Format::Vcb:
        return std::make_unique<DictionarySource>(path);
    case Format::Csv:
    case Format::Tsv:
    case Format::Anki:
        return std::make_unique<TextSource>(path, format, options);
    case Format::Kvtml:
        return std::make_unique<KvtmlSource>(path, options);
    }
    return nullptr;
}

} // namespace Convert
