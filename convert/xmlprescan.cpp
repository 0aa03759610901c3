#include "convert/xmlprescan.h"

#include "convert/convertertexts.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace Kvtml {

namespace {
bool isSpace(char32_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A character of an XML name, loosely: what else stands in a name is an error of the
// document, which Qt's reader reports.
bool isNameCharacter(char32_t c)
{
    return c >= 0x80 || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_' || c == u':';
}

bool isQuote(char32_t c)
{
    return c == u'"' || c == u'\'';
}

// The character that a character reference's text ("#65", "#x41") stands for, or 0.
char32_t referencedCharacter(QStringView reference)
{
    if (!reference.startsWith(u'#'))
        return 0;
    bool ok = false;
    const uint value = reference.startsWith(u"#x") ? reference.mid(2).toUInt(&ok, 16)
                                                   : reference.mid(1).toUInt(&ok, 10);
    return ok && value > 0 && value <= 0x10ffff ? char32_t(value) : 0;
}
} // namespace

AttributeLimit::AttributeLimit(QIODevice *source)
    : m_source(source)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // The predefined entities give characters, never markup, and are not declared again.
    for (const char16_t *name : {u"lt", u"gt", u"amp", u"apos", u"quot"}) {
        auto entity = std::make_shared<Entity>();
        entity->literal = true;
        m_generalEntities.insert(QString::fromUtf16(name), entity);
    }
}

AttributeLimit::~AttributeLimit() = default;

qint64 AttributeLimit::readData(char *data, qint64 maxSize)
{
    if (m_ended)
        return 0;
    if (m_failed || m_sourceFailed)
        return -1;
    const qint64 count = m_source->read(data, maxSize);
    if (count < 0) {
        m_sourceFailed = true;
        setErrorString(m_source->errorString());
        return -1;
    }
    const qint64 stop = scan(data, count);
    if (m_width == 1)
        m_line += std::count(data, data + (stop >= 0 ? stop : count), '\n');
    if (stop >= 0 && m_refusal.isEmpty()) {
        // The reader gets the rest of these bytes, which hold what it refuses, and says why.
        m_ended = true;
        return count;
    }
    if (stop >= 0) {
        m_failed = true;
        setErrorString(ConvertTexts::badXml(m_line, m_refusal));
        return -1;
    }
    return count;
}

// Where the character that ends the reading stands in the bytes, or -1. Characters of one byte
// that leave the state as it is are passed over a run at a time.
qint64 AttributeLimit::scan(const char *data, qint64 count)
{
    qint64 k = 0;
    // The first two bytes tell the width; UTF-16 is taken a byte at a time.
    for (; k < count && (m_bytes < 2 || m_width == 2); ++k)
        if (!take(uchar(data[k])))
            return k;
    const char *const end = data + count;
    const auto find = [end](const char *from, char c) {
        const void *found = std::memchr(from, c, size_t(end - from));
        return found ? static_cast<const char *>(found) : end;
    };
    for (const char *p = data + k; p < end;) {
        const char *next = p;
        switch (m_state) {
        case State::Text:
            // Once the DTD has declared a general entity, its references are expanded.
            if (!m_declaredGeneralEntity)
                next = find(p, '<');
            else
                while (next < end && *next != '<' && *next != '&')
                    ++next;
            break;
        case State::Literal:
            next = find(p, char(m_quote));
            break;
        case State::EndTag:
            next = find(p, '>');
            break;
        case State::StartTag:
            while (next < end && *next != '"' && *next != '\'' && *next != '=' && *next != '>')
                ++next;
            break;
        default:
            break;
        }
        if (next == end)
            break;
        if (!character(uchar(*next)))
            return next - data;
        p = next + 1;
    }
    return -1;
}

