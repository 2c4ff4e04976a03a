#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One reader operation of the command-line tool. Each group of commands lives
// in a file of its own and hands its table to main.
namespace vr52lq::cli {

// Exit codes: 0 success, 1 the reader operation failed, 2 the port could not
// be opened, 3 the reader differs from the profile it was compared with, 64
// bad arguments or input the window would refuse.
enum Exit { kOk = 0, kFailed = 1, kNoPort = 2, kDiffers = 3, kUsage = 64 };

struct Command {
    std::string name;
    std::string usage;   // arguments after the name, for the usage text
    // Runs with the port already open; args are what follows the name.
    // Writes results to stdout and failures to stderr; returns an Exit code.
    std::function<int(const std::vector<std::string>& args)> run;
    bool opensPort = true; // false: the command opens (and closes) the port itself
    // Runs before the port is opened: kOk, or the exit code after saying on
    // stderr what is wrong with the arguments (nothing is opened or sent). A
    // command that opens the port itself checks its arguments first in `run`.
    std::function<int(const std::vector<std::string>& args)> check = nullptr;
};

std::vector<Command> ReaderCommands();     // cli_reader_commands.cpp
std::vector<Command> CaptureCommands();    // cli_capture_commands.cpp
std::vector<Command> MonitorCommands();    // cli_monitor_command.cpp
std::vector<Command> ListCommands();       // cli_list_commands.cpp
std::vector<Command> ActiveTagCommands();  // cli_active_tag_commands.cpp
std::vector<Command> ProductionCommands(); // cli_production_commands.cpp
std::vector<Command> ProductionLogCommands(); // cli_production_log.cpp
std::vector<Command> PortCommands();       // cli_port_commands.cpp
std::vector<Command> ProfileCommands();    // cli_profile_commands.cpp
std::vector<Command> RunPlanCommands();    // cli_run_plan.cpp

// Shared by the groups. Lines go out through TerminalText: a control
// character (from the line, a file, the record) shows as \xHH, never raw.
void PrintLine(const std::string& utf8);              // stdout
// True once a line could not be written whole (a full disk, a closed pipe):
// a command that runs until stopped ends then.
bool OutputFailed();
// Closes stdout; a result that could not be written whole (a full disk, a
// closed pipe) turns `code` into a failure, said on stderr.
int FinishOutput(int code);
void PrintError(const std::string& utf8);             // stderr
int CommFailure(uint8_t err);                         // "Erro de comunicação!! byERR = XX", exit 1
int UsageFailure(const std::string& name, const std::string& usage); // "Uso: ..." on stderr, exit 64
// StrToInt for the value of an option or argument: a text that is not a
// number throws ConversionError naming `name` ("--frames: 'abc' ...").
int32_t NumberArgument(const std::string& name, const std::string& text);
// One or two hexadecimal digits, either case: a byte typed in full, never
// its low bits ("1FF") or the digits left after skipping others ("ZZ").
std::optional<uint8_t> HexByteArgument(const std::string& text);
// Runs `command`; a file that cannot be read or written ends it with the
// reason on stderr and exit 1.
int ReportingFileErrors(int (*command)(const std::vector<std::string>&), const std::vector<std::string>& args);
int CurrentYear(); // local time; serial numbers carry its last two digits

// The port chosen on the command line (--port, or 1 with --device), for the
// commands that open it themselves.
void SelectPort(int32_t number);
int32_t SelectedPort();
// Opens the chosen port at the current BaudRate; on failure prints why
// (the device and the reason) and returns false.
bool OpenSelectedPort();

// While a plan's step runs, PrintLine and PrintError hand their text to a
// sink in place of stdout and stderr, as the terminal would show it (a
// message of several lines in one text); `error` for what goes to stderr.
// nullptr: stdout and stderr again.
using OutputSink = std::function<void(const std::string& text, bool error)>;
void SetOutputSink(OutputSink sink);
bool OutputCaptured();
// While on, the port is a step run's, opened once for all its steps:
// OpenSelectedPort() takes it as it is and CloseOwnPort() leaves it open.
void UseStepPort(bool use);
// For the commands that open the port themselves, at their end.
void CloseOwnPort();

// For --verbose: whether anything went to stdout, and whether the port was opened.
bool PrintedAnything();
bool PortWasOpened();

} // namespace vr52lq::cli
