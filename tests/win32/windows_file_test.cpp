// The terminal's files on Windows paths: written whole or not at all through
// the wide-character calls, names with accents intact, and only a plain file
// (or nothing) replaced.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/late_reply_mark.h"
#include "formats/page_write_test_log.h"
#include "files/text_file.h"
#include "os/file_platform.h"
#include "os/wide_text.h"
#include "wine_check.h"

using vr52lq::FileError;
using vr52lq::ReadTextLines;
using vr52lq::WriteTextLines;
using vr52lq::platform::Utf8ToWide;
using vr52lq::platform::WideToUtf8;

namespace {

// A fresh folder under the system's temporary folder whose own name has
// accents, removed with what it holds when the test ends.
class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = WideToUtf8(temp) + "Configuração " + test->name() + "." + std::to_string(::GetCurrentProcessId());
        ASSERT_TRUE(::CreateDirectoryW(Utf8ToWide(folder_).c_str(), nullptr)) << folder_;
    }
    void TearDown() override
    {
        for (const auto& name : entries())
            ::DeleteFileW(Utf8ToWide(path(name)).c_str());
        ::RemoveDirectoryW(Utf8ToWide(folder_).c_str());
    }

    std::string path(const std::string& name) const { return folder_ + "\\" + name; }

    // The names in the folder as the system spells them.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW(Utf8ToWide(path("*")).c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(WideToUtf8(name));
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return names;
    }

    std::string folder_;
};

