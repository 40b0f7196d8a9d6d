/*
 * Shows one core's registers and PC as hex fields and writes edited fields back to the machine on
 * request. Values reach the fields through ShowField, while Input parses the texts, stores the
 * valid ones and marks the others. Two flags per field, invalid_ and marked_, hold its state, and
 * PaintField alone turns them into colours. The PC shares the arrays with the registers, at index
 * kPc after x31. After a change of width TakeBitMode fits the fields, and ShowRegister and ShowPc
 * must then rewrite their texts.
 */
#include "simulator/windows/core_window.h"

#include <QEvent>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/contrast.h"
#include "simulator/machine/history.h"
#include "simulator/machine/hex.h"
#include "simulator/windows/look.h"
#include "simulator/windows/seams.h"

namespace windows {
namespace {

struct RegisterLook {
    QString name;
    QColor colour;
    bool bold;
};

const QColor kRed(0xFF, 0, 0), kMaroon(0x80, 0, 0), kOlive(0x80, 0x80, 0), kNavy(0, 0, 0x80),
    kBlue(0, 0, 0xFF), kGreen(0, 0x80, 0);

// Gives the caption, colour and weight for an index. The last return is reached only by x28-x31,
// which become t3-t6 (28 - 25 = 3); x18 becomes s2, because s0 and s1 are x8 and x9.
RegisterLook LookOf(int reg) {
    if (reg == 0) return {"X0 (zero)", kRed, false};
    if (reg == CoreWindow::kPc) return {"PC", kMaroon, false};
    // The empty first entry lets the register number serve as the index.
    static const char* const kUpper[] = {"", "RA", "SP", "GP", "TP"};
    if (reg <= 4) return {QString("X%1 (%2)").arg(reg).arg(kUpper[reg]), kMaroon, false};
    if (reg == 5) return {"X5 (t0)", kOlive, false};
    if (reg == 8) return {"X8 (FP, s0)", kOlive, false};
    if (reg == 9) return {"X9 (s1)", kNavy, false};
    if (reg >= 10 && reg <= 17) return {QString("X%1 (a%2)").arg(reg).arg(reg - 10), kBlue, true};
    if (reg >= 18 && reg <= 27) return {QString("X%1 (s%2)").arg(reg).arg(reg - 16), kNavy, false};
    if (reg == 6 || reg == 7) return {QString("X%1 (t%2)").arg(reg).arg(reg - 5), kGreen, true};
    return {QString("X%1 (t%2)").arg(reg).arg(reg - 25), kGreen, true};
}

// Uses CoreWindow::tr because a free function has no tr of its own; the strings thus belong to the
// class's translation context. An index without a hint gives an empty string.
QString HintOf(int reg) {
    switch (reg) {
        case 1:
            return CoreWindow::tr("регистр для записи адреса возврата");
        case 2:
            return CoreWindow::tr("указатель стека");
        case 3:
            return CoreWindow::tr("указатель на область данных");
        case CoreWindow::kPc:
            return CoreWindow::tr("счетчик адреса команд");
        default:
            return {};
    }
}

}  // namespace

// Each level also opens what the lower ones do, so the comparisons depend on the order of the
// level constants. x5 opens with the s registers, not with t1-t6, and x0 at no level.
bool CoreWindow::OpenAt(int level, int reg) {
    if (reg == 6 || reg == 7 || (reg >= 28 && reg <= 31)) return true;
    if (reg >= 10 && reg <= 17) return level >= PlusA0A7;
    if (reg == 5 || reg == 8 || reg == 9 || (reg >= 18 && reg <= 27)) return level >= PlusS0S11T0;
    if ((reg >= 1 && reg <= 4) || reg == kPc) return level >= All;
    return false;
}

CoreWindow::CoreWindow(machine::Machine& m, int core, QWidget* parent)
    : QWidget(parent, Qt::Window), m_(m), core_(core) {
    setObjectName(core == 0 ? "yadro" : QString("yadro%1").arg(core));
    auto* top = new QVBoxLayout(this);

    registers_ = new QGroupBox(" X0 - X31 ", this);
    grid_ = new QGridLayout(registers_);
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(0);
    top->setSpacing(4);
    for (int reg = 0; reg <= kPc; ++reg) {
        const RegisterLook look = LookOf(reg);
        // The PC's label and field belong to the window itself, since they stand below the group
        // box of the registers.
        auto* name = new QLabel(look.name, reg == kPc ? static_cast<QWidget*>(this) : registers_);
        QFont f = name->font();
        f.setBold(look.bold);
        name->setFont(f);
        SetTextColour(*name, look.colour);
        names_[static_cast<size_t>(reg)] = name;
        // x0 gets a label instead of a field, so fields_ has no widget at index 0 and the loops
        // over it must start at 1.
        if (reg == 0) {
            zeroValue_ = new QLabel(registers_);
            QFont zf = FixedFont();
            zf.setBold(true);
            zeroValue_->setFont(zf);
            zeroValue_->setAccessibleName("X0 (zero)");
            continue;
        }
        auto* field = new QLineEdit(reg == kPc ? static_cast<QWidget*>(this) : registers_);
        field->setObjectName(reg == kPc ? QString("EdPC") : QString("Ed%1").arg(reg));
        field->setFont(FixedFont());
        field->setAccessibleName(look.name);
        name->setBuddy(field);
        fields_[static_cast<size_t>(reg)] = field;
    }
    top->addWidget(registers_);

    // Below the registers: the PC, the edit level and the buttons side by side.
    auto* bottom = new QHBoxLayout;
    auto* pcColumn = new QVBoxLayout;
    pcColumn->addWidget(names_[kPc]);
    pcColumn->addWidget(fields_[kPc]);
    pcColumn->addStretch();
    bottom->addLayout(pcColumn);

    auto* levelBox = new QGroupBox(this);
    levelBox_ = levelBox;
    auto* levelGrid = new QGridLayout(levelBox);
    levelGrid->setVerticalSpacing(0);
    auto* levelGroup = new QButtonGroup(this);
    const char* const kLevels[] = {"t1-t6", "+ a0-a7", "+ s0-s11, t0", "all"};
    // The button's index doubles as its group id and as the level passed to SetEditLevel, so
    // kLevels must keep the order of the level constants.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(kLevels[i], levelBox);
        levels_[static_cast<size_t>(i)] = b;
        levelGroup->addButton(b, i);
        levelGrid->addWidget(b, i % 2, i / 2);
    }
    connect(levelGroup, &QButtonGroup::idClicked, this, &CoreWindow::SetEditLevel);
    bottom->addWidget(levelBox, 1);

