#pragma once

#include "trainer/answercheck.h"

#include <QString>

#include <optional>

// What a screen reader says of the drill while the learner stays in the answer field: the
// window's changes that a sighted learner sees at a glance.
namespace DrillSpeech {

// The word to translate, as the window labels it.
QString nextWord(const QString &word);

// The verdict; for a wrong or empty answer the correction, the line of the wrong-answer list
// that gives the expected word; the knowledge as the window shows it ("Tvé znalosti: 25%");
// and the next word, which is none once the vocabulary is exhausted.
QString afterAnswer(AnswerCheck::Verdict verdict, const QString &correction,
                    const QString &knowledge, const std::optional<QString> &word);

QString stopped();

// Enter in the answer field presses nothing: how to answer instead, and the word again.
QString enterPressesNothing(const QString &word);

} // namespace DrillSpeech
