// Colours that stay readable on any desktop palette, light or dark: the contrast of two colours
// as the web's accessibility guidelines (WCAG 2) measure it, and a colour moved in lightness,
// its hue kept, until it reads on its background. Every colour the windows paint by hand goes
// through Readable with the background it is painted on.
#pragma once

#include <QColor>

namespace desktop {

// The contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

// The contrast the windows' texts keep at least (WCAG AA for normal text).
inline constexpr double kReadableContrast = 4.5;

// `wanted` where it reads on `background` with at least `ratio`; else the same hue made lighter
// on a dark background or darker on a light one, as little as needed (black or white at worst).
QColor Readable(const QColor& wanted, const QColor& background, double ratio = kReadableContrast);

}  // namespace desktop
