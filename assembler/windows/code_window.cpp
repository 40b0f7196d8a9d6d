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

CodeWindow::CodeWindow(QWidget* parent, translation::Language language, int left)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("F_code");
    setWindowTitle(" CODE");
    codeText = new Editor(this);
    codeText->setObjectName("M_code");
    codeText->setAccessibleName("код");
    labelGrid = MakeGrid(this, {64, 64, 192}, LabelRows - 1, true);
    labelGrid->setObjectName("Labels");
    labelGrid->setAccessibleName("метки");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(codeText, 3);
    layout->addWidget(labelGrid, 2);

    ApplyCaptions(*this, {{"F_code", " CODE", "Итоговый код RISC-V"}}, language);
    setFixedSize(ClientWidth, ClientHeight);
    move(left, 250);
}

void CodeWindow::ShowCodeListing(const std::vector<std::string>& lines, EventPump* pump) {
    codeText->LoadLines(lines, pump);
}

void CodeWindow::ClearLabelGrid() {
    for (int row = 0; row < labelGrid->rowCount(); ++row) {
        for (int column = 0; column < labelGrid->columnCount(); ++column) {
            if (labelGrid->item(row, column)) SetCell(labelGrid, row, column, QString());
        }
    }
}

void CodeWindow::ShowLabelTable(const translation::LabelTable& table) {
    SetHeader(labelGrid, {"МЕТКА", "АДРЕС", "СТРОКА"});
    EnsureRows(labelGrid, table.count);
    for (int k = 1; k <= table.count; ++k) {
        const translation::LabelRecord& label = table.entries[k - 1];
        SetCell(labelGrid, k - 1, 0, QString::fromStdString(label.name));
        SetCell(labelGrid, k - 1, 1, QString::number(label.address));
        SetCell(labelGrid, k - 1, 2, QString::fromStdString(label.line));
    }
}

}  // namespace quillet
