#pragma once

#include <QChar>
#include <QtGlobal>

namespace Convert {

// Counts the lines of a text a character at a time. A line ends in CR LF, LF or a lone CR,
// in every text the converter reads (an LF right after a CR is part of its line end).
class LineCount
{
public:
    explicit LineCount(qsizetype line = 1)
        : m_line(line)
    {}

    // Takes the next character; true when it ends a line.
    bool take(QChar character)
    {
        const bool ends = character == u'\r' || (character == u'\n' && !m_afterCr);
        m_line += ends;
        m_afterCr = character == u'\r';
        return ends;
    }
    // Takes characters none of which is CR or LF.
    void takeText() { m_afterCr = false; }
    // The line that the next character stands on, counting from 1.
    qsizetype line() const { return m_line; }

private:
    qsizetype m_line;
    bool m_afterCr = false;
};

} // namespace Convert
