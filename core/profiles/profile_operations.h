#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "formats/reader_profile.h"
#include "profiles/profile_report.h"

// A reader's whole configuration saved to a profile, applied to another
// reader, and compared with a reader, on the open port with the reader
// commands that exist. The window and the command-line tool both run these
// and show their ProfileResult.
//
// Order on the reader: protocol, facility code, read timeout, supply delay,
// relay time, the list, and the head address last: once it changes, the
// reader no longer answers the head the technician chose, while the head
// address commands themselves go to the generic address.
namespace vr52lq {

struct ProfileRun {
    bool withList = true; // false: the list is neither read, written nor compared
    bool verify = true;   // apply: read everything back (the head too) and compare
    // Asked before every setting and every list block; true stops the
    // operation there (ProfileResult::cancelled). The list's progress goes
    // where SetListProgress sends it.
    std::function<bool()> stopAsked = {};
};

// Reads every readable setting (and the list) into a profile and writes it to
// `path`, whole. `portNumber` is recorded as where it came from; the relay
// time, which the reader cannot tell, is recorded when given (validated by
// the caller with RelayTimeMsRefusal). Saved over an earlier profile, the
// keys it held that this program does not know are kept. Nothing is written
// when a read fails.
// Throws FileError before anything is sent when `path` cannot take the file,
// and when writing it fails.
ProfileResult SaveReaderProfile(const std::string& path, int32_t portNumber, std::optional<int32_t> relayTimeMs,
                                const ProfileRun& run, uint8_t& err);

// Writes every setting of the profile, uploads its list, then (run.verify)
// reads everything back. The first failure stops it; the lines say what was
// written and what was not.
ProfileResult ApplyReaderProfile(const ReaderProfile& profile, const ProfileRun& run, uint8_t& err);

// Reads the reader and says, setting by setting and record by record, where
// it differs from the profile. `done` with `differs` false: they match.
ProfileResult CompareReaderProfile(const ReaderProfile& profile, const ProfileRun& run, uint8_t& err);

// "2026-12-16 09:12:40 -0300": the local time with its offset from UTC.
std::string LocalTimeStampText(std::time_t when);

} // namespace vr52lq
