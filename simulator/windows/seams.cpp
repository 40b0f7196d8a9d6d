/*
 * Carries out the program's file dialogs, message boxes and event processing with Qt. Dialogs and
 * boxes take the active window as parent and block until they are closed; file dialogs return an
 * empty path when cancelled. SlicedEventPump lets a long computation call ProcessEvents very
 * often: it counts calls, reads the clock only now and then, and runs Qt's events once a time
 * slice has passed.
 */
#include "simulator/windows/seams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <iostream>

#include "desktop/remembered.h"

namespace windows {

// Takes "description|patterns" pairs; a last part without a partner is dropped. "Code
// (*.COD)|*.COD" becomes "Code (*.COD *.cod)", as the upper-case form equals the given one and is
// not added twice.
QString QtFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        // File names are case-sensitive here: prog.cod is a code file as well as prog.COD.
        QStringList patterns;
        for (const QString& given : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            for (const QString& p : {given, given.toLower(), given.toUpper()}) {
                if (!patterns.contains(p)) patterns << p;
            }
        }
        // A description that already names its patterns ("(*.wat)") names them once.
        QString text = description;
        const QString named = "(" + QString(parts[i + 1]).replace(';', ' ') + ")";
        if (text.endsWith(named)) text = text.chopped(named.size()).trimmed();
        out << text + " (" + patterns.join(' ') + ")";
    }
    return out.join(";;");
}

std::string QtDialogs::OpenFile(const QString& title, const QString& filter) {
    // In the folder last used (remembered between starts), else the working folder.
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), title,
                                                      desktop::DialogFolder(), QtFilter(filter));
    desktop::RememberDialogFolder(path);
    return path.toStdString();
}

std::string QtDialogs::SaveFile(const QString& title, const QString& filter,
                                const QString& defaultSuffix) {
    // Built as an object because the static save function has no way to set a default suffix,
    // which Qt adds to a name typed without one.
    QFileDialog dialog(QApplication::activeWindow(), title, desktop::DialogFolder(),
                       QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // Leaves before the folder is remembered, so a cancelled dialog does not change it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    desktop::RememberDialogFolder(dialog.selectedFiles().first());
    return dialog.selectedFiles().first().toStdString();
}

void QtDialogs::RunModal(QDialog& dialog) {
    dialog.exec();
}

namespace {
// Null when no window of the program is active; the box then opens without a parent.
QWidget* Parent() {
    return QApplication::activeWindow();
}
constexpr const char* kBoxTitle = "Orvanta";

// Every box is also written to standard error, for a teacher who started the program from a
// terminal (or reads the session's log) to see what it said.
void Log(const char* kind, std::string_view text) {
    std::cerr << "orvanta: " << kind << ": " << text << '\n';
}
}  // namespace

void QtMessageBoxes::Error(std::string_view text) {
    // Logged first, because the box holds this function until the user closes it.
    Log("error", text);
    QMessageBox::critical(Parent(), kBoxTitle, Q(text));
}
void QtMessageBoxes::Warning(std::string_view text) {
    Log("warning", text);
    QMessageBox::warning(Parent(), kBoxTitle, Q(text));
}
void QtMessageBoxes::Information(std::string_view text) {
    Log("information", text);
    QMessageBox::information(Parent(), kBoxTitle, Q(text));
}
bool QtMessageBoxes::Confirm(std::string_view text) {
    Log("question", text);
    return QMessageBox::question(Parent(), kBoxTitle, Q(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}
void QtMessageBoxes::Plain(std::string_view text) {
    Log("message", text);
    // The static functions each bring an icon, so a box without one is built by hand.
    QMessageBox box(QMessageBox::NoIcon, kBoxTitle, Q(text), QMessageBox::Ok, Parent());
    box.exec();
}

// A `checkEvery` of 0 is taken as 1. The slice is counted from construction, so the first events
// come no sooner than one slice later, unless ProcessNow is called.
SlicedEventPump::SlicedEventPump(std::function<void()> beforeEvents,
                                 std::chrono::microseconds slice, unsigned checkEvery)
    : beforeEvents_(std::move(beforeEvents)),
      slice_(slice),
      checkEvery_(checkEvery == 0 ? 1 : checkEvery),
      betweenLooks_(checkEvery_),
      last_(std::chrono::steady_clock::now()),
      lastLook_(last_) {}

void SlicedEventPump::ProcessEvents() {
    if (++calls_ < betweenLooks_) return;
    calls_ = 0;
    const auto now = std::chrono::steady_clock::now();
    const auto sinceLook = now - lastLook_;
    lastLook_ = now;
    // Adapts to the caller's speed. With a slice of 16 ms, looks less than 1 ms apart double the
    // calls between them, from 100 to 200 for example; a gap over 4 ms returns to checkEvery_, so
    // a caller that slows down does not overrun the slice for long.
    if (sinceLook < slice_ / 16 && betweenLooks_ < kMostBetweenLooks)
        betweenLooks_ *= 2;
    else if (sinceLook > slice_ / 4)
        betweenLooks_ = checkEvery_;
    if (now - last_ < slice_) return;
    ProcessNow();
}

void SlicedEventPump::ProcessNow() {
    if (beforeEvents_) beforeEvents_();
    QCoreApplication::processEvents();
    // The clock is read again after the events, so time spent in their handlers counts neither
    // towards the next slice nor as a slow gap between looks.
    last_ = lastLook_ = std::chrono::steady_clock::now();
    calls_ = 0;
}

}  // namespace windows
