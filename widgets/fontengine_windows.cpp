#include "widgets/fontengine.h"

#include <QFont>

namespace Widgets {

// Qt's GDI engine leaves out the glyphs that are one pixel wide at the forms' 11 pixels
// ("I", "!" of several faces, under Wine too); with vertical hinting only Qt draws through
// DirectWrite, which draws them all, at the same size.
void suitFontEngine(QFont &font)
{
    font.setHintingPreference(QFont::PreferVerticalHinting);
}

} // namespace Widgets