    auto* buttons = new QVBoxLayout;
    input_ = new QPushButton(this);
    help_ = new QPushButton(this);
    buttons->addWidget(input_);
    buttons->addWidget(help_);
    buttons->addStretch();
    bottom->addLayout(buttons);
    top->addLayout(bottom);
    connect(input_, &QPushButton::clicked, this, &CoreWindow::Input);
    connect(help_, &QPushButton::clicked, this, &CoreWindow::helpRequested);

    // These calls need the complete set of widgets. TakeBitMode comes last, since it sizes the
    // window by the texts and the layout set before it.
    PlaceFields();
    SetEditLevel(T1T6);
    Retranslate();
    TakeBitMode();
}

void CoreWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

void CoreWindow::Retranslate() {
    setWindowTitle(tr(" Ядро %1").arg(core_));
    zeroValue_->setToolTip(tr("x0 всегда равен 0!"));
    for (int reg = 0; reg <= kPc; ++reg) names_[static_cast<size_t>(reg)]->setToolTip(HintOf(reg));
    // A field's tooltip holds the machine's value as well, once the field has shown one.
    for (int reg = 1; reg <= kPc; ++reg) {
        QLineEdit* field = fields_[static_cast<size_t>(reg)];
        // An empty field has not been through ShowField yet. For the others the tooltip is built
        // from the machine's value, not from the text, which the user may have edited.
        if (field->text().isEmpty()) {
            field->setToolTip(HintOf(reg));
        } else {
            field->setToolTip(DecimalHint(reg, reg == kPc ? machine::GetPC(m_, core_)
                                                          : m_.cores[static_cast<size_t>(core_)].x[reg]));
        }
        PaintField(reg);
    }
    levelBox_->setTitle(tr(" Разрешить: "));
    levelBox_->setToolTip(tr("в каких регистрах можно менять данные"));
    input_->setText(tr("Input"));
    input_->setToolTip(tr("ввести значения во ВСЕ измененые регистры"));
    help_->setText(tr("Help"));
    help_->setToolTip(tr("регистры и их назначение"));
}

