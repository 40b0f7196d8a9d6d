/*
 * Shows a finished translation in a tool window: an editor holding the listing above a grid of
 * labels. The constructor builds both widgets and then calls Retranslate, which also runs again
 * when the application's language changes, so it needs both widgets to exist. The label header is
 * written once a table has been shown, and labelsShown_ carries that state from ShowLabelTable to
 * later language changes.
 */
#include "assembler/windows/code_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "assembler/translation/preprocess.h"
#include "assembler/windows/captions.h"
#include "assembler/windows/editor.h"
#include "assembler/windows/grid.h"
#include "assembler/windows/preprocessing_window.h"

namespace quillet {

namespace {

constexpr int ClientWidth = 362;
constexpr int ClientHeight = 441;
constexpr int LabelRows = 5;  // the header row included

}  // namespace

CodeWindow::CodeWindow(QWidget* parent, int left)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("F_code");
    setWindowTitle(" CODE");
    codeText = new Editor(this);
    codeText->setObjectName("M_code");
    // The header is not one of the grid's own rows, so five rows on show means asking for 4.
    labelGrid = MakeGrid(this, {64, 64, 192}, LabelRows - 1, true);
    labelGrid->setObjectName("Labels");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(codeText, 3);
    layout->addWidget(labelGrid, 2);

    Retranslate();
    setFixedSize(ClientWidth, ClientHeight);
    move(left, 250);
}

void CodeWindow::Retranslate() {
    ApplyCaptions(*this, {{"F_code", QT_TRANSLATE_NOOP("quillet", "Итоговый код RISC-V")}});
    codeText->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "код")));
    labelGrid->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "метки")));
    // Until a label table has been shown the header stays unwritten, and a language change must
    // not bring it out early.
    if (labelsShown_) {
        SetHeader(labelGrid, {Tr(QT_TRANSLATE_NOOP("quillet", "МЕТКА")),
                              Tr(QT_TRANSLATE_NOOP("quillet", "АДРЕС")),
                              Tr(QT_TRANSLATE_NOOP("quillet", "СТРОКА"))});
    }
}

void CodeWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

void CodeWindow::ShowCodeListing(const std::vector<std::string>& lines, EventPump* pump) {
    codeText->LoadLines(lines, pump);
}

// The header and labelsShown_ are left alone, so an emptied grid keeps its captions.
void CodeWindow::ClearLabelGrid() {
    for (int row = 0; row < labelGrid->rowCount(); ++row) {
        for (int column = 0; column < labelGrid->columnCount(); ++column) {
            if (labelGrid->item(row, column)) SetCell(labelGrid, row, column, QString());
        }
    }
}

// Rows past table.count keep their old text: after a table of 6 labels, one of 4 leaves rows 5 and
// 6 standing unless ClearLabelGrid ran first.
void CodeWindow::ShowLabelTable(const translation::LabelTable& table) {
    // Set before Retranslate, which writes the header just when this flag is true.
    labelsShown_ = true;
    Retranslate();
    EnsureRows(labelGrid, table.count);
    for (int k = 1; k <= table.count; ++k) {
        const translation::LabelRecord& label = table.entries[k - 1];
        SetCell(labelGrid, k - 1, 0, QString::fromStdString(label.name));
        SetCell(labelGrid, k - 1, 1, QString::number(label.address));
        SetCell(labelGrid, k - 1, 2, QString::fromStdString(label.line));
    }
}

}  // namespace quillet
