// The register help: a modal window with the rich-text note of the language installed,
// "regs_rus.rtf" in Russian and "regs_eng.rtf" in any other, from the working directory (or,
// where it is not there, the copy shipped with the program), read when the window is created
// and again when the language changes.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "simulator/machine/hooks.h"

class QTextBrowser;
class QPushButton;

namespace windows {

struct RtfText;

inline constexpr const char* kRegisterHelpFile = "regs_rus.rtf";
inline constexpr const char* kEnglishRegisterHelpFile = "regs_eng.rtf";

// The help file of a language ("ru", "en", ...).
const char* RegisterHelpFileOf(const QString& language);

class RegisterHelpWindow : public QDialog {
    Q_OBJECT
  public:
    // `path` names the Russian help: it is read when anything is there, else regs_rus.rtf from
    // the first of the `shipped` folders that holds it; in another language the help of that
    // language in the same folder, else in the shipped ones. A file that cannot be read: an error
    // box naming it (found nowhere: every place looked in), and the view stays empty.
    RegisterHelpWindow(machine::MessageBoxes& messages, const std::string& path = kRegisterHelpFile,
                       const std::vector<std::string>& shipped = {}, QWidget* parent = nullptr);
    QTextBrowser* View() const { return view_; }
    QPushButton* OkButton() const { return ok_; }
    // The language of the help shown ("ru", "en", ...).
    QString Language() const { return language_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Reads the help of the language installed, unless it is shown already.
    void Load();
    void Fill(const RtfText& text);

    machine::MessageBoxes& messages_;
    std::string path_;
    std::vector<std::string> shipped_;
    QString language_;
    QTextBrowser* view_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace windows
