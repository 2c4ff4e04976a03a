#pragma once

// The module variables of the frame exchange (CommandBlock, ReplyBuffer,
// ReplyLength, HeadAddress, MasterLink, byERR; see frame_exchange.h) are
// defined in protocol_state.cpp, beside the one way to put the protocol back
// as at start. Every other piece of state the core keeps for the process is
// kept by the one unit that uses it, whose header says what it keeps and what
// puts it back:
//   link/serial_link.h          the connection (PortOpen, PortHandle, BaudRate),
//                               its queued input, hang-up, last error and
//                               failed open, the connection listener
//   exchange/late_reply_guard.h the late replies the next request waits out
//   exchange/frame_exchange.h   whether the next request must drain the line
//   link/serial_link_wait.h     how the link waits (the window's event loop)
//   link/trace.h                the trace sink
//   link/port_names.h           the devices of the COM numbers for this run
//   link/tick_count.h           the tick counter's test offset
//   reader/tag_list_transfer.h  the gauge, the cancel question and what the
//                               last transfer left
// ResetProtocolState puts back the first two; the others are set by the
// program (window, tool, test) for its whole run and put back by their setters.
namespace vr52lq {

// Closes any connection and returns the link's and the exchange's state to
// its value at program start (head 0xAA, 19200 bit/s, MasterLink off, buffers
// zeroed, nothing queued, no late reply expected; the notes a failure left for
// the next program stay).
void ResetProtocolState();

} // namespace vr52lq
