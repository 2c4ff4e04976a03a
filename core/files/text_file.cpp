/*
 * Reads files into lines and writes lines back with CR LF, either all at once (WriteTextLines) or
 * piece by piece (WholeTextFile). Each way of writing, and CheckWritableTarget, first sends the
 * path through replaceableTarget. File failures are thrown as FileError with the path the caller
 * gave, while text that does not fit Windows-1252 comes back from ReadTextLinesAsWin1252 as a
 * message. A WholeTextFile needs Finish after its last WriteLine, the one call here that commits.
 */
#include "files/text_file.h"

#include <algorithm>
#include <string_view>

#include "files/file_error.h"
#include "files/path_reason.h"
#include "os/file_platform.h"
#include "text/messages.h"
#include "text/win1252.h"

namespace vr52lq {
namespace {

// Being noreturn, it can end a switch case or a function that returns a value without a break or
// return after it.
[[noreturn]] void fail(const char* what, const std::string& path, const std::string& reason)
{
    throw FileError(std::string(what) + "\"" + path + "\": " + reason);
}

// CR, LF and CR LF each end one line: "a\r\nb\n\nc" gives a, b, an empty line and c. A break at
// the very end adds no empty line after it.
std::vector<std::string> splitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.emplace_back(bytes.substr(start));
    return lines;
}

// The size is summed first so that the string is allocated once. The last line gets its CR LF too,
// and no lines give no bytes.
std::string joinLines(const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

// The file a write to `path` really replaces; throws when it may not be
// replaced at all. Renaming over a device or a FIFO would swap the node for a
// plain file, and over a link would cut the link, so neither is done.
std::string replaceableTarget(const std::string& path)
{
    if (path.empty())
        fail(msg::kFileWriteFailed, path, msg::kTargetNameEmpty);
    const platform::PathKind kind = platform::KindOfPath(path);
    switch (kind) {
    case platform::PathKind::Missing:
    case platform::PathKind::Regular:
        return path;
    // The write goes to the file at the end of the link, so the link itself stays.
    case platform::PathKind::LinkToFile:
        return platform::FinalTarget(path);
    case platform::PathKind::Folder:
        fail(msg::kFileWriteFailed, path, msg::kTargetIsFolder);
    case platform::PathKind::NameTooLong:
    case platform::PathKind::LinkLoop:
        fail(msg::kFileWriteFailed, path, std::string(UnusablePathReason(kind)) + "; nada foi gravado.");
    case platform::PathKind::Other:
        break;
    }
    fail(msg::kFileWriteFailed, path, msg::kTargetNotPlainFile);
}

} // namespace

// Folders, devices and paths that can name no file count as not existing.
bool FileExists(const std::string& path)
{
    const auto kind = platform::KindOfPath(path);
    return kind == platform::PathKind::Regular || kind == platform::PathKind::LinkToFile;
}

std::vector<std::string> ReadTextLines(const std::string& path)
{
    if (const char* unusable = UnusablePathReason(path))
        fail(msg::kFileReadFailed, path, std::string(unusable) + ".");
    std::string reason;
    const auto bytes = platform::ReadWholeFile(path, reason);
    if (!bytes)
        fail(msg::kFileReadFailed, path, reason);
    return splitLines(*bytes);
}

// An empty return means lines are ready in Windows-1252; otherwise it is the message to show and
// lines is left empty. Failure to read the file still throws.
std::string ReadTextLinesAsWin1252(const std::string& path, std::vector<Win1252Text>& lines)
{
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    lines = ReadTextLines(path);
    // The mark has to go before conversion: it is a character with no place in Windows-1252 and
    // would fail the first line.
    const bool marked = !lines.empty() && lines[0].starts_with(kUtf8Mark);
    if (marked)
        lines[0].erase(0, kUtf8Mark.size());
    // Lines end at CR or LF, bytes that never occur inside a UTF-8 sequence:
    // the file is valid UTF-8 exactly when each of its lines is.
    bool utf8 = marked;
    // Without the mark the bytes decide. One line beyond ASCII that is not UTF-8 settles the whole
    // file as Windows-1252: "ção" stored as E7 E3 6F is such a line, since E7 would need a
    // continuation byte after it. Pure ASCII reads the same in both encodings and needs no
    // conversion.
    if (!utf8) {
        bool beyondAscii = false;
        for (const std::string& line : lines) {
            const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
            if (!ascii && !IsUtf8BeyondAscii(line))
                return {}; // Windows-1252, kept as it is
            beyondAscii = beyondAscii || !ascii;
        }
        utf8 = beyondAscii;
    }
    if (!utf8)
        return {};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string converted;
        if (Utf8ToWin1252(lines[i], converted)) {
            lines[i] = std::move(converted);
            continue;
        }
        // Both are worked out before lines is cleared, since they look at the failing line.
        const std::string character = FirstCharacterWithoutWin1252(lines[i]);
        // An unmarked file had its lines checked above, so broken bytes are put down to a marked
        // one.
        const bool broken = !IsUtf8BeyondAscii(lines[i]);
        lines.clear();
        const std::string where = "Linha " + std::to_string(i + 1) + ": ";
        if (broken)
            return where + "bytes que não são UTF-8 num arquivo marcado como UTF-8.";
        return where + "o caractere \"" + character +
               "\" não existe em Windows-1252, a codificação do leitor (o arquivo foi lido como UTF-8).";
    }
    return {};
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    // The target may differ from path when path is a link; the message still names the path the
    // caller knows.
    const std::string target = replaceableTarget(path);
    if (const auto reason = platform::ReplaceFileWhole(target, joinLines(lines)))
        fail(msg::kFileWriteFailed, path, *reason);
}

namespace {
// Lines are handed to the system in pieces of about this size.
constexpr std::size_t kPieceBytes = 64 * 1024;
} // namespace

WholeTextFile::WholeTextFile(const std::string& path) : path_(path)
{
    std::string reason;
    file_ = platform::CreateReplacingFile(replaceableTarget(path), reason);
    if (!file_)
        fail(msg::kFileWriteFailed, path, reason);
}

WholeTextFile::~WholeTextFile() = default;

void WholeTextFile::WriteLine(std::string_view line)
{
    pending_.append(line);
    pending_.append("\r\n");
    // Checked after the whole line is in, so a piece ends at a line end and may pass 64 KiB a
    // little: lines of 98 bytes take 100 each, and the 656th brings 65600 bytes and a flush.
    if (pending_.size() >= kPieceBytes)
        flush();
}

void WholeTextFile::Finish()
{
    // What is left below a full piece is still in pending_ and must be appended before the commit,
    // or the file would lack its last lines.
    flush();
    if (const auto reason = file_->Commit())
        fail(msg::kFileWriteFailed, path_, *reason);
}

void WholeTextFile::flush()
{
    if (const auto reason = file_->Append(pending_))
        fail(msg::kFileWriteFailed, path_, *reason);
    // Emptied only once Append has taken the bytes, so the next piece does not repeat them.
    pending_.clear();
}

// Applies the same target checks as a real write, so a refusal can come before any work is done.
// For a link, the folder probed is that of the file it leads to.
void CheckWritableTarget(const std::string& path)
{
    const std::string target = replaceableTarget(path);
    if (const auto reason = platform::ProbeFolderWritable(platform::FolderOf(target)))
        fail(msg::kFileWriteFailed, path, msg::kFolderNotWritable + *reason);
}

} // namespace vr52lq
