// vr52lq-sim: a simulated VR52LQ reader on a pseudo-terminal, for trying the
// terminal without the device. Prints the device path on its first line and
// serves until SIGINT or SIGTERM.
#include <signal.h>

#include <array>
#include <cstdio>
#include <utility>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "fault_names.h"
#include "reader_state.h"
#include "simulated_reader.h"
#include "trace_file.h"

namespace {

// What Parse gathers from the command line, kept until main has a reader to apply it to. The
// optional members stay empty when their option is not given, and main then leaves the reader's
// own state alone.
struct Settings {
    vr52sim::Options options;
    vr52sim::Fault fault = vr52sim::Fault::None;
    // Negative while --master is not given; Parse lets in only 0 to 2.
    int masterProtocol = -1;
    std::vector<vr52sim::MasterTag> tags;
    int intervalMs = 1000; // for the tags given no interval of their own
    // Runs parallel to tags, one entry for each --tag, so both must grow together. It tells Parse
    // which intervals to leave alone when it fills in the common one.
    std::vector<bool> ownInterval;
    std::optional<int> refusedSetting;
    std::optional<std::array<bool, 3>> inputs;
    // Kept in the order given and applied in that order, so a parameter given twice is set twice.
    std::vector<std::pair<int, std::vector<uint8_t>>> settings; // reader parameter, its bytes
    std::string replayPath;
    vr52sim::ReplayOptions replay;
};

#ifndef VR52LQ_VERSION
// Must be a string literal, since --version joins it to its neighbours at compile time.
#define VR52LQ_VERSION "desenvolvimento"
#endif

void Usage(std::ostream& out)
{
    out << "Uso: vr52lq-sim [OPÇÕES]\n"
           "\n"
           "Um leitor VR52LQ simulado num pseudo-terminal, para usar o terminal sem o\n"
           "aparelho. Escreve o caminho do dispositivo na primeira linha e responde como um\n"
           "leitor até Ctrl+C (SIGINT) ou SIGTERM.\n"
           "\n"
           "Opções:\n"
           "  --link CAMINHO   cria em CAMINHO um link simbólico para o dispositivo (apagado\n"
           "                   ao terminar)\n"
           "  --tag TEXTO      os dez caracteres do tag diante do leitor, lido com \"B\"\n"
           "                   (read-tag) e enviado no modo master; sem --tag não há tag e\n"
           "                   a leitura fica sem resposta, como num leitor real; dado mais de\n"
           "                   uma vez, o modo master envia cada tag por sua vez e \"B\" lê o\n"
           "                   primeiro\n"
           "  --head HH        endereço da cabeça em hexadecimal (padrão 80; o terminal fala\n"
           "                   com qualquer cabeça pelo endereço genérico AA)\n"
           "  --paced          envia os bytes na velocidade da linha\n"
           "  --baud N         velocidade da linha para --paced, em bit/s (padrão 19200)\n"
           "  --master P       envia quadros de tag por conta própria no protocolo P:\n"
           "                   0 Padrão, 1 VR52LQ, 2 VR52LQ com confirmação\n"
           "  --interval MS    tempo entre os quadros do modo master do --tag antes dele, ou\n"
           "                   de todos os tags quando vem antes de qualquer --tag (padrão 1000)\n"
           "  --count N        quadros do modo master do --tag antes dele; depois o tag some\n"
           "                   (padrão: até parar)\n"
           "  --refuse-setting N  responde \"NO\" a toda gravação do parâmetro N do leitor\n"
           "                   (0 a 255), ou do atraso da alimentação de 24 V com 24v\n"
           "  --inputs E1E2E3  níveis das entradas E1, E2 e E3, um 0 ou 1 cada (padrão 000)\n"
           "  --setting N=HEX  o parâmetro N do leitor (0 a 255) com os bytes HEX, como\n"
           "                   8=3C (facility code $3C) ou 0=01E240 (número de série);\n"
           "                   pode vir mais de uma vez\n"
           "  --replay ARQUIVO responde como o leitor de um traço gravado: o log salvo do\n"
           "                   monitor de quadros ou a saída de vr52lq-cli --trace=raw; a\n"
           "                   um pedido que o traço tem, a resposta que veio depois dele,\n"
           "                   com a mesma pausa; os quadros que o leitor mandou sem pedido\n"
           "                   (modo master) nos seus tempos, contados de quando o terminal\n"
           "                   abre a porta; outro pedido tem a resposta de sempre\n"
           "  --fast           com --replay, responde sem as pausas gravadas\n"
           "  --strict         com --replay, não responde a pedido que o traço não tem\n"
           "  --fault NOME     erra em toda resposta, do modo escolhido:\n"
        << vr52sim::FaultList("    ")
        << "  --help, -h       mostra esta ajuda e termina\n"
           "  --version        mostra a versão e termina\n"
           "\n"
           "Exemplo: vr52lq-sim --tag 0123456789 --link /tmp/vr52lq-com1\n"
           "e, em outro terminal, vr52lq-cli --device /tmp/vr52lq-com1 read-tag.\n"
           "Mais em vr52lq-sim(1).\n";
}

// A mistake in the arguments: one line naming it, as vr52lq-cli does.
[[noreturn]] void Refuse(const std::string& why)
{
    // Goes to the error stream, so that standard output carries nothing but the device path, the
    // help or the version.
    std::cerr << "vr52lq-sim: " << why << " (veja --help)\n";
    // Exits at once without unwinding the caller. That is acceptable because it is reached only
    // from Parse, before main has created the reader. The status differs from the 1 that main
    // returns when the simulator itself fails.
    std::exit(64);
}

// Converts the whole text or refuses it, naming the option. The base is the caller's: "80" is 128
// in base 16 and 80 in base 10. Range is not checked here beyond what an int can hold; callers do
// that next.
int Number(const std::string& text, int base, const std::string& option)
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used, base);
        // stoi stops quietly at the first character it can't use: "12x" gives 12 with used at 2 of
        // 3, so it falls through to the refusal. Text with no digits, or too large for an int,
        // throws and ends up there too.
        if (used == text.size())
            return value;
    } catch (const std::exception&) {
    }
    Refuse("valor inválido para " + option + ": " + text);
}

