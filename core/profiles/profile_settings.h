#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "files/reader_profile.h"

// The reader's settings as a profile operation moves them: each with the
// reader command that writes it, the one that reads it (where there is one)
// and the lines it shows. The protocol and "Enviar o tempo todo" are one
// reader parameter shown as two lines.
namespace vr52lq::profile_settings {

struct Shown {
    const char* name; // profile_text name, nullptr for an unused place
    // The setting's value as the lines show it, or nothing when absent.
    std::optional<std::string> (*value)(const ProfileSettings& settings);
};

struct ReaderSetting {
    Shown shown[2];
    bool (*present)(const ProfileSettings& settings);
    bool (*read)(ProfileSettings& into, uint8_t& err); // nullptr: the reader cannot tell it
    bool (*write)(const ProfileSettings& from, uint8_t& err);
    bool afterList; // written after the list (the head address: the reader stops answering the old one)
};

// In the order the lines show them.
std::span<const ReaderSetting> ReaderSettings();

} // namespace vr52lq::profile_settings
