#include "assembler/windows/inp_instr.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "assembler/translation/instruction_set.h"
#include "assembler/windows/captions.h"
#include "assembler/windows/grid.h"

namespace quillet {

namespace {

constexpr int ClientWidth = 442;
constexpr int ClientHeight = 426;
constexpr int GridRows = 15;  // below the header row
constexpr int GridColumns = 6;

struct FormatRow {
    const char* format;
    LineControls controls;
};

const FormatRow Formats[] = {
    {"R", {"rd", "rs1", "rs2", "", true, true, true, false, false}},
    {"I", {"rd", "rs1", "", "const", true, true, false, true, true}},
    {"U", {"rd", "", "", "const", true, false, false, true, true}},
    {"S", {"", "base", "rs", "const", false, true, true, true, true}},
    {"B", {"", "rs1", "rs2", "label", false, true, true, true, false}},
    {"J", {"rd", "", "", "label", true, false, false, true, false}},
};

QComboBox* RegisterList(QWidget* parent, const char* name, int chosen) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (int i = 0; i < 32; ++i) list->addItem(QString::number(i));
    list->setMaxVisibleItems(10);
    list->setCurrentIndex(chosen);
    QSizePolicy policy = list->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    list->setSizePolicy(policy);
    return list;
}

QLabel* ListCaption(QWidget* parent, const char* name, const char* text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

bool ControlsOf(const std::string& format, LineControls& controls) {
    for (const FormatRow& row : Formats) {
        if (format == row.format) {
            controls = row.controls;
            return true;
        }
    }
    return false;
}

QString InstructionLine(const std::string& format, const QString& mnemonic, int rd, int rs1,
                        int rs2, const QString& imm, bool hex) {
    const QString c = hex ? imm + "h" : imm;
    const QString d = QString::number(rd), s1 = QString::number(rs1), s2 = QString::number(rs2);
    if (format == "R") return mnemonic + " x" + d + ",x" + s1 + ",x" + s2;
    if (format == "I") return mnemonic + " x" + d + ",x" + s1 + "," + c;
    if (format == "U") return mnemonic + " x" + d + "," + c;
    if (format == "S") return mnemonic + " x" + s2 + "," + c + "(x" + s1 + ")";
    if (format == "B") return mnemonic + " x" + s1 + ",x" + s2 + "," + imm;
    if (format == "J") return mnemonic + " x" + d + "," + imm;
    return {};
}

TF_input::TF_input(QWidget* parent, translation::Language language, int left,
                   std::function<void(const QString&)> input)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      input_(std::move(input)) {
    setObjectName("F_input");
    setWindowTitle("F_input");
    setModal(false);

    SGI = MakeGrid(this, {24, 39, 41, 53, 47, 39}, GridRows, true, true);
    SGI->setObjectName("SGI");
    SGI->setAccessibleName("команды");
    SGI->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SGI->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGI->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGI->setFixedWidth(24 + 39 + 41 + 53 + 47 + 39 + 2 * SGI->frameWidth());
    for (int row = 0; row < GridRows; ++row) {
        SetCell(SGI, row, 0, QString::number(row + 1));
        SGI->item(row, 0)->setFlags(Qt::ItemIsEnabled);  // the column of numbers is not picked
    }

    C_rd = RegisterList(this, "C_rd", 1);
    C_rs1 = RegisterList(this, "C_rs1", 0);
    C_rs2 = RegisterList(this, "C_rs2", 0);
    Label1 = ListCaption(this, "Label1", "rd", C_rd);
    Label2 = ListCaption(this, "Label2", "rs1", C_rs1);
    Label3 = ListCaption(this, "Label3", "rs2", C_rs2);
    E_imm = new QLineEdit("0", this);
    E_imm->setObjectName("E_imm");
    E_imm->setAccessibleName("const");
    L_imm = ListCaption(this, "L_imm", "const", E_imm);
    RadioGroup1 = new QGroupBox(" Const ", this);
    RadioGroup1->setObjectName("RadioGroup1");
    Dec = new QRadioButton("DEC", RadioGroup1);
    Dec->setObjectName("DEC");
    Hex = new QRadioButton("HEX", RadioGroup1);
    Hex->setObjectName("HEX");
    Dec->setChecked(true);
    auto* radios = new QHBoxLayout(RadioGroup1);
    radios->addWidget(Dec);
    radios->addWidget(Hex);
    E_line = new QLineEdit(this);
    E_line->setObjectName("E_line");
    E_line->setAccessibleName("строка команды");
    BitBtn1 = new QPushButton("input", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    for (QWidget* w : {static_cast<QWidget*>(E_imm), static_cast<QWidget*>(RadioGroup1)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    auto* controls = new QGridLayout;
    controls->addWidget(Label1, 0, 0);
    controls->addWidget(Label2, 0, 1);
    controls->addWidget(Label3, 0, 2);
    controls->addWidget(C_rd, 1, 0);
    controls->addWidget(C_rs1, 1, 1);
    controls->addWidget(C_rs2, 1, 2);
    controls->addWidget(L_imm, 2, 0, 1, 3);
    controls->addWidget(E_imm, 3, 0, 1, 3);
    controls->addWidget(RadioGroup1, 4, 0, 1, 3);
    controls->setRowStretch(5, 1);
    controls->addWidget(E_line, 6, 0, 1, 3);
    controls->addWidget(BitBtn1, 7, 0, 1, 3, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(SGI);
    layout->addLayout(controls, 1);

    connect(SGI, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { SelectCell(row + 1, column); });
    connect(SGI, &QTableWidget::cellClicked, this,
            [this](int row, int column) { SelectCell(row + 1, column); });
    for (QComboBox* list : {C_rd, C_rs1, C_rs2}) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] { BuildInstructionLine(); });
    }
    connect(E_imm, &QLineEdit::textChanged, this, [this] { BuildInstructionLine(); });
    connect(Dec, &QRadioButton::clicked, this, [this] { BuildInstructionLine(); });
    connect(Hex, &QRadioButton::clicked, this, [this] { BuildInstructionLine(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Input(); });

    ApplyCaptions(*this,
                  {{"F_input", "F_input", "Конструктор команды"}, {"BitBtn1", "input", "ввод"}},
                  language);
    setFixedSize(ClientWidth, ClientHeight);
    move(left, 0);
}

void TF_input::FillConstructorGrid(const translation::InstructionSetTable& table) {
    table_ = &table;
    const QString headers[GridColumns] = {"", "RV32I", "RV32I", "RV32I", "RV64I", ""};
    SetHeader(SGI, {headers[0], headers[1], headers[2], headers[3], headers[4], headers[5]});
    for (int row = 0; row < GridRows; ++row) {
        for (int column = 1; column < GridColumns; ++column) SetCell(SGI, row, column, {});
    }
    int c = 1;
    while (c <= 4) {
        int k = 0;
        int last = 0;
        for (int n = 1; n <= table.count; ++n) {
            const translation::InstructionEntry& entry = translation::Entry(table, n);
            if (QString::fromStdString(entry.subset) != headers[c]) continue;
            ++k;
            last = (k - 1) / GridRows;
            // Entries past the grid's last column are not listed.
            if (c + last < GridColumns) {
                const int row = (k - 1) % GridRows;
                SetCell(SGI, row, c + last, QString::fromStdString(entry.mnemonic));
                SGI->item(row, c + last)
                    ->setToolTip(QString::fromStdString(entry.comment).trimmed());
            }
        }
        c = c + last + 1;
    }
    SGI->setFixedWidth(FitColumns(SGI) + 2 * SGI->frameWidth());
}

void TF_input::SelectCell(int row, int column) {
    if (row < 1 || row > GridRows || column < 1 || column >= GridColumns) return;
    SelectedMnemonic = CellText(SGI, row - 1, column);
    BuildInstructionLine();
}

void TF_input::BuildInstructionLine() {
    if (SelectedMnemonic.isEmpty()) return;
    const int n =
        table_ ? translation::FindInstruction(*table_, SelectedMnemonic.toStdString()) : 0;
    if (n == 0) {
        SelectedMnemonic.clear();
        return;
    }
    const std::string& format = translation::Entry(*table_, n).format;
    LineControls controls;
    if (ControlsOf(format, controls)) {
        Label1->setText(controls.label1);
        Label2->setText(controls.label2);
        Label3->setText(controls.label3);
        L_imm->setText(controls.imm);
        C_rd->setVisible(controls.rd);
        C_rs1->setVisible(controls.rs1);
        C_rs2->setVisible(controls.rs2);
        E_imm->setVisible(controls.constant);
        RadioGroup1->setVisible(controls.hex);
    }
    E_line->setText(InstructionLine(format, SelectedMnemonic, C_rd->currentIndex(),
                                    C_rs1->currentIndex(), C_rs2->currentIndex(), E_imm->text(),
                                    Hex->isChecked()));
}

void TF_input::Input() {
    if (input_) input_(E_line->text());
}

}  // namespace quillet
