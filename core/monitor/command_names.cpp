/*
 * Turns command letters, parameter numbers and instruction numbers into display text. The first
 * two are searched for in small key and name tables, and each caller picks its own fallback for a
 * miss; instructions index their table directly.
 */
#include "monitor/command_names.h"

#include <array>
#include <utility>

namespace vr52lq {
namespace {

constexpr std::array<std::pair<uint8_t, const char*>, 10> kCommands{{
    {'H', "Bipe"},
    {'D', "Relé"},
    {'C', "Pulso do relé"},
    {'B', "Leitura de tag"},
    {'E', "Entradas"},
    {'I', "Confirmação"},
    {'F', "Parâmetro"},
    {'J', "Delay da fonte 24 V"},
    {'G', "Lista de tags"},
    {'W', "Tag ativo"},
}};

constexpr std::array<std::pair<uint8_t, const char*>, 8> kParameters{{
    {0, "número de série"},
    {5, "endereço da cabeça"},
    {6, "protocolo do modo master"},
    {8, "facility code"},
    {9, "endereço da lista"},
    {11, "quantidade de registros da lista"},
    {13, "tempo de relé"},
    {14, "timeout de leitura"},
}};

constexpr std::array<const char*, 8> kInstructions{
    "Lê memória toda", "Grava ID de fábrica", "Lê ID de fábrica",    "Grava Página",
    "Lê Página",       "Grava ID do usuário", "Lê ID do usuário", "Apaga memória toda",
};

template <std::size_t N>
const char* lookUp(const std::array<std::pair<uint8_t, const char*>, N>& table, uint8_t key)
{
    // The null check matters if a table's declared size exceeds its entries: the spare pairs have
    // key 0 and a null name, and would otherwise match key 0.
    for (const auto& [k, name] : table)
        if (k == key && name)
            return name;
    return nullptr;
}

} // namespace

std::string CommandName(uint8_t letter)
{
    const char* name = lookUp(kCommands, letter);
    return name ? name : "";
}

std::string ParameterName(uint8_t number)
{
    const char* name = lookUp(kParameters, number);
    return name ? name : "parâmetro " + std::to_string(number);
}

std::string ActiveTagInstructionName(uint8_t instruction)
{
    // The mask keeps the index inside the table, so 9 gives the entry for 1.
    return kInstructions[instruction & 7];
}

} // namespace vr52lq
