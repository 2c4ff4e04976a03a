#include "capture_log.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {
// A block of capture lines says in its user state how many it holds; every
// other block (a line added elsewhere, the empty block of a cleared log)
// holds none (-1).
int captureLinesIn(const QTextBlock& block)
{
    return std::max(block.userState(), 0);
}

// The frame's own CR LF (or a lone CR or LF) would start a block: it becomes
// a line separator, which shows the same break and reads back as the same text.
QString lineOf(const std::string& utf8)
{
    QString line = QString::fromStdString(utf8);
    line.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    line.replace(QLatin1Char('\r'), QChar::LineSeparator);
    line.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return line;
}

QString joined(const QStringList& lines, qsizetype from, qsizetype count)
{
    return lines.mid(from, count).join(QChar::LineSeparator);
}
} // namespace

CaptureLog::CaptureLog(QPlainTextEdit* memo) : memo_(memo)
{
    memo_->setMaximumBlockCount(kLogLines / kLinesPerBlock);
}

void CaptureLog::Add(const std::string& utf8)
{
    held_.push_back(lineOf(utf8));
}

void CaptureLog::Show()
{
    if (held_.isEmpty())
        return;
    qsizetype shown = 0;
    QTextBlock last = memo_->document()->lastBlock();
    if (const int inLast = captureLinesIn(last); inLast > 0 && inLast < kLinesPerBlock) {
        shown = std::min<qsizetype>(kLinesPerBlock - inLast, held_.size());
        QTextCursor end(last);
        end.movePosition(QTextCursor::EndOfBlock);
        end.insertText(QChar::LineSeparator + joined(held_, 0, shown));
        last.setUserState(inLast + static_cast<int>(shown));
    }
    while (shown < held_.size()) {
        const qsizetype count = std::min<qsizetype>(kLinesPerBlock, held_.size() - shown);
        memo_->appendPlainText(joined(held_, shown, count));
        memo_->document()->lastBlock().setUserState(static_cast<int>(count));
        shown += count;
    }
    held_.clear();
    QScrollBar* bar = memo_->verticalScrollBar();
    bar->setValue(bar->maximum());
}
