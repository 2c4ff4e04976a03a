/*
 * Walks the command line in order and lets the first recognised option decide: its text is printed
 * and its exit code returned, otherwise an empty optional lets main go on to build the window.
 * Output goes through C stdio alone, so no Qt object has to exist yet.
 */
#include "program_arguments.h"

#include <cstdio>
#include <string>

#ifndef VR52LQ_VERSION
#define VR52LQ_VERSION "desenvolvimento"
#endif

namespace console {
namespace {

constexpr int kUsage = 64; // as vr52lq-cli: the arguments were wrong

const char* const kHelp =
    "Uso: vr52lq [--screenshot PASTA]\n"
    "\n"
    "Terminal VR52LQ: testa e configura o leitor de tags VR52LQ numa porta serial, em\n"
    "seis abas: Modo Slave, Modo Master, Configurações, Lista de Tags, Tag Ativo e\n"
    "Número de Série. F12 abre o monitor da linha (cada quadro, decodificado).\n"
    "\n"
    "Opções:\n"
    "  --screenshot PASTA  grava cada aba em PASTA, a 800 x 600 (tab1.png a tab6.png) e\n"
    "                      no tamanho mínimo (tab1-min.png a tab6-min.png), e termina\n"
    "  --help, -h          mostra esta ajuda e termina\n"
    "  --version           mostra a versão e termina\n"
    "As opções do Qt (como -platform offscreen) valem também.\n"
    "\n"
    "Portas: COM N abre o dispositivo de VR52LQ_COMn, quando definida; senão o ligado a\n"
    "ela na aba Configurações ou com vr52lq-cli bind-port; senão /dev/ttyS<N-1>.\n"
    "Registro de produção: VR52LQ_RECORD_PATH, VR52LQ_RECORD_URL, VR52LQ_STATION,\n"
    "VR52LQ_STATION_FILE.\n"
    "\n"
    "Mais em vr52lq(1).\n";

// Text that could not be written (a full disk) ends in failure, as in vr52lq-cli.
int print(std::FILE* to, const std::string& text, int code)
{
    // fputs may leave the text in the buffer; the flush makes a failed write show here, while the
    // exit code can still change.
    const bool written = std::fputs(text.c_str(), to) >= 0 && std::fflush(to) == 0;
    return written ? code : 1;
}

} // namespace

std::optional<int> AnswerBeforeWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return print(stdout, kHelp, 0);
        if (arg == "--version")
            return print(stdout, std::string("vr52lq ") + VR52LQ_VERSION + "\n", 0);
        // The end test comes first, so argv[i + 1] is read just when an argument follows: with
        // argc 2 and i 1, 2 == 2 refuses at once. An empty folder counts as missing.
        if (arg == "--screenshot" && (i + 1 == argc || argv[i + 1][0] == '\0'))
            return print(stderr, "vr52lq: falta a pasta de --screenshot (veja --help)\n", kUsage);
    }
    return std::nullopt;
}

} // namespace console
