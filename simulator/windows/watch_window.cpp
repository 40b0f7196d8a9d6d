/*
 * Shows up to eight chosen registers and eight cells of RAM, and turns that choice, together with
 * the machine's stops, into lines of text and back. RefreshWatch fills both tables from the
 * machine, guided by the choice lists and by blocks_, two runs of cells that together make the
 * eight rows. blocks_ is changed through the attached address dialog or by reading settings, and
 * on both ways CellFits checks the addresses first. WriteWatchSettings and ReadWatchSettings work
 * on the lines in cfg_, not on a file, so cfg_ has to be filled before reading.
 */
#include "simulator/windows/watch_window.h"

#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>

#include "simulator/machine/condition.h"
#include "simulator/machine/hex.h"
#include "simulator/windows/address_dialog.h"
#include "simulator/windows/look.h"
#include "simulator/windows/seams.h"

namespace windows {
namespace {

// Entry 0 is the PC, in the place of x0; the others keep their register number. Beyond the table
// the role follows from an offset: x10 to x17 are a0 to a7, x18 to x27 are s2 to s11, x28 to x31
// are t3 to t6, so 28 gives "x28 (t3)". Expects 0 to 31.
QString RegisterItem(int reg) {
    if (reg == 0) return "PC";
    static const char* const kFirst[] = {"",        "RA", "SP", "GP",     "TP",
                                         "alt; t0", "t1", "t2", "fp, s0", "s1"};
    QString role;
    if (reg <= 9) {
        role = kFirst[reg];
    } else if (reg <= 17) {
        role = QString("a%1").arg(reg - 10);
    } else if (reg <= 27) {
        role = QString("s%1").arg(reg - 16);
    } else {
        role = QString("t%1").arg(reg - 25);
    }
    return QString("x%1 (%2)").arg(reg).arg(role);
}

// How one row of the choice stands when the window is built: a position in the register list,
// where 0 is the PC, and whether the row is switched on.
struct StartRow {
    int reg;
    bool on;
};
// The PC, x6, x7, x28 and x29 start switched on; x10, x11 and x1 are preset but off.
constexpr StartRow kStartRows[8] = {{0, true},  {6, true},   {7, true},   {28, true},
                                    {29, true}, {10, false}, {11, false}, {1, false}};

// The longest field a message about a settings file quotes whole.
constexpr qsizetype kQuotedFieldChars = 40;

// A decimal integer: an optional "-" and one or more digits, nothing else.
bool DecimalInt(const std::string& text, int64_t& value) {
    // Twelve characters always fit in 64 bits, so the parse below cannot overflow.
    if (text.empty() || text.size() > 12) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+') return false;
    // from_chars skips no blanks and stops at the first character that is no digit, so the test of
    // ptr refuses "12x". value already holds 12 by then: use it only when the result is true.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end;
}

// The heads are written by the window's Retranslate.
QTableWidget* Table(int columns, QWidget* parent) {
    auto* t = new QTableWidget(8, columns, parent);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->setFont(FixedFont());
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->setDefaultSectionSize(QFontMetrics(FixedFont()).height() + 4);
    // Without scroll bars the table must be high enough for all eight rows; the constructor sees
    // to that.
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every cell gets its item now, so that later code can write to item(r, c) without a null
    // check. Column 0 holds the row numbers 1 to 8 and is not written again.
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < t->columnCount(); ++c) t->setItem(r, c, new QTableWidgetItem);
        t->item(r, 0)->setText(QString::number(r + 1));
    }
    t->setColumnWidth(0, 30);
    return t;
}