std::array<bool, 3> Inputs(const std::string& text)
{
    // The length is tested as well as the characters, so the three indexings below stay in bounds.
    // "101" gives true, false, true.
    if (text.size() != 3 || text.find_first_not_of("01") != std::string::npos)
        Refuse("--inputs pede três dígitos 0 ou 1 (E1, E2, E3): " + text);
    return {text[0] == '1', text[1] == '1', text[2] == '1'};
}

// "8=3C": a reader parameter and its bytes, high first.
std::pair<int, std::vector<uint8_t>> Setting(const std::string& text)
{
    // Splits at the first equals sign. With none, hex stays empty and the check below refuses the
    // text before equals is used as a length.
    const auto equals = text.find('=');
    const std::string hex = equals == std::string::npos ? "" : text.substr(equals + 1);
    // An odd number of digits is refused, not padded, so each byte has exactly two. "0=01E240"
    // passes and becomes the three bytes 01, E2 and 40.
    if (equals == std::string::npos || hex.empty() || hex.size() % 2 != 0
        || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
        Refuse("--setting pede N=HEX, como 8=3C: " + text);
    const int number = Number(text.substr(0, equals), 10, "--setting");
    // Tested while still an int: the casts to uint8_t here and in main would turn 256 into
    // parameter 0.
    if (number < 0 || number > 255)
        Refuse("--setting aceita parâmetros de 0 a 255");
    std::vector<uint8_t> bytes;
    // The digits were checked above, so stoi can't throw here, and two of them never exceed 0xFF.
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    const std::size_t width = vr52sim::ParameterWidth(static_cast<uint8_t>(number));
    // A width of 0 sets no limit, so such a parameter takes any number of bytes.
    if (width != 0 && bytes.size() != width)
        Refuse("--setting " + std::to_string(number) + " leva " + std::to_string(width) + " byte(s)");
    return {number, std::move(bytes)};
}

// Both ends are allowed. The value is handed back so that the call can wrap Number inside an
// assignment.
int InRange(int value, int low, int high, const std::string& option)
{
    if (value < low || value > high)
        Refuse(option + " aceita de " + std::to_string(low) + " a " + std::to_string(high));
    return value;
}

// Reads the arguments once, left to right, and stops the program at the first mistake. Order
// matters for --interval and --count, which look at the tags seen so far; checks that must not
// depend on order wait until after the loop.
Settings Parse(int argc, char** argv)
{
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves the loop past it. Each branch must call it once at
        // most, or it would swallow the following option. It doesn't look at what it takes, so an
        // option's name can be consumed as a value.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Refuse("falta o valor de " + arg);
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            std::exit(0);
        } else if (arg == "--version") {
            std::cout << "vr52lq-sim " VR52LQ_VERSION "\n";
            std::exit(0);
        } else if (arg == "--paced") {
            s.options.paced = true;
        } else if (arg == "--link") {
            s.options.linkPath = value();
        } else if (arg == "--head") {
            s.options.headAddress = static_cast<uint8_t>(InRange(Number(value(), 16, arg), 0, 0xFF, arg));
        } else if (arg == "--baud") {
            s.options.baud = InRange(Number(value(), 10, arg), 50, 4000000, arg);
        } else if (arg == "--fault") {
            const std::string name = value();
            const auto fault = vr52sim::FaultFromName(name);
            if (!fault)
                Refuse("modo de erro desconhecido: " + name);
            s.fault = *fault;
        } else if (arg == "--master") {
            s.masterProtocol = InRange(Number(value(), 10, arg), 0, 2, arg);
        } else if (arg == "--tag") {
            // The interval is left at zero until the end of Parse, unless an --interval follows. A
            // count of 0 goes on until master mode stops.
            s.tags.push_back({value(), {}, 0});
            s.ownInterval.push_back(false);
        } else if (arg == "--interval") {
            const int interval = InRange(Number(value(), 10, arg), 1, 3600000, arg);
            // With "--interval 500 --tag A --tag B --interval 200", the first value becomes the
            // common one and the second belongs to B alone, so A is sent every 500 ms and B every
            // 200 ms.
            if (s.tags.empty()) {
                s.intervalMs = interval;
            } else {
                s.tags.back().interval = std::chrono::milliseconds(interval);
                s.ownInterval.back() = true;
            }
        } else if (arg == "--count") {
            // Refused before back() is called, which is undefined on an empty vector.
            if (s.tags.empty())
                Refuse("--count vale para o --tag antes dele");
            s.tags.back().count = InRange(Number(value(), 10, arg), 1, 1'000'000'000, arg);
        } else if (arg == "--inputs") {
            s.inputs = Inputs(value());
        } else if (arg == "--setting") {
            s.settings.push_back(Setting(value()));
        } else if (arg == "--replay") {
            s.replayPath = value();
        } else if (arg == "--fast") {
            s.replay.fast = true;
        } else if (arg == "--strict") {
            s.replay.strict = true;
        } else if (arg == "--refuse-setting") {
            const std::string setting = value();
            // The supply delay's number is 256, just past the reader parameters, so a plain number
            // can't select it by accident.
            s.refusedSetting =
                setting == "24v" ? vr52sim::kSupplyDelaySetting : InRange(Number(setting, 10, arg), 0, 255, arg);
        } else {
            Refuse("opção desconhecida: " + arg);
        }
    }
    // Checked after the loop so that --fast may come before --replay.
    if ((s.replay.fast || s.replay.strict) && s.replayPath.empty())
        Refuse("--fast e --strict valem com --replay");
    for (std::size_t i = 0; i < s.tags.size(); ++i)
        if (!s.ownInterval[i])
            s.tags[i].interval = std::chrono::milliseconds(s.intervalMs);
    return s;
}

