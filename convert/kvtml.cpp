/*
 * Turns KVTML 2 documents into word pairs and word pairs into KVTML 2. Reader's constructor parses
 * up to the entries, so the languages are known before the first pair, and next() goes on from the
 * same parser position, one entry a call. Writer is its counterpart and needs begin(), then add()
 * for each pair, then end(). KvtmlSource and KvtmlSink fit the two to the converter's interfaces.
 * Faults of the input leave Reader as AppError, while a failed write waits in WriterDevice until
 * the sink rethrows it outside Qt's code.
 */
#include "convert/kvtml.h"

#include "common/codepage.h"
#include "common/texts.h"
#include "convert/convertertexts.h"
#include "convert/options.h"
#include "convert/textinput.h"
#include "convert/xmlprescan.h"
#include "system/apperror.h"
#include "system/filesystem.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <exception>
#include <optional>

// KVTML's own messages; the converter's others are in convertertexts.h.
namespace ConvertTexts {
namespace {
QString notKvtml2()
{
    return QStringLiteral("Soubor není ve formátu KVTML 2 (kořen <kvtml version=\"2.0\">)");
}

// `needed` counts from 1, unlike the reader's indexes: a file with one language, read with the
// defaults 0 and 1, gives "1" and "2" here.
QString fewLanguages(qsizetype count, int needed)
{
    return QStringLiteral("Soubor KVTML má jazyků %1, potřebný je jazyk %2").arg(count).arg(needed);
}

QString entriesBeforeLanguages()
{
    return QStringLiteral("Soubor KVTML má položky před seznamem jazyků (<identifiers>)");
}

QString identifierWithoutId(qsizetype line)
{
    return QStringLiteral("Chybný soubor KVTML na řádku %1: jazyk (<identifier>) nemá id")
        .arg(line);
}

QString identifierTwice(qsizetype line, const QString &id)
{
    // The id comes from the file and goes in last, so that a "%1" inside it is not taken for a
    // placeholder.
    return QStringLiteral("Chybný soubor KVTML na řádku %1: id „%2“ má i jiný jazyk")
        .arg(line)
        .arg(id);
}

// A fragment, not a sentence: it becomes the place inside another message, such as the %2 of
// notForXml().
QString inEntry(qsizetype number, const QString &id, qsizetype line, Side side)
{
    return (side == Side::Second
                ? QStringLiteral("v položce %1 (id „%2“, řádek %3) v druhém jazyce")
                : QStringLiteral("v položce %1 (id „%2“, řádek %3) v prvním jazyce"))
        .arg(number)
        .arg(id)
        .arg(line);
}

QString notForXml(const QString &codePoint, const QString &place)
{
    return QStringLiteral("Znak %1 %2 nelze zapsat do souboru KVTML").arg(codePoint, place);
}
} // namespace
} // namespace ConvertTexts

namespace Kvtml {

namespace {
// Removes one full stop at most, so that a parser message can stand inside a sentence of the
// converter's own.
QString withoutFullStop(QString text)
{
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// The text of the element just begun with that of the elements inside it, as
// readElementText(IncludeChildElements) gives it, except that an entity
// the document does not declare is an error: Qt reports it as a reference without text,
// which would leave it out of the word unseen. Past `longest` characters (unless -1) the
// rest is not kept: a long text would otherwise be in memory twice, in Qt's reader and here.
QString elementText(QXmlStreamReader &xml, qsizetype longest)
{
    QString text;
    int depth = 0; // of the inner element under way
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            // One character past the limit is kept as the sign that the text is too long. With
            // `longest` 10 and pieces of 8 and 7 characters, the first is kept whole, the second
            // gives 10 + 1 - 8 = 3, and later pieces add nothing.
            if (longest < 0)
                text += xml.text();
            else if (text.size() <= longest)
                text += xml.text().left(longest + 1 - text.size());
            break;
        case QXmlStreamReader::EntityReference:
            // Raising the error also ends the callers' readNextStartElement() loops. The partial
            // text returned here is not used as a word, because they check hasError() before
            // handing anything on.
            xml.raiseError(QStringLiteral("Entity '%1' not declared.").arg(xml.name()));
            return text;
        // The text of inner elements is part of the text, as KDE's programs read it:
        // "p<b>e</b>s" is "pes".
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            // Only the end of the element that the caller stands on gets here with depth 0. In
            // "p<b>e</b>s" the <b> raises depth to 1 and its end lowers it to 0, so "s" is still
            // read.
            if (depth == 0)
                return text;
            --depth;
            break;
        default:
            break;
        }
    }
    // Reached when the document stops inside the element. The parser then holds an error, which
    // the caller has to check.
    return text;
}

// An element of text. XML readers take a CR in text for a line end and give it back as LF:
// each one is written as a character reference.
void writeTextElement(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    // Text without a CR takes the short way; the split below is needed only to put references
    // between the pieces.
    if (!text.contains(u'\r')) {
        xml.writeTextElement(name, text);
        return;
    }
    xml.writeStartElement(name);
    const QStringList pieces = text.split(u'\r');
    // A reference goes before each piece but the first: "a\rb" becomes "a&#13;b". A CR at the end
    // leaves an empty last piece, so its reference is written too.
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (k > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        xml.writeCharacters(pieces.at(k));
    }
    xml.writeEndElement();
}
} // namespace

