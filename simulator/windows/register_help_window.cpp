#include "simulator/windows/register_help_window.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

#include "common/shipped.h"
#include "common/textfile.h"
#include "simulator/windows/look.h"
#include "simulator/windows/rtf.h"
#include "simulator/windows/seams.h"

namespace windows {

RegisterHelpWindow::RegisterHelpWindow(machine::MessageBoxes& messages, const std::string& path,
                                       const std::vector<std::string>& shipped, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("help");
    setObjectName("help_r");
    setModal(true);
    auto* top = new QVBoxLayout(this);
    view_ = new QTextBrowser(this);
    view_->setReadOnly(true);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setAccessibleName("регистры");
    top->addWidget(view_);
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(ok_, 0, Qt::AlignHCenter);
    setFixedSize(560, 520);

    constexpr const char* kNotLoaded = "Справка по регистрам не загружена.";
    const common::DataFileSearch found = common::FindDataFile(path, kRegisterHelpFile, shipped);
    if (found.path.empty()) {
        messages.Error(common::NotFoundMessage(kNotLoaded, kRegisterHelpFile, found));
        return;
    }
    std::string bytes, error;
    if (!common::ReadFileBytes(found.path, bytes, error)) {
        messages.Error(std::string(kNotLoaded) + "\n" + error);
        return;
    }
    Fill(ReadRtf(bytes));
}

void RegisterHelpWindow::Fill(const RtfText& text) {
    QTextCursor cursor(view_->document());
    const QTextCharFormat base = cursor.charFormat();
    for (size_t i = 0; i < text.paragraphs.size(); ++i) {
        if (i > 0) cursor.insertBlock();
        for (const RtfRun& run : text.paragraphs[i].runs) {
            QTextCharFormat f = base;
            f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(run.italic);
            f.setFontUnderline(run.underline);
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
