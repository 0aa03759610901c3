#pragma once

#include "trainer/answercheck.h"

#include <QString>

#include <optional>

// What a screen reader says of the drill while the learner stays in the answer field: the
// window's changes that a sighted learner sees at a glance.
namespace DrillSpeech {

// The word to translate, as the window labels it.
QString nextWord(const QString &word);

// The verdict, the correction that the wrong-answer list gained by it (empty for a right
// answer), and the next word, which is none once the vocabulary is exhausted.
QString afterAnswer(AnswerCheck::Verdict verdict, const QString &correction,
                    const std::optional<QString> &word);

QString stopped();

} // namespace DrillSpeech
