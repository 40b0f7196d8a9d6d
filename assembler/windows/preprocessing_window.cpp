/*
 * Shows the translation's tables and texts in one window of fixed size: three grids at the left,
 * two read-only editors at the right. The source window passes tables in, and each Show method
 * copies them into the widgets, so nothing here refers to a table afterwards. Row 0 of the
 * substitution and pseudo-operation tables holds their headings; entries start at 1. Headings come
 * partly from the translation's language (language_) and partly from the installed catalog, so a
 * change of either rewrites them, while the rows stay as they were.
 */
#include "assembler/windows/preprocessing_window.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

#include "assembler/translation/instruction_set.h"
#include "assembler/translation/tables.h"
#include "assembler/windows/captions.h"
#include "assembler/windows/editor.h"
#include "assembler/windows/grid.h"

namespace quillet {

namespace {

constexpr int ClientWidth = 796;
constexpr int ClientHeight = 562;
constexpr int ChangeRows = 10;  // the header row included
constexpr int PseudoRows = 5;
constexpr const char* CounterHeader = QT_TRANSLATE_NOOP("quillet", "счетчик");
constexpr const char* MnemonicHeader = QT_TRANSLATE_NOOP("quillet", "МНЕМОН.");

// An entry that was not used gets an empty cell instead of "0", so the used ones stand out.
QString Counter(int32_t uses) {
    return uses == 0 ? QString() : QString::number(uses);
}

QLabel* GridCaption(QWidget* parent, const char* name, QWidget* buddy) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// A grid shows headings once a table was shown in it.
bool HasHeadings(const QTableWidget* grid) {
    // The header item is null until one is set, so the pointer is tested before its text is read.
    const QTableWidgetItem* first = grid->horizontalHeaderItem(0);
    return first && !first->text().isEmpty();
}

constexpr int ScrollRoom = 20;  // the vertical scroll bar and the frame
// What the two texts beside the grids keep of the window's width at least, and the margins and
// spacings of the layout.
constexpr int TextsMinimumWidth = 160;
constexpr int LayoutRoom = 24;

}  // namespace

// Fits the columns of a table grid to their texts, within what the window can give the grids
// beside the mnemonic numbers and the texts; a cell cut short shows its whole text as tooltip.
void PreprocessingWindow::FitTableGrid(QTableWidget* grid) {
    // The room depends on the present width of the mnemonic grid. With the constructor's 32 + 71 +
    // 20 = 123 it is 796 - 123 - 160 - 24 - 20 = 469 pixels for the columns; a wider mnemonic grid
    // leaves less.
    const int room = ClientWidth - mnemonic->width() - TextsMinimumWidth - LayoutRoom - ScrollRoom;
    grid->setFixedWidth(FitColumnsWithin(grid, room) + ScrollRoom);
}

// The grids and editors are made first, then laid out, then given their texts: Retranslate uses
// all five widgets and the five captions, so it has to follow the layout code. The tables stay
// empty until the source window shows them.
PreprocessingWindow::PreprocessingWindow(QWidget* parent, translation::Language language)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      language_(language) {
    // The object names set here and in GridCaption are the keys by which Retranslate hands the
    // captions to ApplyCaptions; a name changed in one place must be changed in the other.
    setObjectName("F_preproc");
    setWindowTitle(" PREPROCESSING & PASS 1");

    // The row constants count the header row, which is no row of the grid itself, hence 10 - 1 = 9
    // rows here and 5 - 1 = 4 in the next grid.
    change = MakeGrid(this, {64, 110, 48}, ChangeRows - 1, true);
    change->setObjectName("change");
    pseudo = MakeGrid(this, {64, 99, 153, 44}, PseudoRows - 1, true);
    pseudo->setObjectName("pseudo");
    mnemonic = MakeGrid(this, {32, 71}, 0, false);
    mnemonic->setObjectName("mnemonic");
    preprocessedText = new Editor(this);
    preprocessedText->setObjectName("M_preproc");
    preprocessedText->setReadOnly(true);
    pass1Text = new Editor(this);
    pass1Text->setObjectName("M_pass1");
    pass1Text->setReadOnly(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* tables = new QVBoxLayout;
    tables->addWidget(GridCaption(this, "Label1", change));
    // The stretch factors 3 and 2 share the height left by the two captions between the grids,
    // three fifths to the substitutions.
    tables->addWidget(change, 3);
    tables->addWidget(GridCaption(this, "Label2", pseudo));
    tables->addWidget(pseudo, 2);
    // Starting widths, 222 + 20 = 242 and 360 + 20 = 380 pixels. They hold until a table is shown;
    // FitTableGrid then replaces them.
    change->setFixedWidth(64 + 110 + 48 + ScrollRoom);
    pseudo->setFixedWidth(64 + 99 + 153 + 44 + ScrollRoom);
    // Both grid columns span the four rows that the right column fills with caption, text,
    // caption, text.
    layout->addLayout(tables, 0, 0, 4, 1);
    auto* numbers = new QVBoxLayout;
    numbers->addWidget(GridCaption(this, "Label3", mnemonic));
    numbers->addWidget(mnemonic);
    mnemonic->setFixedWidth(32 + 71 + ScrollRoom);
    layout->addLayout(numbers, 0, 1, 4, 1);
    layout->addWidget(GridCaption(this, "Label4", preprocessedText), 0, 2);
    layout->addWidget(preprocessedText, 1, 2);
    layout->addWidget(GridCaption(this, "Label5", pass1Text), 2, 2);
    layout->addWidget(pass1Text, 3, 2);
    // The grids have fixed widths, so the texts' column takes whatever width remains.
    layout->setColumnStretch(2, 1);
    Retranslate();

    setFixedSize(ClientWidth, ClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // QRect::right() and bottom() are one less than the true edge, hence the + 1. On a 1920 by
        // 1080 screen at the origin the window goes to x = 1920 - 796 = 1124 and y = 1080 - 50 -
        // 562 = 468.
        move(area.right() + 1 - ClientWidth, area.bottom() + 1 - 50 - ClientHeight);
    }
}

// Runs at the end of the constructor and again on each LanguageChange event. It ends with
// SetLanguage, given the language already in use, because the counter and mnemonic headings come
// from the catalog through Tr and would otherwise keep the old words.
void PreprocessingWindow::Retranslate() {
    ApplyCaptions(*this, {{"F_preproc", QT_TRANSLATE_NOOP("quillet", "Препроцессинг и проход 1")},
                          {"Label1", QT_TRANSLATE_NOOP("quillet", "замены:")},
                          {"Label2", QT_TRANSLATE_NOOP("quillet", "псевдооперации:")},
                          {"Label3", QT_TRANSLATE_NOOP("quillet", "номера мнемоник:")},
                          {"Label4", QT_TRANSLATE_NOOP("quillet", "результаты препроцессинга:")},
                          {"Label5", QT_TRANSLATE_NOOP("quillet", "результаты прохода 1:")}});
    change->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "замены")));
    pseudo->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "псевдооперации")));
    mnemonic->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "номера мнемоник")));
    preprocessedText->setAccessibleName(
        Tr(QT_TRANSLATE_NOOP("quillet", "результаты препроцессинга")));
    pass1Text->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "результаты прохода 1")));
    SetLanguage(language_);
}

