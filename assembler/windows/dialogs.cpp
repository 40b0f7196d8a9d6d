/*
 * Carries out the windows' requests to the desktop with Qt's own widgets: message boxes,
 * questions, file choosers and the clipboard. The boxes and choosers run modally, so each of those
 * calls returns once the user has answered, and a dismissed dialog comes back as the cautious
 * answer: No, Cancel or an empty path. Both file choosers share Prepare for their setup, and after
 * an accepted choice they store its folder, which is where the next chooser opens.
 */
#include "assembler/windows/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <iostream>

#include "assembler/windows/captions.h"
#include "desktop/remembered.h"

namespace quillet {

namespace {

constexpr const char* BoxTitle = "Quillet";

// The switch names each kind and has no default, so a compiler can warn when a kind is added.
// Plain leaves the switch and gets the program's name.
QString BoxCaption(BoxKind kind) {
    switch (kind) {
        case BoxKind::Error:
            return Tr(QT_TRANSLATE_NOOP("quillet", "Ошибка"));
        case BoxKind::Warning:
            return Tr(QT_TRANSLATE_NOOP("quillet", "Предупреждение"));
        case BoxKind::Information:
            return Tr(QT_TRANSLATE_NOOP("quillet", "Информация"));
        case BoxKind::Plain:
            break;
    }
    return BoxTitle;
}

QMessageBox::Icon Icon(BoxKind kind) {
    switch (kind) {
        case BoxKind::Error:
            return QMessageBox::Critical;
        case BoxKind::Warning:
            return QMessageBox::Warning;
        case BoxKind::Information:
            return QMessageBox::Information;
        case BoxKind::Plain:
            break;
    }
    return QMessageBox::NoIcon;
}

// Holds what opening and saving have in common; the caller adds the accept mode and the file mode
// afterwards.
void Prepare(QFileDialog& dialog, const FileDialogOptions& options) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // NameFilters puts the patterns in brackets after the description; this option keeps them out
    // of the list the user sees.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(NameFilters(options.filter));
    dialog.setDefaultSuffix(options.defaultExtension);
    // The folder last used (remembered between starts), else the working folder.
    dialog.setDirectory(desktop::DialogFolder());
    // Comes after setDirectory, because a name without a path is looked up in the dialog's current
    // folder.
    if (!options.fileName.isEmpty()) dialog.selectFile(options.fileName);
    dialog.setSizeGripEnabled(true);
    dialog.resize(680, 440);
}

}  // namespace

// "Source|*.ASM;*.s" gives the one filter "Source (*.ASM *.s *.asm)": lower-case spellings are
// added at the end, and just for patterns that contain capitals.
QStringList NameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    // Takes the parts in pairs; a last description without a pattern is dropped, and an empty
    // filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        // The loop runs over this copy because patterns grows inside it, and appending to a list
        // while iterating over it would invalidate the iteration.
        const QStringList given = patterns;
        for (const QString& pattern : given) {
            if (pattern != pattern.toLower()) patterns << pattern.toLower();
        }
        filters << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

void QtDialogs::Box(QWidget* parent, BoxKind kind, const QString& text) {
    // Also on standard error, for a teacher who started the program from a terminal (or reads the
    // session's log) to see what it said.
    std::cerr << "quillet: " << BoxCaption(kind).toStdString() << ": " << text.toStdString() << '\n';
    QMessageBox box(Icon(kind), BoxCaption(kind), text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtDialogs::Confirm(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, Tr(QT_TRANSLATE_NOOP("quillet", "Подтверждение")), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Closing the box without a choice counts as No.
    return box.exec() == QMessageBox::Yes;
}

UnsavedAnswer QtDialogs::AskUnsaved(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, BoxTitle, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    // button() finds these because the same standard buttons were passed to the constructor; for
    // one not in the box it would return null.
    box.button(QMessageBox::Save)->setText(Tr(QT_TRANSLATE_NOOP("quillet", "Сохранить")));
    box.button(QMessageBox::Discard)->setText(Tr(QT_TRANSLATE_NOOP("quillet", "Не сохранять")));
    box.button(QMessageBox::Cancel)->setText(Tr(QT_TRANSLATE_NOOP("quillet", "Отмена")));
    // Enter saves and Escape cancels, so neither key throws the edits away.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedAnswer::Save;
        case QMessageBox::Discard:
            return UnsavedAnswer::Discard;
        // Covers Cancel and a closed box alike: whatever is not a clear Save or Discard stops the
        // action that asked.
        default:
            return UnsavedAnswer::Cancel;
    }
}

QString QtDialogs::OpenFileName(QWidget* parent, const FileDialogOptions& options) {
    QFileDialog dialog(parent);
    Prepare(dialog, options);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The list is tested as well as the result code, since first() on an empty list is not
    // allowed.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // Reached after an accepted choice, so cancelling leaves the remembered folder unchanged. The
    // call is given the path of the file itself.
    desktop::RememberDialogFolder(dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
}

QString QtDialogs::SaveFileName(QWidget* parent, const FileDialogOptions& options) {
    QFileDialog dialog(parent);
    Prepare(dialog, options);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Unlike ExistingFile, this lets the user type the name of a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    desktop::RememberDialogFolder(dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
}

int QtDialogs::Exec(QDialog& dialog) {
    return dialog.exec();
}

void QtDialogs::SetClipboardText(const QString& text) {
    QApplication::clipboard()->setText(text);
}

QString QtDialogs::ClipboardText() {
    return QApplication::clipboard()->text();
}

}  // namespace quillet
