#pragma once
#include <cstdint>
#include <string>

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

// Said by every record command of a build without the record.
inline constexpr const char* kRecordUnavailable =
    "Registro de produção indisponível nesta versão (compilada sem SQLite).";

} // namespace vr52lq::cli