// Scales the font the label already has, so the titles keep their proportion to the desktop's
// font.
QLabel* LargeLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// The order at the end matters: Retranslate needs all the widgets, and it sets the texts and
// widths from which NaturalSize then gets the size for resize. The machine and the dialogs are
// kept by reference and must outlive the window.
WatchWindow::WatchWindow(machine::Machine& m, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_(m), dialogs_(dialogs) {
    setObjectName("WatchWin");
    // The controls lie in a scroll area, so that the window can be smaller on a small screen.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // Has no parent yet: the scroll area takes it over in setWidget below, once its layout is
    // complete.
    content_ = new QWidget;
    auto* top = new QHBoxLayout(content_);

    auto* choice = new QGroupBox(this);
    choice_ = choice;
    auto* grid = new QGridLayout(choice);
    grid->setVerticalSpacing(2);  // eight rows of lists, no taller than the tables beside them
    for (int c = 0; c < 3; ++c) {
        choiceHeads_[static_cast<size_t>(c)] = new QLabel(choice);
        grid->addWidget(choiceHeads_[static_cast<size_t>(c)], 0, c);
    }
    for (int r = 0; r < 8; ++r) {
        auto* core = new QComboBox(choice);
        for (int c = 0; c < machine::CoreCount; ++c) core->addItem(QString::number(c));
        core->setCurrentIndex(0);
        // The user cannot change the core in a disabled list, but ReadWatchSettings still can,
        // since setCurrentIndex works on it.
        core->setEnabled(false);
        auto* reg = new QComboBox(choice);
        // The position in this list is the register's number, with 0 for the PC. RefreshWatch and
        // the settings lines use currentIndex directly, so the order of the entries must stay.
        for (int i = 0; i < 32; ++i) reg->addItem(RegisterItem(i));
        reg->setCurrentIndex(kStartRows[r].reg);
        auto* on = new QCheckBox(choice);
        on->setChecked(kStartRows[r].on);
        grid->addWidget(core, r + 1, 0);
        grid->addWidget(reg, r + 1, 1);
        grid->addWidget(on, r + 1, 2);
        cores_[static_cast<size_t>(r)] = core;
        registers_[static_cast<size_t>(r)] = reg;
        on_[static_cast<size_t>(r)] = on;
    }
    top->addWidget(choice);

    auto* registerColumn = new QVBoxLayout;
    registersTitle_ = LargeLabel(this);
    registerColumn->addWidget(registersTitle_);
    sg1_ = Table(4, this);
    sg1_->setObjectName("SG1");
    registerColumn->addWidget(sg1_);
    fileNote_ = new QLabel(this);
    registerColumn->addWidget(fileNote_);
    registerColumn->addStretch();
    top->addLayout(registerColumn, 1);

    auto* memoryColumn = new QVBoxLayout;
    auto* memoryRow = new QHBoxLayout;
    memoryTitle_ = LargeLabel(this);
    memoryRow->addWidget(memoryTitle_);
    memoryRow->addStretch();
    address_ = new QPushButton(this);
    connect(address_, &QPushButton::clicked, this, &WatchWindow::ChooseAddresses);
    memoryRow->addWidget(address_);
    memoryColumn->addLayout(memoryRow);
    sg2_ = Table(3, this);
    sg2_->setObjectName("SG2");
    sg2_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu appears only on a row whose whole cell lies in RAM. An item passes on the row, and
    // Watch works out the address from it anew.
    connect(sg2_, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = sg2_->rowAt(at.y());
        if (row < 0 || MemoryRowAddress(row) < 0) return;
        QMenu menu(this);
        const std::pair<QString, machine::WatchKind> items[] = {
            {tr("следить за записью"), machine::WatchKind::Write},
            {tr("следить за чтением"), machine::WatchKind::Read},
            {tr("следить за записью и чтением"), machine::WatchKind::Both}};
        for (const auto& [text, kind] : items) {
            // The lambda captures a plain copy, because not every language standard lets it
            // capture a structured binding.
            const machine::WatchKind k = kind;
            connect(menu.addAction(text), &QAction::triggered, this, [this, row, k] { Watch(row, k); });
        }
        // The position is in the viewport's coordinates, which start below the heads, so the
        // viewport does the mapping. exec returns only when the menu is closed, so a local menu
        // lives long enough.
        menu.exec(sg2_->viewport()->mapToGlobal(at));
    });
    memoryColumn->addWidget(sg2_);
    memoryColumn->addStretch();
    top->addLayout(memoryColumn, 1);

    // One height serves both tables, as Table gives them rows of the same size. A lower one would
    // cut off rows that no scroll bar could reach.
    const int tableHeight = sg1_->horizontalHeader()->sizeHint().height() +
                            8 * sg1_->verticalHeader()->defaultSectionSize() + 4;
    sg1_->setFixedHeight(tableHeight);
    sg2_->setFixedHeight(tableHeight);
    // Row 9 is empty and takes the spare height, which keeps the eight rows of lists together at
    // the top.
    grid->setRowStretch(9, 1);
    Retranslate();
    scroll->setWidget(content_);
    setMinimumSize(280, 120);
    resize(NaturalSize());

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.left(), s.bottom() + 1 - 40 - height());
    }
}

