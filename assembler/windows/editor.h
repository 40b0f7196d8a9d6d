// The multi-line text editor of the source and code windows: the system's fixed-pitch font,
// tab stops every eight columns, both scroll bars, no line wrapping, text size zooming (Ctrl+wheel,
// Ctrl+plus, Ctrl+minus, Ctrl+0), and optionally a margin with the line numbers in which the lines
// with errors of the last compilation are marked. The marks travel with their lines while the text
// is edited. The lines that the check as you type finds faulty get a wavy underline, the margin
// mark and their messages as tooltip; the matches of the find bar are highlighted.
#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <string>
#include <vector>

namespace quillet {

class EventPump;
class LineNumberMargin;

// A line (from 1) that the check as you type found faulty, with what it found; several messages
// for one line are joined, one per line of the text.
struct LineMessage {
    int line;
    QString message;
};

class Editor : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit Editor(QWidget* parent = nullptr, bool lineNumbers = false);

    // The text as lines, numbered from 1: an empty text has no line, and a line end at the very
    // end of the text starts no further line.
    // With a pump, lets the window system work now and then while a long text is read.
    std::vector<std::string> Lines(EventPump* pump = nullptr) const;
    int LineCount() const;
    // Line n (from 1) exactly as typed; empty when there is no line n.
    QString LineText(int n) const;
    // Replaces the whole text by these lines (one undoable edit).
    void SetLines(const std::vector<std::string>& lines);
    // Replaces the whole text by these lines as a freshly loaded text: no undo history, not
    // modified, the caret at the start. A long text goes in by slices; with a pump, the window
    // system works between two slices.
    void LoadLines(const std::vector<std::string>& lines, EventPump* pump = nullptr);
    // Adds the text as a new last line.
    void AppendLine(const QString& text);
    // Puts the caret at the start of line n and selects that line's text.
    void SelectLine(int n);

    // The error marks in the margin: the lines are numbered from 1.
    void SetErrorLines(const std::vector<int>& lines);
    void ClearErrorLines();
    std::vector<int> ErrorLines() const;

    // The marks of the check as you type. They replace the previous ones, leave the text, its
    // undo history and its modified flag alone, and travel with their lines while the text is
    // edited. A line's message is its tooltip, over the text and over the margin.
    void SetCheckMarks(const std::vector<LineMessage>& marks);
    std::vector<LineMessage> CheckMarks() const;
    // The check's message for the line at this point of the viewport; empty when none.
    QString CheckMessageAt(const QPoint& viewportPoint) const;

    // The find bar's matches, highlighted (the current one is the editor's selection).
    void SetFindMatches(const QList<QTextCursor>& matches);
    int FindMatchCount() const { return static_cast<int>(findSelections_.size()); }

    // Text size steps from the starting size: Ctrl+plus, Ctrl+minus, Ctrl+0, Ctrl+wheel.
    void Zoom(int steps);
    int ZoomSteps() const { return zoomSteps_; }

    // When set, Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A are left to the window's commands instead of
    // the editor's own handling, so that they reach the clipboard through the window.
    void SetEditKeysToWindow(bool toWindow) { editKeysToWindow_ = toWindow; }

    // For the margin.
    int MarginWidth() const;
    void PaintMargin(QPaintEvent* event);

  signals:
    // The palette or style changed: colours derived from it must be computed again.
    void PaletteChanged();

  protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void UpdateTabStops();
    void UpdateMarginWidth();
    void UpdateMargin(const QRect& rect, int dy);
    void ClearCheckMarks();
    void UpdateExtraSelections();

    LineNumberMargin* margin_ = nullptr;
    int zoomSteps_ = 0;
    int basePointSize_ = 10;
    bool editKeysToWindow_ = false;
    bool hasCheckMarks_ = false;
    QList<QTextEdit::ExtraSelection> checkSelections_;
    QList<QTextEdit::ExtraSelection> findSelections_;
};

// A colour of the given hue that reads well on the palette's text background, dark or light.
QColor ThemeColour(const QPalette& palette, int hue, int saturation = 160);
// The palette's faint text colour (comments, line numbers), made to read on `background`.
QColor FaintColour(const QPalette& palette, QPalette::ColorRole background);

// True when the key event is one of the editing commands the window handles itself.
bool IsWindowEditKey(const QKeyEvent* event);

}  // namespace quillet
