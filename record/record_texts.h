#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What the record takes in the texts people give it: a station's name goes
// into every record and into the server's connection, and a reason into the
// release; a line break in either would split a row of the listing.
namespace vr52lq::record {

inline constexpr std::size_t kStationNameMaxCharacters = 64;

// True when the UTF-8 text holds a control character (a line break, a tab,
// an escape, DEL, or one of U+0080 to U+009F).
bool HasControlCharacter(std::string_view utf8);

// Why `station` cannot name a station (too long, a control character), or
// nullopt when it can.
std::optional<std::string> StationNameProblem(std::string_view station);

} // namespace vr52lq::record
