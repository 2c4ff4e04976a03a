#pragma once

// The module state of the serial link and the frame exchange (PortOpen,
// PortHandle, BaudRate, CommandBlock, ReplyBuffer, ReplyLength, HeadAddress,
// MasterLink, byERR and what the two keep to themselves) is defined in one
// source file, protocol_state.cpp, beside the one way to put it all back.
namespace vr52lq {

// Closes any connection and returns every module variable to its value at
// program start (head 0xAA, 19200 bit/s, MasterLink off, buffers zeroed).
void ResetProtocolState();

} // namespace vr52lq
