#include "widgets/memo.h"

#include "widgets/enterkey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdlib>
#include <new>
#include <utility>

namespace Widgets {

namespace {
// Qt's text layout does not survive a failed allocation: it crashes where it should throw.
// Before a box takes a text, the memory that it will want for it is asked for once and
// given back, so that a heap too small ends the handler with std::bad_alloc instead. The
// call goes through a volatile pointer, so that the compiler keeps it.
void ensureRoomFor(const QString &text)
{
    constexpr qsizetype perCharacter = 2 * 6; // the text, its layout and copies, measured
    constexpr qsizetype spare = 16 * 1024 * 1024;
    void *(*volatile allocate)(size_t) = std::malloc;
    void *room = allocate(size_t(text.size() * perCharacter + spare));
    if (!room)
        throw std::bad_alloc();
    std::free(room);
}

// Hands the box Shift+Enter as Enter.
bool startLine(QObject *watched, const QKeyEvent &key)
{
    if (!(key.modifiers() & Qt::ShiftModifier))
        return false;
    QKeyEvent enter(QEvent::KeyPress, key.key(), key.modifiers() & ~Qt::ShiftModifier, key.text(),
                    key.isAutoRepeat(), key.count());
    QCoreApplication::sendEvent(watched, &enter);
    return true;
}
} // namespace

void setupWordBox(QPlainTextEdit *memo)
{
    memo->installEventFilter(newEnterFilter(memo, startLine));
}

QStringList memoLines(const QPlainTextEdit *memo)
{
    // The raw text keeps every character and separates the blocks by the paragraph
    // separator, which no block holds: the box turns it into a line break.
    return memo->document()->toRawText().split(QChar::ParagraphSeparator);
}

void selectInMemo(QPlainTextEdit *memo, int line, int position, int length)
{
    const QTextBlock block = memo->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + position);
    cursor.setPosition(block.position() + position + length, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

MemoAppender::MemoAppender(QPlainTextEdit *memo)
    : m_memo(memo)
{}

MemoAppender::~MemoAppender()
{
    try {
        finish();
    } catch (...) {
        // Out of memory while unwinding: the box keeps what it had.
    }
}

void MemoAppender::finish()
{
    // Taken out first: whatever happens, these lines are put in once at most.
    const QStringList lines = std::exchange(m_lines, QStringList());
    if (lines.isEmpty())
        return;
    const QString text = lines.join(QLatin1Char('\n'));
    ensureRoomFor(text);
    if (m_memo->document()->isEmpty()) {
        m_memo->setPlainText(text);
        return;
    }
    QTextCursor cursor(m_memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(text);
}

} // namespace Widgets
