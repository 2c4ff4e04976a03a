#pragma once
#include <string>
#include <vector>

namespace vr52lq {

// Single-byte text files (Windows-1252 bytes, kept as they are).

bool FileExists(const std::string& path);

// Lines of the file; a line ends at CR LF, a lone CR or a lone LF. A last line
// without an ending still counts. Throws FileError when it cannot be read.
std::vector<std::string> ReadTextLines(const std::string& path);

// Writes every line followed by CR LF, whole or not at all: a temporary file
// beside `path`, flushed to disk, then renamed over it. Throws FileError.
void WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

} // namespace vr52lq