// Only the texts are renewed on a language change; the base class gets every event as well.
void WatchWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

void WatchWindow::Retranslate() {
    setWindowTitle(tr(" Наблюдение значений"));
    choice_->setTitle(tr(" Выбор "));
    choice_->setToolTip(tr("можно выбрать для наблюдения до 8 регистров"));
    choiceHeads_[0]->setText(tr("Ядро"));
    choiceHeads_[1]->setText(tr("Регистр"));
    choiceHeads_[2]->setText(tr("Вкл."));
    for (int r = 0; r < 8; ++r) {
        const auto i = static_cast<size_t>(r);
        cores_[i]->setAccessibleName(tr("ядро, строка %1").arg(r + 1));
        registers_[i]->setAccessibleName(tr("регистр, строка %1").arg(r + 1));
        on_[i]->setAccessibleName(tr("вкл., строка %1").arg(r + 1));
        // The note for a cell outside RAM is translated, unlike the numbers in the other cells.
        // outside_ remembers which rows show it, so the language can change without reading the
        // machine again.
        if (outside_[i]) sg2_->item(r, 2)->setText(tr(kOutsideRam));
    }
    registersTitle_->setText(tr("Регистры"));
    sg1_->setHorizontalHeaderLabels({tr(" N"), tr("Ядро"), tr(" Регистр"), tr(" Значение")});
    sg1_->setAccessibleName(tr("Регистры"));
    fileNote_->setText(tr("Возможна запись настроек\nэтого окна в файл!"));
    memoryTitle_->setText(tr("Память"));
    address_->setText(tr("ввод адр."));
    address_->setToolTip(tr("выбор для наблюдения адресов ОЗУ"));
    sg2_->setHorizontalHeaderLabels({tr(" N"), tr(" Адрес"), tr(" Значение")});
    sg2_->setAccessibleName(tr("Память"));

    // The columns as wide as their contents, or as their heads where those are wider.
    const QFontMetrics head = sg1_->horizontalHeader()->fontMetrics();
    // Makes a column as wide as its head plus 16 pixels, but no narrower than `least`, and returns
    // the width so that the table's minimum can be added up. The value column is not set here
    // because it stretches over what is left.
    const auto fit = [&](QTableWidget* t, int column, int least) {
        const int w = std::max(least, head.horizontalAdvance(t->horizontalHeaderItem(column)->text()) + 16);
        t->setColumnWidth(column, w);
        return w;
    };
    // The sample is as long as eight bytes in hexadecimal, so a value of that length is not cut
    // off; a wider translated head wins.
    const int valueWidth =
        std::max(QFontMetrics(FixedFont()).horizontalAdvance("00 00 00 00. 00 00 00 00") + 16,
                 head.horizontalAdvance(tr(" Значение")) + 16);
    sg1_->setMinimumWidth(fit(sg1_, 0, 30) + fit(sg1_, 1, 50) + fit(sg1_, 2, 90) +
                          valueWidth + 4);
    sg2_->setMinimumWidth(fit(sg2_, 0, 30) + fit(sg2_, 1, 60) + valueWidth + 4);
}

// The content is asked directly, because a scroll area's own size hint need not show everything
// inside it.
QSize WatchWindow::NaturalSize() const {
    return content_->sizeHint();
}

// Keeps the dialog's address, not a copy, so the dialog must live as long as it is attached.
// Before this call ChooseAddresses and ApplyWatchBlocks do nothing.
void WatchWindow::AttachDialog(AddressDialog& dialog) {
    dialog_ = &dialog;
    RefreshWatch();
}

