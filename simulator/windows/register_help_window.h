// The register help: a modal window with the rich-text note "regs_rus.rtf" from the
// working directory (or, where it is not there, the copy shipped with the program), read once
// when the window is created.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "simulator/machine/hooks.h"

class QTextBrowser;
class QPushButton;

namespace windows {

struct RtfText;

inline constexpr const char* kRegisterHelpFile = "regs_rus.rtf";

class RegisterHelpWindow : public QDialog {
    Q_OBJECT
  public:
    // `path` is read when anything is there, else regs_rus.rtf from the first of the `shipped`
    // folders that holds it. A file that cannot be read: an error box naming it (found nowhere:
    // every place looked in), and the view stays empty.
    RegisterHelpWindow(machine::MessageBoxes& messages, const std::string& path = kRegisterHelpFile,
                       const std::vector<std::string>& shipped = {}, QWidget* parent = nullptr);
    QTextBrowser* View() const { return view_; }
    QPushButton* OkButton() const { return ok_; }

  private:
    void Fill(const RtfText& text);
    QTextBrowser* view_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace windows
