#pragma once
#include <string>

// --log ARQUIVO, or VR52LQ_LOG_DIR: every line the tool prints (stdout and
// stderr, the trace's lines too) also goes, stamped to the millisecond with
// the port, into the session's log, as the window keeps it. A log that cannot
// be written is said once on stderr; the operation goes on regardless.
namespace vr52lq::cli {

constexpr const char* kLogFolderVariable = "VR52LQ_LOG_DIR";

// `namedFile` (--log) is appended to as named; without it, the day's file in
// the folder VR52LQ_LOG_DIR names, when it is set; else no log.
void StartSessionLog(const std::string& namedFile);
// Called by PrintLine and PrintError with what they print (UTF-8).
void LogPrinted(const std::string& utf8);

} // namespace vr52lq::cli
