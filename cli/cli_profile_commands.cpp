// profile-save, profile-apply and profile-compare: a reader's whole
// configuration to a profile file, onto another reader, and checked against it.
#include <optional>
#include <string>
#include <vector>

#include "cli_command.h"
#include "files/file_error.h"
#include "formats/profile_values.h"
#include "formats/reader_profile_file.h"
#include "list_progress_bar.h"
#include "profiles/profile_operations.h"
#include "stop_on_interrupt.h"

namespace vr52lq::cli {
namespace {

const char* const kSaveUsage = "ARQUIVO [--without-list] [--relay-time MS]";
const char* const kApplyUsage = "ARQUIVO [--without-list] [--no-verify]";
const char* const kCompareUsage = "ARQUIVO [--without-list]";

struct ProfileArgs {
    std::string file;
    bool withoutList = false;
    bool noVerify = false;
    std::optional<std::string> relayTime;
};

// One file and the flags `allowed` names, in any order.
std::optional<ProfileArgs> parse(const std::vector<std::string>& args, const std::vector<std::string>& allowed)
{
    const auto allows = [&](const std::string& flag) {
        for (const auto& name : allowed) {
            if (name == flag)
                return true;
        }
        return false;
    };
    ProfileArgs parsed;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--without-list" && allows(arg)) {
            parsed.withoutList = true;
        } else if (arg == "--no-verify" && allows(arg)) {
            parsed.noVerify = true;
        } else if (arg == "--relay-time" && allows(arg) && i + 1 < args.size() && !args[i + 1].empty()) {
            parsed.relayTime = args[++i];
        } else if (!haveFile && !arg.empty() && arg[0] != '-') {
            parsed.file = arg;
            haveFile = true;
        } else {
            return std::nullopt;
        }
    }
    return haveFile ? std::optional(parsed) : std::nullopt;
}

// The lines on stdout, what stopped it on stderr.
void show(const ProfileResult& result)
{
    for (const ProfileLine& line : result.lines)
        PrintLine(ProfileLineText(line));
    if (!result.failure.empty())
        PrintError(result.failure);
}

// A profile refused before anything is sent is input the window would refuse.
std::optional<ReaderProfile> load(const std::string& file)
{
    ReaderProfile profile;
    const std::string refusal = ReadProfileFile(file, profile);
    if (refusal.empty())
        return profile;
    PrintError("Perfil recusado; nada foi enviado ao leitor.");
    PrintError(refusal);
    return std::nullopt;
}

ProfileRun runOf(const ProfileArgs& args)
{
    return {.withList = !args.withoutList, .verify = !args.noVerify, .stopAsked = StopOnInterrupt::Requested};
}

int saveProfile(const std::vector<std::string>& args)
{
    const auto parsed = parse(args, {"--without-list", "--relay-time"});
    if (!parsed)
        return UsageFailure("profile-save", kSaveUsage);
    std::optional<int32_t> relayTimeMs;
    if (parsed->relayTime) {
        relayTimeMs = NumberArgument("--relay-time", *parsed->relayTime);
        if (const std::string refusal = profile_values::RelayTimeMsRefusal(*relayTimeMs); !refusal.empty()) {
            PrintError("--relay-time: " + refusal);
            return kUsage;
        }
    }
    if (!OpenSelectedPort())
        return kNoPort;
    const StopOnInterrupt stop;
    const ProgressBar bar;
    uint8_t err = 0;
    const ProfileResult result = SaveReaderProfile(parsed->file, SelectedPort(), relayTimeMs, runOf(*parsed), err);
    show(result);
    return result.done ? kOk : kFailed;
}

// Reads the profile (a refused one never touches the port), opens the port,
// runs `operation` and tells its result; `exitFor` turns it into the exit code.
int runProfile(const ProfileArgs& args, ProfileResult (*operation)(const ReaderProfile&, const ProfileRun&, uint8_t&),
               int (*exitFor)(const ProfileResult&))
{
    const auto profile = load(args.file);
    if (!profile)
        return kUsage;
    if (!OpenSelectedPort())
        return kNoPort;
    const StopOnInterrupt stop;
    const ProgressBar bar;
    uint8_t err = 0;
    const ProfileResult result = operation(*profile, runOf(args), err);
    show(result);
    return exitFor(result);
}

int applyProfile(const std::vector<std::string>& args)
{
    const auto parsed = parse(args, {"--without-list", "--no-verify"});
    if (!parsed)
        return UsageFailure("profile-apply", kApplyUsage);
    return runProfile(*parsed, ApplyReaderProfile, [](const ProfileResult& result) -> int {
        return result.done ? kOk : kFailed;
    });
}

int compareProfile(const std::vector<std::string>& args)
{
    const auto parsed = parse(args, {"--without-list"});
    if (!parsed)
        return UsageFailure("profile-compare", kCompareUsage);
    return runProfile(*parsed, CompareReaderProfile, [](const ProfileResult& result) -> int {
        if (!result.done)
            return kFailed;
        return result.differs ? kDiffers : kOk;
    });
}

// The same checks before the port opens, for a plan's step: the arguments,
// and the profile that apply and compare read.
int checkSave(const std::vector<std::string>& args)
{
    const auto parsed = parse(args, {"--without-list", "--relay-time"});
    if (!parsed)
        return UsageFailure("profile-save", kSaveUsage);
    if (parsed->relayTime) {
        const std::string refusal =
            profile_values::RelayTimeMsRefusal(NumberArgument("--relay-time", *parsed->relayTime));
        if (!refusal.empty()) {
            PrintError("--relay-time: " + refusal);
            return kUsage;
        }
    }
    return kOk;
}

int checkRead(const std::vector<std::string>& args, const char* name, const char* usage,
              const std::vector<std::string>& flags)
{
    const auto parsed = parse(args, flags);
    if (!parsed)
        return UsageFailure(name, usage);
    return load(parsed->file) ? kOk : kUsage;
}

int checkApply(const std::vector<std::string>& args)
{
    return checkRead(args, "profile-apply", kApplyUsage, {"--without-list", "--no-verify"});
}

int checkCompare(const std::vector<std::string>& args)
{
    return checkRead(args, "profile-compare", kCompareUsage, {"--without-list"});
}

} // namespace

std::vector<Command> ProfileCommands()
{
    // Each opens the port itself, once its file and arguments are found good:
    // a refused profile never touches the port.
    return {
        {"profile-save", kSaveUsage, [](const auto& args) { return ReportingFileErrors(saveProfile, args); },
         false, checkSave},
        {"profile-apply", kApplyUsage, [](const auto& args) { return ReportingFileErrors(applyProfile, args); },
         false, [](const auto& args) { return ReportingFileErrors(checkApply, args); }},
        {"profile-compare", kCompareUsage,
         [](const auto& args) { return ReportingFileErrors(compareProfile, args); }, false,
         [](const auto& args) { return ReportingFileErrors(checkCompare, args); }},
    };
}

} // namespace vr52lq::cli
