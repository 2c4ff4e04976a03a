/*
 * Keeps a queue of one-shot faults beside a single standing fault, and picks the one that applies
 * to an event.
 */
#include "fault_plan.h"

#include <algorithm>

namespace vr52sim {

void FaultPlan::Inject(Fault fault)
{
    if (fault != Fault::None)
        injected_.push_back(fault);
}

void FaultPlan::SetStanding(Fault fault)
{
    standing_ = fault;
}

Fault FaultPlan::Take(std::span<const Fault> applicable)
{
    const auto applies = [&](Fault f) { return std::find(applicable.begin(), applicable.end(), f) != applicable.end(); };
    // Faults that do not fit stay queued in order: with NotOk and Silence waiting, a reply takes
    // Silence and leaves NotOk for a write.
    const auto it = std::find_if(injected_.begin(), injected_.end(), applies);
    if (it != injected_.end()) {
        const Fault fault = *it;
        injected_.erase(it);
        return fault;
    }
    return applies(standing_) ? standing_ : Fault::None;
}

} // namespace vr52sim
