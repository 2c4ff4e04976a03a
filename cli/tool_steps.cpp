/*
 * Checks and runs the tool's commands as steps of a plan. The check finds the command, makes its
 * file names relative to the plan's folder, asks the command's own check, then tests the files,
 * and writes the resolved names back into the step's words. The runner takes such words, repeats
 * the command's check and runs it. Both collect printed lines through the one output sink, which
 * is set for the length of a scope and cleared at its end.
 */
#include "tool_steps.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "cli_command.h"
#include "files/file_error.h"
#include "formats/tag_list_file.h"
#include "files/text_file.h"
#include "link/serial_link.h"
#include "os/utf8_path.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"

namespace vr52lq::cli {
namespace {
using Args = std::vector<std::string>;

// The commands that talk to one reader; the others (the port bindings, the
// record's listings, the monitor that only listens) are no step of a plan.
std::vector<Command> stepCommands()
{
    std::vector<Command> all;
    // Fewer groups than main.cpp's allCommands: run-plan is not among them, so a plan cannot start
    // another plan.
    for (auto group : {ReaderCommands, CaptureCommands, ListCommands, ActiveTagCommands, ProductionCommands,
                       ProfileCommands})
        for (auto& command : group())
            all.push_back(std::move(command));
    return all;
}

// Serves only the wording of a refusal: a name listed here is told apart from one the tool does
// not know. A new command left out of stepCommands belongs here too.
const std::set<std::string>& otherCommands()
{
    static const std::set<std::string> names = {"monitor",    "production-log", "next-free", "release-serial",
                                                "list-ports", "bind-port",      "unbind-port", "run-plan"};
    return names;
}

const Command* find(const std::vector<Command>& commands, const std::string& name)
{
    const auto found = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.name == name; });
    // The pointer leads into `commands`, so that vector must outlive it and stay unchanged.
    return found == commands.end() ? nullptr : &*found;
}

// Keeps what the commands print, line by line, while it lives.
class CapturedOutput {
public:
    explicit CapturedOutput(std::vector<std::string>& lines)
    {
        // The sink keeps a reference to `lines`, which must outlive this object.
        SetOutputSink([&lines](const std::string& text, bool) {
            std::size_t from = 0;
            for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
                lines.push_back(text.substr(from, end - from));
                from = end + 1;
            }
            // The rest after the last newline is kept even when empty: "a\nb" gives "a" and "b",
            // while "a\n" gives "a" and an empty line.
            lines.push_back(text.substr(from));
        });
    }
    // Clears the sink instead of restoring an earlier one, so two of these must not be nested.
    ~CapturedOutput() { SetOutputSink(nullptr); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
};

// Keeps the step-port mode on for one scope, and turns it off on every way out of it.
class StepPort {
public:
    StepPort() { UseStepPort(true); }
    ~StepPort() { UseStepPort(false); }
    StepPort(const StepPort&) = delete;
    StepPort& operator=(const StepPort&) = delete;
};

enum class FileUse { Read, Written };

struct FileArgument {
    std::size_t index;
    FileUse use;
};

// Which arguments name files: the lists, the profiles, the capture's CSV.
std::vector<FileArgument> fileArguments(const std::string& name, const Args& args)
{
    std::vector<FileArgument> files;
    const bool reads = name == "upload-list" || name == "profile-apply" || name == "profile-compare";
    const bool writes = name == "download-list" || name == "profile-save";
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The value after these options is skipped so that it is not taken for the file: in
        // "--address 5 list.txt" index 1 is passed over and index 2 is the file.
        const bool takesValue = args[i] == "--address" || args[i] == "--relay-time";
        if (name == "capture" && args[i] == "--csv" && i + 1 < args.size())
            files.push_back({++i, FileUse::Written});
        else if (takesValue)
            ++i;
        else if ((reads || writes) && !args[i].starts_with("-") && files.empty())
            files.push_back({i, reads ? FileUse::Read : FileUse::Written});
    }
    return files;
}

void resolve(std::string& file, const std::string& planFolder)
{
    const std::filesystem::path path = platform::PathFromUtf8(file);
    // An absolute or empty name, or a plan without a folder, leaves the name as written.
    if (!file.empty() && path.is_relative() && !planFolder.empty())
        file = platform::Utf8FromPath(platform::PathFromUtf8(planFolder) / path);
}

// A step must end by itself: a capture needs its frame count, and its
// protocol's speed must be the run's, whose port stays as it was opened.
std::optional<std::string> captureRefusal(const Args& args)
{
    const auto value = [&](const std::string& option) -> std::string {
        // Stops one short of the end so that i + 1 exists; an option standing last counts as
        // absent, and the first of two wins.
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == option)
                return args[i + 1];
        return {};
    };
    const std::string frames = value("--frames");
    // StrToInt may throw ConversionError, which checkStep turns into the reason.
    if (frames.empty() || StrToInt(frames) < 1)
        return "capture num plano precisa de --frames K (termina por si, sem Ctrl+C).";
    // Without --protocol the value is empty and 19200 applies. With "--protocol 0" and BaudRate at
    // 19200, 9600 differs and the step is refused.
    const int32_t speed = value("--protocol") == "0" ? 9600 : 19200;
    if (speed != BaudRate)
        return "capture --protocol " + value("--protocol") + " fala a " + std::to_string(speed) +
               " bit/s e a execução abre a porta a " + std::to_string(BaudRate) + " bit/s.";
    return std::nullopt;
}

