#include "record_entry.h"

#include <array>

namespace vr52lq::record {
namespace {
struct StateName {
    RecordState state;
    const char* code;
    const char* text;
};

constexpr std::array<StateName, 5> kStates{{
    {RecordState::Reserved, "reserved", "reservado"},
    {RecordState::Written, "written", "gravado"},
    {RecordState::Unverified, "unverified", "gravado sem conferência"},
    {RecordState::Failed, "failed", "falhou"},
    {RecordState::Abandoned, "abandoned", "reserva abandonada"},
}};

const StateName& nameOf(RecordState state)
{
    for (const auto& name : kStates)
        if (name.state == state)
            return name;
    return kStates[0];
}
} // namespace

const char* StateCode(RecordState state) { return nameOf(state).code; }
const char* StateText(RecordState state) { return nameOf(state).text; }

RecordState StateFromCode(std::string_view code)
{
    for (const auto& name : kStates)
        if (code == name.code)
            return name.state;
    return RecordState::Reserved;
}

std::vector<std::string> RecordFieldNames()
{
    return {"Data e hora",   "Data e hora (UTC)", "Estação", "Semana",    "Ano",      "Número",
            "Número de série", "ID gravado",     "ID lido", "Resultado", "Situação", "Repetição"};
}

std::vector<std::string> RecordFields(const RecordEntry& entry)
{
    return {entry.localTime,
            entry.utcTime,
            entry.station,
            entry.week,
            std::to_string(entry.year),
            entry.number,
            std::to_string(entry.serial),
            entry.written,
            entry.readBack,
            entry.outcome,
            StateText(entry.state),
            entry.repeat ? "sim" : "não"};
}

std::string AlreadyWrittenText(const RecordEntry& earlier)
{
    return "Número de série " + std::to_string(earlier.serial) + " já gravado em " + earlier.localTime + " (" +
           earlier.station + ").";
}

std::string BusyText(const RecordEntry& reservation)
{
    return "Número de série " + std::to_string(reservation.serial) + " reservado por " + reservation.station +
           " desde " + reservation.localTime + ": gravação em andamento.";
}

} // namespace vr52lq::record
