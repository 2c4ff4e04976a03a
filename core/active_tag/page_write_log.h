#pragma once
#include <optional>
#include <string>
#include <vector>

#include "text/win1252.h"

// The page-write test's log file (TAG_ATIVO.TXT) as the window's "Iniciar
// Teste" and the tool's page-test both keep it: one line per step, then the
// totals, the whole file rewritten after each.
namespace vr52lq {

class PageWriteLog {
public:
    // `lines` (Windows-1252) are the log in memory; they outlive a failed save.
    explicit PageWriteLog(std::vector<Win1252Text>& lines) : lines_(lines) {}

    // Empties the log and picks its file (PageWriteTestLogPath). Returns the line
    // that tells where it goes: "Log do teste: <path>" (UTF-8).
    std::string Begin();

    // Appends a UTF-8 line as the file keeps it.
    void Add(const std::string& utf8);

    // Writes the file whole. A file that cannot be written does not stop the
    // test: the first failure returns the text to tell (UTF-8), later ones
    // nothing.
    std::optional<std::string> Save();

private:
    std::vector<Win1252Text>& lines_;
    std::string path_;
    bool failureTold_ = false;
};

} // namespace vr52lq
