#include "window_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "link/serial_link.h"
#include "reports/report_lines.h"
#include "session_log_sink.h"
#include "text_edge.h"
#include "ui_hooks.h"

namespace console {
namespace {
void scrollToEnd(QPlainTextEdit* memo)
{
    QScrollBar* bar = memo->verticalScrollBar();
    bar->setValue(bar->maximum());
}

// A memo whose tab is behind another lays its lines out for the size it had
// when last shown: it is scrolled to its end again once it is shown and sized.
class FollowsEnd : public QObject {
public:
    explicit FollowsEnd(QPlainTextEdit* memo) : QObject(memo), memo_(memo) { memo->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == memo_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
            QTimer::singleShot(0, memo_, [memo = memo_] { scrollToEnd(memo); });
        return false;
    }

private:
    QPlainTextEdit* memo_;
};

void follow(QPlainTextEdit* memo)
{
    constexpr const char* kFollows = "followsEnd";
    if (!memo->property(kFollows).toBool()) {
        memo->setProperty(kFollows, true);
        new FollowsEnd(memo);
    }
    scrollToEnd(memo);
}
} // namespace

bool WindowServices::OpenPort() const
{
    return vr52lq::OpenPortByNumber(portNumber_);
}

void WindowServices::ShowMessage(const QString& text) const
{
    ui_hooks::showMessage(text);
}

void WindowServices::ShowMessage(const char* utf8) const
{
    ShowMessage(QString::fromUtf8(utf8));
}

void WindowServices::ShowCommError(uint8_t err) const
{
    ShowMessage(QString::fromStdString(vr52lq::CommErrorText(err)));
}

void WindowServices::AddLine(QPlainTextEdit* memo, const QString& line)
{
    memo->appendPlainText(line);
    follow(memo);
    window_log::Line(line, memo);
}

void WindowServices::LogLine(const QString& text)
{
    window_log::Line(text);
}

void WindowServices::AddLine(QPlainTextEdit* memo, const std::string& utf8)
{
    AddLine(memo, QString::fromStdString(utf8));
}

void WindowServices::AddLine(QPlainTextEdit* memo, const char* utf8)
{
    AddLine(memo, QString::fromUtf8(utf8));
}

void WindowServices::SetBusyCursor(bool busy, Qt::CursorShape shape)
{
    if (busy == busyCursor_)
        return;
    busyCursor_ = busy;
    if (busy)
        QApplication::setOverrideCursor(shape);
    else
        QApplication::restoreOverrideCursor();
}

void WindowServices::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void WindowServices::Connect(QAbstractButton* button, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [handler = std::move(handler)] { RunGuarded(handler); });
}

void WindowServices::RunGuarded(const std::function<void()>& handler)
{
    // The window's error box: the handler ends where the error arose (a
    // ConversionError for typed text, a FileError for a file, both
    // std::exception) and the message says what could not be read or written.
    try {
        handler();
    } catch (const std::exception& e) {
        ui_hooks::showError(MessageText(e.what()));
    }
}

void WindowServices::LoopTookPort(QWidget* own)
{
    if (own)
        loopButtons_.push_back(own);
    ++loopsHoldingPort_;
    RefreshPortControls();
    if (loopsHoldingPort_ == 1 && portHeldChanged)
        portHeldChanged(true);
}

void WindowServices::LoopReleasedPort(QWidget* own)
{
    if (loopsHoldingPort_ == 0)
        return;
    std::erase(loopButtons_, own);
    --loopsHoldingPort_;
    RefreshPortControls();
    if (loopsHoldingPort_ == 0 && portHeldChanged)
        portHeldChanged(false);
}

void WindowServices::SetPortControls(std::vector<QWidget*> controls)
{
    portControls_ = std::move(controls);
    RefreshPortControls();
}

void WindowServices::BeginPortWork()
{
    ++portWork_;
    RefreshPortControls();
}

void WindowServices::EndPortWork()
{
    if (portWork_ == 0)
        return;
    --portWork_;
    RefreshPortControls();
    if (portWork_ == 0 && portWorkEnded)
        portWorkEnded();
}

// Only what this disabled is enabled again: a control the tab keeps disabled
// for its own reasons stays so.
void WindowServices::RefreshPortControls()
{
    // A loop's own button stops it, also in the middle of its tick.
    const auto usable = [this](QWidget* control) {
        if (std::find(loopButtons_.begin(), loopButtons_.end(), control) != loopButtons_.end())
            return true;
        return portWork_ == 0 && loopsHoldingPort_ == 0;
    };
    for (QWidget* control : portControls_) {
        const bool wasDisabledHere =
            std::find(disabledForPort_.begin(), disabledForPort_.end(), control) != disabledForPort_.end();
        if (usable(control)) {
            if (wasDisabledHere) {
                control->setEnabled(true);
                std::erase(disabledForPort_, control);
            }
        } else if (!wasDisabledHere && !control->testAttribute(Qt::WA_Disabled)) {
            control->setEnabled(false);
            disabledForPort_.push_back(control);
        }
    }
}

} // namespace console
