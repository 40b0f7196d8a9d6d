/*
 * Offers the two meanings of ECALL in a list and keeps the machine's Services flag and the stored
 * setting in step with it. The constructor restores the setting before it connects the signal, so
 * starting up writes nothing back. Later changes, by the user or by SetServices, pass through the
 * one handler.
 */
#include "simulator/windows/ecall_choice.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>

namespace windows {

EcallChoice::EcallChoice(machine::Machine& m, QWidget* parent) : QWidget(parent), m_(m) {
    setObjectName("ecallChoice");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = new QLabel("ECALL:", this);
    list_ = new QComboBox(this);
    list_->setObjectName("ecallList");
    list_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Two empty items fix the indexes, 0 for the end of the program and 1 for services;
    // Retranslate writes their texts.
    list_->addItem(QString());
    list_->addItem(QString());
    label_->setBuddy(list_);
    row->addWidget(label_);
    row->addWidget(list_);
    m_.Services = QSettings().value(kServicesSetting, false).toBool();
    list_->setCurrentIndex(m_.Services ? 1 : 0);
    connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        m_.Services = index == 1;  // taken at the next ECALL, during a run too
        QSettings().setValue(kServicesSetting, m_.Services);
    });
    Retranslate();
}

void EcallChoice::SetServices(bool on) {
    // Choosing the index already shown emits no signal.
    list_->setCurrentIndex(on ? 1 : 0);
}

void EcallChoice::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

void EcallChoice::Retranslate() {
    list_->setItemText(0, tr("конец программы"));
    list_->setItemText(1, tr("сервисы"));
    list_->setAccessibleName(tr("ECALL: конец программы / сервисы"));
    list_->setToolTip(
        tr("что делает ECALL: завершает программу, или вызывает сервис с номером "
           "из a7 (вывод и ввод в окне \"Консоль\")"));
}

}  // namespace windows
