#include "window_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>

#include "report_lines.h"
#include "serial_link.h"
#include "text_edge.h"
#include "ui_hooks.h"

namespace console {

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
}

void WindowServices::AddLine(QPlainTextEdit* memo, const std::string& utf8)
{
    AddLine(memo, QString::fromStdString(utf8));
}

void WindowServices::AddLine(QPlainTextEdit* memo, const char* utf8)
{
    AddLine(memo, QString::fromUtf8(utf8));
}

void WindowServices::SetBusyCursor(bool busy)
{
    if (busy == busyCursor_)
        return;
    busyCursor_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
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

void WindowServices::LoopTookPort()
{
    if (++loopsHoldingPort_ == 1 && portHeldChanged)
        portHeldChanged(true);
}

void WindowServices::LoopReleasedPort()
{
    if (loopsHoldingPort_ > 0 && --loopsHoldingPort_ == 0 && portHeldChanged)
        portHeldChanged(false);
}

} // namespace console
