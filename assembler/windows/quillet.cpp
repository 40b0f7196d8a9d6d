#include "assembler/windows/quillet.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillet {

Quillet::Quillet(Dialogs& dialogs, TablePaths paths) {
    sourceWindow = std::make_unique<SourceEditorWindow>(assembler, dialogs, std::move(paths));
    assembler.window = sourceWindow.get();
    const int left = sourceWindow->width();
    preprocessingWindow = new PreprocessingWindow(sourceWindow.get(), assembler.language);
    codeWindow = new CodeWindow(sourceWindow.get(), assembler.language, left);
    goToLineDialog = new GoToLineDialog(sourceWindow.get());
    SourceEditorWindow* source = sourceWindow.get();
    constructorWindow = new ConstructorWindow(sourceWindow.get(), assembler.language, left,
                           [source](const QString& line) { source->AppendSourceLine(line); });
    // Beside the code window rather than over its first lines.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        constructorWindow->move(ConstructorPosition(screen->geometry(), codeWindow->frameGeometry(),
                                                    constructorWindow->frameGeometry().width(),
                                                    left));
    }
    sourceWindow->Attach(preprocessingWindow, codeWindow, goToLineDialog, constructorWindow);
}

Quillet::~Quillet() {
    assembler.window = &translation::NullWindow();
}

}  // namespace quillet
