#pragma once

#include <QString>

// The rules by which the drill judges an answer and measures what is known.
namespace AnswerCheck {

enum class Verdict { Unanswered, Wrong, Right };

// The first rule that applies: no answer; the asked word typed back (also where both
// languages spell it alike); the expected word, or a translation that another pair of the
// asked word gives (`pairedElsewhere`); anything else. Texts compare exactly.
Verdict judge(const QString &answer, const QString &asked, const QString &expected,
              bool pairedElsewhere = false);

QString verdictText(Verdict verdict);

// round(100 * learned / entries) per cent, halves to the even neighbour, and never more
// than 100 (the learned list outlives START and may hold more words than the dictionary).
int knowledgePercent(qsizetype learned, qsizetype entries);

// How many entries of the learned list the search for a shown word looks at.
qsizetype searchLimit(qsizetype learnedEntries, int wordCount);

} // namespace AnswerCheck
