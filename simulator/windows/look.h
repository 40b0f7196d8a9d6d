// Fonts and colours the windows share: the system's fixed-pitch font, the state colours,
// and text colours that stay readable under a dark desktop theme.
#pragma once

#include <QColor>
#include <QFont>

#include "simulator/machine/machine.h"

class QWidget;

namespace windows {

QFont FixedFont();
QColor StateColour(machine::CoreState state);
// A text colour of the windows, made lighter or darker where it would not read on the widget's
// background (a dark desktop palette): a contrast of at least 4.5:1.
QColor TextColour(QColor colour, const QWidget& on);
// Sets a label's text colour that way.
void SetTextColour(QWidget& label, QColor colour);

}  // namespace windows
