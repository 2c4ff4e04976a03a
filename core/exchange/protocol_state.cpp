/*
 * Defines the exchange's shared variables and puts them back to the values their definitions give,
 * after resetting the link and the late replies; a changed default must be changed in both places.
 */
#include "exchange/protocol_state.h"

#include "exchange/frame_exchange.h"
#include "exchange/late_reply_guard.h"
#include "link/serial_link.h"

namespace vr52lq {

std::array<uint8_t, 512> CommandBlock{};
std::array<uint8_t, 512> ReplyBuffer{};
int32_t ReplyLength = 0;
uint8_t HeadAddress = 0xAA;
bool MasterLink = false;
uint8_t byERR = 0;

void ResetProtocolState()
{
    ResetLinkState();
    ResetLateReplyState();
    CommandBlock.fill(0);
    ReplyBuffer.fill(0);
    ReplyLength = 0;
    HeadAddress = 0xAA;
    MasterLink = false;
    byERR = 0;
}

} // namespace vr52lq
