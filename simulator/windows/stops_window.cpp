/*
 * Shows the machine's breakpoints, conditions and watched ranges as one table and edits them
 * there. The machine holds the stops; rows_ only remembers, for each row of the table, the kind
 * and the index or address that lead to the entry behind it. A change therefore goes to the
 * machine first, then Refresh rebuilds the table and rows_ together, and changed() tells the
 * listeners. The two dialogs check what was typed before anything is added, and a refusal is
 * reported through the machine's message boxes when it has them.
 */
#include "simulator/windows/stops_window.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <set>

#include "simulator/machine/condition.h"
#include "simulator/machine/hex.h"
#include "simulator/windows/seams.h"

namespace windows {

namespace {

// Gives both notations that ParseAddress accepts, hexadecimal first and decimal in brackets.
QString Address(int64_t a) {
    return QString("0x%1 (%2)").arg(QString::fromStdString(machine::HexMin(a, 4))).arg(a);
}

}  // namespace

// "0x100" loses its prefix and is read in base 16, giving 256; "256" is read in base 10 and gives
// the same. Empty text, trailing letters, overflow and negative numbers all end as -1, while 0 is
// a valid address. No upper limit is applied here: AskCondition compares with the size of RAM
// itself, AskWatch leaves that to AddWatch.
int64_t ParseAddress(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong v = t.startsWith("0x", Qt::CaseInsensitive) ? t.mid(2).toLongLong(&ok, 16)
                                                                 : t.toLongLong(&ok, 10);
    return ok && v >= 0 ? v : -1;
}

// Compares which catalog object is in use, not its contents, so m.texts has to point at the very
// object TextsFor returns. Anything but the English catalog counts as Russian.
machine::Language LanguageOf(const machine::Machine& m) {
    return m.texts == &machine::TextsFor(machine::Language::English) ? machine::Language::English
                                                                     : machine::Language::Russian;
}

// The buttons belong to the dialog and end it with accept or reject, which set the result() that
// the callers look at once RunModal returns. Call this after the other rows are added, or the
// buttons will not be the last row.
void AddOkCancel(QDialog& dialog, QFormLayout& form) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form.addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
}

// Keeps references to the machine and the dialogs, so both must outlive the window. The widgets
// belong to their Qt parents. The first fill of the list comes from Retranslate, which ends with
// Refresh, so all the widgets it touches have to exist by then.
StopsWindow::StopsWindow(machine::Machine& m, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_(m), dialogs_(dialogs) {
    setObjectName("stops");
    auto* layout = new QVBoxLayout(this);
    hint_ = new QLabel(this);
    hint_->setWordWrap(true);
    layout->addWidget(hint_);
    list_ = new QTableWidget(0, ColumnCount, this);
    list_->setObjectName("stopsList");
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    watch_ = new QPushButton(this);
    condition_ = new QPushButton(this);
    delete_ = new QPushButton(this);
    for (QPushButton* b : {watch_, condition_, delete_}) buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(watch_, &QPushButton::clicked, this, &StopsWindow::AskWatch);
    connect(condition_, &QPushButton::clicked, this, &StopsWindow::AskCondition);
    connect(delete_, &QPushButton::clicked, this, &StopsWindow::DeleteSelected);
    auto* del = new QAction(this);
    del->setShortcut(QKeySequence::Delete);
    // Delete works only while the list or a child of it has the focus, so the key is not taken
    // from the rest of the window.
    del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(del, &QAction::triggered, this, &StopsWindow::DeleteSelected);
    list_->addAction(del);
    // itemChanged also fires for changes made by the program. filling_ shuts out those of Refresh;
    // without it a refill would call Toggled, which calls Refresh again. Of the columns only the
    // one with the checkboxes matters.
    connect(list_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_ && item->column() == On) Toggled(item->row(), item->checkState() == Qt::Checked);
    });
    Retranslate();
    resize(560, 260);
}

void StopsWindow::Retranslate() {
    setWindowTitle(tr("Остановы"));
    hint_->setText(tr("Точки останова (F2 в окне кода), условия и наблюдение за памятью. "
                      "Выполнение останавливается после инструкции, которая записала или "
                      "прочитала наблюдаемые байты."));
    list_->setHorizontalHeaderLabels(
        {tr("вкл."), tr("вид"), tr("где"), tr("условие"), tr("срабатываний")});
    watch_->setText(tr("наблюдать за памятью..."));
    condition_->setText(tr("условие..."));
    delete_->setText(tr("удалить"));
    list_->setAccessibleName(tr("Остановы"));
    // Last, because the kinds and places in the rows are translated as well and have to be built
    // anew in the new language.
    Refresh();
}

void StopsWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

