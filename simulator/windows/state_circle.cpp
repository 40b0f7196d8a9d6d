#include "simulator/windows/state_circle.h"

#include <QPainter>

#include "simulator/windows/look.h"

namespace windows {

StateCircle::StateCircle(QWidget* parent, int diameter) : QWidget(parent), diameter_(diameter) {
    setFixedSize(diameter + 2, diameter + 2);
    ShowStateText();
}

void StateCircle::SetHint(const QString& hint) {
    hint_ = hint;
    ShowStateText();
}

void StateCircle::SetTexts(const machine::MachineTexts& texts) {
    texts_ = &texts;
    ShowStateText();
}

void StateCircle::ShowStateText() {
    // The colour alone tells nothing to a student who has not read the help: the state's
    // caption is the tooltip's first line and the accessible description.
    const QString caption = machine::StateLookOf(state_, *texts_).caption;
    setToolTip(hint_.isEmpty() ? caption : caption + '\n' + hint_);
    setAccessibleDescription(caption);
}

QSize StateCircle::sizeHint() const {
    return {diameter_ + 2, diameter_ + 2};
}

void StateCircle::SetState(machine::CoreState state) {
    if (state == state_) return;
    state_ = state;
    ShowStateText();
    update();
}

void StateCircle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(StateColour(state_));
    p.drawEllipse(QRectF(1, 1, diameter_, diameter_));
}

}  // namespace windows
