#include "platform/memo.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace Platform {

QStringList memoLines(const QPlainTextEdit *memo)
{
    // The raw text keeps every character and separates the blocks by the paragraph
    // separator, which no block holds: the box turns it into a line break.
    return memo->document()->toRawText().split(QChar::ParagraphSeparator);
}

MemoAppender::MemoAppender(QPlainTextEdit *memo)
    : m_memo(memo)
{}

MemoAppender::~MemoAppender()
{
    if (m_lines.isEmpty())
        return;
    const QString text = m_lines.join(QLatin1Char('\n'));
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
