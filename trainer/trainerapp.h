#pragma once

#include <QString>

namespace TrainerApp {

// Captions every message box of the trainer.
QString title();

// What start-up sets before the windows are created.
void initialise();

} // namespace TrainerApp
