#include "cli_help.h"

#include <map>

#ifndef VR52LQ_VERSION
// Used when the build defines no version of its own; --version then shows this word in place of a
// number.
#define VR52LQ_VERSION "desenvolvimento"
#endif

namespace vr52lq::cli {
namespace {
constexpr const char* kProgram = "vr52lq-cli";
// Counted in characters after the two-space indent. The longest name in the tables,
// write-supply-delay, has 18, so it still fits; a longer one would push its own description to the
// right without being cut.
constexpr std::size_t kColumn = 19; // where the descriptions start

const char* const kOptions[][2] = {
    {"--port N", "a porta COM N, de 1 a 8 (padrão 1); veja Portas abaixo"},
    {"--device CAMINHO", "o dispositivo serial a usar no lugar de --port, como /dev/ttyUSB0"},
    {"--head HH", "endereço da cabeça em hexadecimal: AA (genérica, o padrão) ou 80 a 83"},
    {"--master-link", "precede cada pedido do aperto de mão de endereço do link master"},
    {"--baud VELOCIDADE", "velocidade da linha em bit/s (padrão 19200)"},
    {"--trace", "mostra em stderr cada quadro que passa na linha, decodificado"},
    {"--trace=raw", "mostra em stderr cada bloco como passou (ms, TX ou RX, bytes)"},
    {"--log ARQUIVO", "copia cada linha mostrada no ARQUIVO; veja Log da sessão abaixo"},
    {"--verbose", "uma linha por operação também nos comandos que não mostram nada"},
    {"--help, -h", "mostra esta ajuda"},
    {"--version", "mostra a versão"},
};

// One line for each command; a command missing here is listed with its arguments only.
const std::map<std::string, std::string>& commandSummaries()
{
    static const std::map<std::string, std::string> summaries = {
        {"beep", "faz o leitor apitar"},
        {"relay", "liga ou desliga o relé"},
        {"pulse-relay", "liga o relé por MS milissegundos"},
        {"read-tag", "lê um tag (precisa de um tag diante do leitor)"},
        {"read-inputs", "lê os níveis das entradas E1 a E3 e do relé"},
        {"acknowledge", "confirma ao leitor o tag capturado"},
        {"read-serial", "lê o número de série do leitor"},
        {"write-serial", "grava o número de série do leitor"},
        {"read-head", "lê o endereço da cabeça"},
        {"write-head", "grava o endereço da cabeça (80 a 83)"},
        {"read-facility", "lê o facility code"},
        {"write-facility", "grava o facility code"},
        {"read-protocol", "lê o protocolo do modo master"},
        {"write-protocol", "grava o protocolo do modo master: 0 Padrão, 1 VR52LQ, 2 VR52LQ com confirmação"},
        {"write-relay-time", "grava o tempo de relé (até 63750 ms)"},
        {"read-timeout", "lê o tempo limite de leitura"},
        {"write-timeout", "grava o tempo limite de leitura (0 a 255 s)"},
        {"read-supply-delay", "lê o delay da fonte de 24 V"},
        {"write-supply-delay", "grava o delay da fonte de 24 V (0 a 2000 ms, múltiplo de 100)"},
        {"capture", "captura em modo master até K quadros ou Ctrl+C; --summary: a tabela dos tags vistos ao fim; "
                    "--csv: uma linha por quadro; --reconnect: espera o dispositivo que sumiu e continua"},
        {"monitor", "escuta a linha sem enviar nada e mostra cada quadro, decodificado; --reconnect: espera o "
                    "dispositivo que sumiu e continua"},
        {"upload-list", "carrega uma lista de tags de um arquivo na memória do leitor"},
        {"download-list", "descarrega a lista de tags do leitor num arquivo"},
        {"active-tag", "envia uma instrução a um tag ativo pelo rádio do leitor"},
        {"serial-number", "grava o número de série de fábrica de um tag ativo e o confere"},
        {"page-test", "teste de gravação de página de um tag ativo, K passos"},
        {"production-log", "mostra o registro de produção dos números de série gravados"},
        {"next-free", "mostra o próximo número livre da semana no registro de produção"},
        {"record-init", "começa um registro de produção novo, ou passa a numerar pelo registro encontrado"},
        {"release-serial", "libera um número de série reservado ou de resultado desconhecido, com o motivo"},
        {"production-report", "conta as execuções de planos de teste do registro (um lote): veredictos, "
                              "rendimento, falhas"},
        {"settle-serial", "confere no tag um número de série de resultado desconhecido, lendo o seu ID de fábrica"},
        {"list-ports", "mostra o dispositivo de cada porta COM e os dispositivos seriais presentes"},
        {"bind-port", "liga a porta COM N a um dispositivo, para a janela e para --port N"},
        {"unbind-port", "desfaz a ligação salva da porta COM N (volta a /dev/ttyS<N-1>)"},
        {"profile-save", "salva os ajustes e a lista do leitor num arquivo de perfil"},
        {"profile-apply", "grava um perfil no leitor e confere, lendo tudo de volta"},
        {"profile-compare", "compara o leitor com um perfil e mostra cada diferença"},
        {"run-plan", "roda um plano de teste numa unidade: os passos em ordem na porta aberta uma vez, "
                     "uma linha por passo e o veredito (APROVADO, REPROVADO ou INTERROMPIDO) no fim"},
    };
    return summaries;
}

std::string padded(std::string text, std::size_t width)
{
    // Width in characters, not bytes: the texts are UTF-8.
    std::size_t chars = 0;
    // In UTF-8 the second and later bytes of a character have the form 10xxxxxx, so they are
    // skipped and only first bytes count. For example "é" is C3 A9: C3 & C0 is C0 and counts, A9 &
    // C0 is 80 and does not, which gives one character.
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    // Both values are unsigned, so without this test a text longer than the width would make the
    // difference wrap to a huge count. "beep" with width 19 gets 15 spaces.
    if (chars < width)
        text.append(width - chars, ' ');
    // The extra space keeps a text that fills or exceeds the width apart from what follows it.
    return text + " ";
}
} // namespace

std::string HelpText(const std::vector<Command>& commands)
{
    std::string text = std::string("Uso: ") + kProgram + " [OPÇÕES] COMANDO [ARGUMENTOS...]\n\n"
                       "Faz uma operação no leitor VR52LQ por chamada: abre a porta, opera, mostra o\n"
                       "resultado como a janela o mostra e fecha a porta. As opções vêm antes do comando.\n\n"
                       "Opções:\n";
    for (const auto& option : kOptions)
        text += "  " + padded(option[0], kColumn) + option[1] + "\n";
    text += "\nComandos:\n";
    for (const auto& command : commands) {
        const auto summary = commandSummaries().find(command.name);
        text += "  " + padded(command.name, kColumn) + (summary == commandSummaries().end() ? "" : summary->second) + "\n";
        if (!command.usage.empty())
            text += "  " + padded("", kColumn) + "  " + command.name + " " + command.usage + "\n";
    }
    text += "\nPortas: COM N abre o dispositivo de VR52LQ_COMn, quando definida; senão o ligado a\n"
            "ela com bind-port (o mesmo que a janela usa); senão /dev/ttyS<N-1>. list-ports mostra\n"
            "cada porta e os dispositivos seriais presentes.\n"
            "\nLog da sessão: com --log ARQUIVO, ou VR52LQ_LOG_DIR (uma pasta: o arquivo do dia,\n"
            "vr52lq-AAAA-MM-DD.log, o mesmo da janela), cada linha de stdout e stderr vai também\n"
            "para o log, com data, hora em milissegundos e porta, em Windows-1252 com CR LF.\n"
            "\nComandos que dão certo sem nada a mostrar terminam em silêncio (veja --verbose).\n"
            "Falhas vão para stderr, em português como na janela.\n\n"
            "Códigos de saída:\n"
            "  0   sucesso\n"
            "  1   a operação no leitor falhou (\"Erro de comunicação!! byERR = XX\") ou um arquivo não\n"
            "      pôde ser lido ou gravado\n"
            "  2   a porta não pôde ser aberta\n"
            "  3   profile-compare: o leitor difere do perfil (cada diferença em stdout)\n"
            "  64  argumentos inválidos, ou dados que a janela recusaria (nada é enviado)\n\n"
            "run-plan termina com 0 APROVADO, 1 REPROVADO ou INTERROMPIDO (ou uma execução que o\n"
            "registro não guardou), 64 um plano recusado (nada é enviado, a porta nem abre), 2 a porta.\n"
            "Um plano é um arquivo de texto com um comando desta ferramenta por linha, cada um\n"
            "seguido, se for o caso, de => e do que a sua saída deve conter (textos separados por ;).\n\n"
            "Exemplo, com o leitor simulado:\n"
            "  vr52lq-sim --tag 0123456789 --link /tmp/vr52lq-com1 &\n"
            "  vr52lq-cli --device /tmp/vr52lq-com1 read-tag\n\n"
            "Mais em vr52lq-cli(1).\n";
    return text;
}

std::string VersionText()
{
    return std::string(kProgram) + " " + VR52LQ_VERSION;
}

int UsageError(const std::string& what)
{
    // Returns the code so that a caller can print and leave in one statement, as in "return
    // UsageError(...)".
    PrintError(std::string(kProgram) + ": " + what + " (veja --help)");
    return kUsage;
}

} // namespace vr52lq::cli
