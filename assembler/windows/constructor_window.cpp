/*
 * Turns a mnemonic picked from a grid and a few operand controls into a line of assembler source.
 * FillConstructorGrid lays out the instruction table and keeps a pointer to it; a pick goes
 * through SelectCell to BuildInstructionLine, which looks up the format, shows the operands it
 * needs and writes the line. A change to an operand rebuilds the line from the same
 * SelectedMnemonic. Input hands the text of the line field to the callback given at construction.
 * The table must be filled in before a pick can produce a line.
 */
#include "assembler/windows/constructor_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "assembler/translation/instruction_set.h"
#include "assembler/windows/captions.h"
#include "assembler/windows/grid.h"

namespace quillet {

namespace {

constexpr int ClientWidth = 442;
constexpr int ClientHeight = 426;
constexpr int GridRows = 15;  // below the header row
constexpr int GridColumns = 6;
// What a window manager's frame may add to a window's width on either side, at most.
constexpr int FrameRoom = 8;

// Ties a format code to its captions and to the five visibility flags, in the order rd, rs1, rs2,
// constant, hex.
struct FormatRow {
    const char* format;
    LineControls controls;
};

// S reuses the rs1 list for the base register and the rs2 list for the stored one. B and J take a
// target in the constant's field, so they show that field without the DEC/HEX choice.
const FormatRow Formats[] = {
    {"R", {"rd", "rs1", "rs2", "", true, true, true, false, false}},
    {"I", {"rd", "rs1", "", "const", true, true, false, true, true}},
    {"U", {"rd", "", "", "const", true, false, false, true, true}},
    {"S", {"", "base", "rs", "const", false, true, true, true, true}},
    {"B", {"", "rs1", "rs2", "label", false, true, true, true, false}},
    {"J", {"rd", "", "", "label", true, false, false, true, false}},
};

// The grid's groups in order: each starts in the column after the last one used before it and
// fills its columns fifteen to a column, with its heading over each. Multiply and divide take the
// RV32M rows and then the W forms of RV64M, in one group.
struct GridGroup {
    const char* heading;
    // An entry belongs to the group when its subset equals one of these. Entries are listed in
    // table order, so the order of the names here has no effect.
    std::vector<std::string> subsets;
};

const GridGroup Groups[] = {
    {"RV32I", {"RV32I"}},
    {"RV64I", {"RV64I"}},
    {"M", {"RV32M", "RV64M"}},
};

// The list index equals the register number, 0 to 31, which lets BuildInstructionLine pass
// currentIndex on as the register.
QComboBox* RegisterList(QWidget* parent, const char* name, int chosen) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (int i = 0; i < 32; ++i) list->addItem(QString::number(i));
    list->setMaxVisibleItems(10);
    list->setCurrentIndex(chosen);
    QSizePolicy policy = list->sizePolicy();
    // A hidden list keeps its place in the layout, so the other controls do not jump when the
    // format changes.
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

// On false, controls is left as the caller passed it.
bool ControlsOf(const std::string& format, LineControls& controls) {
    for (const FormatRow& row : Formats) {
        if (format == row.format) {
            controls = row.controls;
            return true;
        }
    }
    return false;
}

// QRect::right() is the last pixel inside, hence the + 1. With a window 442 wide and a code window
// ending at pixel 1361, beside is 1370. On a screen 1920 wide rightmost is 1470, so the result is
// 1370; on one 1366 wide rightmost is 916, which wins unless left is larger.
QPoint ConstructorPosition(const QRect& screen, const QRect& codeWindow, int width, int left) {
    const int beside = codeWindow.right() + 1 + FrameRoom;
    const int rightmost = screen.right() + 1 - width - FrameRoom;
    return {std::max(left, std::min(beside, rightmost)), screen.top()};
}

QString InstructionLine(const std::string& format, const QString& mnemonic, int rd, int rs1,
                        int rs2, const QString& imm, bool hex) {
    // The suffix marks a hexadecimal constant: "1F" becomes "1Fh". The typed text is not checked
    // here.
    const QString c = hex ? imm + "h" : imm;
    const QString d = QString::number(rd), s1 = QString::number(rs1), s2 = QString::number(rs2);
    if (format == "R") return mnemonic + " x" + d + ",x" + s1 + ",x" + s2;
    if (format == "I") return mnemonic + " x" + d + ",x" + s1 + "," + c;
    if (format == "U") return mnemonic + " x" + d + "," + c;
    // The stored register comes first and the base goes in brackets: sw with rs2 = 5, imm = 8 and
    // rs1 = 2 gives "sw x5,8(x2)".
    if (format == "S") return mnemonic + " x" + s2 + "," + c + "(x" + s1 + ")";
    // B and J use imm rather than c: HEX may still be checked from an earlier instruction while
    // its group is hidden, and an "h" must not be added to a label.
    if (format == "B") return mnemonic + " x" + s1 + ",x" + s2 + "," + imm;
    if (format == "J") return mnemonic + " x" + d + "," + imm;
    return {};
}

ConstructorWindow::ConstructorWindow(QWidget* parent, int left,
                                     std::function<void(const QString&)> input)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      input_(std::move(input)) {
    setObjectName("F_input");
    setWindowTitle("F_input");
    setModal(false);

    mnemonicGrid = MakeGrid(this, {24, 39, 41, 53, 47, 39}, GridRows, true, true);
    mnemonicGrid->setObjectName("SGI");
    mnemonicGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    mnemonicGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mnemonicGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sum repeats the column widths given to MakeGrid and has to change with them.
    // FillConstructorGrid later replaces it with the fitted width.
    mnemonicGrid->setFixedWidth(24 + 39 + 41 + 53 + 47 + 39 + 2 * mnemonicGrid->frameWidth());
    for (int row = 0; row < GridRows; ++row) {
        SetCell(mnemonicGrid, row, 0, QString::number(row + 1));
        // SetCell has to come first, since the flags are set on the item it puts in the cell.
        mnemonicGrid->item(row, 0)->setFlags(Qt::ItemIsEnabled);  // the column of numbers is not picked
    }

    rdList = RegisterList(this, "C_rd", 1);
    rs1List = RegisterList(this, "C_rs1", 0);
    rs2List = RegisterList(this, "C_rs2", 0);
    rdLabel = ListCaption(this, "Label1", "rd", rdList);
    rs1Label = ListCaption(this, "Label2", "rs1", rs1List);
    rs2Label = ListCaption(this, "Label3", "rs2", rs2List);
    immediateField = new QLineEdit("0", this);
    immediateField->setObjectName("E_imm");
    immediateField->setAccessibleName("const");
    immediateLabel = ListCaption(this, "L_imm", "const", immediateField);
    baseGroup = new QGroupBox(" Const ", this);
    baseGroup->setObjectName("RadioGroup1");
    decimalButton = new QRadioButton("DEC", baseGroup);
    decimalButton->setObjectName("DEC");
    hexButton = new QRadioButton("HEX", baseGroup);
    hexButton->setObjectName("HEX");
    decimalButton->setChecked(true);
    auto* radios = new QHBoxLayout(baseGroup);
    radios->addWidget(decimalButton);
    radios->addWidget(hexButton);
    lineField = new QLineEdit(this);
    lineField->setObjectName("E_line");
    inputButton = new QPushButton("input", this);
    inputButton->setObjectName("BitBtn1");
    // As the dialog's default button it is also pressed by Enter, so a line can be entered from
    // the keyboard.
    inputButton->setDefault(true);
    inputButton->setAutoDefault(true);
    // Same reason as in RegisterList: the space stays reserved while these two are hidden.
    for (QWidget* w : {static_cast<QWidget*>(immediateField), static_cast<QWidget*>(baseGroup)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    auto* controls = new QGridLayout;
    controls->addWidget(rdLabel, 0, 0);
    controls->addWidget(rs1Label, 0, 1);
    controls->addWidget(rs2Label, 0, 2);
    controls->addWidget(rdList, 1, 0);
    controls->addWidget(rs1List, 1, 1);
    controls->addWidget(rs2List, 1, 2);
    controls->addWidget(immediateLabel, 2, 0, 1, 3);
    controls->addWidget(immediateField, 3, 0, 1, 3);
    controls->addWidget(baseGroup, 4, 0, 1, 3);
    controls->setRowStretch(5, 1);
    controls->addWidget(lineField, 6, 0, 1, 3);
    controls->addWidget(inputButton, 7, 0, 1, 3, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(mnemonicGrid);
    layout->addLayout(controls, 1);

    // Covers keyboard movement as well as the mouse. Qt counts rows from 0 and SelectCell from 1;
    // a current cell of -1, meaning none, becomes row 0 and is turned away there.
    connect(mnemonicGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { SelectCell(row + 1, column); });
    // A click on the cell that is already current does not raise currentCellChanged, so clicks are
    // connected too. A click that moves the current cell runs SelectCell twice, with the same
    // result.
    connect(mnemonicGrid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { SelectCell(row + 1, column); });
    for (QComboBox* list : {rdList, rs1List, rs2List}) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] { BuildInstructionLine(); });
    }
    connect(immediateField, &QLineEdit::textChanged, this, [this] { BuildInstructionLine(); });
    // clicked answers to the user's choice and not to setChecked, so code that sets a radio button
    // must call BuildInstructionLine itself.
    connect(decimalButton, &QRadioButton::clicked, this, [this] { BuildInstructionLine(); });
    connect(hexButton, &QRadioButton::clicked, this, [this] { BuildInstructionLine(); });
    connect(inputButton, &QPushButton::clicked, this, [this] { Input(); });

    Retranslate();
    setFixedSize(ClientWidth, ClientHeight);
    move(left, 0);
}

void ConstructorWindow::Retranslate() {
    // The keys are the object names set in the constructor; renaming one there means renaming it
    // here.
    ApplyCaptions(*this, {{"F_input", QT_TRANSLATE_NOOP("quillet", "Конструктор команды")},
                          {"BitBtn1", QT_TRANSLATE_NOOP("quillet", "ввод")}});
    mnemonicGrid->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "команды")));
    lineField->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "строка команды")));
}

void ConstructorWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

// The address of the table is kept for later lookups, so the table must outlive this window or be
// replaced by another call.
void ConstructorWindow::FillConstructorGrid(const translation::InstructionSetTable& table) {
    table_ = &table;
    QString headers[GridColumns];
    for (int row = 0; row < GridRows; ++row) {
        // Column 0 holds the row numbers and is spared; the rest is blanked so that nothing from
        // an earlier table remains.
        for (int column = 1; column < GridColumns; ++column) SetCell(mnemonicGrid, row, column, {});
    }
    int c = 1;
    for (const GridGroup& group : Groups) {
        // The groups before may have used up the columns; without this stop headers[c] would be
        // written past its end.
        if (c >= GridColumns) break;
        // Set before the search, so a group without entries still gets its heading and takes up
        // one column.
        headers[c] = group.heading;
        int k = 0;
        int last = 0;
        for (int n = 1; n <= table.count; ++n) {
            const translation::InstructionEntry& entry = translation::Entry(table, n);
            if (std::find(group.subsets.begin(), group.subsets.end(), entry.subset) ==
                group.subsets.end())
                continue;
            ++k;
            // How many columns past c the k-th entry lies: k = 15 gives 0, k = 16 gives 1 and row
            // 0. Forty entries from column 1 end with last = 2, filling columns 1 to 3, and the
            // next group starts at 4.
            last = (k - 1) / GridRows;
            // Entries past the grid's last column are not listed.
            if (c + last < GridColumns) {
                const int row = (k - 1) % GridRows;
                headers[c + last] = group.heading;
                SetCell(mnemonicGrid, row, c + last, QString::fromStdString(entry.mnemonic));
                mnemonicGrid->item(row, c + last)
                    ->setToolTip(QString::fromStdString(entry.comment).trimmed());
            }
        }
        c = c + last + 1;
    }
    SetHeader(mnemonicGrid,
              {headers[0], headers[1], headers[2], headers[3], headers[4], headers[5]});
    mnemonicGrid->setFixedWidth(FitColumns(mnemonicGrid) + 2 * mnemonicGrid->frameWidth());
}