// Takes a byte of the first two or of UTF-16; false where the reading ends.
bool AttributeLimit::take(uchar byte)
{
    ++m_bytes;
    if (m_bytes <= 2) {
        // UTF-16 by its byte-order mark or by "<" as its first character.
        m_first[m_bytes - 1] = byte;
        if (m_bytes == 1)
            return true;
        const bool little =
            (m_first[0] == 0xff && m_first[1] == 0xfe) || (m_first[0] == '<' && m_first[1] == 0);
        const bool big =
            (m_first[0] == 0xfe && m_first[1] == 0xff) || (m_first[0] == 0 && m_first[1] == '<');
        if (little || big) {
            m_width = 2;
            m_littleEndian = little;
            return character(little ? m_first[0] | m_first[1] << 8 : m_first[0] << 8 | m_first[1]);
        }
        return character(m_first[0]) && character(m_first[1]);
    }
    if (m_bytes % 2 == 1) {
        m_half = byte;
        return true;
    }
    const char32_t c = m_littleEndian ? m_half | byte << 8 : m_half << 8 | byte;
    if (c == u'\n')
        ++m_line;
    return character(c);
}

bool AttributeLimit::character(char32_t c)
{
    if (!step(c))
        return false;
    if (!m_reference)
        return true;
    return expand(std::exchange(m_reference, nullptr));
}

// Reads an entity's text as Qt's reader reads it in place of the reference, with the
// references it holds in turn: one at a time, on a stack, each bounded by the characters
// that all entities may give.
bool AttributeLimit::expand(const std::shared_ptr<Entity> &entity)
{
    struct Reading
    {
        std::shared_ptr<Entity> entity;
        qsizetype position;
    };
    std::vector<Reading> readings;
    // A reference inside the entity's own text: Qt's reader refuses it.
    const auto enter = [&](std::shared_ptr<Entity> entered) {
        if (entered->expanding)
            return end();
        entered->expanding = true;
        readings.push_back({std::move(entered), 0});
        return true;
    };
    bool read = enter(entity);
    while (read && !readings.empty()) {
        Reading &reading = readings.back();
        if (reading.position == reading.entity->text.size()) {
            reading.entity->expanding = false;
            readings.pop_back();
            continue;
        }
        if (++m_entityCharacters > maxEntityCharacters) {
            read = refuse(ConvertTexts::manyEntityCharacters(maxEntityCharacters));
            break;
        }
        read = step(reading.entity->text.at(reading.position++).unicode());
        if (read && m_reference)
            read = enter(std::exchange(m_reference, nullptr));
    }
    for (const Reading &reading : readings)
        reading.entity->expanding = false;
    return read;
}

bool AttributeLimit::opensLiteral(char32_t c)
{
    if (!isQuote(c))
        return false;
    m_quote = c;
    m_unquoted = m_state;
    m_state = State::Literal;
    return true;
}

bool AttributeLimit::refuse(const QString &reason)
{
    m_refusal = reason;
    return false;
}

bool AttributeLimit::end()
{
    m_state = State::Ended;
    return false;
}

void AttributeLimit::addEntity()
{
    // The first declaration of a name holds, as in Qt's reader.
    Entities &entities = m_parameterEntity ? m_parameterEntities : m_generalEntities;
    if (entities.contains(m_entityName))
        return;
    auto entity = std::make_shared<Entity>();
    entity->text = std::exchange(m_entityValue, QString());
    entities.insert(m_entityName, std::move(entity));
    if (!m_parameterEntity)
        m_declaredGeneralEntity = true;
}