// The device is not owned and must outlive the reader. Both indexes must be 0 or more, since they
// are used directly as positions in the list of identifiers. The parser reads through m_limited,
// which therefore has to be created before m_xml.
Reader::Reader(QIODevice *device, int firstIdentifier, int secondIdentifier, qsizetype longestText)
    : m_device(device)
    , m_limited(std::make_unique<AttributeLimit>(device))
    , m_xml(m_limited.get())
    , m_firstIdentifier(firstIdentifier)
    , m_secondIdentifier(secondIdentifier)
    , m_longestText(longestText)
{
    // Up to the root. External entities are never read, and Qt gives their references as
    // nothing at all: a document that declares one is refused rather than read short.
    while (!m_xml.atEnd() && m_xml.readNext() != QXmlStreamReader::StartElement) {
        if (m_xml.tokenType() != QXmlStreamReader::DTD)
            continue;
        // Only entity declarations are looked at. A DOCTYPE that merely names an external DTD, as
        // Writer's does, passes.
        for (const QXmlStreamEntityDeclaration &entity : m_xml.entityDeclarations())
            if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()) {
                // The raised error puts the parser at its end, which stops the outer loop, and the
                // check below reports it with its line.
                m_xml.raiseError(
                    QStringLiteral("External entity '%1' is not read.").arg(entity.name()));
                break;
            }
    }
    if (!m_xml.isStartElement()) {
        // A parser error is more precise than "not KVTML 2", so it goes first; fail() does not
        // return.
        if (m_xml.hasError())
            fail();
        fail(ConvertTexts::notKvtml2());
    }
    // A missing version attribute reads as empty and is refused like a wrong one, while "2.0" and
    // "2.1" both pass.
    if (m_xml.name() != u"kvtml" ||
        !m_xml.attributes().value(QLatin1String("version")).startsWith(u'2'))
        fail(ConvertTexts::notKvtml2());
    QList<QPair<QString, QString>> identifiers; // id and name
    // Only the first <identifiers> counts; a later one falls to the last branch and is skipped, so
    // it cannot shift the languages' order.
    bool identifiersRead = false;
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"identifiers" && !identifiersRead) {
            readIdentifiers(identifiers);
            identifiersRead = true;
        } else if (m_xml.name() == u"entries") {
            if (!identifiersRead)
                fail(ConvertTexts::entriesBeforeLanguages());
            // Leaves the parser just inside <entries>, where next() expects it. In a file without
            // that element the flag stays false, and the first next() goes straight to the closing
            // checks.
            m_inEntries = true;
            break;
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (m_xml.hasError())
        fail();
    // The larger index decides. With indexes 0 and 2 and two identifiers, `needed` is 2, the size
    // 2 is not above it, and the message says that language 3 is needed.
    const int needed = qMax(m_firstIdentifier, m_secondIdentifier);
    if (identifiers.size() <= needed)
        fail(ConvertTexts::fewLanguages(identifiers.size(), needed + 1));
    m_firstId = identifiers.at(m_firstIdentifier).first;
    m_firstName = identifiers.at(m_firstIdentifier).second;
    m_secondId = identifiers.at(m_secondIdentifier).first;
    m_secondName = identifiers.at(m_secondIdentifier).second;
}

