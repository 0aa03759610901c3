#include "widgets/contrast.h"

#include <algorithm>
#include <cmath>

namespace Widgets {

namespace {
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// As it is drawn: eight bits a channel.
QColor drawn(const QColor &colour)
{
    return QColor(colour.rgb());
}
} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor c = drawn(colour);
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double lighter = std::max(relativeLuminance(a), relativeLuminance(b));
    const double darker = std::min(relativeLuminance(a), relativeLuminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

bool isLight(const QColor &background)
{
    return contrastRatio(background, Qt::black) >= contrastRatio(background, Qt::white);
}

QColor readableOn(const QColor &colour, const QColor &background)
{
    if (isLight(background) || contrastRatio(colour, background) >= readableContrast)
        return colour;
    // Lightness raises the luminance steadily at a fixed hue and saturation, up to white,
    // which reaches the contrast on every dark background: halve the range to the least
    // lightness that does.
    const QColor hsl = colour.toHsl();
    const auto at = [&](double lightness) {
        return drawn(QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness));
    };
    double low = hsl.lightnessF(), high = 1.0;
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        if (contrastRatio(at(middle), background) >= readableContrast)
            high = middle;
        else
            low = middle;
    }
    return at(high);
}

} // namespace Widgets