// Sleeps until one of the signals in the set is pending and takes it without running a handler.
// The signals must already be blocked, or their default action would end the process before the
// reader is destroyed.
int WaitForStopSignal(const sigset_t& stops)
{
    int signal = 0;
    sigwait(&stops, &signal);
    return signal;
}

} // namespace

int main(int argc, char** argv)
{
    // Comes first, so that --help, --version and bad arguments end the program before a
    // pseudo-terminal or thread exists.
    const Settings settings = Parse(argc, argv);

    // Blocked before the worker thread starts, so that only sigwait sees them.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    // A new thread inherits the mask of the one that creates it, which is how the reader's worker
    // gets it.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    try {
        // The worker is already running when the settings below are applied; the path is printed
        // only after them. Leaving the try block destroys the reader, which stops and joins the
        // worker.
        vr52sim::SimulatedReader reader(settings.options);
        reader.SetFault(settings.fault);
        reader.RefuseSettingWrite(settings.refusedSetting);
        if (settings.inputs)
            reader.setInputs((*settings.inputs)[0], (*settings.inputs)[1], (*settings.inputs)[2]);
        for (const auto& [number, bytes] : settings.settings)
            reader.setParameter(static_cast<uint8_t>(number), bytes);
        // The trace is read before the path is printed, so one that can't be used ends the program
        // with an error instead of a reader that seems ready.
        if (!settings.replayPath.empty())
            reader.Replay(vr52sim::BuildReplayScript(vr52sim::ReadTrace(settings.replayPath)), settings.replay);
        if (!settings.tags.empty())
            reader.setTag(settings.tags.front().text);
        // With no --tag there is still something to send: ten zeros at the common interval,
        // without a limit on frames.
        if (settings.masterProtocol >= 0 && settings.tags.empty())
            reader.StartMaster(settings.masterProtocol, "0000000000", settings.intervalMs);
        else if (settings.masterProtocol >= 0)
            reader.StartMaster(settings.masterProtocol, settings.tags);
        // endl flushes the line. Into a pipe it would otherwise stay in the buffer while the
        // program waits for a signal, and a script would never learn the path.
        std::cout << reader.DevicePath() << std::endl;
        WaitForStopSignal(stops);
    } catch (const std::exception& e) {
        std::cerr << "vr52lq-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
