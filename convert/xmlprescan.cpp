#include "convert/xmlprescan.h"

#include "convert/convertertexts.h"

#include <algorithm>
#include <cstring>

namespace Kvtml {

AttributeLimit::AttributeLimit(QIODevice *source)
    : m_source(source)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 AttributeLimit::readData(char *data, qint64 maxSize)
{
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
    if (stop >= 0) {
        m_failed = true;
        setErrorString(ConvertTexts::badXml(m_line, ConvertTexts::manyAttributes(maxAttributes)));
        return -1;
    }
    return count;
}

// Where the attribute past the limit stands in the bytes, or -1. Characters of one byte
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
            next = find(p, '<');
            break;
        case State::Quoted:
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

// Takes a byte of the first two or of UTF-16; false at the attribute past the limit.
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
    switch (m_state) {
    case State::Text:
        if (c == u'<')
            m_state = State::Open;
        break;
    case State::Open:
        m_state = c == u'!'   ? State::Bang
                  : c == u'?' ? State::Instruction
                  : c == u'/' ? State::EndTag
                              : State::StartTag;
        m_marks = 0;
        m_attributes = 0;
        if (m_state == State::StartTag)
            return character(c);
        break;
    case State::Bang: {
        // "--" opens a comment, "[CDATA[" a CDATA section, anything else a declaration.
        static constexpr char16_t comment[] = u"--", cdata[] = u"[CDATA[";
        const bool inComment = m_marks < 2 && c == comment[m_marks];
        const bool inCdata = m_marks < 7 && c == cdata[m_marks];
        if (!inComment && !inCdata) {
            m_state = State::Doctype;
            m_depth = 0;
            m_marks = 0;
            return character(c);
        }
        ++m_marks;
        if (inComment && m_marks == 2) {
            m_state = State::Comment;
            m_marks = 0;
        } else if (inCdata && m_marks == 7) {
            m_state = State::Cdata;
            m_marks = 0;
        }
        break;
    }
    case State::StartTag:
        if (c == u'"' || c == u'\'') {
            m_quote = c;
            m_state = State::Quoted;
        } else if (c == u'=') {
            if (++m_attributes > maxAttributes)
                return false;
        } else if (c == u'>') {
            m_state = State::Text;
        }
        break;
    case State::Quoted:
        if (c == m_quote)
            m_state = State::StartTag;
        break;
    case State::EndTag:
        if (c == u'>')
            m_state = State::Text;
        break;
    case State::Comment:
    case State::DoctypeComment:
        if (c == u'>' && m_marks >= 2)
            m_state = m_state == State::Comment ? State::Text : State::Doctype;
        m_marks = c == u'-' ? m_marks + 1 : 0;
        break;
    case State::Cdata:
        if (c == u'>' && m_marks >= 2)
            m_state = State::Text;
        m_marks = c == u']' ? m_marks + 1 : 0;
        break;
    case State::Instruction:
        if (c == u'>' && m_marks == 1)
            m_state = State::Text;
        m_marks = c == u'?' ? 1 : 0;
        break;
    case State::Doctype:
        // The internal subset in brackets holds declarations, quoted values and comments.
        if (c == u'"' || c == u'\'') {
            m_quote = c;
            m_state = State::DoctypeQuoted;
        } else if (c == u'[') {
            ++m_depth;
        } else if (c == u']') {
            --m_depth;
        } else if (c == u'>' && m_depth <= 0) {
            m_state = State::Text;
        }
        // "<!--" inside it.
        if (c == u'<')
            m_marks = 1;
        else if ((c == u'!' && m_marks == 1) || (c == u'-' && m_marks >= 2))
            ++m_marks;
        else
            m_marks = 0;
        if (m_marks == 4) {
            m_state = State::DoctypeComment;
            m_marks = 0;
        }
        break;
    case State::DoctypeQuoted:
        if (c == m_quote)
            m_state = State::Doctype;
        break;
    }
    return true;
}

} // namespace Kvtml