// Expects the parser on <identifiers> and leaves it at that element's end. The list keeps the
// file's order, because the column options are indexes into it.
void Reader::readIdentifiers(QList<QPair<QString, QString>> &identifiers)
{
    QSet<QString> ids;
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != u"identifier") {
            m_xml.skipCurrentElement();
            continue;
        }
        // Translations name their language by its id: without one, or with one that another
        // language has too, the words of a language cannot be told.
        const qsizetype line = m_xml.lineNumber();
        const QString id = m_xml.attributes().value(QLatin1String("id")).toString();
        if (id.isEmpty())
            fail(ConvertTexts::identifierWithoutId(line));
        if (ids.contains(id))
            fail(ConvertTexts::identifierTwice(line, id));
        ids.insert(id);
        QString name, locale;
        // Kept apart from the name's value: a <name> that is present but empty stays empty, and
        // the locale does not replace it.
        bool hasName = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"name") {
                name = elementText(m_xml, m_longestText);
                hasName = true;
            } else if (m_xml.name() == u"locale") {
                locale = elementText(m_xml, m_longestText);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // KDE's programs name a language by its name, else by its locale.
        if (!hasName)
            name = locale.isEmpty() ? ConvertTexts::defaultLanguage(
                                          identifiers.size() == 1 ? Side::Second : Side::First)
                                    : locale;
        // Appended only once the name is settled: until then the list's size is this language's
        // own index, which the default name above depends on. With one language already in the
        // list, this is the second.
        identifiers.append({id, name});
    }
}

// `line` is changed only when a <text> is found. Otherwise it keeps what the caller put there, the
// line of the entry, so that place() still has one to give.
QString Reader::readTranslationText(qsizetype &line)
{
    QString text;
    bool found = false;
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"text" && !found) {
            // Taken before the text is read, since elementText() moves the parser on, perhaps by
            // several lines.
            line = m_xml.lineNumber();
            text = elementText(m_xml, m_longestText);
            found = true;
        } else {
            m_xml.skipCurrentElement();
        }
    }
    return text;
}

// Both words are overwritten by a call that returns true. An error inside an entry throws before
// its half-read words can be returned.
bool Reader::next(QString &first, QString &second)
{
    while (m_inEntries && m_xml.readNextStartElement()) {
        if (m_xml.name() != u"entry") {
            m_xml.skipCurrentElement();
            continue;
        }
        // Counts entries that lack a translation too, so the number in a message matches the
        // entry's position among the file's entries, from 1.
        ++m_entryNumber;
        m_entryId = m_xml.attributes().value(QLatin1String("id")).toString();
        // The entry's own line stands for both sides until a <text> gives a better one.
        m_lines[0] = m_lines[1] = m_xml.lineNumber();
        first.clear();
        second.clear();
        // The first translation of a side wins; a second one with the same id is skipped rather
        // than overwriting the word.
        bool seen[2] = {false, false};
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"translation") {
                m_xml.skipCurrentElement();
                continue;
            }
            const QStringView id = m_xml.attributes().value(QLatin1String("id"));
            // The first language is tested first, so when both sides ask for the same id,
            // everything goes to Side::First and the second word has to be copied below.
            const std::optional<Side> side = id == m_firstId    ? std::optional(Side::First)
                                             : id == m_secondId ? std::optional(Side::Second)
                                                                : std::nullopt;
            if (!side || seen[indexOf(*side)]) {
                m_xml.skipCurrentElement();
                continue;
            }
            seen[indexOf(*side)] = true;
            (*side == Side::First ? first : second) = readTranslationText(m_lines[indexOf(*side)]);
        }
        if (m_xml.hasError())
            fail();
        // One language asked for on both sides, as a CSV column may be.
        if (m_firstId == m_secondId) {
            second = first;
            m_lines[1] = m_lines[0];
        }
        // The parser stands at the entry's end tag here, so the next call goes on with the entry's
        // sibling.
        return true;
    }
    // readNextStartElement() gives false both at the end of <entries> and on an error, so the
    // error has to be ruled out first.
    if (m_xml.hasError())
        fail();
    // The entries have ended: the rest must be well-formed too.
    m_inEntries = false;
    // What follows the entries, such as lessons, is parsed only for its form; no words are taken
    // from it.
    while (!m_xml.atEnd())
        m_xml.readNext();
    if (m_xml.hasError())
        fail();
    // The XML reader takes a failed read for the end of the data: a gzip file cut off after
    // the document, or with something after its data, would pass unseen.
    Convert::readToEnd(*m_device);
    return false;
}