bool AttributeLimit::step(char32_t c)
{
    switch (m_state) {
    case State::Text:
        if (c == u'<')
            m_state = State::Open;
        else if (c == u'&' && m_declaredGeneralEntity) {
            m_state = State::Reference;
            m_word.clear();
        }
        break;
    case State::Reference:
        if (c == u';') {
            m_state = State::Text;
            const auto found = m_generalEntities.constFind(m_word);
            if (found != m_generalEntities.constEnd() && !(*found)->literal)
                m_reference = *found;
        } else if (isNameCharacter(c) || c == u'#') {
            m_word += QChar(char16_t(c));
        } else {
            // No reference: the reader reports it.
            m_state = State::Text;
            return step(c);
        }
        break;
    case State::Open:
        m_state = c == u'!'   ? State::Bang
                  : c == u'?' ? State::Instruction
                  : c == u'/' ? State::EndTag
                              : State::StartTag;
        m_marks = 0;
        m_attributes = 0;
        m_word.clear();
        if (m_state == State::StartTag)
            return step(c);
        break;
    case State::Bang: {
        // "--" opens a comment, "[CDATA[" a CDATA section, "DOCTYPE" the DTD; Qt's reader
        // refuses anything else.
        static const QString comment = QStringLiteral("--"), cdata = QStringLiteral("[CDATA["),
                             doctype = QStringLiteral("DOCTYPE");
        m_word += QChar(char16_t(c));
        if (m_word == comment)
            m_state = State::Comment;
        else if (m_word == cdata)
            m_state = State::Cdata;
        else if (m_word == doctype)
            m_state = State::Doctype;
        else if (!comment.startsWith(m_word) && !cdata.startsWith(m_word) &&
                 !doctype.startsWith(m_word))
            return end();
        m_marks = 0;
        break;
    }
    case State::StartTag:
        if (opensLiteral(c))
            break;
        if (c == u'=') {
            if (++m_attributes > maxAttributes)
                return refuse(ConvertTexts::manyAttributes(maxAttributes));
        } else if (c == u'>') {
            m_state = State::Text;
        }
        break;
    case State::Literal:
        if (c != m_quote)
            break;
        m_state = m_unquoted;
        // A default value ends an attribute's definition.
        if (m_state == State::AttributeList && ++m_declaredAttributes > maxDeclaredAttributes)
            return refuse(ConvertTexts::manyDeclaredAttributes(maxDeclaredAttributes));
        break;
    case State::EndTag:
        if (c == u'>')
            m_state = State::Text;
        break;
    case State::Comment:
        if (c == u'>' && m_marks >= 2)
            m_state = State::Text;
        m_marks = c == u'-' ? m_marks + 1 : 0;
        break;
    case State::Cdata:
        if (c == u'>' && m_marks >= 2)
            m_state = State::Text;
        m_marks = c == u']' ? m_marks + 1 : 0;
        break;
    case State::Instruction:
    case State::SubsetInstruction:
        // Its text ends at the first "?>", whatever quotes it holds.
        if (c == u'>' && m_marks == 1)
            m_state = m_state == State::Instruction ? State::Text : State::Subset;
        m_marks = c == u'?' ? 1 : 0;
        break;
    case State::Doctype:
        // The name and the external identifier's quoted literals, then the internal subset.
        if (opensLiteral(c))
            break;
        if (c == u'[') {
            m_state = State::Subset;
        } else if (c == u'>') {
            m_state = State::Text;
        }
        break;
    case State::Subset:
        if (c == u'%') {
            m_state = State::ParameterReference;
            m_word.clear();
        } else if (c == u'<') {
            m_state = State::SubsetOpen;
        } else if (c == u']') {
            m_state = State::SubsetEnd;
        } else if (!isSpace(c)) {
            return end();
        }
        break;
    case State::ParameterReference:
        if (c == u';') {
            m_state = State::Subset;
            const auto found = m_parameterEntities.constFind(m_word);
            if (found != m_parameterEntities.constEnd())
                m_reference = *found;
        } else if (isNameCharacter(c)) {
            m_word += QChar(char16_t(c));
        } else {
            return end();
        }
        break;
    case State::SubsetOpen:
        if (c == u'?') {
            m_state = State::SubsetInstruction;
            m_marks = 0;
        } else if (c == u'!') {
            m_state = State::SubsetBang;
            m_word.clear();
        } else {
            return end();
        }
        break;
    case State::SubsetBang:
        // A comment, or a declaration by its keyword. A conditional section ("<![") stands
        // only in the external subset.
        if (m_word.isEmpty() && c == u'-') {
            m_word = QStringLiteral("-");
        } else if (m_word == u"-") {
            if (c != u'-')
                return end();
            m_state = State::SubsetComment;
            m_marks = 0;
        } else if (c >= u'A' && c <= u'Z' && m_word.size() < 8) {
            m_word += QChar(char16_t(c));
        } else if (m_word == u"ELEMENT" || m_word == u"NOTATION") {
            m_state = State::Declaration;
            return step(c);
        } else if (m_word == u"ATTLIST") {
            m_state = State::AttributeList;
            m_marks = 0;
            return step(c);
        } else if (m_word == u"ENTITY") {
            m_state = State::EntityName;
            m_word.clear();
            m_entityName.clear();
            m_parameterEntity = false;
            return step(c);
        } else {
            return end();
        }
        break;
    case State::SubsetComment:
        // "--" ends it, and must be followed by '>'.
        if (m_marks == 2) {
            if (c != u'>')
                return end();
            m_state = State::Subset;
        }
        m_marks = c == u'-' ? m_marks + 1 : 0;
        break;
    case State::Declaration:
        if (!opensLiteral(c) && c == u'>')
            m_state = State::Subset;
        break;
    case State::AttributeList:
        // Each attribute's definition ends in its default: #REQUIRED, #IMPLIED, or a quoted
        // value (after #FIXED or alone).
        if (m_marks == 1) {
            m_marks = 0;
            if (c != u'F' && ++m_declaredAttributes > maxDeclaredAttributes)
                return refuse(ConvertTexts::manyDeclaredAttributes(maxDeclaredAttributes));
        }
        if (opensLiteral(c))
            break;
        if (c == u'#') {
            m_marks = 1;
        } else if (c == u'>') {
            m_state = State::Subset;
        }
        break;
    case State::EntityName:
        // "%" for a parameter entity, the name, then the quoted value or an external
        // identifier.
        if (isSpace(c)) {
            if (m_word == u"%" && !m_parameterEntity && m_entityName.isEmpty())
                m_parameterEntity = true;
            else if (!m_word.isEmpty() && m_entityName.isEmpty())
                m_entityName = m_word;
            m_word.clear();
        } else if (m_entityName.isEmpty()) {
            if (!isNameCharacter(c) && c != u'%')
                return end();
            m_word += QChar(char16_t(c));
        } else if (isQuote(c)) {
            m_quote = c;
            m_state = State::EntityValue;
            m_entityValue.clear();
            m_inReference = false;
        } else {
            m_state = State::Declaration;
            return step(c);
        }
        break;
    case State::EntityValue:
        // Character references stand for their character from here on; references to
        // entities stay as they are, to be expanded where the text is read.
        if (m_inReference) {
            if (c != u';') {
                m_characterReference += QChar(char16_t(c));
            } else if (m_characterReference.startsWith(u'#')) {
                const char32_t referenced = referencedCharacter(m_characterReference);
                if (referenced == 0)
                    return end();
                m_entityValue += QString::fromUcs4(&referenced, 1);
                m_inReference = false;
            } else {
                m_entityValue += u'&' + m_characterReference + u';';
                m_inReference = false;
            }
        } else if (c == m_quote) {
            addEntity();
            m_state = State::Declaration;
        } else if (c == u'&') {
            m_inReference = true;
            m_characterReference.clear();
        } else {
            m_entityValue += QChar(char16_t(c));
        }
        break;
    case State::SubsetEnd:
        if (c == u'>')
            m_state = State::Text;
        else if (!isSpace(c))
            return end();
        break;
    case State::Ended:
        return false;
    }
    return true;
}

} // namespace Kvtml
