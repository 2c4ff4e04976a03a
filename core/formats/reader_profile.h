#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/tag_list_file.h"

// A reader's whole configuration as the technician keeps it between readers:
// the settings it holds, its tag list, and where it was taken from. What is
// kept in a reader profile file (reader_profile_file.h).
namespace vr52lq {

// The settings a profile may carry; one left out is neither written nor
// compared. The protocol and "Enviar o tempo todo" are one reader parameter
// (6): a profile may give one of them, and the other is kept as the reader
// holds it.
struct ProfileSettings {
    std::optional<uint8_t> headAddress;  // 0x80..0x83
    std::optional<int> protocol;         // 0 "Padrão", 1 "VR52LQ", 2 "VR52LQ com confirmação"
    std::optional<bool> sendAlways;      // "Enviar o tempo todo"
    std::optional<uint8_t> facilityCode; // any byte
    std::optional<int32_t> readTimeoutS; // 0..255 s
    std::optional<int32_t> supplyDelayMs; // 0..2000 ms, a multiple of 100
    // The reader has no command that reads it back: it comes from the
    // technician, never from the reader. 250..63750 ms, a multiple of 250.
    std::optional<int32_t> relayTimeMs;

    bool operator==(const ProfileSettings&) const = default;
};

struct ProfileList {
    int32_t address = 0; // where the list starts in the reader's memory
    std::vector<TagRecord> records;

    bool operator==(const ProfileList&) const = default;
};

// A line of the file this program does not know, kept as it was (its bytes,
// Windows-1252) so that writing the profile again loses nothing.
struct ProfileUnknownEntry {
    std::string section; // without the brackets
    std::string key;
    std::string value;
    int line = 0;        // where it was read (from 1); 0 when not read from a file

    bool operator==(const ProfileUnknownEntry&) const = default;
};

struct ReaderProfile {
    // Where and when it was saved (UTF-8); told, never applied. The reader's
    // serial number belongs to one unit and is never written to another.
    std::string savedAt;      // "2026-12-16 09:12:40 -0300"
    std::string port;         // "COM 1 (/dev/ttyUSB0)"
    std::string serialNumber; // decimal, as the reader gave it
    ProfileSettings settings;
    std::optional<ProfileList> list; // none: the profile leaves the reader's list alone
    std::vector<ProfileUnknownEntry> unknown;

    bool operator==(const ReaderProfile&) const = default;
};

} // namespace vr52lq
