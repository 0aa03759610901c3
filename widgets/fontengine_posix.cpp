#include "widgets/fontengine.h"

namespace Widgets {

// FreeType draws every glyph with the system's own hinting.
void suitFontEngine(QFont &) {}

} // namespace Widgets
