#include "assembler/windows/code.h"

#include <QLabel>
#include <QVBoxLayout>

#include "assembler/translation/preprocess.h"
#include "assembler/windows/captions.h"
#include "assembler/windows/editor.h"
#include "assembler/windows/grid.h"
#include "assembler/windows/preproc.h"

namespace quillet {

namespace {

constexpr int ClientWidth = 362;
constexpr int ClientHeight = 441;
constexpr int LabelRows = 5;  // the header row included

}  // namespace

TF_code::TF_code(QWidget* parent, translation::Language language, int left)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("F_code");
    setWindowTitle(" CODE");
    M_code = new Editor(this);
    M_code->setObjectName("M_code");
    M_code->setAccessibleName("код");
    Labels = MakeGrid(this, {64, 64, 192}, LabelRows - 1, true);
    Labels->setObjectName("Labels");
    Labels->setAccessibleName("метки");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(M_code, 3);
    layout->addWidget(Labels, 2);

    ApplyCaptions(*this, {{"F_code", " CODE", "Итоговый код RISC-V"}}, language);
    setFixedSize(ClientWidth, ClientHeight);
    move(left, 250);
}

void TF_code::ShowCodeListing(const std::vector<std::string>& lines, EventPump* pump) {
    M_code->LoadLines(lines, pump);
}

void TF_code::ClearLabelGrid() {
    for (int row = 0; row < Labels->rowCount(); ++row) {
        for (int column = 0; column < Labels->columnCount(); ++column) {
            if (Labels->item(row, column)) SetCell(Labels, row, column, QString());
        }
    }
}

void TF_code::ShowLabelTable(const translation::LabelTable& table) {
    SetHeader(Labels, {"МЕТКА", "АДРЕС", "СТРОКА"});
    EnsureRows(Labels, table.count);
    for (int k = 1; k <= table.count; ++k) {
        const translation::lab_rec& label = table.entries[k - 1];
        SetCell(Labels, k - 1, 0, QString::fromStdString(label.name));
        SetCell(Labels, k - 1, 1, QString::number(label.address));
        SetCell(Labels, k - 1, 2, QString::fromStdString(label.line));
    }
}

}  // namespace quillet
