/*
 * Holds the one session log of the process and passes the window's lines to it. Start sets up the
 * shared state, Stop empties it, and Line returns at once when no log is set. A write failure goes
 * back out to the memo and to the listener, and a later line clears it.
 */
#include "session_log_sink.h"

#include <QDir>
#include <QStandardPaths>

#include <memory>
#include <optional>
#include <string>

#include "files/session_log.h"
#include "text_edge.h"
#include "window_services.h"

namespace console::window_log {
namespace {
struct Sink {
    std::unique_ptr<vr52lq::SessionLog> log;
    // Not owned: the number is read again at each line, so it must outlive the log.
    const int32_t* portNumber = nullptr;
    std::function<void(const QString&)> said;
    bool failing = false;
    bool saying = false; // the failure's own line in a memo is not logged again
};

Sink& sink()
{
    static Sink theSink;
    return theSink;
}

void sayFailure(Sink& s, const QString& failure, QPlainTextEdit* memo)
{
    s.failing = true;
    // AddLine logs what it shows and so calls Line again; this flag makes that inner call return
    // instead of failing and reporting once more.
    s.saying = true;
    if (memo)
        WindowServices::AddLine(memo, failure);
    if (s.said)
        s.said(failure);
    s.saying = false;
}
} // namespace

void Start(const QString& folder, const int32_t* portNumber, std::function<void(const QString&)> said)
{
    Sink& s = sink();
    // A folder that cannot be made is said at the first line, with the reason.
    QDir().mkpath(folder);
    s.log = std::make_unique<vr52lq::SessionLog>(folder.toStdString());
    s.portNumber = portNumber;
    s.said = std::move(said);
    s.failing = false;
}

void Stop()
{
    sink() = Sink{};
}

bool On()
{
    return sink().log != nullptr;
}

void Line(const QString& text, QPlainTextEdit* memo)
{
    Sink& s = sink();
    if (!s.log || s.saying)
        return;
    // A port number of 3 gives "COM3"; with no pointer the line goes under "COM1".
    const std::string port = "COM" + std::to_string(s.portNumber ? *s.portNumber : 1);
    // No failure returned is not yet success: Failing() is asked as well before the listener is
    // told that lines are written again.
    const std::optional<std::string> failure = s.log->Add(port, ToWin1252Replacing(text));
    if (failure) {
        sayFailure(s, MessageText(failure->c_str()), memo);
    } else if (s.failing && !s.log->Failing()) {
        s.failing = false;
        if (s.said)
            s.said(QString());
    }
}

QString DefaultFolder()
{
    // Beside the production record: ~/.local/share/vr52lq, %LOCALAPPDATA%\vr52lq.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data.isEmpty() ? QDir::homePath() : data).filePath(QStringLiteral("vr52lq/logs"));
}

} // namespace console::window_log
