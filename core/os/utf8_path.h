#pragma once
#include <filesystem>
#include <string>

// Paths are UTF-8 on every platform, but std::filesystem reads a narrow string
// in the system's code page on Windows, where a name with accents would then
// name another file or none. Every path handed to std::filesystem goes through
// these two.
namespace vr52lq::platform {

inline std::filesystem::path PathFromUtf8(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

} // namespace vr52lq::platform
