#pragma once
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "numbering/serial_numbering.h"

namespace vr52lq::record {
struct RecordedWrite;
class UnknownRecord;
}
#include <vector>

class QDialog;
class QWidget;

namespace console {
class WindowServices;
}

// One serial number as the technician typed it; week and number are
// Windows-1252, as the edits give them.
struct TypedSerial {
    std::string week;
    int year = 0;
    std::string number;
    int32_t serial = 0;
};

// The tab's side of the production record: every "Gravar" is kept in it, a
// number written before is only written again when the technician says so,
// and "Próximo livre" and "Registro" read it. The record is opened for each
// use, so a server that comes back is used again at the next click. A build
// without the record writes unrecorded (serial_number_record_unavailable.cpp).
class SerialNumberRecord {
public:
    explicit SerialNumberRecord(console::WindowServices& window);
    ~SerialNumberRecord();
    SerialNumberRecord(const SerialNumberRecord&) = delete;
    SerialNumberRecord& operator=(const SerialNumberRecord&) = delete;

    // Why this build keeps no record (UTF-8), or nullptr when it does.
    static const char* UnavailableText();

    // Writes the tag with `write` (which opens the port itself and returns
    // nullopt when it could not) inside the record. When the record cannot
    // be opened, or refuses the number, a message box says why and nothing
    // is sent.
    using TagWrite = std::function<std::optional<vr52lq::SerialWriteReport>()>;
    void Write(const TypedSerial& typed, const TagWrite& write);

    // The running number after the highest one taken in this week and year
    // (week as typed); nullopt after a message box when the record failed.
    std::optional<std::string> NextFree(const std::string& week, int year);

    // The number of the last write whose outcome was lost ("resultado
    // desconhecido"), while nothing settled it.
    std::optional<int32_t> LostSerial() const { return lost_; }

    // "Conferir no tag": settles `serial` (the record `id` only, from the
    // list) by what `read` reads back from its tag (it opens the port itself
    // and returns nullopt when it could not). Returns the lines to log after
    // the read's own, or nullopt after a message box when the record failed.
    using TagRead = std::function<std::optional<vr52lq::SerialReadReport>()>;
    std::optional<std::vector<std::string>> Settle(int32_t serial, std::optional<int64_t> id, const TagRead& read);

    // Opens the list of the latest records over `parent`, or brings it up;
    // its "Conferir no tag" runs `settle` on the chosen row.
    using SettleRow = std::function<void(int32_t serial, int64_t id)>;
    void ShowList(QWidget* parent, const SettleRow& settle);

private:
    // One "Gravar" in the record; the refusal when the record found is not
    // this station's, for the question that follows (nothing was sent then).
    std::optional<vr52lq::record::UnknownRecord> writeInRecord(const TypedSerial& typed, const TagWrite& write);

    // The boxes after a write: a number another station is writing, a
    // conflict with a released reservation, an outcome nobody knows.
    void tellOutcome(const vr52lq::record::RecordedWrite& done, int32_t serial);

    console::WindowServices& window_;
    QPointer<QDialog> list_;
    std::optional<int32_t> lost_;
};
