// One line of a tag list file into a record and a record into a line,
// against the positions the file format gives them.
#include <algorithm>
#include <string>

#include "formats/tag_list_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const vr52lq::TagRecord record = vr52lq::RecordFromLine(line);
    auto part = [&](std::size_t start, std::size_t count) {
        return start < line.size() ? line.substr(start, count) : std::string();
    };
    for (std::size_t i = 0; i < 3; ++i)
        FUZZ_CHECK(record[i] == (reference::Hex(part(2 * i, 2)) & 0xFF));
    std::string description = part(7, 13);
    description.resize(13, ' ');
    FUZZ_CHECK(std::equal(description.begin(), description.end(), record.begin() + 3,
                          [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));

    // Any 16 bytes make a 20-character line that reads back as the same record.
    vr52lq::TagRecord raw{};
    std::copy_n(data, std::min<std::size_t>(size, raw.size()), raw.begin());
    const std::string written = vr52lq::LineFromRecord(raw);
    FUZZ_CHECK(written.size() == 20 && written[6] == '*');
    FUZZ_CHECK(vr52lq::RecordFromLine(written) == raw);

    const auto [tag, rest] = vr52lq::GridLoadRow(line);
    FUZZ_CHECK(tag == part(0, 6) && rest == part(7, std::string::npos));
    return 0;
}
