/*
 * Sends the cancel request from a helper thread and returns once it finishes or two seconds pass;
 * the caller learns no outcome.
 */
#include "postgres_cancel.h"

#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include "libpq_library.h"

namespace vr52lq::record {
namespace {
constexpr std::chrono::seconds kCancelWait{2};
} // namespace

void CancelStatement(PGconn* conn)
{
    // Holds its own connection details, so the caller may close `conn` while the thread still
    // runs.
    PGcancel* cancel = conn ? Pq().getCancel(conn) : nullptr;
    if (cancel == nullptr)
        return;
    auto sent = std::make_shared<std::promise<void>>();
    std::future<void> done = sent->get_future();
    try {
        // Detached: it owns what it uses, and outlives this wait when the
        // request hangs.
        std::thread([cancel, sent] {
            char reason[256];
            Pq().cancel(cancel, reason, static_cast<int>(sizeof reason));
            Pq().freeCancel(cancel);
            sent->set_value();
        }).detach();
    } catch (const std::system_error&) {
        // No thread started, so the cancel object is still ours to free.
        Pq().freeCancel(cancel);
        return;
    }
    // A promise's future does not block when destroyed, so a timeout really returns.
    done.wait_for(kCancelWait);
}

} // namespace vr52lq::record
