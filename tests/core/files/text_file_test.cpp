/*
 * Checks reading and writing of whole text files: where lines end, how UTF-8 becomes Windows-1252,
 * and what stays on disk when a write is refused or fails halfway. The tests go through a fixture
 * that owns a temporary folder; they place raw bytes there, call the library, then look at the raw
 * bytes again, so a fault shared by reader and writer would still show. Counting the folder's
 * entries afterwards tells whether a temporary file was left. Refusals are checked by their
 * Portuguese text, whether it arrives in a FileError or as a returned string.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/line_log_file.h"
#include "formats/reader_profile_file.h"
#include "formats/tag_list_file.h"
#include "files/text_file.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using vr52lq::FileError;
using vr52lq::ReadTextLines;
using vr52lq::WriteTextLines;

namespace {

class TextFileTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return folder_.path(name); }

    // Binary mode keeps CR, LF and zero bytes as given. The stream is a temporary, so it is
    // flushed and closed when the statement ends, before the code under test opens the file.
    void put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    std::string get(const std::string& name) const { return FileContents(path(name)); }

    // Counts direct children only: a subfolder is one entry, whatever it holds. The empty braces
    // become the end iterator.
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir()), {})); }

    const fs::path& dir() const { return folder_.dir(); }

    // A new fixture is built for each test, so no files carry over and the entry counts can be
    // exact.
    TempFolder folder_;
};

using namespace std::string_literals;

struct LineCase {
    std::string bytes;
    std::vector<std::string> lines;
};

// An ending closes a line but does not open another: "A\nB\n" gives two lines, not three, while
// text after the last ending still counts as a line.
TEST_F(TextFileTest, EveryLineEndingEndsALine)
{
    const std::vector<LineCase> cases = {
        {"", {}},
        {"A", {"A"}},
        {"A\r\n", {"A"}},
        {"A\r\nB", {"A", "B"}},
        {"A\rB\r", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"\r\n", {""}},
        {"A\r\n\r\nB\r\n", {"A", "", "B"}},
        {"A\n\rB", {"A", "", "B"}},  // LF then CR: two endings
        {"A\r\r\nB", {"A", "", "B"}}, // lone CR, then CR LF
        {"VR52LQ\r\n\r\n", {"VR52LQ", ""}},
        // Bytes stay as they are, a zero byte included: it ends neither the line nor the text.
        {"A\0B\r\nC\xE7\xE3o\r\nD"s, {"A\0B"s, "C\xE7\xE3o", "D"}},
    };
    // One file name serves all cases; opening it in put truncates it, so a short case keeps no
    // tail of a longer one.
    for (const auto& c : cases) {
        put("in.txt", c.bytes);
        EXPECT_EQ(ReadTextLines(path("in.txt")), c.lines) << ::testing::PrintToString(c.bytes);
    }
}

// A file saved by a modern editor is UTF-8 and comes in as Windows-1252; one
// that is not valid UTF-8, or holds no character beyond ASCII, is taken as
// it is. A character Windows-1252 has no form for refuses the file by line.
TEST_F(TextFileTest, UTF8FilesAreReadAsWindows1252)
{
    // An empty refusal means the file is accepted. Where a refusal is expected, lines is empty, as
    // no partly converted text may come out.
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        std::string refusal;
    };
    // Accepted UTF-8 shrinks to one byte a character: E2 82 AC becomes 80 and C2 BA becomes BA.
    // The literal with "da" is split in two because a hex escape takes in every hex digit after
    // it, and d and a are hex digits.
    const std::vector<Case> cases = {
        {"VR52LQ\r\n9BEA85*Port\xC3\xA3o\r\n", {"VR52LQ", "9BEA85*Port\xE3o"}, ""},
        {"\xEF\xBB\xBFVR52LQ\r\n000001*Garagem\r\n", {"VR52LQ", "000001*Garagem"}, ""},
        {"\xEF\xBB\xBFVR52LQ\n000001*\xE2\x82\xAC 5\xC2\xBA\n", {"VR52LQ", "000001*\x80 5\xBA"}, ""},
        // Windows-1252 with accents is no valid UTF-8: kept byte for byte.
        {"VR52LQ\r\n9BEA85*Port\xE3o\r\n000001*A\xC3\r\n", {"VR52LQ", "9BEA85*Port\xE3o", "000001*A\xC3"}, ""},
        {"VR52LQ\r\n000001*Garagem\r\n", {"VR52LQ", "000001*Garagem"}, ""},
        {"VR52LQ\r\n000001*Porta\r\n000002*Sa\xC3\xAD" "da \xE2\x9C\x93\r\n", {},
         "Linha 3: o caractere \"\xE2\x9C\x93\" não existe em Windows-1252, a codificação do leitor (o arquivo foi "
         "lido como UTF-8)."},
        {"VR52LQ\r\n000001*\xF0\x9F\x98\x80\r\n", {},
         "Linha 2: o caractere \"\xF0\x9F\x98\x80\" não existe em Windows-1252, a codificação do leitor (o arquivo "
         "foi lido como UTF-8)."},
        {"\xEF\xBB\xBFVR52LQ\r\n000001*Port\xE3o\r\n", {},
         "Linha 2: bytes que não são UTF-8 num arquivo marcado como UTF-8."},
    };
    for (const auto& c : cases) {
        put("in.txt", c.bytes);
        // Starts with content so that a refusal which left the caller's vector untouched would be
        // noticed.
        std::vector<std::string> lines{"left over"};
        EXPECT_EQ(vr52lq::ReadTextLinesAsWin1252(path("in.txt"), lines), c.refusal)
            << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.bytes);
    }
}

TEST_F(TextFileTest, ExistsOnlyForFiles)
{
    put("a.txt", "x");
    EXPECT_TRUE(vr52lq::FileExists(path("a.txt")));
    EXPECT_FALSE(vr52lq::FileExists(path("missing.txt")));
    EXPECT_FALSE(vr52lq::FileExists(dir().string()));
}

TEST_F(TextFileTest, UnreadableFileThrowsNamingIt)
{
    try {
        ReadTextLines(path("missing.txt"));
        // FAIL returns from the test rather than throwing, so the handler below sees only what the
        // read threw.
        FAIL() << "no FileError";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(path("missing.txt")), std::string::npos) << e.what();
    }
}

TEST_F(TextFileTest, WritesEveryLineWithCrLfAndReadsItBack)
{
    // The s suffix keeps the bytes after the zero; a plain literal would end there. The trailing
    // blanks and the empty line must come back too.
    const std::vector<std::string> lines = {"VR52LQ", "9BEA85*AAA\0\xFF  "s, "", "last"};
    WriteTextLines(path("out.txt"), lines);
    EXPECT_EQ(get("out.txt"), "VR52LQ\r\n9BEA85*AAA\0\xFF  \r\n\r\nlast\r\n"s);
    EXPECT_EQ(ReadTextLines(path("out.txt")), lines);

    // No lines means a file of zero bytes, not a lone CR LF.
    WriteTextLines(path("empty.txt"), {});
    EXPECT_EQ(get("empty.txt"), "");
    EXPECT_EQ(entries(), 2u) << "no temporary file is left behind";
}

TEST_F(TextFileTest, OverwriteReplacesContentAndKeepsPermissions)
{
    // The old content is longer than the new, so writing over it without cutting it off would
    // leave a visible tail. Mode 0640 is what the owner and group bits below spell out; a
    // replacement file created with default permissions could differ from it.
    put("out.txt", "a much longer old content that must not survive\r\n");
    ::chmod(path("out.txt").c_str(), 0640);
    WriteTextLines(path("out.txt"), {"new"});
    EXPECT_EQ(get("out.txt"), "new\r\n");
    EXPECT_EQ(fs::status(path("out.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The write runs out of room halfway (the file size limit stands in for a full
// disk); the old file must come through whole and no stray file may remain.
TEST_F(TextFileTest, FailedWriteLeavesTheOldFileIntact)
{
    put("list.txt", "VR52LQ\r\nold\r\n");
    // The limit belongs to the whole process, so it is saved here and put back before any
    // expectation runs.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error code that
    // the library can turn into a FileError.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, since an unprivileged process may raise that one again. Each
    // line below takes 20 bytes plus CR LF, so 100 lines need 2200 bytes and the limit of 64 falls
    // inside the third.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    // Stays empty if nothing is thrown, and then the search for the path below fails the test.
    std::string message;
    try {
        WriteTextLines(path("list.txt"), std::vector<std::string>(100, "9BEA85*DESCRIPTION13"));
    } catch (const FileError& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The signal comes back after the limit, so the default action is never armed while the small
    // limit holds.
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_NE(message.find(path("list.txt")), std::string::npos) << message;
    EXPECT_EQ(get("list.txt"), "VR52LQ\r\nold\r\n");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(TextFileTest, UnwritableFolderThrowsAndLeavesTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    put("list.txt", "VR52LQ\r\nold\r\n");
    // Without write permission no entry can be created or renamed in the folder; the execute bit
    // still lets the old file be opened for the check below.
    fs::permissions(dir(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(WriteTextLines(path("list.txt"), {"VR52LQ"}), FileError);
    EXPECT_EQ(get("list.txt"), "VR52LQ\r\nold\r\n");
}

// Folders missing from the path are not created on the way.
TEST_F(TextFileTest, MissingFolderThrows)
{
    EXPECT_THROW(WriteTextLines(path("no/such/folder/out.txt"), {"x"}), FileError);
}

// The message names the file and says why, from the early check and from the
// write itself.
void expectRefused(const std::string& path, const std::string& why)
{
    // Both attempts go through std::function because two lambdas have different types and the list
    // needs one. ADD_FAILURE does not return, so the second attempt runs even if the first was
    // accepted.
    for (const auto& attempt : {std::function<void()>([&] { vr52lq::CheckWritableTarget(path); }),
                                std::function<void()>([&] { WriteTextLines(path, {"VR52LQ"}); })}) {
        try {
            attempt();
            ADD_FAILURE() << path << " was accepted";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
}

// Renaming over any of these would swap the node itself for a plain file.
TEST_F(TextFileTest, OnlyAPlainFileOrNothingIsReplaced)
{
    // The set covers a pipe, a folder, a link to a device and a link to nothing. The last is
    // refused although its target is absent, because the name itself is taken by a link.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(path("folder"));
    fs::create_symlink("/dev/null", path("to-device"));
    fs::create_symlink(path("nowhere"), path("dangling"));
    expectRefused("/dev/null", "não é um arquivo comum");
    expectRefused(path("fifo"), "não é um arquivo comum");
    expectRefused(path("to-device"), "não é um arquivo comum");
    expectRefused(path("dangling"), "não é um arquivo comum");
    expectRefused(path("folder"), "é uma pasta");
    try {
        vr52lq::CheckWritableTarget(path("no/such/folder/out.txt"));
        ADD_FAILURE() << "a missing folder was accepted";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("a pasta não existe"), std::string::npos) << e.what();
    }
    // status follows links while is_symlink looks at the link itself, so these lines show that
    // each node kept its kind and that nothing was created through the dangling link.
    EXPECT_EQ(fs::status(path("fifo")).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(path("to-device")));
    EXPECT_FALSE(fs::exists(path("nowhere")));
    // The four are the pipe, the folder and the two links.
    EXPECT_EQ(entries(), 4u) << "no temporary or probe file is left behind";

    // A name not yet taken is accepted, and checking it must not create it.
    EXPECT_NO_THROW(vr52lq::CheckWritableTarget(path("new.txt")));
    EXPECT_FALSE(fs::exists(path("new.txt")));
}

// A path that names no file at all is told as such, by every reader and
// writer of files, never as "not a plain file".
TEST_F(TextFileTest, ANameTooLongOrALinkLoopIsSaidSo)
{
    // Each link names the other, so following either one never reaches a file.
    fs::create_symlink(path("loop-b"), path("loop-a"));
    fs::create_symlink(path("loop-a"), path("loop-b"));
    // The first name has 304 bytes, more than the 255 that common file systems allow for one name.
    const struct {
        std::string path, reason;
    } cases[] = {
        {path(std::string(300, 'n') + ".txt"), "o nome é longo demais para o sistema de arquivos"},
        {path("loop-a"), "os atalhos (links simbólicos) do caminho levam de volta a si mesmos"},
    };
    // Turns a throw into text so it can stand in one list with the functions that return their
    // refusal. "(accepted)" holds neither the path nor the reason, so a call that went through
    // fails the checks.
    const auto thrown = [](const std::function<void()>& attempt) {
        try {
            attempt();
        } catch (const FileError& e) {
            return std::string(e.what());
        }
        return std::string("(accepted)");
    };
    for (const auto& c : cases) {
        vr52lq::ReaderProfile profile;
        const std::vector<std::string> messages = {
            thrown([&] { WriteTextLines(c.path, {"VR52LQ"}); }),
            thrown([&] { vr52lq::CheckWritableTarget(c.path); }),
            thrown([&] { ReadTextLines(c.path); }),
            thrown([&] { vr52lq::LineLogFile log(c.path); }),
            vr52lq::TagListFileRefusal(c.path),
            vr52lq::ReadProfileFile(c.path, profile),
        };
        for (const std::string& message : messages) {
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_EQ(message.find("arquivo comum"), std::string::npos) << message;
        }
    }
    // The two entries are the links themselves.
    EXPECT_EQ(entries(), 2u) << "nothing was written";
}

// A link to a plain file stays a link: the file it leads to is written whole.
TEST_F(TextFileTest, ALinkToAPlainFileWritesThatFile)
{
    // The target lies in another folder than the link, so the last count, taken in that folder,
    // shows that no temporary stayed beside the real file.
    fs::create_directory(path("real"));
    put("real/list.txt", "old\r\n");
    fs::create_symlink(path("real/list.txt"), path("link.txt"));
    vr52lq::CheckWritableTarget(path("link.txt"));
    WriteTextLines(path("link.txt"), {"new"});
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
    EXPECT_EQ(get("real/list.txt"), "new\r\n");
    // The existence check follows the link to the plain file.
    EXPECT_TRUE(vr52lq::FileExists(path("link.txt")));
    EXPECT_FALSE(vr52lq::FileExists(path("fifo-less")));
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(path("real")), {})), 1u);
}

TEST_F(TextFileTest, AnEmptyNameIsRefusedBeforeAnyTransfer)
{
    try {
        vr52lq::CheckWritableTarget("");
        ADD_FAILURE() << "an empty name was accepted";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("o nome do arquivo está vazio"), std::string::npos) << e.what();
    }
}

// A temporary named by adding to the target's name would pass the 255 byte limit here and the
// write would fail.
TEST_F(TextFileTest, ANameAsLongAsTheFileSystemTakesIsWritten)
{
    // The temporary file beside the target has a short name of its own.
    const std::string longest(255, 'n');
    EXPECT_NO_THROW(vr52lq::CheckWritableTarget(path(longest)));
    WriteTextLines(path(longest), {"VR52LQ"});
    EXPECT_EQ(get(longest), "VR52LQ\r\n");
    EXPECT_EQ(entries(), 1u);
}

// A process number that no process holds any more.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    // _exit leaves the child without running the test program's exit handlers or flushing its
    // copied output buffers. Waiting then reaps it; until that is done the ended child still holds
    // its number.
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Gives the process and the count eight hex digits each: process 4242 with count 1 becomes
// .vr52lq-00001092-00000001.tmp. That is 29 characters, well inside the buffer.
std::string temporaryOf(pid_t process, unsigned count)
{
    char name[64];
    std::snprintf(name, sizeof name, ".vr52lq-%08x-%08x.tmp", static_cast<unsigned>(process), count);
    return name;
}

TEST_F(TextFileTest, AWriteRemovesTheTemporariesAKilledRunLeftAndNoOthers)
{
    // The counts differ so that the names stay apart even if both children were given the same
    // process number.
    const std::string stale = temporaryOf(endedProcess(), 0);
    const std::string justWritten = temporaryOf(endedProcess(), 1);
    const std::string ofARunningProcess = temporaryOf(::getpid(), 7);
    const std::string anotherProgram = ".list.txt.4242.0.tmp";
    for (const std::string& name : {stale, justWritten, ofARunningProcess, anotherProgram}) {
        put(name, "half a list");
        // Everything but justWritten is made five minutes old, so that one survives by its age,
        // the running process's file by its owner and the last by its name. Only stale has all
        // three marks of a leftover.
        if (name != justWritten)
            fs::last_write_time(path(name), fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }
    WriteTextLines(path("list.txt"), {"VR52LQ"});
    EXPECT_FALSE(fs::exists(path(stale)));
    for (const std::string& name : {justWritten, ofARunningProcess, anotherProgram})
        EXPECT_TRUE(fs::exists(path(name))) << name;
}

} // namespace