// Speaks of the entry that next() read last, so it has to be asked before the following call.
QString Reader::place(Side side) const
{
    return ConvertTexts::inEntry(m_entryNumber, m_entryId, m_lines[indexOf(side)], side);
}

// Looks for the cause from the outside in. A stopped or failed read reaches the parser as a
// document that ends too early, so the limiter's and the device's own errors go before the XML
// message.
void Reader::fail()
{
    // The header holds m_limited as a plain QIODevice; the cast is right because the constructor
    // makes an AttributeLimit and nothing replaces it.
    if (static_cast<const AttributeLimit &>(*m_limited).failed())
        throw AppError(m_limited->errorString());
    if (Convert::readFailed(*m_device))
        throw AppError(m_device->errorString());
    fail(ConvertTexts::badXml(m_xml.lineNumber(), withoutFullStop(m_xml.errorString())));
}

void Reader::fail(const QString &reason)
{
    throw AppError(reason);
}

Writer::Writer(QIODevice *device)
    : m_xml(device)
{
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(1);
}

// Leaves <kvtml> and <entries> open for add() and end(). The title is kept because end() uses it
// again as the lesson's name.
void Writer::begin(const QString &title, const QString &firstLanguage,
                   const QString &secondLanguage)
{
    m_title = title;
    m_xml.writeStartDocument();
    m_xml.writeDTD(QStringLiteral(
        "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"));
    m_xml.writeStartElement(QStringLiteral("kvtml"));
    m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    m_xml.writeStartElement(QStringLiteral("information"));
    m_xml.writeTextElement(QStringLiteral("generator"), QStringLiteral("memorka-convert"));
    writeTextElement(m_xml, QStringLiteral("title"), title);
    m_xml.writeEndElement();
    m_xml.writeStartElement(QStringLiteral("identifiers"));
    const QString languages[] = {firstLanguage, secondLanguage};
    // The ids 0 and 1 are the link to the words: add() writes its translations with the same
    // numbers, first language first.
    for (int id = 0; id < 2; ++id) {
        m_xml.writeStartElement(QStringLiteral("identifier"));
        m_xml.writeAttribute(QStringLiteral("id"), QString::number(id));
        // The name is written as given, even if no locale is found for it; the <locale> is then
        // empty.
        writeTextElement(m_xml, QStringLiteral("name"), languages[id]);
        // KWordQuiz's own files give a locale code.
        m_xml.writeTextElement(QStringLiteral("locale"), localeOfLanguage(languages[id]));
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
    m_xml.writeStartElement(QStringLiteral("entries"));
}

// An empty word still gets its <translation> with an empty <text>, so an entry written here has
// both sides.
void Writer::add(const QString &first, const QString &second)
{
    m_xml.writeStartElement(QStringLiteral("entry"));
    // Ids start at 0 and the counter ends as the number of entries, which end() relies on.
    m_xml.writeAttribute(QStringLiteral("id"), QString::number(m_entries++));
    const QString *words[] = {&first, &second};
    for (int id = 0; id < 2; ++id) {
        m_xml.writeStartElement(QStringLiteral("translation"));
        m_xml.writeAttribute(QStringLiteral("id"), QString::number(id));
        writeTextElement(m_xml, QStringLiteral("text"), *words[id]);
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void Writer::end()
{
    m_xml.writeEndElement(); // entries
    // Parley shows only the entries that a lesson holds.
    m_xml.writeStartElement(QStringLiteral("lessons"));
    m_xml.writeStartElement(QStringLiteral("container"));
    writeTextElement(m_xml, QStringLiteral("name"), m_title);
    m_xml.writeTextElement(QStringLiteral("inpractice"), QStringLiteral("true"));
    // Repeats the ids that add() gave out: after three pairs these are 0, 1 and 2. Without pairs
    // the lesson is written empty.
    for (qsizetype id = 0; id < m_entries; ++id) {
        m_xml.writeEmptyElement(QStringLiteral("entry"));
        m_xml.writeAttribute(QStringLiteral("id"), QString::number(id));
    }
    m_xml.writeEndElement();
    m_xml.writeEndElement();
    // Also closes <kvtml>, the one element still open after the container and the lessons.
    m_xml.writeEndDocument();
}

// Tries the Czech names, then a code, then the names Qt knows, and takes the first match. " Česky
// " is trimmed and lowered to "česky" and gives "cs"; "pt_BR" gets past the table, is cut to "pt"
// and found as a code.
QString localeOfLanguage(const QString &name)
{
    const QString key = name.trimmed().toLower();
    if (key.isEmpty())
        return {};
    // The Czech names of languages: the noun and the adverb, as spreadsheets head columns.
    static const char16_t *const czech[][3] = {
        {u"cs", u"čeština", u"česky"},           {u"en", u"angličtina", u"anglicky"},
        {u"de", u"němčina", u"německy"},         {u"fr", u"francouzština", u"francouzsky"},
        {u"es", u"španělština", u"španělsky"},   {u"it", u"italština", u"italsky"},
        {u"ru", u"ruština", u"rusky"},           {u"pl", u"polština", u"polsky"},
        {u"sk", u"slovenština", u"slovensky"},   {u"pt", u"portugalština", u"portugalsky"},
        {u"nl", u"nizozemština", u"nizozemsky"}, {u"nl", u"holandština", u"holandsky"},
        {u"hu", u"maďarština", u"maďarsky"},     {u"uk", u"ukrajinština", u"ukrajinsky"},
        {u"la", u"latina", u"latinsky"},         {u"el", u"řečtina", u"řecky"},
        {u"sv", u"švédština", u"švédsky"},       {u"da", u"dánština", u"dánsky"},
        {u"fi", u"finština", u"finsky"},         {u"no", u"norština", u"norsky"},
        {u"hr", u"chorvatština", u"chorvatsky"}, {u"sl", u"slovinština", u"slovinsky"},
        {u"sr", u"srbština", u"srbsky"},         {u"bg", u"bulharština", u"bulharsky"},
        {u"ro", u"rumunština", u"rumunsky"},     {u"tr", u"turečtina", u"turecky"},
        {u"ja", u"japonština", u"japonsky"},     {u"zh", u"čínština", u"čínsky"},
        {u"ko", u"korejština", u"korejsky"},     {u"ar", u"arabština", u"arabsky"},
        {u"he", u"hebrejština", u"hebrejsky"},   {u"vi", u"vietnamština", u"vietnamsky"},
        {u"lt", u"litevština", u"litevsky"},     {u"lv", u"lotyština", u"lotyšsky"},
        {u"et", u"estonština", u"estonsky"},     {u"eo", u"esperanto", u"esperanto"},
    };
    // Whole names are compared, so "česky" matches but "česky (nové)" does not. Dutch has two rows
    // because it has two nouns.
    for (const auto &language : czech)
        if (key == QStringView(language[1]) || key == QStringView(language[2]))
            return QString::fromUtf16(language[0]);
    // A code, with a country or not: "en", "pt_BR", "de-AT".
    const QString code = key.section(QRegularExpression(QStringLiteral("[_-]")), 0, 0);
    // Three-letter codes come back in their short form: "ger" gives "de". A short word that is no
    // code falls through to the names below.
    if (code.size() >= 2 && code.size() <= 3) {
        // Not ISO 639-3, whose three letters make words of other languages: "pes" is Persian.
        if (const QLocale::Language language =
                QLocale::codeToLanguage(code, QLocale::ISO639Part1 | QLocale::ISO639Part2);
            language != QLocale::AnyLanguage)
            return QLocale::languageToCode(language);
    }
    // The English name, or the language's own.
    for (int value = QLocale::C + 1; value <= QLocale::LastLanguage; ++value) {
        // QLocale::C is left out, being no language. This walks through Qt's whole list and builds
        // locales on the way, so it comes after the cheaper lookups.
        const auto language = QLocale::Language(value);
        if (QLocale::languageToString(language).toLower() == key ||
            QLocale(language).nativeLanguageName().toLower() == key)
            return QLocale::languageToCode(language);
    }
    return {};
}

// Works on UTF-16 units, and the position returned is an index of units, not of characters.
qsizetype indexOfNonXml(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return i;
        if (c == 0xfffe || c == 0xffff)
            return i;
        // A whole pair is one character and is stepped over: in "a" followed by a pair, i goes
        // from 1 to 2 here and to 3 in the loop, giving -1. A high surrogate at the end of the
        // text is reported.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
                ++i;
                continue;
            }
            return i;
        }
        // The low half of a proper pair was stepped over above, so one met here has no high
        // surrogate before it.
        if (QChar::isLowSurrogate(c))
            return i;
    }
    return -1;
}

