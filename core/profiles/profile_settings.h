#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "formats/reader_profile.h"

// The reader's settings as a profile operation moves them: each with the
// reader command that writes it, the one that reads it (where there is one)
// and the lines it shows. The protocol and "Enviar o tempo todo" are one
// reader parameter shown as two lines; a profile may give only one of them.
namespace vr52lq::profile_settings {

struct Shown {
    const char* name; // profile_text name, nullptr for an unused place
    // The setting's value as the lines show it, or nothing when absent.
    std::optional<std::string> (*value)(const ProfileSettings& settings);
};

struct ReaderSetting {
    Shown shown[2];
    bool (*present)(const ProfileSettings& settings); // the profile gives the whole setting or part of it
    bool (*read)(ProfileSettings& into, uint8_t& err); // nullptr: the reader cannot tell it
    bool (*write)(const ProfileSettings& from, uint8_t& err);
    bool afterList; // written after the list (the head address: the reader stops answering the old one)
    // For a setting shown as two values the reader keeps together: fills in
    // the value `into` lacks from what the reader holds. nullptr for the others.
    void (*keep)(ProfileSettings& into, const ProfileSettings& reader);
};

// True when the profile gives every value the setting shows.
bool Whole(const ReaderSetting& setting, const ProfileSettings& settings);

// In the order the lines show them.
std::span<const ReaderSetting> ReaderSettings();

} // namespace vr52lq::profile_settings
