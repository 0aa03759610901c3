/*
 * Stateless helpers of the answer check: judge() yields the verdict that verdictText() puts into
 * words, and the other two turn list sizes into a percentage and a search bound.
 */
#include "trainer/answercheck.h"

#include <algorithm>
#include <cmath>

namespace AnswerCheck {

QString comparable(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

Verdict judge(const QString &answer, const QString &asked, const QString &expected,
              bool pairedElsewhere)
{
    if (answer.isEmpty())
        return Verdict::Unanswered;
    const QString typed = comparable(answer);
    if (typed == comparable(asked))
        return Verdict::Wrong;
    if (typed == comparable(expected) || pairedElsewhere)
        return Verdict::Right;
    return Verdict::Wrong;
}

QString verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Unanswered:
        return QStringLiteral("Nepřeloženo");
    case Verdict::Wrong:
        return QStringLiteral("Špatně");
    case Verdict::Right:
        return QStringLiteral("Správně");
    }
    return {};
}

int knowledgePercent(qsizetype learned, qsizetype entries)
{
    if (entries <= 0)
        return 0;
    // std::nearbyint rounds halves to even in the default rounding mode.
    const double percent = std::nearbyint(100.0 * double(learned) / double(entries));
    // With 8 entries, 1 learned gives 12.5 and so 12, while 9 learned give 112 and are capped to
    // 100.
    return int(std::min(percent, 100.0));
}

qsizetype searchLimit(qsizetype learnedEntries, int wordCount)
{
    // Room for both words of every pair and the list's first entry: 10 words allow 21 entries, and
    // later ones go unsearched.
    return std::min(learnedEntries, 2 * qsizetype(wordCount) + 1);
}

} // namespace AnswerCheck