// Builds the table from nothing in a fixed order: breakpoints, conditions, watched ranges. rows_
// grows in step with it, so table row r is described by rows_[r]. The indexes stored there are
// positions in the machine's lists at this moment; after a change to those lists they hold again
// only once Refresh has run.
void StopsWindow::Refresh() {
    filling_ = true;
    rows_.clear();
    list_->setRowCount(0);
    const auto add = [this](Row row, bool on, bool switchable, const QString& kind,
                            const QString& where, const QString& condition, const QString& hits) {
        const int r = list_->rowCount();
        list_->insertRow(r);
        auto* box = new QTableWidgetItem;
        // A plain breakpoint has no switch: its box is shown checked but the user cannot change
        // it, and Toggled has no case for it.
        box->setFlags(switchable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                                 : Qt::ItemIsSelectable);
        box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        // A check mark carries no text of its own, so assistive tools get the state in words.
        box->setData(Qt::AccessibleTextRole, on ? tr("включено") : tr("выключено"));
        list_->setItem(r, On, box);
        list_->setItem(r, Kind, new QTableWidgetItem(kind));
        list_->setItem(r, Where, new QTableWidgetItem(where));
        list_->setItem(r, Condition, new QTableWidgetItem(condition));
        list_->setItem(r, Hits, new QTableWidgetItem(hits));
        rows_.push_back(row);
    };
    for (int64_t a : m_.breakpoints.Addresses())
        add({Row::What::Break, 0, a}, true, false, tr("точка останова"), Address(a), {}, {});
    const auto& conditions = m_.conditions.List();
    for (size_t i = 0; i < conditions.size(); ++i) {
        const machine::ConditionalBreak& b = conditions[i];
        // A stop that waits for a later hit shows both numbers: 2 hits with a hitCount of 5 read
        // "2 из 5". With a hitCount of 1 the hits stand alone.
        const QString hits = b.hitCount > 1 ? tr("%1 из %2").arg(b.hits).arg(b.hitCount)
                                            : QString::number(b.hits);
        // A negative address marks a condition tied to no instruction, which changes both the kind
        // and the place shown.
        add({Row::What::Conditional, i, b.address}, b.enabled, true,
            b.address >= 0 ? tr("точка останова с условием") : tr("остановиться, когда"),
            b.address >= 0 ? Address(b.address) : tr("после каждой инструкции"),
            QString::fromStdString(b.condition.text), hits);
    }
    const auto& ranges = m_.watchpoints.Ranges();
    for (size_t i = 0; i < ranges.size(); ++i) {
        const machine::WatchRange& w = ranges[i];
        const QString kind = w.kind == machine::WatchKind::Write  ? tr("запись в память")
                             : w.kind == machine::WatchKind::Read ? tr("чтение памяти")
                                                                  : tr("запись и чтение памяти");
        // One byte is shown by its address alone, a longer range by its first address and its
        // length.
        const QString where = w.bytes == 1 ? Address(w.address)
                                           : tr("%1, байт: %2").arg(Address(w.address)).arg(w.bytes);
        add({Row::What::Watch, i, w.address}, w.enabled, true, kind, where, {}, {});
    }
    list_->resizeColumnsToContents();
    delete_->setEnabled(!rows_.empty());
    filling_ = false;
}

// Passes the new state of a checkbox to the entry behind the row. r refers into rows_, which
// Refresh clears, so it must not be used once the machine has been changed.
void StopsWindow::Toggled(int row, bool on) {
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
    const Row& r = rows_[static_cast<size_t>(row)];
    if (r.what == Row::What::Conditional) m_.conditions.Enable(r.index, on);
    if (r.what == Row::What::Watch) m_.watchpoints.Enable(r.index, on);
    emit changed();
    Refresh();
}

// The machine's Add decides whether the range is accepted; when it is not, the list stays as it
// was and changed() is not emitted. The last value given to Add makes a new range start switched
// on.
bool StopsWindow::AddWatch(int64_t address, int bytes, machine::WatchKind kind) {
    if (!m_.watchpoints.Add({address, bytes, kind, true})) {
        if (m_.messages)
            m_.messages->Error(tr("Наблюдение не добавлено: адрес %1 вне ОЗУ (0 - %2).")
                                   .arg(address)
                                   .arg(machine::RamSize - 1)
                                   .toStdString());
        return false;
    }
    Refresh();
    emit changed();
    return true;
}

