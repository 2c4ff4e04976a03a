#include "action.h"

#include "exchange/frame_exchange.h"
#include "link/serial_link.h"
#include "window_services.h"

namespace console {
namespace {
void reportOpenFailure(const WindowServices& window, const Action& action)
{
    switch (action.openFailure) {
    case OpenFailure::Silent: break;
    case OpenFailure::Box: window.ShowMessage(action.openFailureText); break;
    case OpenFailure::LogLine: WindowServices::AddLine(action.log, action.openFailureText); break;
    }
}

void report(const WindowServices& window, const Action& action, Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        if (action.onDone)
            action.onDone();
        break;
    case Outcome::ShowByERR: window.ShowCommError(vr52lq::byERR); break;
    case Outcome::ReportedItself: break;
    }
}
} // namespace

bool RunAction(WindowServices& window, const Action& action)
{
    const PortWork work(window);
    window.SetBusyCursor(true, action.busy ? Qt::WaitCursor : Qt::BusyCursor);
    // Whatever ends the action, the connection it opened and the hourglass it
    // set must not outlive it: a loop or a later action would inherit them.
    const auto finish = [&] {
        vr52lq::ClosePortIfOpen();
        window.SetBusyCursor(false);
    };
    if (!window.OpenPort()) {
        window.SetBusyCursor(false);
        reportOpenFailure(window, action);
        return false;
    }
    Outcome outcome = Outcome::ShowByERR;
    try {
        outcome = action.operation(vr52lq::byERR);
        report(window, action, outcome);
        // What failed the operation has a name the byERR code does not give.
        if (vr52lq::PortHungUp() && action.log)
            WindowServices::AddLine(action.log, vr52lq::LastPortError());
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return outcome == Outcome::Done;
}

} // namespace console
