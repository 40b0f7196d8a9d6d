// The register help: a modal window with the rich-text note "regs_rus.rtf" from the
// working directory, read once when the window is created.
#pragma once

#include <QDialog>
#include <string>

#include "simulator/machine/hooks.h"

class QTextBrowser;
class QPushButton;

namespace windows {

struct RtfText;

inline constexpr const char* kRegisterHelpFile = "regs_rus.rtf";

class RegisterHelpWindow : public QDialog {
    Q_OBJECT
  public:
    // A file that cannot be read: an error box naming it, and the view stays empty.
    RegisterHelpWindow(machine::MessageBoxes& messages, const std::string& path = kRegisterHelpFile,
            QWidget* parent = nullptr);
    QTextBrowser* View() const { return view_; }
    QPushButton* OkButton() const { return ok_; }

  private:
    void Fill(const RtfText& text);
    QTextBrowser* view_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace windows
