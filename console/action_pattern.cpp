/*
 * Runs button handlers and port actions in one common frame, so that each handler supplies only
 * its own exchange and reports. A click passes through Connect into RunGuarded, which turns
 * exceptions into an error box. From there RunAction opens the port, runs the operation, reports
 * and closes again, while StartLoop leaves the port open for the timer ticks that follow. Both
 * take the port from PortNumber.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "frame_exchange.h"
#include "report_lines.h"
#include "serial_link.h"
#include "text_edge.h"
#include "tform1.h"
#include "tick_count.h"
#include "ui_hooks.h"

namespace {
void reportOpenFailure(TForm1& form, const TForm1::Action& action)
{
    switch (action.openFailure) {
    case TForm1::OpenFailure::Silent: break;
    case TForm1::OpenFailure::Box: form.ShowMessage(action.openFailureText); break;
    case TForm1::OpenFailure::LogLine: TForm1::AddLine(action.log, std::string(action.openFailureText)); break;
    }
}
} // namespace

bool TForm1::RunAction(const Action& action, const std::function<bool(uint8_t& err)>& operation,
                       const std::function<void()>& onSuccess, const std::function<void()>& onFailure)
{
    if (action.busy)
        SetBusyCursor(true);
    // Whatever ends the action, the connection it opened and the hourglass it
    // set must not outlive it: a loop or a later action would inherit them.
    const auto finish = [&] {
        vr52lq::ClosePortIfOpen();
        if (action.busy)
            SetBusyCursor(false);
    };
    // The port did not open, so this path undoes only the cursor and does not call finish; neither
    // callback runs.
    if (!vr52lq::OpenPortByNumber(PortNumber)) {
        reportOpenFailure(*this, action);
        if (action.busy)
            SetBusyCursor(false);
        return false;
    }
    bool ok = false;
    try {
        const uint32_t t0 = vr52lq::GetTickCount();
        ok = operation(vr52lq::byERR);
        // Taken before the callbacks, so the time covers the operation alone. Unsigned subtraction
        // survives a counter wrap: from 0xFFFFFFF0 to 0x10 gives 32.
        const uint32_t t1 = vr52lq::GetTickCount();
        if (ok) {
            if (onSuccess)
                onSuccess();
            if (action.timed)
                AddLine(action.log, vr52lq::TimeLine(t1 - t0));
        } else if (onFailure) {
            onFailure();
        } else {
            ShowCommError(vr52lq::byERR);
        }
    } catch (...) {
        // Exceptions from the callbacks land here too; the port is closed before the exception
        // travels on to the caller.
        finish();
        throw;
    }
    // Runs after the callbacks, so they still find the port open and the busy cursor set.
    finish();
    return ok;
}

bool TForm1::StartLoop(QPushButton* button, const char* stopCaption, bool& runFlag, QTimer* timer,
                       const char* openFailureText)
{
    if (!vr52lq::OpenPortByNumber(PortNumber)) {
        ShowMessage(openFailureText);
        return false;
    }
    button->setText(QString::fromUtf8(stopCaption));
    runFlag = true;
    // Started last, and only with the port open: whoever ends the loop must close the port.
    timer->start();
    return true;
}

void TForm1::ShowMessage(const QString& text)
{
    ui_hooks::showMessage(text);
}

void TForm1::ShowMessage(const char* utf8)
{
    ShowMessage(QString::fromUtf8(utf8));
}

void TForm1::ShowCommError(uint8_t err)
{
    ShowMessage(QString::fromStdString(vr52lq::CommErrorText(err)));
}

void TForm1::AddLine(QPlainTextEdit* memo, const QString& line)
{
    memo->appendPlainText(line);
}

void TForm1::AddLine(QPlainTextEdit* memo, const std::string& utf8)
{
    AddLine(memo, QString::fromStdString(utf8));
}

void TForm1::SetBusyCursor(bool busy)
{
    // Qt stacks override cursors, so a repeated request is dropped to keep one push per pop. Calls
    // do not nest: after two true calls, a single false restores the cursor.
    if (busy == busyCursor_)
        return;
    busyCursor_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TForm1::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TForm1::Connect(QPushButton* button, void (TForm1::*handler)())
{
    connect(button, &QPushButton::clicked, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
}

void TForm1::RunGuarded(const std::function<void()>& handler)
{
    // The window's error box: the handler ends where the error arose (a
    // ConversionError for typed text, a FileError for a file, both
    // std::exception) and the message says what could not be read or written.
    try {
        handler();
    } catch (const std::exception& e) {
        // Only std::exception is caught; anything else leaves the handler.
        ui_hooks::showError(console::MessageText(e.what()));
    }
}
