#pragma once
#include <cstdint>

namespace vr52lq {

// byERR codes: what each step of an exchange, a capture or an active-tag
// request leaves when it fails (0 when it passed). The set is closed: a new
// code is added here and given its text in reader_errors.cpp (the compiler
// asks for it). byERR itself stays a byte, as the reader's people know it.
enum ReaderError : uint8_t {
    kErrNone = 0,
    kErrWrite = 2,         // the request was not written whole
    kErrBody = 4,          // the rest of the reply did not arrive whole
    kErrHead = 5,          // the reply names another head address
    kErrHeader = 6,        // no STX in byte 0 or no RS in byte 2
    kErrNoReply = 7,       // no whole 4-byte header within 5 s of attempts
    kErrChecksum = 8,      // the reply checksum does not match
    kErrHandshake = 9,     // the address handshake failed; nothing was sent
    kErrNoFrame = 10,      // capture: no first byte
    kErrBadFrame = 11,     // capture: not STX, or the rest did not come in 5 s
    kErrTagRefused = 0x20, // active tag answered "ERRO"
};

// What a code says, in the frame monitor's words: 8 -> "soma da resposta não
// confere"; a byte that is no code of the set -> "código desconhecido".
const char* ReaderErrorText(uint8_t err);

} // namespace vr52lq
