/*
 * Composes the Czech texts that TForm2 passes to the screen-reader functions, from the arguments
 * alone and without touching a widget.
 */
#include "trainer/drillspeech.h"

#include <QStringList>

namespace DrillSpeech {

QString nextWord(const QString &word)
{
    return QStringLiteral("Slovo: ") + word;
}

QString afterAnswer(AnswerCheck::Verdict verdict, const QString &correction,
                    const QString &knowledge, const std::optional<QString> &word)
{
    // Each part a sentence of its own, so that speech pauses between them.
    QStringList parts{AnswerCheck::verdictText(verdict)};
    // The caller passes a correction with every verdict, so a right answer must drop it here.
    if (verdict != AnswerCheck::Verdict::Right)
        parts.append(correction);
    parts.append(knowledge);
    // Tests for presence, not emptiness: an empty word would still add "Slovo: ".
    if (word)
        parts.append(nextWord(*word));
    return parts.join(QStringLiteral(". "));
}

QString stopped()
{
    return QStringLiteral("Zkoušení zastaveno");
}

QString enterPressesNothing(const QString &word)
{
    return QStringLiteral("Odpověď potvrďte tlačítkem OK. ") + nextWord(word);
}

} // namespace DrillSpeech
