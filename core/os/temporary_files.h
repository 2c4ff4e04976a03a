#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The temporary files a whole-file write makes beside its target, named
// ".vr52lq-PPPPPPPP-NNNNNNNN.tmp": the writing process's number and a count,
// in hexadecimal. Always 29 characters, whatever the target is called, so a
// target whose name is near the file system's limit can be written too, and
// the folder check (ProbeFolderWritable) tries a name as long as the real one.
namespace vr52lq::platform {

std::string TemporaryFileName(uint32_t process, uint32_t count);

// The process number a name of that form carries; nullopt for any other name.
std::optional<uint32_t> TemporaryFileProcess(std::string_view name);

// Removes from `folder` the temporary files of this naming that a process
// left when it was killed between creating one and moving it over its target:
// those whose process `gone` says has ended, untouched for a minute (a folder
// shared with another machine may hold a write under way there). Other
// programs' files stay. Each folder is looked at once a run.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::function<bool(uint32_t)>& gone);

} // namespace vr52lq::platform
