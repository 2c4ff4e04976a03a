// The session's log: a file a day, every line stamped to the millisecond
// with its port, appended across runs, a failure said once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "files/session_log.h"
#include "temp_folder.h"

using vr52lq::SessionLog;

namespace {

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed
// comparison.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// 2026-12-31 14:05:09.042 local time, whatever the machine's zone.
SessionLog::Clock::time_point At(int day, int hour, int minute, int second, int ms)
{
    // A day past the month's end is allowed, since mktime normalises it: day 32 of December 2026
    // becomes 1 January 2027.
    std::tm parts{};
    parts.tm_year = 2026 - 1900;
    parts.tm_mon = 11;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // Lets mktime find out whether summer time applies; the 0 left by the initialiser could shift
    // the hour in zones that have it in December.
    parts.tm_isdst = -1;
    return SessionLog::Clock::from_time_t(std::mktime(&parts)) + std::chrono::milliseconds(ms);
}

TEST(SessionLog, EachLineStampedWithItsPortInTheDaysFileAndKeptAcrossRuns)
{
    TempFolder folder;
    {
        // The inner scope destroys this log before the next one opens the same folder, as a second
        // run of the program would.
        SessionLog log(folder.dir().string());
        EXPECT_FALSE(log.Add("COM1", "Hexa: 0123456789 - Decimal: 591751049", At(31, 14, 5, 9, 42)));
        // A captured frame's own CR LF, and bytes of the line, kept as they came.
        EXPECT_FALSE(log.Add("COM1", "VR52L0123\r\n - TAG: \x1b\xe9", At(31, 14, 5, 9, 43)));
    }
    SessionLog later(folder.dir().string());
    EXPECT_FALSE(later.Add("COM2", "", At(31, 23, 59, 59, 999)));
    EXPECT_FALSE(later.Add("COM2", "Ano novo", At(32, 0, 0, 0, 1))); // the 1st of January
    // The CR LF inside the second text splits it into two lines, both stamped .043 with the port,
    // and an empty text still gives a stamped line.
    EXPECT_EQ(Contents(folder.path("vr52lq-2026-12-31.log")),
              "2026-12-31 14:05:09.042 COM1 Hexa: 0123456789 - Decimal: 591751049\r\n"
              "2026-12-31 14:05:09.043 COM1 VR52L0123\r\n"
              "2026-12-31 14:05:09.043 COM1  - TAG: \x1b\xe9\r\n"
              "2026-12-31 23:59:59.999 COM2 \r\n");
    EXPECT_EQ(Contents(folder.path("vr52lq-2027-01-01.log")), "2027-01-01 00:00:00.001 COM2 Ano novo\r\n");
}

TEST(SessionLog, AFolderThatCannotBeWrittenIsSaidOnceAndAgainOnlyAfterItWorked)
{
    TempFolder folder;
    const std::string gone = folder.path("sumiu");
    SessionLog log(gone);
    // The folder does not exist and Add does not create it. Add returns a message only when there
    // is a failure to tell, so an empty result means either written or already told.
    const auto first = log.Add("COM1", "um");
    ASSERT_TRUE(first);
    EXPECT_NE(first->find("log da sessão"), std::string::npos) << *first;
    EXPECT_FALSE(log.Add("COM1", "dois")); // already said
    // Once the folder exists the same object writes again; an earlier failure does not switch it
    // off.
    ASSERT_EQ(::mkdir(gone.c_str(), 0700), 0);
    EXPECT_FALSE(log.Add("COM1", "tr\xeas"));
    // Add without a time stamps the present moment, which the test cannot know exactly, so it
    // looks for the end of the line instead of comparing the whole file.
    EXPECT_NE(Contents(log.PathFor(SessionLog::Clock::now())).find("COM1 tr\xeas\r\n"), std::string::npos);
}

TEST(SessionLog, ANamedFileTakesEveryDayAndKeepsWhatItHeld)
{
    TempFolder folder;
    const std::string path = folder.path("sessao.txt");
    {
        std::ofstream earlier(path, std::ios::binary);
        earlier << "antes\r\n";
    }
    SessionLog log(SessionLog::NamedFile{path});
    // With a named file the date has no say in the path, so both sides of midnight land in one
    // file.
    EXPECT_EQ(log.PathFor(At(31, 14, 0, 0, 0)), path);
    EXPECT_FALSE(log.Add("COM3", "fim do ano", At(31, 23, 59, 59, 998)));
    EXPECT_FALSE(log.Add("COM3", "Ano novo", At(32, 0, 0, 0, 5)));
    // The line written beforehand is still first, which shows that the file is appended to and not
    // truncated.
    EXPECT_EQ(Contents(path), "antes\r\n"
                              "2026-12-31 23:59:59.998 COM3 fim do ano\r\n"
                              "2027-01-01 00:00:00.005 COM3 Ano novo\r\n");
    // The parent folder is missing, so opening fails; the rule of telling a failure once holds for
    // named files too.
    SessionLog nowhere(SessionLog::NamedFile{folder.path("sumiu/sessao.txt")});
    ASSERT_TRUE(nowhere.Add("COM3", "um"));
    EXPECT_FALSE(nowhere.Add("COM3", "dois")); // said once
}

} // namespace
