#pragma once
#include <QStringList>

#include <string>

class QPlainTextEdit;

// The capture's lines on their way to Memo2. A reader at the line's full rate
// sends 83 frames a second: shown one by one, each would cost the log a block
// of its own (two, for a frame ends in its own CR LF) and the window a layout
// and a repaint. Here the lines wait for the end of the tick, or the next
// pump, and go in together, several to a block: the frame's own line breaks
// and the breaks between lines are line separators inside the block, which
// the memo shows, copies and gives back as text exactly as separate lines.
class CaptureLog {
public:
    // Lines a block holds; Memo2 keeps the last kLogLines of them (all but
    // the lines the last block is short of).
    static constexpr int kLinesPerBlock = 16;
    static constexpr int kLogLines = 100000;

    explicit CaptureLog(QPlainTextEdit* memo);

    // Holds a line (UTF-8) until Show.
    void Add(const std::string& utf8);
    // Shows the lines held, filling the log's last block first when it holds
    // capture lines and has room, and keeps the log's end in view.
    void Show();

private:
    QPlainTextEdit* memo_;
    QStringList held_;
};
