#pragma once
#include <QString>

#include <cstdint>
#include <functional>

class QPlainTextEdit;

// The window's session log ("Gravar log da sessão" on "Configurações"):
// every line a memo shows and every frame the monitor sees goes, with the
// time to the millisecond and the port, to the day's file in the chosen
// folder (vr52lq-AAAA-MM-DD.log), handed to the system line by line. One for
// the process, as the memos' WindowServices::AddLine is one.
namespace console::window_log {

// Logs to `folder` (made when missing) from now on, the port read from
// `portNumber` at each line. `said` hears the log's state: the reason the
// first time a line cannot be written, an empty text once lines are written
// again.
void Start(const QString& folder, const int32_t* portNumber, std::function<void(const QString& failure)> said);
void Stop();
bool On();

// Logs `text` (nothing when the log is off). A failure is also said once in
// `memo`, the memo that showed the line, where the technician is looking.
void Line(const QString& text, QPlainTextEdit* memo = nullptr);

// The folder the log takes when none was chosen: "logs" in the user's data
// folder for the program.
QString DefaultFolder();

} // namespace console::window_log