// The format's reader and writer for memorka-convert.
namespace {

using namespace Convert;

// A surrogate without its pair is given as its own value, so that the message can still name it.
char32_t codePointAt(QStringView text, qsizetype position)
{
    return CodePage::characterLength(text, position) == 2
               ? QChar::surrogateToUcs4(text[position], text[position + 1])
               : char32_t(text[position].unicode());
}

class KvtmlSource : public PairSource
{
public:
    // Without a chosen first column the languages 0 and 1 are read. With one, secondColumn is
    // taken as it stands, so both must be set: 2 and 0 make the file's third language the first
    // side and its first language the second.
    KvtmlSource(const QString &path, const Options &options, qsizetype longestText)
        : m_device(openInput(path))
        , m_reader(m_device.get(), qMax(options.firstColumn, 0),
                   options.firstColumn >= 0 ? options.secondColumn : 1, longestText)
    {}

    QString language(Side side) const override { return m_reader.language(side); }
    bool next(QString &first, QString &second) override { return m_reader.next(first, second); }
    // The position inside the word is not used: the place is the line on which the side's <text>
    // begins.
    QString place(Side side, qsizetype) const override { return m_reader.place(side); }

private:
    // Must stay declared before m_reader, which keeps a bare pointer to it: members are built in
    // this order and destroyed in the reverse.
    std::unique_ptr<QIODevice> m_device;
    Kvtml::Reader m_reader;
};

// Hands what the XML writer writes to the file being saved. A failure is kept for the
// caller, so that no exception passes through Qt's code.
class WriterDevice : public QIODevice
{
public:
    explicit WriterDevice(FileSystem::SaveFile &file)
        : m_file(file)
    {
        // QIODevice refuses writes while it is closed, so it is opened before the XML writer gets
        // it.
        open(QIODevice::WriteOnly);
    }

