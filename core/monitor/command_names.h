#pragma once
#include <cstdint>
#include <string>

// Portuguese names of what travels on the line, for the frame monitor.
namespace vr52lq {

// The reader's command letters: "H" -> "Bipe"; an unknown letter gives "".
std::string CommandName(uint8_t letter);

// Reader parameters (sub-commands "G" and "L" of "F"): 5 -> "endereço da
// cabeça"; an unknown number gives "parâmetro N".
std::string ParameterName(uint8_t number);

// Active-tag instructions 0 to 7, as the active tag tab offers them.
std::string ActiveTagInstructionName(uint8_t instruction);

} // namespace vr52lq