// The dialog is local and owns its fields, so they can still be read after RunModal returns and go
// when this function ends. Anything but OK changes nothing.
void StopsWindow::AskWatch() {
    QDialog dialog(this);
    dialog.setObjectName("watchDialog");
    dialog.setWindowTitle(tr("Наблюдать за памятью"));
    auto* form = new QFormLayout(&dialog);
    auto* address = new QLineEdit(&dialog);
    address->setObjectName("address");
    address->setPlaceholderText(tr("например 0x100 или 256"));
    auto* bytes = new QSpinBox(&dialog);
    bytes->setObjectName("bytes");
    bytes->setRange(1, machine::RamSize);
    bytes->setValue(4);
    auto* kind = new QComboBox(&dialog);
    kind->setObjectName("kind");
    kind->addItems({tr("запись"), tr("чтение"), tr("запись и чтение")});
    form->addRow(tr("адрес:"), address);
    form->addRow(tr("байт:"), bytes);
    form->addRow(tr("останов при:"), kind);
    AddOkCancel(dialog, *form);
    dialogs_.RunModal(dialog);
    if (dialog.result() != QDialog::Accepted) return;
    const int64_t a = ParseAddress(address->text());
    if (a < 0) {
        if (m_.messages)
            m_.messages->Error(tr("Наблюдение не добавлено: \"%1\" - не адрес (число или 0x...).")
                                   .arg(address->text())
                                   .toStdString());
        return;
    }
    // In the order of the combo box's items, so that its index picks the kind: 1 is reading. The
    // clamp turns -1, Qt's index for no selection, into 0, which is writing.
    const machine::WatchKind kinds[] = {machine::WatchKind::Write, machine::WatchKind::Read,
                                        machine::WatchKind::Both};
    AddWatch(a, bytes->value(), kinds[std::clamp(kind->currentIndex(), 0, 2)]);
}

// The address is checked before the condition is parsed, and the first failure ends the command
// with one message. Nothing reaches the machine until both are accepted.
void StopsWindow::AskCondition() {
    QDialog dialog(this);
    dialog.setObjectName("conditionDialog");
    dialog.setWindowTitle(tr("Условие"));
    auto* form = new QFormLayout(&dialog);
    auto* text = new QLineEdit(&dialog);
    text->setObjectName("condition");
    text->setPlaceholderText(tr("например a0 >= 100 && t1 != 0, mem32[0x100] == 55"));
    auto* address = new QLineEdit(&dialog);
    address->setObjectName("address");
    address->setPlaceholderText(tr("пусто: проверять после каждой инструкции"));
    auto* hit = new QSpinBox(&dialog);
    hit->setObjectName("hitCount");
    hit->setRange(1, std::numeric_limits<int>::max());
    form->addRow(tr("условие:"), text);
    form->addRow(tr("адрес инструкции:"), address);
    form->addRow(tr("останов с раза:"), hit);
    AddOkCancel(dialog, *form);
    dialogs_.RunModal(dialog);
    if (dialog.result() != QDialog::Accepted) return;
    // -1 stands for "no address", the value Refresh shows as checked after every instruction.
    // Blank text keeps it; text that is no address in RAM is refused and not treated as blank.
    int64_t at = -1;
    if (!address->text().trimmed().isEmpty()) {
        at = ParseAddress(address->text());
        if (at < 0 || at >= machine::RamSize) {
            if (m_.messages)
                m_.messages->Error(tr("Условие не добавлено: \"%1\" - не адрес в ОЗУ.")
                                       .arg(address->text())
                                       .toStdString());
            return;
        }
    }
    // The parser is given the texts of the machine's language because parse.error is shown to the
    // user below.
    const machine::ConditionParse parse = machine::ParseCondition(
        text->text().toStdString(), machine::ConditionTextsFor(LanguageOf(m_)));
    if (!parse.error.empty()) {
        if (m_.messages)
            m_.messages->Error(
                tr("Условие не добавлено.\n%1").arg(QString::fromStdString(parse.error)).toStdString());
        return;
    }
    machine::ConditionalBreak b;
    b.address = at;
    b.condition = parse.condition;
    b.hitCount = hit->value();
    m_.conditions.Add(std::move(b));
    Refresh();
    emit changed();
}

void StopsWindow::DeleteSelected() {
    // The set holds the rows in ascending order without duplicates. With nothing selected the
    // current row is taken, if there is one.
    std::set<int> chosen;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) chosen.insert(index.row());
    if (chosen.empty() && list_->currentRow() >= 0) chosen.insert(list_->currentRow());
    // From the last: the indexes of the rows before stay valid.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        if (*it < 0 || static_cast<size_t>(*it) >= rows_.size()) continue;
        const Row& r = rows_[static_cast<size_t>(*it)];
        switch (r.what) {
            case Row::What::Break:
                m_.breakpoints.Set(r.address, false);
                break;
            case Row::What::Conditional:
                // Removal moves the later entries of the machine's list down. With indexes 0 and 1
                // chosen, 1 goes first and 0 still names the right entry. Breakpoints are removed
                // by address, so for them the order does not matter.
                m_.conditions.Remove(r.index);
                break;
            case Row::What::Watch:
                m_.watchpoints.Remove(r.index);
                break;
        }
    }
    // Nothing chosen means nothing changed, so the listeners are not told.
    if (chosen.empty()) return;
    Refresh();
    emit changed();
}

}  // namespace windows
