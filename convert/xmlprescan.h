#pragma once

#include <QIODevice>

namespace Kvtml {

// The most attributes that an element may have. KVTML's have one or two; Qt's reader takes
// a time that grows with the square of an element's attributes (10^5 of them: minutes).
constexpr int maxAttributes = 100;

// Hands the bytes of a KVTML file to the XML reader, and ends the reading at an element with
// more than maxAttributes, before the reader takes it in: a start tag's '=' outside quoted
// values, outside comments, CDATA sections, processing instructions and the DOCTYPE. Bytes
// are read as characters of one byte, or of two where the file is UTF-16 (as its first
// bytes tell), so that a byte of a character is never taken for '<'.
class AttributeLimit : public QIODevice
{
public:
    explicit AttributeLimit(QIODevice *source);

    bool isSequential() const override { return true; }
    bool failed() const { return m_failed; }
    // A failure of the device read from, whose errorString() is then the text.
    bool sourceFailed() const { return m_sourceFailed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    enum class State {
        Text,
        Open,        // after '<'
        Bang,        // after "<!"
        StartTag,    // its name and attributes
        Quoted,      // a quoted value in a start tag
        EndTag,      // and any tag that cannot hold attributes
        Comment,     // after "<!--"
        Cdata,       // after "<![CDATA["
        Instruction, // after "<?"
        Doctype,     // after "<!" and anything but "--" and "[CDATA["
        DoctypeQuoted,
        DoctypeComment,
    };

    qint64 scan(const char *data, qint64 count);
    bool take(uchar byte);
    bool character(char32_t c);

    QIODevice *m_source;
    bool m_failed = false;
    bool m_sourceFailed = false;
    qint64 m_bytes = 0;
    uchar m_first[2] = {};
    int m_width = 1;
    bool m_littleEndian = true;
    uchar m_half = 0;
    State m_state = State::Text;
    int m_marks = 0; // of the characters that open or close the markup under way
    int m_attributes = 0;
    int m_depth = 0;
    char32_t m_quote = 0;
    qsizetype m_line = 1;
};

} // namespace Kvtml