    // To be called after each use of the XML writer, which does not throw by itself. The stored
    // failure is taken out before it is thrown, so it is reported once.
    void rethrow()
    {
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // After a failure nothing more reaches the file, so no later piece is written behind a
        // gap.
        if (m_failure)
            return -1;
        try {
            m_file.write(QByteArrayView(data, size));
        } catch (...) {
            m_failure = std::current_exception();
            return -1;
        }
        return size;
    }

private:
    FileSystem::SaveFile &m_file;
    std::exception_ptr m_failure;
};

class KvtmlSink : public PairSink
{
public:
    // The title is the file's name without its last extension: "lekce.1.kvtml" gives "lekce.1".
    explicit KvtmlSink(const QString &path)
        : m_file(path)
        , m_device(m_file)
        , m_xml(&m_device)
        , m_title(QFileInfo(path).completeBaseName())
    {}

    // Words and language names are held to the same rule, that of XML, so the flag is not used.
    std::optional<qsizetype> offenceAt(QStringView text, bool) const override
    {
        const qsizetype position = Kvtml::indexOfNonXml(text);
        return position < 0 ? std::nullopt : std::optional<qsizetype>(position);
    }

    // Built on offenceAt(), so the two agree on what is refused; the string is empty when the text
    // can be written.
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

    // The order matters: the closing tags are written first, then a failure of any write is
    // thrown, and only a document without one replaces the output file.
    void commit() override
    {
        m_xml.end();
        m_device.rethrow();
        m_file.commit();
    }

private:
    // The device refers to m_file and the XML writer to the device, so these three have to stay in
    // this order.
    FileSystem::SaveFile m_file;
    WriterDevice m_device;
    Kvtml::Writer m_xml;
    QString m_title;
};

} // namespace

// The file is opened and its languages are read here, so a file that is not KVTML 2 throws before
// a pair is asked for.
std::unique_ptr<PairSource> openReader(const QString &path, const Options &options,
                                       qsizetype longestText)
{
    return std::make_unique<KvtmlSource>(path, options, longestText);
}

std::unique_ptr<PairSink> openWriter(const QString &path)
{
    return std::make_unique<KvtmlSink>(path);
}

} // namespace Kvtml
