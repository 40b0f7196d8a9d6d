// What the windows ask of the desktop beyond themselves: message boxes, the unsaved-edits
// question, the file dialogs, running a modal dialog, and the clipboard. The program uses
// QtDialogs; tests give the windows their own answers.
#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace quillet {

enum class BoxKind { Plain, Error, Warning, Information };

// The answer to "the source has edits that were not saved".
enum class UnsavedAnswer { Save, Discard, Cancel };

// A file dialog as the windows describe it: the filter in the form "description|pattern|..."
// and the extension added to a name typed without one (empty: none).
struct FileDialogOptions {
    QString filter;
    QString defaultExtension;
    QString fileName;  // the name offered at the start, or empty
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // A modal box with an OK button.
    virtual void Box(QWidget* parent, BoxKind kind, const QString& text) = 0;
    // A confirmation box: true for Yes.
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    virtual UnsavedAnswer AskUnsaved(QWidget* parent, const QString& text) = 0;
    // The chosen file's path, or an empty text when the user cancelled. The save dialog asks
    // before it names an existing file.
    virtual QString OpenFileName(QWidget* parent, const FileDialogOptions& options) = 0;
    virtual QString SaveFileName(QWidget* parent, const FileDialogOptions& options) = 0;
    // Runs a modal dialog of the windows to its end; its result code.
    virtual int Exec(QDialog& dialog) = 0;

    virtual void SetClipboardText(const QString& text) = 0;
    virtual QString ClipboardText() = 0;
};

// The desktop's own boxes, file dialogs and clipboard.
class QtDialogs final : public Dialogs {
  public:
    void Box(QWidget* parent, BoxKind kind, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& text) override;
    UnsavedAnswer AskUnsaved(QWidget* parent, const QString& text) override;
    QString OpenFileName(QWidget* parent, const FileDialogOptions& options) override;
    QString SaveFileName(QWidget* parent, const FileDialogOptions& options) override;
    int Exec(QDialog& dialog) override;
    void SetClipboardText(const QString& text) override;
    QString ClipboardText() override;
};

// The name filters of a file dialog for a filter "description|pattern|description|pattern":
// each pair as "description (patterns)". A pattern of upper-case letters also matches the
// lower-case spelling, so *.ASM finds prog.asm as well.
QStringList NameFilters(const QString& filter);

}  // namespace quillet