void CoreWindow::PlaceFields() {
    // Register n in row n div 4 and column n mod 4, its name above its field.
    for (int reg = 0; reg < 32; ++reg) {
        // Each group of four takes two grid rows: x13 has its name in row 6, column 1, and its
        // field in row 7. The PC is not in this grid.
        const int row = (reg / 4) * 2, col = reg % 4;
        grid_->addWidget(names_[static_cast<size_t>(reg)], row, col);
        grid_->addWidget(reg == 0 ? static_cast<QWidget*>(zeroValue_)
                                  : static_cast<QWidget*>(fields_[static_cast<size_t>(reg)]),
                         row + 1, col);
    }
}

// Also called directly, so it checks the radio button itself; setChecked does not emit idClicked,
// and the call does not come back here. A level out of range changes nothing. Read-only applies to
// typing alone: Input still reads all the fields.
void CoreWindow::SetEditLevel(int level) {
    if (level < T1T6 || level > All) return;
    level_ = level;
    levels_[static_cast<size_t>(level)]->setChecked(true);
    for (int reg = 1; reg <= kPc; ++reg) {
        fields_[static_cast<size_t>(reg)]->setReadOnly(!OpenAt(level, reg));
    }
}

QString CoreWindow::DecimalHint(int reg, int64_t value) const {
    // The value as the current width holds it, read with and without a sign.
    int64_t signedValue = value;
    uint64_t unsignedValue = static_cast<uint64_t>(value);
    // In the 32-bit width only the low half counts: -1 reads as -1 and, without a sign,
    // 4294967295, where 64 bits would give 18446744073709551615.
    if (machine::CellSize(m_) == 4) {
        signedValue = static_cast<int32_t>(value);
        unsignedValue = static_cast<uint32_t>(value);
    }
    QString hint = HintOf(reg);
    if (!hint.isEmpty()) hint += '\n';
    if (signedValue < 0)
        return hint + tr("десятичное: %1 (без знака: %2)").arg(signedValue).arg(unsignedValue);
    return hint + tr("десятичное: %1").arg(unsignedValue);
}

// Replaces whatever the user has typed with the machine's value, and so also ends the invalid
// state. A mark left by MarkChanges shows again once the field is repainted.
void CoreWindow::ShowField(int reg, int64_t value) {
    QLineEdit* field = fields_[static_cast<size_t>(reg)];
    field->setText(Q(machine::HexBytes(machine::CellSize(m_), value)));
    field->setToolTip(DecimalHint(reg, value));
    if (invalid_[static_cast<size_t>(reg)]) {
        invalid_[static_cast<size_t>(reg)] = false;
        PaintField(reg);
    }
}

// x0 has no field and the PC has its own method, so both are ignored here.
void CoreWindow::ShowRegister(int reg) {
    if (reg < 1 || reg > 31) return;
    ShowField(reg, m_.cores[static_cast<size_t>(core_)].x[reg]);
}

void CoreWindow::ShowPc() {
    ShowField(kPc, machine::GetPC(m_, core_));
}

// An invalid field takes precedence over a changed one. The same state goes into the accessible
// description, so that it is not told by colour alone.
void CoreWindow::PaintField(int reg) {
    QLineEdit* field = fields_[static_cast<size_t>(reg)];
    // Starting from the window's palette, not the field's, removes the colours of the previous
    // state.
    QPalette p = palette();
    QString description;
    if (invalid_[static_cast<size_t>(reg)]) {
        // Dark red on pale red, or the same the other way round on a dark palette.
        const bool dark = palette().color(QPalette::Base).lightness() < 128;
        const QColor back = dark ? QColor(0x50, 0x10, 0x10) : QColor(0xFF, 0xC8, 0xC8);
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::Text, desktop::Readable(QColor(0x80, 0, 0), back));
        description = tr(kNotAValue);
    } else if (marked_[static_cast<size_t>(reg)]) {
        p.setColor(QPalette::Base, palette().color(QPalette::Highlight));
        p.setColor(QPalette::Text, palette().color(QPalette::HighlightedText));
        description = tr("изменен последней командой");
    }
    field->setPalette(p);
    field->setAccessibleDescription(description);
}

// To be called when the cell size changes. Of the texts only x0's zero is rewritten here; its
// digits, with two spaces and 12 pixels to spare, set the width of all the fields.
void CoreWindow::TakeBitMode() {
    const QString zero = Q(machine::HexBytes(machine::CellSize(m_), 0));
    zeroValue_->setText(zero);
    const int width = QFontMetrics(FixedFont()).horizontalAdvance(zero + "  ") + 12;
    const int height = QFontMetrics(FixedFont()).height() + 8;
    for (int reg = 1; reg <= kPc; ++reg) {
        fields_[static_cast<size_t>(reg)]->setFixedWidth(width);
        fields_[static_cast<size_t>(reg)]->setFixedHeight(height);
    }
    registers_->adjustSize();
    adjustSize();
    resize(sizeHint());
}

