/*
 * Builds a strip with a text, a button that accepts the needs and a close button, and keeps the
 * needs it was last given. Offer stores them, rewrites the text and shows or hides the strip; both
 * buttons hide it by offering an empty set. A language change rewrites the texts from the stored
 * needs, with no new Offer.
 */
#include "simulator/windows/needs_notice.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace windows {

NeedsNotice::NeedsNotice(QWidget* parent) : QFrame(parent) {
    setObjectName("needsNotice");
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    text_ = new QLabel(this);
    text_->setObjectName("needsText");
    row->addWidget(text_, 1);
    turnOn_ = new QPushButton(this);
    turnOn_->setObjectName("needsTurnOn");
    row->addWidget(turnOn_);
    close_ = new QPushButton("×", this);
    close_->setObjectName("needsClose");
    close_->setFlat(true);
    row->addWidget(close_);
    connect(turnOn_, &QPushButton::clicked, this, [this] {
        // Copied first, because Offer({}) overwrites missing_ and the signal would then carry
        // empty needs.
        const common::ProgramNeeds needs = missing_;
        Offer({});
        emit turnOn(needs);
    });
    connect(close_, &QPushButton::clicked, this, [this] { Offer({}); });
    Retranslate();
    hide();
}

void NeedsNotice::Offer(const common::ProgramNeeds& missing) {
    missing_ = missing;
    Retranslate();
    setVisible(missing.Any());
}

void NeedsNotice::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QFrame::changeEvent(event);
}

void NeedsNotice::Retranslate() {
    // The phrases keep this fixed order: with m and services set, the text names those two, joined
    // by a comma.
    QStringList what;
    if (missing_.m) what << tr("умножение и деление (M)");
    if (missing_.rvc) what << tr("сжатые команды (RVC)");
    if (missing_.services) what << tr("сервисы ECALL (ввод и вывод в окне \"Консоль\")");
    text_->setText(tr("Программе нужны: %1").arg(what.join(", ")));
    turnOn_->setText(tr("включить"));
    turnOn_->setToolTip(tr("включить то, что нужно программе"));
    close_->setToolTip(tr("скрыть"));
}

}  // namespace windows
