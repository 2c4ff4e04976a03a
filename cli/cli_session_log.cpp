#include "cli_session_log.h"

#include <memory>

#include "cli_command.h"
#include "files/session_log.h"
#include "host/environment.h"
#include "text/win1252.h"

namespace vr52lq::cli {
namespace {
std::unique_ptr<SessionLog> sessionLog;
bool sayingFailure = false; // the failure's own line is not logged again
} // namespace

void StartSessionLog(const std::string& namedFile)
{
    if (!namedFile.empty()) {
        sessionLog = std::make_unique<SessionLog>(SessionLog::NamedFile{namedFile});
        return;
    }
    if (const std::string folder = platform::EnvironmentValue(kLogFolderVariable); !folder.empty())
        sessionLog = std::make_unique<SessionLog>(folder);
}

void LogPrinted(const std::string& utf8)
{
    if (!sessionLog || sayingFailure)
        return;
    const auto failure =
        sessionLog->Add("COM" + std::to_string(SelectedPort()), Utf8ToWin1252OrQuestionMarks(utf8));
    if (!failure)
        return;
    sayingFailure = true;
    PrintError("vr52lq-cli: " + *failure + "; a operação continua sem o log."); // UTF-8, as the core says it
    sayingFailure = false;
}

} // namespace vr52lq::cli
