// Where the pairs go: a dictionary, a CSV or TSV file, or KVTML. Each is written through
// the dictionary writer, which replaces the old file only with a complete new one.
#include "convert/pairs.h"

#include "common/apperror.h"
#include "common/codepage.h"
#include "common/dictionaryfile.h"
#include "common/fileerror.h"
#include "common/saverules.h"
#include "common/texts.h"
#include "convert/convertertexts.h"
#include "convert/csv.h"
#include "convert/kvtml.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <exception>

namespace Convert {

namespace {

constexpr qsizetype spoolChunk = 64 * 1024;

char32_t codePointAt(QStringView text, qsizetype position)
{
    return CodePage::characterLength(text, position) == 2
               ? QChar::surrogateToUcs4(text[position], text[position + 1])
               : char32_t(text[position].unicode());
}

// A dictionary: the first block is written as the pairs come, the second waits in a
// temporary file, already encoded and checked, until the first block is complete.
class DictionarySink : public PairSink
{
public:
    explicit DictionarySink(const QString &path)
        : m_writer(path)
    {
        if (!m_spool.open())
            spoolFailed(errno);
    }

    std::optional<qsizetype> offenceAt(QStringView text, bool isWord) const override
    {
        if (text.size() > maxLineLength)
            return maxLineLength;
        // Nearly every text is sound: that is known without the save rules' details.
        if (CodePage::indexOfUnencodable(text) < 0 && !text.contains(u'\r') &&
            !text.contains(u'\n') && (!isWord || text != terminatorLine))
            return std::nullopt;
        SaveRules::Dictionary dictionary;
        if (isWord)
            dictionary.firstWords.append(text.toString());
        else
            dictionary.firstLanguage = text.toString();
        if (const auto offence = SaveRules::firstOffence(dictionary))
            return offence->position;
        return std::nullopt;
    }

    qsizetype longestText() const override { return maxLineLength; }

    QString offence(QStringView text, bool isWord, const QString &place) const override
    {
        if (text.size() > maxLineLength)
            return Texts::wordTooLong(maxLineLength) + QStringLiteral(" (") + place + u')';
        return SaveRules::textOffence(text, isWord, place);
    }

    void begin(const QString &firstLanguage, const QString &secondLanguage) override
    {
        m_writer.writeLine(firstLanguage);
        m_secondLanguage = secondLanguage;
    }

    void add(const QString &first, const QString &second) override
    {
        m_writer.writeLine(first);
        m_spooled += CodePage::encode(second);
        m_spooled += "\r\n";
        if (m_spooled.size() >= spoolChunk)
            flushSpool();
    }

    void commit() override
    {
        m_writer.writeLine(terminatorLine);
        m_writer.writeLine(m_secondLanguage);
        flushSpool();
        if (!m_spool.seek(0))
            spoolFailed(errno);
        QByteArray chunk;
        for (;;) {
            chunk.resize(spoolChunk);
            const qint64 count = m_spool.read(chunk.data(), spoolChunk);
            if (count < 0)
                spoolFailed(errno);
            if (count == 0)
                break;
            m_writer.writeRaw(QByteArrayView(chunk.constData(), count));
        }
        m_writer.writeLine(terminatorLine);
        m_writer.close();
    }

private:
    void flushSpool()
    {
        if (m_spool.write(m_spooled) != m_spooled.size())
            spoolFailed(errno);
        m_spooled.clear();
    }

    // The temporary folder is named: its disk is not the output's. Qt leaves the error of a
    // short write unset ("Unknown error"); the system's is then the one to tell.
    [[noreturn]] void spoolFailed(int error) const
    {
        const QString reason = m_spool.error() == QFileDevice::NoError && error != 0
                                   ? fileErrorText(error)
                                   : m_spool.errorString();
        throw AppError(ConvertTexts::temporaryFolderFailed(
            QDir::toNativeSeparators(QDir::tempPath()), reason));
    }

    DictionaryWriter m_writer;
    QTemporaryFile m_spool;
    QByteArray m_spooled;
    QString m_secondLanguage;
};

// UTF-8 with a byte-order mark, by which spreadsheets know it; a header row with the
// languages, then a row a pair, each ended by CR LF.
class CsvSink : public PairSink
{
public:
    CsvSink(const QString &path, QChar separator)
        : m_writer(path)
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
        m_writer.writeRaw("\xef\xbb\xbf");
        add(firstLanguage, secondLanguage);
    }

    void add(const QString &first, const QString &second) override
    {
        m_writer.writeRaw((Csv::quoted(first) + m_separator + Csv::quoted(second)).toUtf8());
        m_writer.writeRaw("\r\n");
    }

    void commit() override { m_writer.close(); }

private:
    DictionaryWriter m_writer;
    QChar m_separator;
};

// Hands what the XML writer writes to the dictionary writer. A failure is kept for the
// caller, so that no exception passes through Qt's code.
class WriterDevice : public QIODevice
{
public:
    explicit WriterDevice(DictionaryWriter &writer)
        : m_writer(writer)
    {
        open(QIODevice::WriteOnly);
    }

    void rethrow()
    {
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_failure)
            return -1;
        try {
            m_writer.writeRaw(QByteArrayView(data, size));
        } catch (...) {
            m_failure = std::current_exception();
            return -1;
        }
        return size;
    }

private:
    DictionaryWriter &m_writer;
    std::exception_ptr m_failure;
};

class KvtmlSink : public PairSink
{
public:
    explicit KvtmlSink(const QString &path)
        : m_writer(path)
        , m_device(m_writer)
        , m_xml(&m_device)
        , m_title(QFileInfo(path).completeBaseName())
    {}

    std::optional<qsizetype> offenceAt(QStringView text, bool) const override
    {
        const qsizetype position = Kvtml::indexOfNonXml(text);
        return position < 0 ? std::nullopt : std::optional<qsizetype>(position);
    }

    QString offence(QStringView text, bool isWord, const QString &place) const override
    {
        const std::optional<qsizetype> position = offenceAt(text, isWord);
        return position
                   ? ConvertTexts::notForXml(Texts::codePoint(codePointAt(text, *position)), place)
                   : QString();
    }

    void begin(const QString &firstLanguage, const QString &secondLanguage) override
    {
        m_xml.begin(m_title, firstLanguage, secondLanguage);
        m_device.rethrow();
    }

    void add(const QString &first, const QString &second) override
    {
        m_xml.add(first, second);
        m_device.rethrow();
    }

    void commit() override
    {
        m_xml.end();
        m_device.rethrow();
        m_writer.close();
    }

private:
    DictionaryWriter m_writer;
    WriterDevice m_device;
    Kvtml::Writer m_xml;
    QString m_title;
};

} // namespace

std::unique_ptr<PairSink> openSink(const QString &path, Format format)
{
    switch (format) {
    case Format::Vcb:
        return std::make_unique<DictionarySink>(path);
    case Format::Csv:
        return std::make_unique<CsvSink>(path, u';');
    case Format::Tsv:
        return std::make_unique<CsvSink>(path, u'\t');
    case Format::Kvtml:
        return std::make_unique<KvtmlSink>(path);
    case Format::Anki:
        break;
    }
    return nullptr;
}

} // namespace Convert