// Positions outside the grid and the column of numbers are ignored, leaving the earlier pick in
// force. A blank cell does replace it, with an empty text, and BuildInstructionLine then leaves
// the line as it was.
void ConstructorWindow::SelectCell(int row, int column) {
    if (row < 1 || row > GridRows || column < 1 || column >= GridColumns) return;
    SelectedMnemonic = CellText(mnemonicGrid, row - 1, column);
    BuildInstructionLine();
}

void ConstructorWindow::BuildInstructionLine() {
    if (SelectedMnemonic.isEmpty()) return;
    // Entries are numbered from 1, so 0 is free to mean "not found"; it also stands for a table
    // not yet filled in.
    const int n =
        table_ ? translation::FindInstruction(*table_, SelectedMnemonic.toStdString()) : 0;
    if (n == 0) {
        // Forgetting the unknown mnemonic makes later operand changes return at the first test
        // instead of searching again.
        SelectedMnemonic.clear();
        return;
    }
    const std::string& format = translation::Entry(*table_, n).format;
    LineControls controls;
    // For a format without a row in Formats the controls stay as they were, and InstructionLine
    // returns an empty text, which empties the line field.
    if (ControlsOf(format, controls)) {
        rdLabel->setText(controls.label1);
        rs1Label->setText(controls.label2);
        rs2Label->setText(controls.label3);
        immediateLabel->setText(controls.imm);
        rdList->setVisible(controls.rd);
        rs1List->setVisible(controls.rs1);
        rs2List->setVisible(controls.rs2);
        immediateField->setVisible(controls.constant);
        baseGroup->setVisible(controls.hex);
    }
    // Overwrites whatever was typed into the line field by hand. Hidden lists still pass their
    // index, but InstructionLine reads just the operands its format uses.
    lineField->setText(InstructionLine(format, SelectedMnemonic, rdList->currentIndex(),
                                    rs1List->currentIndex(), rs2List->currentIndex(), immediateField->text(),
                                    hexButton->isChecked()));
}

// Sends the field as it stands, hand edits included, and does not check it. An empty std::function
// would throw if called, hence the test.
void ConstructorWindow::Input() {
    if (input_) input_(lineField->text());
}

}  // namespace quillet
