/*
 * Measures the contrast of two colours from their relative luminance and searches for a lightness
 * at which a colour reads on its background.
 */
#include "desktop/contrast.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

double Channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    const QColor c = colour.toRgb();
    return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Transparency is dropped first, so the result is opaque even when the wanted colour already
// reads.
QColor Readable(const QColor& wanted, const QColor& background, double ratio) {
    const QColor opaque = QColor(wanted.rgb());
    if (ContrastRatio(opaque, background) >= ratio) return opaque;
    // Away from the background's lightness, one step at a time, the hue and saturation kept.
    const bool darkBackground = Luminance(background) < 0.18;
    const QColor hsl = opaque.toHsl();
    for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= 255;
         lightness += darkBackground ? 5 : -5) {
        // A grey has no hue and Qt reports it as -1, hence the floor of 0.
        const QColor candidate =
            QColor::fromHsl(std::max(0, hsl.hslHue()), hsl.hslSaturation(), lightness);
        if (ContrastRatio(candidate, background) >= ratio) return candidate;
    }
    // Reached when the steps run past 0 or 255 without meeting the ratio.
    return darkBackground ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace desktop
