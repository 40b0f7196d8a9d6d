/*
 * Supplies the windows' fixed-pitch font and fits state and label colours to the background they
 * are drawn on.
 */
#include "simulator/windows/look.h"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

#include "desktop/contrast.h"

namespace windows {

QFont FixedFont() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QColor StateColour(machine::CoreState state) {
    // Red is in bits 16-23, green in 8-15, blue in 0-7: 0x112233 gives 17, 34, 51.
    const uint32_t rgb = machine::StateLookOf(state).rgb;
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

QColor TextColour(QColor colour, const QWidget& on) {
    const QColor back = on.palette().color(on.backgroundRole());
    if (back.lightness() < 128) {
        // On a dark background the dark label colours would vanish: the hue kept, made lighter.
        QColor light = colour.toHsl();
        // Lightness 60 becomes 170, while 200 stays; Readable then adjusts the contrast.
        light.setHsl(light.hslHue(), light.hslSaturation(), std::max(light.lightness(), 170));
        colour = light;
    }
    return desktop::Readable(colour, back);
}

void SetTextColour(QWidget& label, QColor colour) {
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, TextColour(colour, label));
    label.setPalette(p);
}

}  // namespace windows
