#pragma once
#include <array>
#include <deque>
#include <span>

#include "simulated_reader.h"

namespace vr52sim {

// The faults waiting to be applied. An injected fault is used up by the first
// event it can apply to (a reply, a handshake, a write, a list read, a master
// frame); the standing fault applies to every such event until cleared.
class FaultPlan {
public:
    void Inject(Fault fault);
    void SetStanding(Fault fault);

    // The fault to apply to an event that any of `applicable` can affect:
    // the oldest injected one first, else the standing one, else None.
    Fault Take(std::span<const Fault> applicable);

private:
    std::deque<Fault> injected_;
    Fault standing_ = Fault::None;
};

// Faults grouped by the event they affect.
inline constexpr std::array kReplyFaults{
    Fault::Silence, Fault::WrongHead, Fault::WrongStx, Fault::WrongRs,
    Fault::BadChecksum, Fault::CutShort, Fault::PauseInside, Fault::Reply256,
    Fault::LateReply, Fault::DuplicateReply, Fault::EmptyReply};
inline constexpr std::array kHandshakeFaults{
    Fault::NoHandshakeEcho, Fault::WrongHandshakeEcho};
inline constexpr std::array kMasterFrameFaults{
    Fault::NoiseBeforeFrame, Fault::LateTail};

} // namespace vr52sim