// Reads the machine and rewrites the tables without changing the machine. The tables are a
// snapshot: after a change to registers, RAM, the choice or blocks_ they are right again only when
// this has run.
void WatchWindow::RefreshWatch() {
    const int cell = machine::CellSize(m_);
    for (int r = 0; r < 8; ++r) {
        const auto i = static_cast<size_t>(r);
        // A row switched off is blanked but keeps its number.
        if (!on_[i]->isChecked()) {
            for (int c = 1; c < 4; ++c) sg1_->item(r, c)->setText({});
            continue;
        }
        const int core = cores_[i]->currentIndex();
        const int reg = registers_[i]->currentIndex();
        // The lists hold only present cores and x1..x31 or the PC: no read can fail.
        const int64_t value =
            reg == 0 ? machine::GetPC(m_, core) : m_.cores[static_cast<size_t>(core)].x[reg];
        sg1_->item(r, 1)->setText(cores_[i]->currentText());
        sg1_->item(r, 2)->setText(registers_[i]->currentText());
        sg1_->item(r, 3)->setText(Q(machine::HexBytes(cell, value)));
    }
    for (int r = 1; r <= 8; ++r) {
        // The first C1 rows step through the run at A1, the others through the run at A2. With C1
        // = 5, A2 = 512 and cells of 4 bytes, row 5 is A1 + 16, row 6 is 512 and row 8 is 520. The
        // sum is made in 64 bits, so it cannot overflow before the check below.
        const int64_t address = r <= blocks_.C1 ? blocks_.A1 + int64_t{r - 1} * cell
                                                : blocks_.A2 + int64_t{r - blocks_.C1 - 1} * cell;
        sg2_->item(r - 1, 1)->setText(Q(machine::HexMin(address, 4)));
        QString value = tr(kOutsideRam);
        outside_[static_cast<size_t>(r - 1)] = !(address >= 0 && address + cell <= machine::RamSize);
        // CellFits looks only at the first cell of a run, so the later rows can pass the end of
        // RAM and need this test before the bytes are read.
        if (address >= 0 && address + cell <= machine::RamSize) {
            uint64_t v = 0;
            // The lowest address holds the lowest byte, so the loop starts from the highest. In a
            // cell of 4 bytes, 78 56 34 12 gives 0x12345678.
            for (int k = cell - 1; k >= 0; --k)
                v = (v << 8) | m_.RAM[static_cast<size_t>(address + k)];
            value = Q(machine::HexBytes(cell, static_cast<int64_t>(v)));
        }
        sg2_->item(r - 1, 2)->setText(value);
    }
}

// The same reckoning as in RefreshWatch, for a row counted from 0. The two must agree, or the menu
// would watch another cell than the one shown. -1 means a row outside the table or a cell not
// wholly in RAM.
int64_t WatchWindow::MemoryRowAddress(int row) const {
    if (row < 0 || row >= 8) return -1;
    const int cell = machine::CellSize(m_);
    const int r = row + 1;
    const int64_t address = r <= blocks_.C1 ? blocks_.A1 + int64_t{r - 1} * cell
                                            : blocks_.A2 + int64_t{r - blocks_.C1 - 1} * cell;
    return address >= 0 && address + cell <= machine::RamSize ? address : -1;
}

// Only asks for the watch: the signal carries the address, the size of one cell and the kind as an
// int, and the receiver has to set it.
void WatchWindow::Watch(int row, machine::WatchKind kind) {
    const int64_t address = MemoryRowAddress(row);
    if (address < 0) return;
    emit watchRequested(address, machine::CellSize(m_), static_cast<int>(kind));
}

// The last byte of the cell has to lie in RAM too: with cells of 4 bytes the highest address that
// fits is RamSize - 4.
bool WatchWindow::CellFits(int64_t address) const {
    return address >= 0 && address + machine::CellSize(m_) - 1 < machine::RamSize;
}

