#pragma once
#include <cstdint>
#include <initializer_list>

// The steps every reader command shares: fill CommandBlock, run one request
// and reply, and read the answer from the fixed places of ReplyBuffer.
namespace vr52lq {

// Data length, command letter and data bytes; what lies beyond is left as it
// is (it is not sent).
void FillCommand(char command, std::initializer_list<uint8_t> data);

// SendRequest, then ReceiveReply only when the send succeeded.
bool RunExchange(uint8_t& err);

// A write succeeded only when the reply data begin with "OK".
bool ReplyIsOk();

// The byte written as two hexadecimal characters at ReplyBuffer[pos], [pos+1].
uint8_t ReplyPair(int pos);

// Runs a write exchange: true only for a valid reply beginning with "OK";
// a valid reply without it gives false with err 0.
bool RunWrite(uint8_t& err);

} // namespace vr52lq
