// What comes from the line, a file or the record reaches the terminal with
// its control characters shown as \xHH, never raw.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "temp_folder.h"

namespace {
// Sets the terminal's title and rings its bell when written raw.
const std::string kHostileTag = "\x1B]0;PWN\x07" "12";
// Text, not control bytes: the doubled backslashes print as \x1B and \x07. kHostileTag splits its
// literal before "12" because a hex escape takes every hex digit after it, while here "\\x0712" is
// plain characters and needs no split.
const std::string kHostileShown = "\\x1B]0;PWN\\x0712";

bool hasRawControl(const std::string& text)
{
    for (const char c : text) {
        // A plain char may be signed, and an accented UTF-8 byte such as 0xC3 would then be
        // negative, fall below 0x20 and count as a control character.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7F)
            return true;
    }
    return false;
}
} // namespace

class CliTerminal : public CliFixture {
protected:
    TempFolder folder_;
};

TEST_F(CliTerminal, ATagFromTheLineIsShownWithItsControlCharactersEscaped)
{
    sim().setTag(kHostileTag);
    const CliResult read = cli({"read-tag"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(read.out.starts_with("Hexa: " + kHostileShown + " - Decimal: ")) << read.out;
    EXPECT_FALSE(hasRawControl(read.out)) << read.out;

    // The tag is sent only once the prompt is out, when the capture is listening, and --frames 1
    // lets Finish() return after it.
    CliProcess capture(command({"capture", "--protocol", "1", "--frames", "1"}));
    ASSERT_TRUE(capture.WaitForOutput("Capturando TAG...\n", std::chrono::seconds(10))) << capture.err;
    sim().StartMaster(1, kHostileTag, 50, 1);
    EXPECT_EQ(capture.Finish(), 0) << capture.err;
    EXPECT_NE(capture.out.find(" - TAG: " + kHostileShown + " - Decimal: "), std::string::npos) << capture.out;
    EXPECT_FALSE(hasRawControl(capture.out)) << capture.out;
}

TEST_F(CliTerminal, AMessageQuotingAFileShowsANulAndWhatFollowsIt)
{
    const std::string profile = folder_.path("perfil.ini");
    // The NUL goes in as a one-character string, since inside the literal it would end the text
    // there.
    std::ofstream(profile, std::ios::binary) << "[Perfil VR52LQ]\r\nformato=1\r\n[Ajustes]\r\nfacility_code=$3"
                                             << std::string(1, '\0') << "C\r\n";
    const CliResult run = cli({"profile-apply", profile});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_NE(run.err.find("facility_code=$3\\x00C: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\0'), std::string::npos);
    EXPECT_TRUE(sim().ReceivedBytes().empty());
}