// Goes through the registers in order and then the PC; each field is handled by itself, so one
// that is refused does not keep the other registers from being written.
void CoreWindow::Input() {
    // A field that is not a value keeps its text and is marked, so that the window never
    // shows as held what the machine does not hold; the fields are named in one message.
    // The values entered are not undone by "шаг назад": the history starts again here.
    if (m_.history) m_.history->Restart();
    QStringList refused;
    for (int reg = 1; reg <= 31; ++reg) {
        const machine::ParsedHex parsed =
            machine::ParseHex(fields_[static_cast<size_t>(reg)]->text().toStdString());
        if (!parsed.valid) {
            // Text that cannot be parsed is refused only if it differs from the value as shown. An
            // untouched 64-bit field therefore passes without a mark.
            if (!ShowsMachineValue(reg)) {
                MarkInvalid(reg);
                refused << names_[static_cast<size_t>(reg)]->text();
            }
            continue;
        }
        // The parsed bits are taken as a signed 32-bit number, so FFFFFFFF is passed on as -1.
        // ShowRegister then redraws the field from the machine.
        machine::SetValue(m_, core_, reg, static_cast<int32_t>(parsed.value));
        ShowRegister(reg);
    }
    const machine::ParsedHex pc = machine::ParseHex(fields_[kPc]->text().toStdString());
    // Four bytes from the PC on must lie in RAM, so the highest address accepted is RamSize - 4.
    // The sum is made in 64 bits because FFFFFFFF + 3 would wrap round to 2 in 32 bits and pass.
    if (uint64_t{pc.value} + 3 > machine::RamSize - 1) {
        machine::ShowError(m_, tr("PC out of memory!").toStdString());
        return;
    }
    if (!pc.valid) {
        if (!ShowsMachineValue(kPc)) {
            MarkInvalid(kPc);
            refused << "PC";
        }
    } else {
        machine::SetPC(m_, core_, pc.value);
        ShowPc();
    }
    if (!refused.isEmpty())
        machine::ShowWarning(m_, (tr(kFieldsNotEntered) + refused.join(", ")).toStdString());
}

// Compares the exact text, so a single changed digit in a sixteen-digit field is enough for Input
// to refuse it.
bool CoreWindow::ShowsMachineValue(int reg) const {
    // A 64-bit value as shown has sixteen digits, more than "Input" reads: such a field is
    // not written, and rightly so, since it already holds what the machine holds.
    const int64_t value =
        reg == kPc ? machine::GetPC(m_, core_) : m_.cores[static_cast<size_t>(core_)].x[reg];
    return fields_[static_cast<size_t>(reg)]->text() ==
           Q(machine::HexBytes(machine::CellSize(m_), value));
}

// The mark stays, with the text as typed, until ShowField puts the machine's value back.
void CoreWindow::MarkInvalid(int reg) {
    invalid_[static_cast<size_t>(reg)] = true;
    PaintField(reg);
}

// Meant to be taken before the machine runs and handed to MarkChanges afterwards; the PC goes in
// the slot after x31.
std::array<int64_t, 33> CoreWindow::Snapshot() const {
    std::array<int64_t, 33> values{};
    const machine::Core& c = m_.cores[static_cast<size_t>(core_)];
    for (int reg = 0; reg < 32; ++reg) values[static_cast<size_t>(reg)] = c.x[reg];
    values[kPc] = c.PC;
    return values;
}

// Compares values, not writes: a register that held 7 and was given 7 again is not marked. Only
// the marks change here; the texts are left to ShowRegister and ShowPc.
void CoreWindow::MarkChanges(const std::array<int64_t, 33>& before) {
    const std::array<int64_t, 33> now = Snapshot();
    for (int reg = 1; reg <= kPc; ++reg) {
        const bool changed = now[static_cast<size_t>(reg)] != before[static_cast<size_t>(reg)];
        // A field whose mark stays as it was needs no repainting; one that was marked and has not
        // changed this time loses its mark below.
        if (changed == marked_[static_cast<size_t>(reg)]) continue;
        marked_[static_cast<size_t>(reg)] = changed;
        PaintField(reg);
    }
}

}  // namespace windows
