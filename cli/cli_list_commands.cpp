// upload-list and download-list: the tag list between a file and the reader.
#include <optional>
#include <string>
#include <vector>

#include "cli_command.h"
#include "files/file_error.h"
#include "list_progress_bar.h"
#include "reader/tag_list_transfer.h"
#include "text/hex_text.h"
#include "text/messages.h"

namespace vr52lq::cli {
namespace {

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

std::optional<UploadArgs> parseUpload(const std::vector<std::string>& args)
{
    UploadArgs parsed;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--address") {
            if (i + 1 == args.size())
                return std::nullopt;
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

int uploadList(const std::vector<std::string>& args)
{
    const auto parsed = parseUpload(args);
    if (!parsed)
        return UsageFailure("upload-list", kUploadUsage);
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
        PrintError(ListTransferCancelled() ? msg::kTransferCancelled : msg::kTransferFailed);
        return kFailed;
    }
    PrintLine(msg::kListWritten);
    return kOk;
}

int downloadList(const std::vector<std::string>& args)
{
    // An empty name (a script's unset variable) is refused before the transfer.
    if (args.size() != 1 || args[0].empty())
        return UsageFailure("download-list", kDownloadUsage);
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
    PrintError(cancelled ? msg::kTransferCancelled : msg::kTransferFailed);
    if (!LastPartialListFile().empty())
        PrintError((cancelled ? msg::kPartialListKeptOnCancel : msg::kPartialListKept) + LastPartialListFile());
    return kFailed;
}

} // namespace

std::vector<Command> ListCommands()
{
    return {
        {"upload-list", kUploadUsage, [](const auto& args) { return ReportingFileErrors(uploadList, args); }},
        {"download-list", kDownloadUsage,
         [](const auto& args) { return ReportingFileErrors(downloadList, args); }},
    };
}

} // namespace vr52lq::cli
