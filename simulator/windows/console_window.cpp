/*
 * Keeps a text view in step with io_, the program's input and output, which the constructor hands
 * to the machine. Output and typed lines are stored first; Refresh then draws them, appending what
 * lies beyond shownOutput_ and shownTyped_, or rebuilding the text when the data has shrunk below
 * those marks. ShowStatus afterwards derives the message, the focus and the window's return to the
 * screen from the machine's state. The machine must outlive the window, whose destructor still
 * uses it.
 */
#include "simulator/windows/console_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include "simulator/windows/ecall_choice.h"
#include "simulator/windows/look.h"

namespace windows {
namespace {

// The text keeps so many lines; the output itself is kept whole by the machine.
constexpr int kShownLines = 20000;

}  // namespace

ConsoleWindow::ConsoleWindow(machine::Machine& m, QWidget* parent)
    : QWidget(parent, Qt::Window), m_(m) {
    setObjectName("Console");
    auto* top = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    ecall_ = new EcallChoice(m, this);
    choice->addWidget(ecall_);
    choice->addStretch();
    top->addLayout(choice);
    output_ = new QPlainTextEdit(this);
    output_->setObjectName("ConsoleOutput");
    output_->setReadOnly(true);
    output_->setFont(FixedFont());
    // Only the widget drops its oldest lines at this limit. shownOutput_ counts bytes of
    // io_.output, not of the widget, so the trimming does not disturb what is appended next.
    output_->setMaximumBlockCount(kShownLines);
    top->addWidget(output_, 1);
    status_ = new QLabel(this);
    status_->setObjectName("ConsoleStatus");
    status_->setWordWrap(true);  // narrower where the screen is small
    top->addWidget(status_);
    auto* row = new QHBoxLayout;
    input_ = new QLineEdit(this);
    input_->setObjectName("ConsoleInput");
    input_->setFont(FixedFont());
    row->addWidget(input_, 1);
    endOfInput_ = new QPushButton(this);
    endOfInput_->setObjectName("ConsoleEndOfInput");
    row->addWidget(endOfInput_);
    top->addLayout(row);
    connect(input_, &QLineEdit::returnPressed, this, [this] {
        const QString line = input_->text();
        input_->clear();
        SendLine(line);
    });
    // A read that is already waiting has to be resumed to meet the closed input, hence the same
    // signal as for a line.
    connect(endOfInput_, &QPushButton::clicked, this, [this] {
        io_.inputClosed = true;
        ShowStatus();
        if (m_.WaitingForInput) emit lineSent();
    });
    // Needs all the widgets above, and comes before the resize because the minimum size depends on
    // the texts.
    Retranslate();
    resize(NaturalSize());

    // What the program writes shows at the next event pass: the display's Flush calls Refresh.
    m_.io = &io_;
}

// The pointer is cleared only while it is still this window's own, so that another ProgramIO set
// since then stays in place.
ConsoleWindow::~ConsoleWindow() {
    if (m_.io == &io_) m_.io = nullptr;
}

void ConsoleWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

void ConsoleWindow::Retranslate() {
    setWindowTitle(tr("Консоль"));
    output_->setAccessibleName(tr("вывод программы"));
    output_->setToolTip(tr("что программа выводит через ECALL (сервисы)"));
    input_->setAccessibleName(tr("ввод для программы"));
    input_->setPlaceholderText(tr("строка для программы; Enter отправляет"));
    endOfInput_->setText(tr("конец ввода"));
    endOfInput_->setToolTip(tr("больше ввода не будет: чтение получит конец файла"));
    ShowStatus();
}

// The output length is noted as the line's place in the text. Refresh runs before the signal, so
// the line is drawn before the program goes on.
void ConsoleWindow::SendLine(const QString& line) {
    const std::string text = line.toStdString() + "\n";
    typed_.push_back({io_.output.size(), text});
    machine::AddInput(io_, text);
    Refresh();
    if (m_.WaitingForInput) emit lineSent();
}

void ConsoleWindow::Clear() {
    machine::ClearProgramIO(io_);
    io_.inputClosed = false;
    typed_.clear();
    Refresh();
}

void ConsoleWindow::Refresh() {
    // Output taken back (a step back) or cleared: everything again.
    if (io_.output.size() < shownOutput_ || shownTyped_ > typed_.size()) {
        output_->clear();
        shownOutput_ = 0;
        shownTyped_ = 0;
        // The decoder may still hold the first bytes of an unfinished UTF-8 character, which must
        // not run into the text decoded again from the start.
        decoder_.resetState();
    }
    AppendNew();
    ShowStatus();
}

void ConsoleWindow::AppendNew() {
    const size_t end = io_.output.size();
    if (shownOutput_ == end && (shownTyped_ == typed_.size() || typed_[shownTyped_].at > end))
        return;
    if (end > shownOutput_ && !isVisible() && shownOnce_) show();
    QTextCursor cursor(output_->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat plain;
    QTextCharFormat typed;
    typed.setForeground(TextColour(QColor(0x00, 0x00, 0xC0), *output_));
    const auto put = [&](size_t upTo) {
        if (upTo <= shownOutput_) return;
        const QString text = decoder_(QByteArrayView(io_.output.data() + shownOutput_,
                                                     static_cast<qsizetype>(upTo - shownOutput_)));
        cursor.insertText(text, plain);
        shownOutput_ = upTo;
    };
    // With nothing shown yet, 25 bytes of output and a line typed at 10, this puts bytes 0-9, the
    // line, and then bytes 10-24 below. A line whose place lies beyond the output, as after a step
    // back, waits until the output reaches it again.
    for (; shownTyped_ < typed_.size() && typed_[shownTyped_].at <= end; ++shownTyped_) {
        put(typed_[shownTyped_].at);
        cursor.insertText(QString::fromStdString(typed_[shownTyped_].line), typed);
    }
    put(end);
    output_->ensureCursorVisible();
    output_->moveCursor(QTextCursor::End);
}

void ConsoleWindow::ShowStatus() {
    QString text;
    const bool running = m_.cores[0].state == machine::CoreState::Running;
    if (m_.WaitingForInput && running) {
        text = io_.inputClosed ? QString()
                               : tr("программа ждет ввода: введите строку и нажмите Enter");
    } else if (io_.exited && m_.cores[0].state == machine::CoreState::NormalEnd) {
        text = tr("программа завершилась с кодом %1").arg(io_.exitCode);
    } else if (!m_.Services) {
        text = tr("сервисы ECALL выключены: ECALL завершает программу");
    }
    if (status_->text() != text) status_->setText(text);
    const bool waiting = m_.WaitingForInput && running;
    QFont font = status_->font();
    if (font.bold() != waiting) {
        font.setBold(waiting);
        status_->setFont(font);
    }
    // AppendNew and this line bring back only a window that an earlier ShowStatus has found
    // visible; one never opened stays closed.
    if (waiting && !isVisible() && shownOnce_) show();
    if (isVisible()) shownOnce_ = true;
    // The focus moves only within the active window, so a waiting program does not take the
    // keyboard from another one.
    if (waiting && isVisible() && !input_->hasFocus() && isActiveWindow()) input_->setFocus();
}

}  // namespace windows
