#include "widgets/fontengine.h"

namespace Platform {

// FreeType draws every glyph with the system's own hinting.
void suitFontEngine(QFont &) {}

} // namespace Platform