// Rewrites the headings only of grids that already have them; a grid still waiting for its table
// stays blank. The widths are fitted again each time, since the new words may be longer or shorter
// than the old ones.
void PreprocessingWindow::SetLanguage(translation::Language language) {
    language_ = language;
    const auto heading = [language](translation::TextId id) {
        return QString::fromUtf8(translation::Text(language, id));
    };
    using translation::TextId;
    if (HasHeadings(change)) {
        SetHeader(change, {heading(TextId::FindHeading), heading(TextId::ReplaceHeading),
                           Tr(CounterHeader)});
        FitTableGrid(change);
    }
    if (HasHeadings(pseudo)) {
        SetHeader(pseudo, {heading(TextId::PseudoOpHeading), heading(TextId::TextHeading),
                           heading(TextId::RuleHeading), Tr(CounterHeader)});
        FitTableGrid(pseudo);
    }
    if (HasHeadings(mnemonic)) {
        SetHeader(mnemonic, {"N", Tr(MnemonicHeader)});
        mnemonic->setFixedWidth(FitColumns(mnemonic) + ScrollRoom);
    }
}

void PreprocessingWindow::changeEvent(QEvent* event) {
    // The base class sees the event first; the window's own texts follow.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

// Entry k of the table goes to grid row k - 1, because table row 0 is the heading: entries 1 to 3
// fill grid rows 0 to 2. The use counters share the index k with the entries.
void PreprocessingWindow::ShowSubstitutionTable(const translation::SubstitutionTable& table) {
    const auto& header = table.rows[0];
    SetHeader(change, {QString::fromStdString(header.find), QString::fromStdString(header.replace),
                       Tr(CounterHeader)});
    EnsureRows(change, table.count);
    for (int k = 1; k <= table.count; ++k) {
        SetCell(change, k - 1, 0, QString::fromStdString(table.rows[k].find));
        SetCell(change, k - 1, 1, QString::fromStdString(table.rows[k].replace));
        SetCell(change, k - 1, 2, Counter(table.SubstitutionUses[k]));
    }
    FitTableGrid(change);
}

// Works as ShowSubstitutionTable does, with one more column for the rule.
void PreprocessingWindow::ShowPseudoOpTable(const translation::PseudoOpTable& table) {
    const auto& header = table.rows[0];
    SetHeader(pseudo, {QString::fromStdString(header.name), QString::fromStdString(header.text),
                       QString::fromStdString(header.rule), Tr(CounterHeader)});
    EnsureRows(pseudo, table.count);
    for (int k = 1; k <= table.count; ++k) {
        SetCell(pseudo, k - 1, 0, QString::fromStdString(table.rows[k].name));
        SetCell(pseudo, k - 1, 1, QString::fromStdString(table.rows[k].text));
        SetCell(pseudo, k - 1, 2, QString::fromStdString(table.rows[k].rule));
        SetCell(pseudo, k - 1, 3, Counter(table.PseudoOpUses[k]));
    }
    FitTableGrid(pseudo);
}

void PreprocessingWindow::FillMnemonicGrid(const translation::InstructionSetTable& table) {
    SetHeader(mnemonic, {"N", Tr(MnemonicHeader)});
    // The row count is set to the exact number of entries before the cells are written; entry n
    // stands in row n - 1 and shows n itself in the first column.
    mnemonic->setRowCount(table.count);
    for (int n = 1; n <= table.count; ++n) {
        SetCell(mnemonic, n - 1, 0, QString::number(n));
        SetCell(mnemonic, n - 1, 1, QString::fromStdString(translation::Entry(table, n).mnemonic));
    }
    mnemonic->setFixedWidth(FitColumns(mnemonic) + ScrollRoom);
}

void PreprocessingWindow::ShowPreprocessedText(const std::vector<std::string>& lines, EventPump* pump) {
    preprocessedText->LoadLines(lines, pump);
}

void PreprocessingWindow::ShowPass1Text(const std::vector<std::string>& lines, EventPump* pump) {
    pass1Text->LoadLines(lines, pump);
}

// The texts are emptied before the window appears, so old results are not seen for a moment. A
// caller that wants to show a text must call this first and fill the text afterwards, as
// PreprocAndPass1 does. A window already visible keeps its texts and only comes to the front.
void PreprocessingWindow::Open() {
    if (!isVisible()) {
        preprocessedText->clear();
        pass1Text->clear();
    }
    show();
    raise();
}

}  // namespace quillet
