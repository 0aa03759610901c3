#pragma once

#include <QString>

// Where this system keeps the installed programs' files: the user's data folder and the
// sample dictionary shipped with the programs. Entering the folder on start-up is the
// widgets' (widgets/startup.h).
namespace DataFolder {

// The user's data folder on this system.
QString userFolder();

// The sample dictionary installed with the program; it may be missing.
QString shippedSample();

} // namespace DataFolder
