#pragma once

#include <QString>
#include <QStringList>

namespace Widgets {

// The windowed programs.
enum class Program { Trainer, Editor };

// The title that captions every message box of the program.
QString titleOf(Program program);

// What start-up does before the windows are created: the program's desktop file name and
// title, the font substitutions and, in the editor, which writes dictionaries, the handling
// of signals; then, asked by the command line's `arguments`, the user's data folder is
// entered (enterUserDataFolderIfAsked). False, after an error box, when it cannot be.
bool startProgram(Program program, const QStringList &arguments = {});

// The option the installed programs are started with (their Start-menu entries).
inline constexpr char userDataOption[] = "--user-data";

// Started with the option, a program runs in the user's own data folder: on the first
// start it makes the folder and its "slovnik" and copies the sample dictionary shipped with
// the program there; a dictionary already there is never touched. Without the option the
// program stays in the folder it was started in, as the portable copy does beside its own
// "slovnik". False, after an error box, when the folder cannot be made or entered.
bool enterUserDataFolderIfAsked(const QStringList &arguments);

// What the option does, in a given folder with a given sample: makes the folder and its
// "slovnik", copies the sample there unless a file of its name is there (a missing sample
// is left out), and makes the folder the working folder. False, after an error box, on a
// failure.
bool enterDataFolder(const QString &folder, const QString &sample);

} // namespace Widgets
