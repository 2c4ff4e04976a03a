// The production record's side of Windows: which processes still run (a
// reservation left by one that ended is taken over), the machine's name, and
// the settings read from the environment with their accents intact. The
// record itself needs SQLite, which this cross-build has not.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "host/record_platform.h"
#include "os/wide_text.h"
#include "record_settings.h"

using namespace vr52lq::record;

namespace {

TEST(RecordPlatform, ThisProcessRunsAndAnEndedOneIsGone)
{
    EXPECT_EQ(platform::CurrentProcessId(), static_cast<int64_t>(::GetCurrentProcessId()));
    EXPECT_FALSE(platform::ProcessGone(platform::CurrentProcessId()));
    EXPECT_TRUE(platform::ProcessGone(0));
    EXPECT_TRUE(platform::ProcessGone(-1));

    // A copy of this program, held suspended so it cannot end by itself.
    wchar_t self[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_list_tests";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                                 &startup, &child));
    const int64_t pid = child.dwProcessId;
    EXPECT_FALSE(platform::ProcessGone(pid));

    ASSERT_TRUE(::TerminateProcess(child.hProcess, 0));
    ASSERT_EQ(::WaitForSingleObject(child.hProcess, 30000), WAIT_OBJECT_0);
    EXPECT_TRUE(platform::ProcessGone(pid)) << "ended, though still held open here";
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    EXPECT_TRUE(platform::ProcessGone(pid)) << "ended and let go";
}

TEST(RecordPlatform, SettingsComeFromTheEnvironmentInUtf8)
{
    ASSERT_TRUE(::SetEnvironmentVariableW(L"VR52LQ_STATION", L"Estação São João"));
    ASSERT_TRUE(::SetEnvironmentVariableW(L"VR52LQ_RECORD_PATH", nullptr));
    ASSERT_TRUE(::SetEnvironmentVariableW(L"LOCALAPPDATA", L"C:\\Usuários\\Técnico\\AppData\\Local"));
    const RecordSettings settings = RecordSettingsFromEnvironment();
    EXPECT_EQ(settings.station, "Estação São João");
    EXPECT_EQ(settings.path, "C:\\Usuários\\Técnico\\AppData\\Local\\vr52lq\\registro-producao.sqlite");

    ASSERT_TRUE(::SetEnvironmentVariableW(L"VR52LQ_STATION", nullptr));
    EXPECT_EQ(platform::Environment("VR52LQ_STATION"), "");
    EXPECT_FALSE(platform::MachineName().empty());
    EXPECT_EQ(RecordSettingsFromEnvironment().station, platform::MachineName());
}

// A new record is built aside and moved in; a record that is there already
// (another station's, made a moment before) is never replaced.
TEST(RecordPlatform, MovingANewFileInNeverReplacesOne)
{
    wchar_t folder[MAX_PATH] = {};
    ASSERT_GT(::GetTempPathW(MAX_PATH, folder), 0u);
    const std::string base = vr52lq::platform::WideToUtf8(folder) + "registro-móvel-" +
                             std::to_string(::GetCurrentProcessId());
    auto write = [](const std::string& path, const char* text) {
        const HANDLE file = ::CreateFileW(vr52lq::platform::Utf8ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        ::WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
        ::CloseHandle(file);
    };
    const std::string first = base + ".novo-1", second = base + ".novo-2", record = base + ".sqlite";
    write(first, "primeiro");
    write(second, "segundo");
    EXPECT_TRUE(platform::MoveNewFile(first, record));
    EXPECT_FALSE(platform::MoveNewFile(second, record));
    const HANDLE file = ::CreateFileW(vr52lq::platform::Utf8ToWide(record).c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    char text[16] = {};
    DWORD read = 0;
    ::ReadFile(file, text, sizeof text - 1, &read, nullptr);
    ::CloseHandle(file);
    EXPECT_STREQ(text, "primeiro");
    for (const std::string& path : {second, record})
        ::DeleteFileW(vr52lq::platform::Utf8ToWide(path).c_str());
}

} // namespace