std::optional<std::string> fileRefusal(const std::string& name, const std::string& file, FileUse use)
{
    if (use == FileUse::Written) {
        CheckWritableTarget(file); // throws FileError
        return std::nullopt;
    }
    if (name != "upload-list")
        return std::nullopt; // a profile is read by the command's own check
    const std::string refusal = TagListFileRefusal(file);
    return refusal.empty() ? std::nullopt : std::optional(refusal);
}

// The command's own checks, its lines kept; the reason, or nothing.
std::optional<std::string> commandRefusal(const Command& command, const std::string& name, Args& args)
{
    std::vector<std::string> lines;
    int code = kOk;
    {
        // The inner scope removes the sink before the lines are joined into the reason.
        const CapturedOutput captured(lines);
        code = command.check ? command.check(args) : kOk;
    }
    // Only capture has rules of its own for a plan, looked at once its ordinary check has passed.
    if (code == kOk)
        return name == "capture" ? captureRefusal(args) : std::nullopt;
    std::string reason;
    for (const std::string& line : lines)
        reason += (reason.empty() ? "" : " ") + line;
    // A check may refuse without printing; an empty reason would leave the user with no
    // explanation.
    return reason.empty() ? "argumentos recusados por " + name + "." : reason;
}

std::optional<std::string> checkStep(const std::vector<Command>& commands, std::vector<std::string>& words,
                                     const std::string& planFolder)
{
    // `words` must hold at least the command's name. The reference stays valid because the final
    // copy writes only from the second word on.
    const std::string& name = words[0];
    const Command* command = find(commands, name);
    if (!command) {
        if (otherCommands().count(name))
            return name + " não é um passo de plano (só os comandos que falam com o leitor).";
        return "comando desconhecido: " + name;
    }
    Args args(words.begin() + 1, words.end());
    try {
        // Resolved before the checks, so that they look at the same path the run will open.
        for (const FileArgument& file : fileArguments(name, args))
            resolve(args[file.index], planFolder);
        if (auto refusal = commandRefusal(*command, name, args))
            return refusal;
        for (const FileArgument& file : fileArguments(name, args))
            if (auto refusal = fileRefusal(name, args[file.index], file.use))
                return refusal;
    } catch (const ConversionError& e) {
        return std::string(e.what());
    } catch (const FileError& e) {
        return std::string(e.what());
    }
    // Reached only when nothing was refused: a refused step keeps its words as written. `args`
    // keeps its length, so the copy fits exactly.
    std::copy(args.begin(), args.end(), words.begin() + 1);
    return std::nullopt;
}

// Each step as "vr52lq-cli COMMAND ..." would run it, on the port already
// open: the command's checks, then the command; its exit code as the tool's.
class ToolStepRunner : public StepRunner {
public:
    int Run(const std::vector<std::string>& words, std::vector<std::string>& output) override
    {
        // Declared first and so destroyed last: the port error printed below still lands in
        // `output`.
        const CapturedOutput captured(output);
        const StepPort port;
        int code = runChecked(words);
        // The command failed with its own words; this names the device that went.
        if (PortHungUp()) {
            PrintError(LastPortError());
            // A failure code from the command is kept; only kOk is turned into kFailed.
            code = code == kOk ? kFailed : code;
        }
        return code;
    }

    // True also when the port is simply not open, not just after a hang-up.
    bool DeviceGone() const override { return !PortOpen || PortHungUp(); }

private:
    int runChecked(const std::vector<std::string>& words)
    {
        const Command* command = words.empty() ? nullptr : find(commands_, words[0]);
        if (!command) {
            PrintError("comando desconhecido: " + (words.empty() ? std::string() : words[0]));
            return kUsage;
        }
        const Args args(words.begin() + 1, words.end());
        try {
            // Checked again at run time, before the port is asked for, since a file may have
            // changed after the plan was checked.
            if (command->check) {
                if (const int refused = command->check(args); refused != kOk)
                    return refused;
            }
            if (command->opensPort && !OpenSelectedPort())
                return kNoPort;
            return command->run(args);
        } catch (const ConversionError& e) {
            PrintError(e.what());
            return kUsage;
        } catch (const std::exception& e) {
            // Exceptions derived from std::exception end here as a line and an exit code, so a
            // failing step does not unwind through the plan's run.
            PrintError(e.what());
            return kFailed;
        }
    }

    std::vector<Command> commands_ = stepCommands();
};
} // namespace

std::unique_ptr<StepRunner> MakeToolStepRunner()
{
    return std::make_unique<ToolStepRunner>();
}

StepCheck ToolStepCheck()
{
    // The closure owns its command list, so the pointer checkStep gets from find stays valid for
    // the whole call.
    return [commands = stepCommands()](std::vector<std::string>& words, const std::string& planFolder) {
        return checkStep(commands, words, planFolder);
    };
}

} // namespace vr52lq::cli