// Takes the dialog's fields into blocks_ together or not at all, since each refusal returns before
// the assignment. True means blocks_ was set; the tables are left to the caller.
bool WatchWindow::ApplyWatchBlocks() {
    if (!dialog_) return false;
    const int n = dialog_->ChosenCount1();
    const QString text1 = dialog_->Address1()->text();
    const machine::ParsedHex a1 = machine::ParseHex(text1.toStdString());
    if (!a1.valid || !CellFits(a1.value)) {
        machine::ShowError(
            m_, tr("Некорректный адрес1: %1\nВесь ввод игнорируется!!!").arg(text1).toStdString());
        return false;
    }
    // With all eight cells in the first run the second address is neither read nor checked,
    // whatever its field holds.
    machine::ParsedHex a2{true, 0};
    if (n < 8) {
        const QString text2 = dialog_->Address2()->text();
        a2 = machine::ParseHex(text2.toStdString());
        if (!a2.valid || !CellFits(a2.value)) {
            machine::ShowError(
                m_,
                tr("Некорректный адрес2: %1\nВесь ввод игнорируется!!!").arg(text2).toStdString());
            return false;
        }
    }
    // The two counts add up to 8: 5 in the first run leave 3 for the second. CellFits has kept the
    // addresses within RAM, so the casts to int lose nothing.
    blocks_ = {static_cast<int>(a1.value), n, n < 8 ? static_cast<int>(a2.value) : 0, 8 - n};
    return true;
}

// The fields are read after the dialog closes, whatever its result. If they are refused, blocks_
// stays as it was and the refresh shows the same cells again.
void WatchWindow::ChooseAddresses() {
    if (!dialog_) return;
    dialog_->UpdateTexts();
    dialogs_.RunModal(*dialog_);
    ApplyWatchBlocks();
    RefreshWatch();
}

// Builds the lines in cfg_ in the form ReadWatchSettings expects, so the two must be changed
// together. A row of the choice is core, register and switch: core 0 with x6 switched on gives "0
// 6 1".
void WatchWindow::WriteWatchSettings() {
    cfg_.clear();
    for (int r = 0; r < 8; ++r) {
        const auto i = static_cast<size_t>(r);
        cfg_.push_back(cores_[i]->currentText().toStdString() + " " +
                       std::to_string(registers_[i]->currentIndex()) +
                       (on_[i]->isChecked() ? " 1" : " 0"));
    }
    cfg_.push_back("===");
    cfg_.push_back(std::to_string(blocks_.A1) + " " + std::to_string(blocks_.C1));
    cfg_.push_back(std::to_string(blocks_.A2) + " " + std::to_string(blocks_.C2));
    // The stops of the program (the stops window) follow, when there are any: a file without
    // them is the eleven lines it always was.
    const std::vector<int64_t> breaks = m_.breakpoints.Addresses();
    const auto& ranges = m_.watchpoints.Ranges();
    const auto& conditions = m_.conditions.List();
    if (breaks.empty() && ranges.empty() && conditions.empty()) return;
    cfg_.push_back(kStopsHeading);
    // Addresses are written in decimal, as ReadStops reads them, although the window shows them in
    // hexadecimal.
    for (int64_t a : breaks) cfg_.push_back("break " + std::to_string(a));
    for (const machine::WatchRange& w : ranges) {
        const char* kind = w.kind == machine::WatchKind::Write  ? "w"
                           : w.kind == machine::WatchKind::Read ? "r"
                                                                : "rw";
        cfg_.push_back("watch " + std::to_string(w.address) + " " + std::to_string(w.bytes) + " " +
                       kind + (w.enabled ? " 1" : " 0"));
    }
    // The text comes last because it may contain blanks: ReadStops takes the rest of the line for
    // it. An address of -1 means a condition without one. The hits counted so far are not written.
    for (const machine::ConditionalBreak& b : conditions) {
        cfg_.push_back("condition " + std::to_string(b.address) + " " + std::to_string(b.hitCount) +
                       (b.enabled ? " 1 " : " 0 ") + b.condition.text);
    }
}

