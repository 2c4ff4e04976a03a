// The production record around the "Número de Série" tab: "Gravar" reserves
// its number before anything is sent and keeps what the write reported.
#include "serial_number_record.h"

#include <QString>

#include "production_record.h"
#include "record_aside.h"
#include "record_error.h"
#include "record_list_dialog.h"
#include "recorded_serial_write.h"
#include "settled_by_read_back.h"
#include "text/messages.h"
#include "text_edge.h"
#include "ui_hooks.h"
#include "window_services.h"

namespace record = vr52lq::record;

namespace {
QString repeatQuestion(const record::RecordEntry& earlier)
{
    return QString::fromStdString(record::AlreadyWrittenText(earlier) + " Gravar mesmo assim?");
}

// What "Sim" does, said before it is done.
QString newRecordQuestion(const vr52lq::record::UnknownRecord& unknown);

// The record's texts are UTF-8 but may quote a path or a server's words.
QString recordText(const std::string& text)
{
    return console::MessageText(text.c_str());
}

QString newRecordQuestion(const vr52lq::record::UnknownRecord& unknown)
{
    return recordText(unknown.Situation() +
                      "\n\nNumerar por este registro daqui em diante (começando um registro novo, se ele não "
                      "existe)? Os números já gravados em tags pelo registro anterior não estão nele e podem ser "
                      "dados de novo.");
}
} // namespace

SerialNumberRecord::SerialNumberRecord(console::WindowServices& window) : window_(window) {}

SerialNumberRecord::~SerialNumberRecord() = default;

const char* SerialNumberRecord::UnavailableText()
{
    return nullptr;
}

void SerialNumberRecord::Write(const TypedSerial& typed, const TagWrite& write)
{
    if (const auto unknown = writeInRecord(typed, write)) {
        // Nothing was sent: a person decides whether this station numbers
        // through the record found; then the same "Gravar" goes on.
        if (!ui_hooks::askQuestion(newRecordQuestion(*unknown)))
            return;
        try {
            if (!StartRecordAside(window_))
                return;
            if (const auto again = writeInRecord(typed, write))
                window_.ShowMessage(recordText(again->what()));
        } catch (const record::RecordError& e) {
            window_.ShowMessage(recordText(std::string(e.what()) + " Nada foi enviado ao tag."));
        }
    }
}

std::optional<record::UnknownRecord> SerialNumberRecord::writeInRecord(const TypedSerial& typed, const TagWrite& write)
{
    bool sent = false;
    try {
        const auto productionRecord = OpenRecordAside(window_);
        if (!productionRecord)
            return std::nullopt;
        const record::RecordedWrite done = record::WriteWithRecord(
            *productionRecord, {typed.week, typed.year, typed.number, typed.serial},
            {.allowRepeat = [](const record::RecordEntry& earlier) { return ui_hooks::askQuestion(repeatQuestion(earlier)); },
             .write = [&](const record::Reservation&) {
                 sent = true;
                 return write();
             },
             .nothingSentReason = vr52lq::msg::kOpenFailPortaSerial,
             .recordCall = [this](const std::function<void()>& call) { RecordCallAside(window_, call); }});
        tellOutcome(done, typed.serial);
    } catch (const record::UnknownRecord& e) {
        if (!sent)
            return e;
        window_.ShowMessage(recordText(e.what()));
    } catch (const record::RecordError& e) {
        // After the write the tag's lines are in the log; before it, the
        // technician must know that the tag was not touched.
        window_.ShowMessage(recordText(std::string(e.what()) + (sent ? "" : " Nada foi enviado ao tag.")));
    }
    return std::nullopt;
}

// A repeat the technician declined needs no box: the answer was his.
void SerialNumberRecord::tellOutcome(const record::RecordedWrite& done, int32_t serial)
{
    if (done.reservation.kind == record::Reservation::Kind::Busy)
        window_.ShowMessage(recordText(record::BusyText(*done.reservation.holder)));
    if (!done.finished)
        return;
    lost_ = done.finished->state == record::RecordState::Unknown ? std::optional<int32_t>(serial) : std::nullopt;
    if (done.finished->conflict)
        window_.ShowMessage(recordText(*done.finished->conflict));
    else if (done.finished->state == record::RecordState::Unknown)
        window_.ShowMessage(recordText(record::UnknownOutcomeText(serial)));
}

std::optional<std::string> SerialNumberRecord::NextFree(const std::string& week, int year)
{
    try {
        std::optional<std::string> next;
        WithRecordAside(window_, [&](record::ProductionRecord& productionRecord) {
            next = productionRecord.NextFreeNumber(week, year);
        });
        return next;
    } catch (const record::RecordError& e) {
        window_.ShowMessage(recordText(e.what()));
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> SerialNumberRecord::Settle(int32_t serial, std::optional<int64_t> id,
                                                                   const TagRead& read)
{
    try {
        const auto productionRecord = OpenRecordAside(window_);
        if (!productionRecord)
            return std::nullopt;
        const record::SettledOutcome outcome = record::SettleByReadBack(
            *productionRecord, serial, id,
            {.read = [&](const record::RecordEntry&) { return read(); },
             .recordCall = [this](const std::function<void()>& call) { RecordCallAside(window_, call); }});
        if (outcome.result.kind != record::SettleResult::Kind::NoAnswer &&
            outcome.result.kind != record::SettleResult::Kind::OtherTag && lost_ == serial)
            lost_.reset(); // no longer unknown, whoever settled it
        return record::SettleLines(serial, outcome);
    } catch (const record::RecordError& e) {
        window_.ShowMessage(recordText(std::string(e.what()) + " Nada mudou no registro."));
        return std::nullopt;
    }
}

void SerialNumberRecord::ShowList(QWidget* parent, const SettleRow& settle)
{
    if (!list_)
        list_ = new RecordListDialog(parent, window_, settle);
    auto* dialog = static_cast<RecordListDialog*>(list_.data());
    if (!dialog->Refresh())
        return;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
