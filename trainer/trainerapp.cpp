/*
 * Supplies the trainer's title and, at start-up, sets it and the font substitutions through
 * Platform.
 */
#include "trainer/trainerapp.h"

#include "widgets/application.h"

namespace TrainerApp {

QString title()
{
    return QStringLiteral("Memorka 2.0");
}

void initialise()
{
    Platform::setProgramTitle(title());
    Platform::installFontSubstitutions();
}

} // namespace TrainerApp
