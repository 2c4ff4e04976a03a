// upload-list and download-list: the tag list between a file and the reader.
#include <optional>
#include <string>
#include <vector>

#include "cli_command.h"
#include "files/file_error.h"
#include "list_progress_bar.h"
#include "reader/tag_list_transfer.h"
#include "reports/list_transfer_report.h"
#include "text/hex_text.h"
#include "text/messages.h"

namespace vr52lq::cli {
namespace {

// Used both in the command table and in the usage error, so the help and the error message show
// the same arguments.
const char* const kUploadUsage = "ARQUIVO [--address HHHH]";
const char* const kDownloadUsage = "ARQUIVO";

// One to four hexadecimal digits, either case: the list address in the reader.
std::optional<int32_t> parseAddress(const std::string& text)
{
    const auto value = HexDigitsValue(text, 4, HexCase::Either);
    return value ? std::optional(static_cast<int32_t>(*value)) : std::nullopt;
}

struct UploadArgs {
    std::string file;
    int32_t address = kDefaultListAddress;
};

// Accepts the file and --address in either order. A second file name refuses the whole line; when
// --address is repeated, the last one counts.
std::optional<UploadArgs> parseUpload(const std::vector<std::string>& args)
{
    UploadArgs parsed;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--address") {
            if (i + 1 == args.size())
                return std::nullopt;
            // Stepping i here consumes the value, so the next turn does not take it for the file
            // name.
            const auto address = parseAddress(args[++i]);
            if (!address)
                return std::nullopt;
            parsed.address = *address;
        } else if (!haveFile) {
            parsed.file = args[i];
            haveFile = true;
        } else {
            return std::nullopt;
        }
    }
    return haveFile ? std::optional(parsed) : std::nullopt;
}

int checkUpload(const std::vector<std::string>& args)
{
    return parseUpload(args) ? kOk : UsageFailure("upload-list", kUploadUsage);
}

int uploadList(const std::vector<std::string>& args)
{
    const auto parsed = parseUpload(args);
    uint8_t err = 0;
    bool done = false;
    {
        const CancelOnInterrupt cancel;
        ProgressBar bar;
        done = UploadTagList(parsed->address, parsed->file, err);
    }
    // A file refused before anything was sent is input the window would
    // refuse too, not a failure of the reader.
    if (!done && !LastListRefusal().empty()) {
        PrintError(msg::kFileInvalid);
        PrintError(LastListRefusal());
        return kUsage;
    }
    if (!done) {
        for (const std::string& line : UploadFailureLines(err))
            PrintError(line);
        return kFailed;
    }
    PrintLine(msg::kListWritten);
    return kOk;
}

// An empty name (a script's unset variable) is refused before the transfer.
int checkDownload(const std::vector<std::string>& args)
{
    return args.size() == 1 && !args[0].empty() ? kOk : UsageFailure("download-list", kDownloadUsage);
}

int downloadList(const std::vector<std::string>& args)
{
    uint8_t err = 0;
    bool done = false;
    {
        const CancelOnInterrupt cancel;
        ProgressBar bar;
        done = DownloadTagList(args[0], err);
    }
    if (done)
        return kOk;
    const bool cancelled = ListTransferCancelled();
    for (const std::string& line : DownloadFailureLines(err))
        PrintError(line);
    if (!LastPartialListFile().empty())
        PrintError((cancelled ? msg::kPartialListKeptOnCancel : msg::kPartialListKept) + LastPartialListFile());
    return kFailed;
}

} // namespace

std::vector<Command> ListCommands()
{
    return {
        {"upload-list", kUploadUsage, [](const auto& args) { return ReportingFileErrors(uploadList, args); }, true,
         checkUpload},
        {"download-list", kDownloadUsage, [](const auto& args) { return ReportingFileErrors(downloadList, args); },
         true, checkDownload},
    };
}

} // namespace vr52lq::cli
