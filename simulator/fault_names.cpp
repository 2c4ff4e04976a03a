/*
 * Ties each fault to its name and a line of help text in one table, which is read in two
 * directions: typed text is looked up to give a fault, and the whole table is printed for the
 * help. Both walk the same rows, so a row added there is accepted and listed alike, in table
 * order.
 */
#include "fault_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vr52sim {
namespace {

struct FaultName {
    std::string_view name;
    Fault fault;
    std::string_view does; // for the help, in the program's language
};

// The size is written out and must match the rows: one row too many does not compile, while one
// too few leaves a blank entry whose empty name would match an empty argument.
constexpr std::array<FaultName, 19> kNames{{
    {"None", Fault::None, "responde certo (o padrão)"},
    {"Silence", Fault::Silence, "não responde"},
    {"WrongHead", Fault::WrongHead, "responde com outro endereço de cabeça"},
    {"WrongStx", Fault::WrongStx, "a resposta não começa com STX"},
    {"WrongRs", Fault::WrongRs, "o byte 2 da resposta não é RS"},
    {"BadChecksum", Fault::BadChecksum, "a soma da resposta vem errada por um"},
    {"CutShort", Fault::CutShort, "a resposta para no meio dos dados"},
    {"PauseInside", Fault::PauseInside, "pausa de 400 ms no meio dos dados"},
    {"Reply256", Fault::Reply256, "responde com 256 bytes de dados (tamanho 255)"},
    {"NoHandshakeEcho", Fault::NoHandshakeEcho, "não responde ao aperto de mão de endereço"},
    {"WrongHandshakeEcho", Fault::WrongHandshakeEcho, "responde ao aperto de mão com outro byte"},
    {"NotOk", Fault::NotOk, "responde \"NO\" no lugar de \"OK\" às gravações"},
    {"NoiseBeforeFrame", Fault::NoiseBeforeFrame, "modo master: ruído antes de cada quadro"},
    {"LateTail", Fault::LateTail, "modo master: o fim do quadro vem 6 s depois"},
    {"BlockNotAcknowledged", Fault::BlockNotAcknowledged, "responde \"NO\" à gravação de um bloco da lista"},
    {"ReplyFrameMissing", Fault::ReplyFrameMissing, "lista: o quinto dos oito quadros de um bloco não vem"},
    {"LateReply", Fault::LateReply, "a resposta vem 7 s depois, quando o terminal já desistiu dela"},
    {"DuplicateReply", Fault::DuplicateReply, "a resposta vem duas vezes, uma atrás da outra"},
    {"EmptyReply", Fault::EmptyReply, "responde com um quadro válido sem dados (tamanho 0)"},
}};

std::string Folded(std::string_view name)
{
    std::string folded;
    for (char c : name) {
        // Dropping the separators makes "bad-checksum" and "Bad_Checksum" both come out as
        // "badchecksum".
        if (c != '-' && c != '_')
            folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return folded;
}

} // namespace

std::optional<Fault> FaultFromName(std::string_view name)
{
    for (const auto& entry : kNames) {
        // Both sides are folded, so the table can keep the enumerators' own spelling. "none" is
        // found and gives Fault::None, which differs from the empty result for an unknown name.
        if (Folded(entry.name) == Folded(name))
            return entry.fault;
    }
    return std::nullopt;
}

std::string FaultList(std::string_view indent)
{
    constexpr std::size_t kColumn = 21;
    std::string list;
    for (const auto& entry : kNames) {
        std::string name(entry.name);
        // "BlockNotAcknowledged" has 20 characters and gets one space; a name of 21 or more would
        // push its text right but still keep one space.
        name.resize(std::max(kColumn, name.size() + 1), ' ');
        list += std::string(indent) + name + std::string(entry.does) + "\n";
    }
    return list;
}

} // namespace vr52sim