void expectRefused(const std::string& path, const std::string& why)
{
    try {
        WriteTextLines(path, {"VR52LQ"});
        ADD_FAILURE() << path << " was written";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
    EXPECT_THROW(vr52lq::CheckWritableTarget(path), FileError) << path;
}

TEST_F(WindowsFiles, NonAsciiNamesAreWrittenWholeAndReadBack)
{
    const std::string name = "lista ção é ü 日本.txt";
    const std::vector<std::string> lines = {"VR52LQ", "9BEA85*Descri\xE7\xE3o    ", "", "last"};
    vr52lq::CheckWritableTarget(path(name));
    WriteTextLines(path(name), lines);
    EXPECT_EQ(entries(), std::vector<std::string>{name}) << "the name on disk, and no temporary file";
    EXPECT_TRUE(vr52lq::FileExists(path(name)));
    EXPECT_EQ(ReadTextLines(path(name)), lines);

    WriteTextLines(path(name), {"new"});
    EXPECT_EQ(ReadTextLines(path(name)), std::vector<std::string>{"new"});
    EXPECT_EQ(entries().size(), 1u);
}

// A file another program holds open without sharing cannot be replaced: the
// move fails, the old content stays, and no temporary file remains.
TEST_F(WindowsFiles, AFailedReplaceLeavesTheOldFile)
{
    WriteTextLines(path("lista.txt"), {"VR52LQ", "old"});
    const HANDLE holder = ::CreateFileW(Utf8ToWide(path("lista.txt")).c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::string message;
    try {
        WriteTextLines(path("lista.txt"), std::vector<std::string>(100, "9BEA85*DESCRIPTION13"));
    } catch (const FileError& e) {
        message = e.what();
    }
    ::CloseHandle(holder);
    EXPECT_NE(message.find(path("lista.txt")), std::string::npos) << message;
    EXPECT_EQ(ReadTextLines(path("lista.txt")), (std::vector<std::string>{"VR52LQ", "old"}));
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(WindowsFiles, OnlyAPlainFileOrNothingIsReplaced)
{
    ASSERT_TRUE(::CreateDirectoryW(Utf8ToWide(path("pasta")).c_str(), nullptr));
    expectRefused("NUL", "não é um arquivo comum");
    expectRefused(path("pasta"), "é uma pasta");
    EXPECT_FALSE(vr52lq::FileExists("NUL"));
    EXPECT_FALSE(vr52lq::FileExists(path("pasta")));
    try {
        vr52lq::CheckWritableTarget(path("não existe\\lista.txt"));
        ADD_FAILURE() << "a missing folder was accepted";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("a pasta não existe"), std::string::npos) << e.what();
    }
    EXPECT_THROW(WriteTextLines(path("não existe\\lista.txt"), {"x"}), FileError);
    EXPECT_EQ(entries(), std::vector<std::string>{"pasta"});
    ::RemoveDirectoryW(Utf8ToWide(path("pasta")).c_str());
}

// Windows answers a name longer than its file systems take as it answers a
// missing one: the name's length is what tells it.
TEST_F(WindowsFiles, ANameTooLongIsSaidSo)
{
    const std::string name = std::string(300, 'n') + ".txt";
    expectRefused(path(name), "o nome é longo demais para o sistema de arquivos");
    EXPECT_THROW(ReadTextLines(path(name)), FileError);
    EXPECT_TRUE(entries().empty());
}

TEST_F(WindowsFiles, FoldersOfWindowsPaths)
{
    using vr52lq::platform::FolderOf;
    EXPECT_EQ(FolderOf("C:\\TAG_ATIVO.TXT"), "C:\\");
    EXPECT_EQ(FolderOf("C:\\Dados\\lista.txt"), "C:\\Dados");
    EXPECT_EQ(FolderOf("C:/Dados/lista.txt"), "C:/Dados");
    EXPECT_EQ(FolderOf("lista.txt"), "");
    EXPECT_EQ(FolderOf("C:lista.txt"), "C:");
    EXPECT_EQ(FolderOf("\\lista.txt"), "\\");
}

// The note of a late reply lives in the user's temporary folder, whose name
// may have accents, and goes when removed.
TEST_F(WindowsFiles, LateReplyNoteInTheTemporaryFolder)
{
    wchar_t saved[MAX_PATH + 1] = L"";
    const DWORD length = ::GetEnvironmentVariableW(L"TMP", saved, MAX_PATH + 1);
    ASSERT_TRUE(::SetEnvironmentVariableW(L"TMP", Utf8ToWide(folder_).c_str()));
    const std::string device = "\\\\.\\COM1";
    EXPECT_EQ(vr52lq::LateReplyMarkPath(device).rfind(folder_ + "\\vr52lq-resposta-", 0), 0u)
        << vr52lq::LateReplyMarkPath(device);
    vr52lq::WriteLateReplyMark(device, 1500);
    EXPECT_EQ(entries().size(), 1u);
    const auto left = vr52lq::LateReplyMarkLeft(device, 8000);
    ASSERT_TRUE(left);
    EXPECT_GT(*left, 0u);
    EXPECT_LE(*left, 1500u);
    EXPECT_FALSE(vr52lq::LateReplyMarkLeft("\\\\.\\COM2", 8000));
    vr52lq::RemoveLateReplyMark(device);
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(vr52lq::LateReplyMarkLeft(device, 8000));
    ::SetEnvironmentVariableW(L"TMP", length > 0 && length <= MAX_PATH ? saved : nullptr);
}

// The log goes to the root of C: as it always has, when that root takes a file.
TEST_F(WindowsFiles, PageWriteTestLogGoesToTheRootOfCWhenItCan)
{
    ::SetEnvironmentVariableW(L"VR52LQ_TAG_LOG", nullptr);
    _putenv("VR52LQ_TAG_LOG=");
    const std::string expected = vr52lq::platform::ProbeFolderWritable("C:\\")
                                     ? vr52lq::platform::UserFolder() + "\\TAG_ATIVO.TXT"
                                     : "C:\\TAG_ATIVO.TXT";
    EXPECT_EQ(vr52lq::PageWriteTestLogPath(), expected);
    const std::string log = path("TAG_ATIVO.TXT");
    EXPECT_FALSE(vr52lq::SavePageWriteTestLog(log, {"Página: 1"}));
    EXPECT_EQ(ReadTextLines(log), std::vector<std::string>{"Página: 1"});
}

} // namespace