bool WatchWindow::ReadStops(const QString& fileName) {
    if (cfg_.size() <= 11 || cfg_[11] != kStopsHeading) return true;
    machine::Breakpoints breaks;
    machine::Watchpoints ranges;
    machine::ConditionalBreaks conditions;
    for (size_t i = 12; i < cfg_.size(); ++i) {
        const int line = static_cast<int>(i + 1);
        std::istringstream in(cfg_[i]);
        std::string word;
        in >> word;
        int64_t address = 0, count = 0, on = 0;
        std::string kind;
        // Blank lines between the stops are skipped.
        if (word.empty()) continue;
        const auto bad = [&] {
            return Fail(fileName, line, tr("непонятная строка останова \"%1\".")
                                            .arg(Q(cfg_[i]).left(kQuotedFieldChars)));
        };
        if (word == "break") {
            if (!(in >> address) || address < 0 || address >= machine::RamSize) return bad();
            breaks.Set(address, true);
        } else if (word == "watch") {
            if (!(in >> address >> count >> kind >> on) || (kind != "w" && kind != "r" && kind != "rw"))
                return bad();
            const machine::WatchKind k = kind == "w"   ? machine::WatchKind::Write
                                         : kind == "r" ? machine::WatchKind::Read
                                                       : machine::WatchKind::Both;
            // The count is limited before it is cast to int. The address is left to Add, whose
            // refusal makes the line a bad one.
            if (count < 1 || count > machine::RamSize ||
                !ranges.Add({address, static_cast<int>(count), k, on != 0}))
                return bad();
        } else if (word == "condition") {
            // -1 is let through as "no address". The upper limit on the count keeps the cast to
            // int below exact.
            if (!(in >> address >> count >> on) || address < -1 || address >= machine::RamSize ||
                count < 1 || count > std::numeric_limits<int>::max())
                return bad();
            std::string text;
            // std::ws drops the blanks after the switch and getline takes all the rest: "condition
            // -1 1 1 a0 >= 100" gives the text "a0 >= 100".
            std::getline(in >> std::ws, text);
            const machine::ConditionParse parse =
                machine::ParseCondition(text, machine::ConditionTextsFor(machine::Language::Russian));
            // Only the presence of an error counts here. The message quotes the line and not the
            // parser's words, so the language of the texts passed above has no effect on it.
            if (!parse.error.empty()) return bad();
            machine::ConditionalBreak b;
            b.address = address;
            b.condition = parse.condition;
            b.hitCount = static_cast<int>(count);
            b.enabled = on != 0;
            conditions.Add(std::move(b));
        } else {
            return bad();
        }
    }
    // The file's stops take the place of those set: a file read whole, or nothing changed.
    m_.breakpoints.Clear();
    for (int64_t a : breaks.Addresses()) m_.breakpoints.Set(a, true);
    m_.watchpoints = ranges;
    m_.conditions = conditions;
    return true;
}

// Returns false in every case, so that a reader can report and leave in one statement.
bool WatchWindow::Fail(const QString& fileName, int line, const QString& what) {
    machine::ShowError(
        m_,
        tr("Файл настроек %1, строка %2: %3").arg(fileName).arg(line).arg(what).toStdString());
    return false;
}

