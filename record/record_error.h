#pragma once
#include <stdexcept>
#include <string>

namespace vr52lq::record {

// The production record could not be opened, read or written. The message is
// Portuguese and says which record and why, ready for the technician.
class RecordError : public std::runtime_error {
public:
    explicit RecordError(const std::string& message) : std::runtime_error(message) {}
};

// The database's unique key on the serial number refused a row: another
// reservation or success holds that number.
class UniqueViolation : public RecordError {
public:
    using RecordError::RecordError;
};

// The server did not answer within the station's own limit: the statement
// was cancelled and the connection closed (Reconnect() opens another).
class ServerSilent : public RecordError {
public:
    using RecordError::RecordError;
};

// The record found is not the one this station numbers against (a new one,
// or another), or that one is gone: nothing may be sent until a person starts
// a record on purpose (RecordStart::New).
class UnknownRecord : public RecordError {
public:
    // `situation`: which record was found and which one the station used;
    // `wayOn`: what the technician at the tool may do about it.
    UnknownRecord(const std::string& situation, const std::string& wayOn)
        : RecordError(situation + " " + wayOn), situation_(situation)
    {
    }
    const std::string& Situation() const { return situation_; }

private:
    std::string situation_;
};

} // namespace vr52lq::record
