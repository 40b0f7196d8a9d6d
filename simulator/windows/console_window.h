// The console ("Консоль"): what the program writes through the ECALL services and the line the
// student types for it. The window owns the program's input and output (machine::ProgramIO) and
// points the machine at them. A line typed and sent with Enter goes to the program's input, shown
// in the text where it was typed; when the program waits for it (a read with no input, the run
// paused with the core still running) the window says so and `lineSent` lets the program go on.
// "конец ввода" closes the input: the program's reads then get end-of-file. The choice
// "ECALL: конец программы / сервисы" sits at its top. A console that was closed comes back when
// the program writes or waits for input.
#pragma once

#include <QStringDecoder>
#include <QWidget>
#include <string>
#include <vector>

#include "simulator/machine/machine.h"
#include "simulator/machine/services.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace windows {

class EcallChoice;

class ConsoleWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ConsoleWindow(machine::Machine& m, QWidget* parent = nullptr);
    ~ConsoleWindow() override;

    // Shows what changed since the last call: new output (or all of it again, after a step back
    // or a clear), and whether the program waits or has exited.
    void Refresh();
    // Empties input and output ("с начала", "сброс машины", a load).
    void Clear();
    // Sends a line as Enter does.
    void SendLine(const QString& line);

    machine::ProgramIO& Io() { return io_; }
    QPlainTextEdit* Output() const { return output_; }
    QLineEdit* Input() const { return input_; }
    QLabel* Status() const { return status_; }
    QPushButton* EndOfInput() const { return endOfInput_; }
    // "ECALL: конец программы / сервисы" (a remembered choice).
    EcallChoice* Ecall() const { return ecall_; }
    // The size it opens at: some twelve lines of output of the width of a short line.
    QSize NaturalSize() const { return kNaturalSize.expandedTo(minimumSizeHint()); }
    static constexpr QSize kNaturalSize{480, 260};

  signals:
    // A line was sent while the program waited for input.
    void lineSent();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();
    void ShowStatus();
    // Appends the output from `shownOutput_` on, with the typed lines where they were typed.
    void AppendNew();

    // A typed line and the length of the output when it was typed.
    struct Typed {
        size_t at;
        std::string line;
    };

    machine::Machine& m_;
    machine::ProgramIO io_;
    std::vector<Typed> typed_;
    size_t shownOutput_ = 0;
    size_t shownTyped_ = 0;
    QStringDecoder decoder_{QStringDecoder::Utf8};
    QPlainTextEdit* output_ = nullptr;
    QLineEdit* input_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* endOfInput_ = nullptr;
    EcallChoice* ecall_ = nullptr;
    bool shownOnce_ = false;  // shown at least once: it comes back by itself when needed
};

}  // namespace windows
