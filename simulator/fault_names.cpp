#include "fault_names.h"

#include <array>
#include <cctype>
#include <utility>

namespace vr52sim {
namespace {

constexpr std::array<std::pair<std::string_view, Fault>, 18> kNames{{
    {"None", Fault::None},
    {"Silence", Fault::Silence},
    {"WrongHead", Fault::WrongHead},
    {"WrongStx", Fault::WrongStx},
    {"WrongRs", Fault::WrongRs},
    {"BadChecksum", Fault::BadChecksum},
    {"CutShort", Fault::CutShort},
    {"PauseInside", Fault::PauseInside},
    {"Reply256", Fault::Reply256},
    {"NoHandshakeEcho", Fault::NoHandshakeEcho},
    {"WrongHandshakeEcho", Fault::WrongHandshakeEcho},
    {"NotOk", Fault::NotOk},
    {"NoiseBeforeFrame", Fault::NoiseBeforeFrame},
    {"LateTail", Fault::LateTail},
    {"BlockNotAcknowledged", Fault::BlockNotAcknowledged},
    {"ReplyFrameMissing", Fault::ReplyFrameMissing},
    {"LateReply", Fault::LateReply},
    {"DuplicateReply", Fault::DuplicateReply},
}};

std::string Folded(std::string_view name)
{
    std::string folded;
    for (char c : name) {
        if (c != '-' && c != '_')
            folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return folded;
}

} // namespace

std::optional<Fault> FaultFromName(std::string_view name)
{
    for (const auto& [text, fault] : kNames) {
        if (Folded(text) == Folded(name))
            return fault;
    }
    return std::nullopt;
}

std::string FaultNames()
{
    std::string names;
    for (const auto& entry : kNames)
        names += (names.empty() ? "" : ", ") + std::string(entry.first);
    return names;
}

} // namespace vr52sim
