#pragma once
#include <optional>
#include <string>
#include <vector>

#include "text/win1252.h"

// The log file of the active-tag page-write test, TAG_ATIVO.TXT: one line per
// step, then the totals, rewritten whole after every step so that a test cut
// short by a crash or a pulled cable still leaves its steps on disk.
namespace vr52lq {

// $VR52LQ_TAG_LOG when set and not empty; else C:\TAG_ATIVO.TXT on Windows when
// the root of C: takes a new file; else TAG_ATIVO.TXT in the user's home (or
// profile) folder; else (none known) in the working folder. Callers show the
// path, so the user learns where the log went.
std::string PageWriteTestLogPath();

// Writes `lines` with CR LF endings, whole or not at all. Returns the reason
// (UTF-8, naming the file) when it could not be written.
std::optional<std::string> SavePageWriteTestLog(const std::string& path, const std::vector<Win1252Text>& lines);

// A UTF-8 line as the log file keeps it. Every text the test logs has a
// Windows-1252 form.
Win1252Text PageWriteTestLogText(const std::string& utf8);

} // namespace vr52lq
