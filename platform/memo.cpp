#include "platform/memo.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace Platform {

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
    if (m_memo->document()->isEmpty()) {
        m_memo->setPlainText(text);
        return;
    }
    QTextCursor cursor(m_memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(text);
}

} // namespace Platform
