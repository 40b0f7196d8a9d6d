/*
 * Shows the register help, an RTF file chosen by the installed language, in a modal dialog of
 * fixed size. Load runs in the constructor and again at each language change: it picks the file
 * name, has the file searched for, reads it and hands the parsed text to Fill, which writes it
 * into the view run by run. A file that is not found or cannot be read is reported through the
 * message boxes, and the view stays empty.
 */
#include "simulator/windows/register_help_window.h"

#include <QEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>
#include <filesystem>

#include "common/shipped.h"
#include "common/textfile.h"
#include "desktop/language.h"
#include "simulator/windows/look.h"
#include "simulator/windows/rtf.h"
#include "simulator/windows/seams.h"

namespace windows {

const char* RegisterHelpFileOf(const QString& language) {
    return language == desktop::kRussian ? kRegisterHelpFile : kEnglishRegisterHelpFile;
}

RegisterHelpWindow::RegisterHelpWindow(machine::MessageBoxes& messages, const std::string& path,
                                       const std::vector<std::string>& shipped, QWidget* parent)
    : QDialog(parent), messages_(messages), path_(path), shipped_(shipped) {
    setObjectName("help_r");
    setModal(true);
    auto* top = new QVBoxLayout(this);
    view_ = new QTextBrowser(this);
    view_->setReadOnly(true);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    top->addWidget(view_);
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(ok_, 0, Qt::AlignHCenter);
    setFixedSize(560, 520);
    Load();
}

void RegisterHelpWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Load();
    QDialog::changeEvent(event);
}

void RegisterHelpWindow::Load() {
    setWindowTitle(tr("help"));
    view_->setAccessibleName(tr("регистры"));
    const QString language = desktop::InstalledLanguage();
    // The title and the accessible name above are renewed each time, the text only for a new
    // language. The language is noted before the file is read, so a failed load is not tried or
    // reported again until the language changes.
    if (language == language_) return;
    language_ = language;
    view_->clear();

    // The help of another language lies beside the Russian one.
    const std::string name = RegisterHelpFileOf(language);
    std::string path = path_;
    if (name != kRegisterHelpFile) {
        // Only a path that ends in the standard Russian name is redirected to the file beside it;
        // a path with another file name is used as it stands for every language.
        const std::filesystem::path russian(path_);
        path = (russian.filename() == kRegisterHelpFile ? russian.parent_path() / name : russian)
                   .string();
    }
    const std::string notLoaded = tr("Справка по регистрам не загружена.").toStdString();
    const common::DataFileSearch found = common::FindDataFile(path, name, shipped_);
    if (found.path.empty()) {
        QString message = tr("%1\n%2 не найден. Искали:").arg(Q(notLoaded), Q(name));
        for (const std::string& place : found.looked) message += "\n" + Q(place);
        messages_.Error(message.toStdString());
        return;
    }
    std::string bytes, error;
    if (!common::ReadFileBytes(found.path, bytes, error)) {
        messages_.Error(notLoaded + "\n" + error);
        return;
    }
    Fill(ReadRtf(bytes));
}

void RegisterHelpWindow::Fill(const RtfText& text) {
    QTextCursor cursor(view_->document());
    // Taken before anything is inserted; each run starts from it, so bold or colour does not carry
    // over to the next run.
    const QTextCharFormat base = cursor.charFormat();
    for (size_t i = 0; i < text.paragraphs.size(); ++i) {
        // A cleared document already has one empty block, which takes the first paragraph.
        if (i > 0) cursor.insertBlock();
        for (const RtfRun& run : text.paragraphs[i].runs) {
            QTextCharFormat f = base;
            f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(run.italic);
            f.setFontUnderline(run.underline);
            // Sizes come in half points: 21 gives 10.5 points. Zero keeps the view's own size, as
            // a negative colour keeps its text colour.
            if (run.halfPoints > 0) f.setFontPointSize(run.halfPoints / 2.0);
            if (run.colour >= 0) {
                const auto rgb = static_cast<QRgb>(run.colour);
                f.setForeground(TextColour(QColor(rgb), *view_));
            }
            cursor.insertText(Q(run.text), f);
        }
    }
    view_->moveCursor(QTextCursor::Start);
}

}  // namespace windows
