#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace Widgets {

// Makes `memo` a word box: Shift+Enter starts a new line as Enter does. The box would put a
// line separator into the line instead, which looks like a new line but is none, and which
// no dictionary can hold.
void setupWordBox(QPlainTextEdit *memo);

// Every line of a word box, in one pass: the lines as typed (text blocks), not as wrapped
// on screen, with every character, no-break spaces included.
QStringList memoLines(const QPlainTextEdit *memo);

// Selects `length` UTF-16 units from `position` in line `line` of the box and scrolls them
// into view.
void selectInMemo(QPlainTextEdit *memo, int line, int position, int length);

// Appends lines to a box. They reach the box together in finish(), since a box takes one
// long text far faster than many short ones.
class MemoAppender
{
public:
    explicit MemoAppender(QPlainTextEdit *memo);
    // Lines that an exception kept from finish() still reach the box; out of memory then,
    // the box keeps what it had. Nothing leaves a destructor.
    ~MemoAppender();
    MemoAppender(const MemoAppender &) = delete;
    MemoAppender &operator=(const MemoAppender &) = delete;

    void append(const QString &line) { m_lines.append(line); }

    // Puts the lines appended so far into the box. Out of memory throws std::bad_alloc, which
    // ends the handler as any other failure of the reading does.
    void finish();

private:
    QPlainTextEdit *m_memo;
    QStringList m_lines;
};

} // namespace Widgets
