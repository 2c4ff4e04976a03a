#pragma once
#include <stdexcept>
#include <string>

namespace vr52lq {

// A file that could not be read or written; the message names the file and
// says why in plain words.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vr52lq
