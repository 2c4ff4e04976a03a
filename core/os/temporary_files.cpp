/*
 * Builds and recognises temporary file names, and sweeps a folder for leftovers that carry such a
 * name. The sweep reads the process number back with the same layout constants the builder uses,
 * so a change of layout reaches both. A file is deleted only after it passes the name, regular
 * file, age and `gone` tests, in that order. A mutex-guarded set, kept until the program ends,
 * remembers the folders already swept.
 */
#include "os/temporary_files.h"

#include "os/utf8_path.h"

#include <chrono>
#include <mutex>
#include <set>
#include <system_error>

namespace vr52lq::platform {
namespace {
constexpr std::string_view kPrefix = ".vr52lq-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kDigits = 8;
// 8 + 8 + 1 + 8 + 4 = 29 characters.
constexpr std::size_t kNameLength = kPrefix.size() + kDigits + 1 + kDigits + kSuffix.size();
constexpr auto kUntouchedFor = std::chrono::minutes(1);

std::string hex8(uint32_t value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(kDigits, '0');
    // Fills from the last digit backwards, four bits at a time: 0x1F gives "0000001f".
    for (std::size_t i = kDigits; i-- > 0; value >>= 4)
        text[i] = kHex[value & 0xF];
    return text;
}

std::optional<uint32_t> parseHex8(std::string_view text)
{
    uint32_t value = 0;
    for (char c : text) {
        // Capital digits are refused, since hex8 writes only small ones.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

bool untouchedForAWhile(const std::filesystem::path& file)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    return !error && std::filesystem::file_time_type::clock::now() - written > kUntouchedFor;
}

// Marks `folder` as looked at; false when it already was in this run.
bool firstLookAt(const std::filesystem::path& folder)
{
    static std::mutex mutex;
    static std::set<std::filesystem::path> seen;
    const std::lock_guard lock(mutex);
    return seen.insert(folder).second;
}
} // namespace

std::string TemporaryFileName(uint32_t process, uint32_t count)
{
    return std::string(kPrefix) + hex8(process) + "-" + hex8(count) + std::string(kSuffix);
}

std::optional<uint32_t> TemporaryFileProcess(std::string_view name)
{
    // The length test comes first, so that the index 16 of the middle dash is in range.
    if (name.size() != kNameLength || !name.starts_with(kPrefix) || !name.ends_with(kSuffix) ||
        name[kPrefix.size() + kDigits] != '-')
        return std::nullopt;
    const auto count = parseHex8(name.substr(kPrefix.size() + kDigits + 1, kDigits));
    const auto process = parseHex8(name.substr(kPrefix.size(), kDigits));
    // A malformed count voids the name even when the process half is readable.
    return count ? process : std::nullopt;
}

void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::function<bool(uint32_t)>& gone)
{
    // The folder is marked before it is opened, so a look that fails is not repeated.
    if (!firstLookAt(folder))
        return;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto process = TemporaryFileProcess(Utf8FromPath(it->path().filename()));
        if (process && it->is_regular_file(error) && untouchedForAWhile(it->path()) && gone(*process))
            std::filesystem::remove(it->path(), error);
        // The clearing comes before `increment`, whose own failure still ends the loop.
        error.clear(); // one file that cannot be looked at does not end the look
    }
}

} // namespace vr52lq::platform