// Reads the lines already in cfg_; fileName serves only the messages. The choice and the runs of
// cells take effect line by line as they pass their checks, while ReadStops holds the stops back
// until the last line is read.
bool WatchWindow::ReadWatchSettings(const QString& fileName) {
    auto missing = [&](int line) {
        machine::ShowError(m_, tr("Файл настроек %1: нет строки %2 (нужно 11 строк).")
                                   .arg(fileName)
                                   .arg(line)
                                   .toStdString());
        return false;
    };
    auto notInteger = [&](int line, const std::string& field) {
        // A field of a file that is no settings file can be very long: the message quotes
        // its start.
        QString shown = Q(field);
        if (shown.size() > kQuotedFieldChars) shown = shown.left(kQuotedFieldChars) + "...";
        return Fail(fileName, line, tr("\"%1\" не целое десятичное число.").arg(shown));
    };
    // Fields as the file format cuts them: a missing blank leaves the field empty.
    auto cut = [](const std::string& s, size_t from, size_t& next) {
        // From 0 in "0 6 1" this gives "0" with next = 2, and from 2 it gives "6" with next = 4.
        // The last field has no blank behind it, so the callers take it with substr.
        const size_t blank = s.find(' ', from);
        if (blank == std::string::npos) {
            next = std::string::npos;
            return std::string();
        }
        next = blank + 1;
        return s.substr(from, blank - from);
    };

    for (int r = 0; r < 8; ++r) {
        const int line = r + 1;
        if (cfg_.size() < static_cast<size_t>(line)) return missing(line);
        const std::string& s = cfg_[static_cast<size_t>(r)];
        size_t next = 0;
        const std::string coreText = cut(s, 0, next);
        std::string regText, flag;
        if (next != std::string::npos) {
            size_t third = 0;
            regText = cut(s, next, third);
            if (third != std::string::npos) flag = s.substr(third);
        }
        int64_t core = 0, reg = 0;
        if (!DecimalInt(coreText, core)) return notInteger(line, coreText);
        // A line "0 6" fails here: no blank follows the 6, so cut returned an empty field.
        if (!DecimalInt(regText, reg)) return notInteger(line, regText);
        // These two checks keep the positions set below within the lists.
        if (core < 0 || core >= machine::CoreCount)
            return Fail(fileName, line, tr("ядра %1 нет.").arg(core));
        if (reg < 0 || reg > 31)
            return Fail(fileName, line, tr("регистр %1 не от 0 до 31.").arg(reg));
        const auto i = static_cast<size_t>(r);
        cores_[i]->setCurrentIndex(static_cast<int>(core));
        registers_[i]->setCurrentIndex(static_cast<int>(reg));
        // Exactly "1" switches the row on; any other text, or none, switches it off.
        on_[i]->setChecked(flag == "1");
    }
    // Line 9 is a separator, whatever it holds.
    if (cfg_.size() < 9) return missing(9);

    // `line` counts from 1, as in the messages. address and count are to be used only when this
    // returns true.
    auto block = [&](int line, int64_t& address, int64_t& count) {
        if (cfg_.size() < static_cast<size_t>(line)) return missing(line);
        const std::string& s = cfg_[static_cast<size_t>(line - 1)];
        size_t next = 0;
        const std::string first = cut(s, 0, next);
        const std::string second = next == std::string::npos ? std::string() : s.substr(next);
        if (!DecimalInt(first, address)) return notInteger(line, first);
        if (!DecimalInt(second, count)) return notInteger(line, second);
        return true;
    };
    int64_t a1 = 0, c1 = 0, a2 = 0, c2 = 0;
    // The first run has to be read first, because its count decides what the second one must be.
    if (!block(10, a1, c1)) return false;
    if (c1 < 1 || c1 > 8)
        return Fail(fileName, 10, tr("кол-во ячеек %1 не от 1 до 8.").arg(c1));
    if (!CellFits(a1))
        return Fail(fileName, 10, tr("адрес %1: ячейка не помещается в ОЗУ.").arg(a1));
    blocks_.A1 = static_cast<int>(a1);
    blocks_.C1 = static_cast<int>(c1);
    // The dialog is kept in step, since ApplyWatchBlocks later takes its fields for the truth.
    if (dialog_) {
        dialog_->Address1()->setText(Q(machine::HexMin(a1, 4)));
        dialog_->SetCount1(static_cast<int>(c1));
    }
    if (!block(11, a2, c2)) return false;
    // With c1 = 8 the second count must be 0. Its address is checked even then; the 0 that
    // ApplyWatchBlocks stores in that case passes.
    if (c2 != 8 - c1)
        return Fail(fileName, 11,
                    tr("кол-во ячеек %1, а должно быть %2.").arg(c2).arg(8 - c1));
    if (!CellFits(a2))
        return Fail(fileName, 11, tr("адрес %1: ячейка не помещается в ОЗУ.").arg(a2));
    blocks_.A2 = static_cast<int>(a2);
    blocks_.C2 = static_cast<int>(c2);
    if (dialog_) {
        dialog_->Address2()->setText(Q(machine::HexMin(a2, 4)));
        dialog_->SetCount2(static_cast<int>(c2));
    }
    // The tables are brought up to date before the stops are read, so a bad stop line makes the
    // call fail but leaves the new choice on show.
    RefreshWatch();
    return ReadStops(fileName);
}

}  // namespace windows
