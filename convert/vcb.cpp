// The Memorka dictionary (.vcb): its reader and its writer. A dictionary is written through
// the dictionary writer of the programs, which replaces the old file only with a complete
// new one.
#include "convert/vcb.h"

#include "common/codepage.h"
#include "common/dictionaryfile.h"
#include "common/saverules.h"
#include "common/texts.h"
#include "convert/convertertexts.h"
#include "convert/textinput.h"
#include "system/apperror.h"
#include "system/fileerror.h"

#include <QDir>
#include <QTemporaryFile>

#include <cerrno>

// The .vcb format's own messages; the converter's others are in convertertexts.h.
namespace ConvertTexts {
namespace {
QString temporaryFolderFailed(const QString &folder, const QString &reason)
{
    return QStringLiteral("Do dočasné složky %1 nelze zapsat: %2").arg(folder, reason);
}

QString unequalLists(qsizetype first, qsizetype second)
{
    return QStringLiteral("Počet slov v jazycích neodpovídá: první seznam má %1 slov, druhý %2")
        .arg(first)
        .arg(second);
}
} // namespace
} // namespace ConvertTexts

namespace Vcb {

using namespace Convert;

namespace {

constexpr qsizetype spoolChunk = 64 * 1024;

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

    QString language(Side side) const override { return side == Side::Second ? m_second : m_first; }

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

    QString place(Side side, qsizetype) const override
    {
        return Texts::onWordListLine(m_pairs, side);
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
                                   ? FileError::fromErrno(error).text()
                                   : m_spool.errorString();
        throw AppError(ConvertTexts::temporaryFolderFailed(
            QDir::toNativeSeparators(QDir::tempPath()), reason));
    }

    DictionaryWriter m_writer;
    QTemporaryFile m_spool;
    QByteArray m_spooled;
    QString m_secondLanguage;
};

} // namespace

std::unique_ptr<PairSource> openReader(const QString &path, const Options &, qsizetype)
{
    return std::make_unique<DictionarySource>(path);
}

std::unique_ptr<PairSink> openWriter(const QString &path)
{
    return std::make_unique<DictionarySink>(path);
}

} // namespace Vcb
