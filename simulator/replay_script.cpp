#include "replay_script.h"

#include <algorithm>

#include "request_assembler.h"

namespace vr52sim {
namespace {

using Clock = std::chrono::steady_clock;

// The requests in a run of blocks from the terminal, as the reader's own
// assembler would cut them; a fragment that never makes a request is left out.
std::vector<wire::Bytes> Requests(const wire::Bytes& sent)
{
    std::vector<wire::Bytes> requests;
    RequestAssembler assembler;
    const Clock::time_point now{}; // one instant: nothing goes stale
    for (uint8_t byte : sent) {
        auto event = assembler.Feed(byte, now);
        if (!event)
            continue;
        if (event->kind == RequestAssembler::Event::Kind::LoneByte)
            requests.push_back({event->byte});
        else
            requests.push_back(std::move(event->frame));
    }
    return requests;
}

std::chrono::milliseconds Gap(long long from, long long to)
{
    return std::chrono::milliseconds(std::max(0LL, to - from));
}

} // namespace

ReplayScript BuildReplayScript(const std::vector<TraceBlock>& blocks)
{
    ReplayScript script;
    long long lastMs = 0;
    std::size_t i = 0;
    while (i < blocks.size()) {
        if (!blocks[i].fromHost) {
            // Sent before any request, or after the last request's answer had
            // already begun: part of what the reader sends by itself, or of
            // the last answer.
            auto& parts = script.exchanges.empty() ? script.unasked : script.exchanges.back().reply;
            parts.push_back({Gap(lastMs, blocks[i].ms), blocks[i].bytes});
            lastMs = blocks[i].ms;
            ++i;
            continue;
        }
        wire::Bytes sent;
        while (i < blocks.size() && blocks[i].fromHost) {
            sent.insert(sent.end(), blocks[i].bytes.begin(), blocks[i].bytes.end());
            lastMs = blocks[i].ms;
            ++i;
        }
        for (wire::Bytes& request : Requests(sent))
            script.exchanges.push_back({std::move(request), {}});
    }
    return script;
}

const RecordedExchange* ReplayCursor::Match(const wire::Bytes& request)
{
    const auto& exchanges = script_->exchanges;
    const auto same = [&](const RecordedExchange& e) { return e.request == request; };
    auto found = std::find_if(exchanges.begin() + static_cast<std::ptrdiff_t>(next_), exchanges.end(), same);
    if (found == exchanges.end())
        found = std::find_if(exchanges.begin(), exchanges.end(), same);
    if (found == exchanges.end())
        return nullptr;
    next_ = static_cast<std::size_t>(found - exchanges.begin()) + 1;
    return &*found;
}

} // namespace vr52sim
