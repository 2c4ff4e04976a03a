#pragma once
#include <cstdint>
#include <string>
#include <vector>

// serial-number with the production record around the write: the number is
// reserved before anything is sent and the outcome kept afterwards.
namespace vr52lq::cli {

struct SerialWriteArgs {
    std::string week;   // as typed
    int year = 0;
    std::string number; // as typed
    int32_t serial = 0;
    bool allowRepeat = false;
    std::string station; // empty: the settings' station
};

// With the port open. Prints what "Gravar" logs; returns kOk for a verified
// write, kUsage when the record refuses the number (nothing sent), kFailed
// otherwise.
int WriteSerialNumberWithRecord(const SerialWriteArgs& args);

// release-serial N --reason TEXT: frees a number the record keeps taken
// without a written tag. kOk when released, kUsage when there was nothing to
// release (or the number is in a tag), kFailed when the record failed.
int ReleaseSerial(const std::vector<std::string>& args);
extern const char* const kReleaseSerialUsage;

// settle-serial N (cli_settle_serial.cpp): reads the tag's factory ID and
// settles a number whose outcome is unknown. kOk when settled (either way),
// kUsage when the number is not unknown (the port is not opened), kNoPort,
// kFailed when nothing changed (no tag answered, another tag, the record).
int SettleSerial(const std::vector<std::string>& args);
int CheckSettleSerial(const std::vector<std::string>& args);
extern const char* const kSettleSerialUsage;

// record-init (cli_record_init.cpp).
int RecordInit(const std::vector<std::string>& args);
extern const char* const kRecordInitUsage;

// Said by every record command of a build without the record.
inline constexpr const char* kRecordUnavailable =
    "Registro de produção indisponível nesta versão (compilada sem SQLite).";

} // namespace vr52lq::cli
