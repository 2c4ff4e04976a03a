/*
 * Turns the one-byte error code left by a failed exchange step into a fixed Portuguese text with
 * static lifetime, so callers own nothing.
 */
#include "exchange/reader_errors.h"

namespace vr52lq {

const char* ReaderErrorText(uint8_t err)
{
    // No default: a code added to the enum without its text is a warning.
    switch (static_cast<ReaderError>(err)) {
    case kErrNone: return "sucesso";
    case kErrWrite: return "o pedido não foi escrito inteiro";
    case kErrBody: return "o resto da resposta não chegou inteiro";
    case kErrHead: return "a resposta veio de outra cabeça";
    case kErrHeader: return "a resposta não começa com STX ou não tem RS no byte 2";
    case kErrNoReply: return "nenhum cabeçalho de resposta em 5 s";
    case kErrChecksum: return "soma da resposta não confere";
    case kErrHandshake: return "o handshake de endereço falhou; nada foi enviado";
    case kErrNoFrame: return "nenhum quadro de tag chegou";
    case kErrBadFrame: return "o quadro de tag não começa com STX ou não chegou inteiro em 5 s";
    case kErrTagRefused: return "o tag ativo respondeu ERRO";
    }
    // Reached by a byte that names no enumerator, such as 1 or 3; the cast itself accepts any byte
    // because the enum's underlying type is uint8_t.
    return "código desconhecido";
}

} // namespace vr52lq
