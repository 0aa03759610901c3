#pragma once

#include <QColor>

namespace Widgets {

// Contrast as the Web Content Accessibility Guidelines (WCAG 2) measure it: from the
// relative luminance of two colours, 1:1 (alike) to 21:1 (black on white).
double relativeLuminance(const QColor &colour);
double contrastRatio(const QColor &a, const QColor &b);

// The contrast that normal text needs to be readable.
constexpr double readableContrast = 4.5;

// A background on which black reads better than white.
bool isLight(const QColor &background);

// `colour` itself on a light background; on a dark one, the same hue and saturation as light
// as it takes to reach the readable contrast against `background`.
QColor readableOn(const QColor &colour, const QColor &background);

} // namespace Widgets
