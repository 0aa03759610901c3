#pragma once

class QFont;

namespace Widgets {

// Asks of the windows' font what the system's font engine needs to draw each of its
// characters at the small sizes of the forms (one file per system).
void suitFontEngine(QFont &font);

} // namespace Widgets
