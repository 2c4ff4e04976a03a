/*
 * Maps record states to their stored codes and shown words through one table, and turns an entry
 * into list fields and messages for the technician. Two predicates tell which outcomes keep a
 * number taken and which states a person may release. Nothing here touches the database or keeps
 * anything between calls.
 */
#include "record_entry.h"

#include <array>

namespace vr52lq::record {
namespace {
struct StateName {
    RecordState state;
    const char* code;
    const char* text;
};

// Database rows hold these codes: after changing one, StateFromCode() would read older rows as
// Unknown. A new state needs a row here and a larger array size.
constexpr std::array<StateName, 8> kStates{{
    {RecordState::Reserved, "reserved", "reservado"},
    {RecordState::Writing, "writing", "gravando"},
    {RecordState::Written, "written", "gravado"},
    {RecordState::Unverified, "unverified", "gravado sem conferência"},
    {RecordState::Unknown, "unknown", "resultado desconhecido"},
    {RecordState::Failed, "failed", "falhou"},
    {RecordState::Abandoned, "abandoned", "reserva abandonada"},
    {RecordState::Released, "released", "reserva liberada"},
}};

const StateName& nameOf(RecordState state)
{
    for (const auto& name : kStates)
        if (name.state == state)
            return name;
    // Reached only by a state with no row in the table, which would then pass as "reserved".
    return kStates[0];
}

std::string situation(const RecordEntry& entry)
{
    const std::string text = StateText(entry.state);
    // A conflict keeps its state visible: Written gives "conflito: gravado".
    return entry.conflict ? "conflito: " + text : text;
}

std::string release(const RecordEntry& entry)
{
    // The name alone decides: without it, a time or reason is not shown.
    if (entry.releasedBy.empty())
        return {};
    return "por " + entry.releasedBy + " em " + entry.releasedTime + " UTC: " + entry.releaseReason;
}
} // namespace

const char* StateCode(RecordState state) { return nameOf(state).code; }
const char* StateText(RecordState state) { return nameOf(state).text; }

RecordState StateFromCode(std::string_view code)
{
    for (const auto& name : kStates)
        if (code == name.code)
            return name.state;
    // A state this version does not know keeps its number, whatever it is.
    return RecordState::Unknown;
}

// Reserved and Writing give false although their reservation also occupies the number; this covers
// finished or unknown outcomes.
bool HoldsNumber(RecordState state)
{
    return state == RecordState::Written || state == RecordState::Unverified || state == RecordState::Unknown;
}

// Unknown is the one state true both here and in HoldsNumber().
bool Releasable(RecordState state)
{
    return state == RecordState::Reserved || state == RecordState::Writing || state == RecordState::Unknown;
}

std::vector<std::string> RecordFieldNames()
{
    // Titles match RecordFields() by position alone, 14 in each, so a column must be added or
    // moved in both.
    return {"Data e hora",   "Data e hora (UTC)", "Estação", "Semana",    "Ano",      "Número",
            "Número de série", "ID gravado",     "ID lido", "Resultado", "Situação", "Repetição",
            "Data e hora no servidor (UTC)", "Liberação"};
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
            situation(entry),
            entry.repeat ? "sim" : "não",
            entry.serverTime,
            release(entry)};
}

std::string AlreadyWrittenText(const RecordEntry& earlier)
{
    // Every other state reads as already written; Reserve() returns Reserved and Writing holders
    // as Busy instead.
    if (earlier.state == RecordState::Unknown)
        return "Número de série " + std::to_string(earlier.serial) + " com resultado desconhecido desde " +
               earlier.localTime + " (" + earlier.station + "): o tag pode tê-lo gravado.";
    return "Número de série " + std::to_string(earlier.serial) + " já gravado em " + earlier.localTime + " (" +
           earlier.station + ").";
}

std::string BusyText(const RecordEntry& reservation)
{
    return "Número de série " + std::to_string(reservation.serial) + " reservado por " + reservation.station +
           " desde " + reservation.localTime + ": gravação em andamento. Se ela parou, confira o tag e libere a "
           "reserva (\"Liberar reserva\" no Registro, ou vr52lq-cli release-serial).";
}

} // namespace vr52lq::record
