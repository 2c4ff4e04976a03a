/*
 * Fills the shared CommandBlock, runs the exchange and decodes the shared ReplyBuffer, so an
 * answer must be read before the next exchange replaces it.
 */
#include "reader/command_steps.h"

#include <string_view>

#include "exchange/frame_exchange.h"
#include "text/hex_text.h"

namespace vr52lq {

void FillCommand(char command, std::initializer_list<uint8_t> data)
{
    // The length leaves out the command letter: {'G', 5, 1} gives 3.
    CommandBlock[0] = static_cast<uint8_t>(data.size());
    CommandBlock[1] = static_cast<uint8_t>(command);
    std::size_t i = 2;
    for (uint8_t byte : data)
        CommandBlock[i++] = byte;
}

bool RunExchange(uint8_t& err)
{
    return SendRequest(err) && ReceiveReply(err);
}

bool ReplyIsOk()
{
    return ReplyBuffer[5] == 'O' && ReplyBuffer[6] == 'K';
}

uint8_t ReplyPair(int pos)
{
    const std::string_view pair(reinterpret_cast<const char*>(&ReplyBuffer[pos]), 2);
    // The characters "1F" give 31.
    return static_cast<uint8_t>(HexTextToInt(pair) & 0xFF);
}

bool RunWrite(uint8_t& err)
{
    return RunExchange(err) && ReplyIsOk();
}

} // namespace vr52lq
