#include "settled_by_read_back.h"

namespace vr52lq::record {
namespace {
std::string number(int32_t serial)
{
    return "o número de série " + std::to_string(serial);
}

std::string where(const RecordEntry& entry)
{
    return entry.station + ", " + entry.localTime;
}

std::string refusal(int32_t serial, const std::optional<RecordEntry>& holder)
{
    const std::string start = "Nada a conferir: " + number(serial);
    if (!holder)
        return start + " não tem resultado desconhecido no registro (está livre).";
    return start + " está " + StateText(holder->state) + " (" + where(*holder) +
           "); só um número com resultado desconhecido é conferido no tag.";
}
} // namespace

SettledOutcome SettleByReadBack(ProductionRecord& record, int32_t serial, std::optional<int64_t> id,
                                const SettleSteps& steps)
{
    SettledOutcome outcome;
    steps.recordCall([&] { outcome.result = record.SettleTarget(serial, id); });
    if (outcome.result.kind == SettleResult::Kind::NotUnknown)
        return outcome;
    const RecordEntry unknown = *outcome.result.entry;
    outcome.read = steps.read(unknown);
    if (outcome.read)
        steps.recordCall([&] { outcome.result = record.Settle(unknown, *outcome.read); });
    return outcome;
}

std::vector<std::string> SettleLines(int32_t serial, const SettledOutcome& outcome)
{
    const SettleResult& result = outcome.result;
    const std::string unchanged = "Nada mudou no registro: " + number(serial) + " continua com resultado "
                                  "desconhecido.";
    switch (result.kind) {
    case SettleResult::Kind::NotUnknown:
        return {refusal(serial, result.holder)};
    case SettleResult::Kind::Written:
        return {"Conferido: o tag tem " + number(serial) + ", que fica gravado no registro (conferido por " +
                result.entry->settledBy + " em " + result.entry->settledTime + " UTC)."};
    case SettleResult::Kind::Failed:
        return {"Conferido: o tag tem outro número (" + outcome.read->readBack + " - " +
                std::to_string(outcome.read->heldSerial) + "); " + number(serial) +
                " fica como falhou no registro e está livre de novo."};
    case SettleResult::Kind::OtherTag:
        return {"O tag tem o número de série " + std::to_string(outcome.read->heldSerial) + ", " +
                    StateText(result.holder->state) + " no registro (" + where(*result.holder) +
                    "): não é o tag desta gravação.",
                unchanged};
    case SettleResult::Kind::Changed:
        return {"O registro de " + number(serial) + " mudou enquanto o tag era lido" +
                (result.entry ? " (agora: " + std::string(StateText(result.entry->state)) + ")" : std::string()) +
                ": nada mudou por esta conferência."};
    case SettleResult::Kind::NoAnswer:
        break;
    }
    if (!outcome.read)
        return {unchanged};
    return {"Nenhum tag respondeu à leitura do ID de fábrica.", unchanged};
}

bool Settled(const SettledOutcome& outcome)
{
    return outcome.result.kind == SettleResult::Kind::Written || outcome.result.kind == SettleResult::Kind::Failed;
}

} // namespace vr52lq::record
