#include "sim_fixture.h"

#include "exchange/frame_exchange.h"
#include "exchange/protocol_state.h"
#include "files/late_reply_mark.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "link/tick_count.h"
#include "link/trace.h"

void ResetTerminalState()
{
    vr52lq::ResetProtocolState();
    vr52lq::SetTraceSink(nullptr);
    vr52lq::SetTickOffsetForTesting(0);
}

void SimFixture::SetUp()
{
    sim_ = std::make_unique<vr52sim::SimulatedReader>();
    vr52lq::SetPortDevice(1, sim_->DevicePath());
    ResetTerminalState();
}

void SimFixture::TearDown()
{
    ResetTerminalState();
    // A later test's pseudo-terminal may get this one's name: it must not
    // wait out a late reply this test left expected.
    if (sim_)
        vr52lq::RemoveLateReplyMark(sim_->DevicePath());
    vr52lq::SetPortDevice(1, "");
    sim_.reset();
}

bool SimFixture::OpenCom1()
{
    return vr52lq::OpenPortByNumber(1);
}

long SimFixture::ElapsedMs(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}
