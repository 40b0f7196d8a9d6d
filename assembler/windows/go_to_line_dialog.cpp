/*
 * Builds a modal dialog of fixed size around a number field and turns the typed text into a line
 * number. The constructor leaves the texts it starts with, because lineCount_ is still -1; Prepare
 * stores a count, and from then on Retranslate writes the translated caption and range, also when
 * the language changes. OK accepts whatever was typed, since the text is judged apart from the
 * dialog, by AcceptedLineNumber.
 */
#include "assembler/windows/go_to_line_dialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>

#include "assembler/windows/captions.h"

namespace quillet {

namespace {

constexpr int ClientWidth = 154;
constexpr int ClientHeight = 110;

}  // namespace

GoToLineDialog::GoToLineDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("D_line_number");
    setWindowTitle(" Line number");
    setModal(true);
    rangeLabel = new QLabel("Label1", this);
    rangeLabel->setObjectName("Label1");
    lineField = new QLineEdit("1", this);
    lineField->setObjectName("Edit1");
    rangeLabel->setBuddy(lineField);
    Retranslate();
    okButton = new QPushButton("OK", this);
    okButton->setObjectName("BitBtn1");
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(rangeLabel, 0, 0);
    layout->addWidget(lineField, 1, 0);
    layout->addWidget(okButton, 2, 0, Qt::AlignHCenter);
    setFixedSize(ClientWidth, ClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(ClientWidth / 2, ClientHeight / 2));
    }
}

// The count is stored before Retranslate, which reads it. The text of the last opening stays,
// selected, so that typing replaces it.
void GoToLineDialog::Prepare(int lineCount) {
    lineCount_ = lineCount;
    Retranslate();
    lineField->selectAll();
    lineField->setFocus();
}

// The constructor calls this before okButton is created, so it may touch only rangeLabel and
// lineField.
void GoToLineDialog::Retranslate() {
    lineField->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "номер строки")));
    if (lineCount_ < 0) return;
    setWindowTitle(Tr(QT_TRANSLATE_NOOP("quillet", "Ввод номера строки")));
    rangeLabel->setText(Tr(QT_TRANSLATE_NOOP("quillet", "Строки: 1-%1")).arg(lineCount_));
}

void GoToLineDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

int AcceptedLineNumber(const QString& text, int lineCount) {
    if (text.isEmpty()) return 0;
    long long value = 0;
    for (QChar c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c.unicode() - '0');
        // Testing after every digit keeps value from overflowing on long input: with 50 lines
        // "123" goes 1, 12, 123 and stops. "007" gives 7, and "0" ends as 0, the same as a
        // rejected text.
        if (value > lineCount) return 0;
    }
    return static_cast<int>(value);
}

}  // namespace quillet
