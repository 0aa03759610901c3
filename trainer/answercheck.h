#pragma once

#include <QString>

// The rules by which the drill judges an answer and measures what is known.
namespace AnswerCheck {

enum class Verdict { Unanswered, Wrong, Right };

// The first rule that applies: no answer; the asked word typed back (also where both
// languages spell it alike); the expected word, or a translation that another pair of the
// asked word gives (`pairedElsewhere`, found with comparable()); anything else. Texts
// compare as comparable() makes them: exactly, but for how a letter is composed.
Verdict judge(const QString &answer, const QString &asked, const QString &expected,
              bool pairedElsewhere = false);

// The text as answers are compared: in Unicode's canonical composition (NFC), so that a
// letter typed or pasted as a base letter and a combining mark ("r" and U+030C) is the
// letter itself ("ř"). Nothing else changes: case, spaces and no-break spaces still count.
QString comparable(const QString &text);

QString verdictText(Verdict verdict);

// round(100 * learned / entries) per cent, halves to the even neighbour, and never more
// than 100 (the learned list outlives START and may hold more words than the dictionary).
int knowledgePercent(qsizetype learned, qsizetype entries);

// How many entries of the learned list the search for a shown word looks at.
qsizetype searchLimit(qsizetype learnedEntries, int wordCount);

} // namespace AnswerCheck
