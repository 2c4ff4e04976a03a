#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "exchange/frame_exchange.h"
#include "link/tick_count.h"
#include "link/trace.h"
#include "reports/command_reports.h"
#include "reader/reader_commands.h"
#include "sim_fixture.h"
#include "text/conversion_error.h"

using namespace vr52lq;
using vr52sim::Fault;
using Lines = std::vector<std::string>;

class CommandReports : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        ASSERT_TRUE(OpenCom1());
        sim().setTag("0012345678");
        sim().setInputs(true, false, true);
        sim().setRelay(false);
        sim().setParameter(kParamSerialNumber, {0x01, 0xE2, 0x40});
        sim().setParameter(kParamFacilityCode, {0x5A});
        sim().setParameter(kParamProtocol, {0x12});
    }

    // The milliseconds of a "Tempo: n mS" line, or -1 when it is not one.
    static long TimeOf(const std::string& line)
    {
        std::smatch m;
        static const std::regex pattern("Tempo: ([0-9]+) mS");
        return std::regex_match(line, m, pattern) ? std::stol(m[1]) : -1;
    }

    struct Case {
        const char* name;
        std::function<CommandReport(uint8_t&)> run;
        Lines lines;
    };

    // The byte and texts read come out through these, as the window takes them.
    std::string text_;
    int32_t value_ = 0;
    uint8_t byte_ = 0x77;

    std::vector<Case> cases()
    {
        return {
            {"read tag", [this](uint8_t& e) { return ReadTagReport(false, text_, value_, e); },
             {"Hexa: 0012345678 - Decimal: 305419896"}},
            {"read inputs", [](uint8_t& e) { return ReadInputsReport(e); }, {"E1: 1", "E2: 0", "E3: 1", "RELÉ: 0"}},
            {"read serial", [this](uint8_t& e) { return ReadReaderSerialReport(text_, e); }, {"Leitura concluída!: 123456"}},
            {"write serial", [](uint8_t& e) { return WriteReaderSerialReport("654321", e); }, {"Gravação concluída!"}},
            {"read facility", [this](uint8_t& e) { return ReadByteSettingReport(ByteSetting::FacilityCode, byte_, e); },
             {"Leitura concluída: $5A"}},
            {"read protocol", [this](uint8_t& e) { return ReadByteSettingReport(ByteSetting::Protocol, byte_, e); },
             {"Leitura concluída!: $12"}},
            {"write head", [](uint8_t& e) { return WriteByteSettingReport(ByteSetting::HeadAddress, 0x83, e); },
             {"Gravação concluída!"}},
            {"write protocol", [](uint8_t& e) { return WriteByteSettingReport(ByteSetting::Protocol, 0x11, e); },
             {"Gravação concluída!"}},
        };
    }
};

TEST_F(CommandReports, SuccessGivesTheLinesThenTheTimeOfTheExchange)
{
    for (const Case& c : cases()) {
        uint8_t err = 0xFF;
        const auto start = std::chrono::steady_clock::now();
        const CommandReport report = c.run(err);
        const long wallMs = ElapsedMs(start);
        EXPECT_TRUE(report.done) << c.name;
        EXPECT_EQ(err, 0) << c.name;
        EXPECT_EQ(report.lines, c.lines) << c.name;
        const long ms = TimeOf(report.timeLine);
        EXPECT_GE(ms, 0) << c.name << ": " << report.timeLine;
        EXPECT_LE(ms, wallMs + 20) << c.name;
    }
}

TEST_F(CommandReports, ReadValuesComeOutForTheControls)
{
    uint8_t err = 0;
    ASSERT_TRUE(ReadTagReport(false, text_, value_, err).done);
    EXPECT_EQ(text_, "0012345678");
    EXPECT_EQ(value_, 0x12345678);
    ASSERT_TRUE(ReadReaderSerialReport(text_, err).done);
    EXPECT_EQ(text_, "123456");
    for (const auto& [setting, expected] : {std::pair{ByteSetting::FacilityCode, 0x5A},
                                            std::pair{ByteSetting::Protocol, 0x12}}) {
        ASSERT_TRUE(ReadByteSettingReport(setting, byte_, err).done);
        EXPECT_EQ(byte_, expected);
    }
    // The head address is read from the generic address and put back as chosen.
    HeadAddress = 0x81;
    ASSERT_TRUE(WriteByteSettingReport(ByteSetting::HeadAddress, 0x83, err).done);
    const CommandReport head = ReadByteSettingReport(ByteSetting::HeadAddress, byte_, err);
    EXPECT_EQ(head.lines, Lines{"Leitura concluída!: $83"});
    EXPECT_EQ(byte_, 0x83);
    EXPECT_EQ(HeadAddress, 0x81);
}

TEST_F(CommandReports, FailureLeavesByERRAndNoLines)
{
    for (const Case& c : cases()) {
        sim().InjectNext(Fault::BadChecksum);
        uint8_t err = 0;
        byte_ = 0x77;
        const CommandReport report = c.run(err);
        EXPECT_FALSE(report.done) << c.name;
        EXPECT_EQ(err, kErrChecksum) << c.name;
        EXPECT_TRUE(report.lines.empty()) << c.name;
        EXPECT_TRUE(report.timeLine.empty()) << c.name;
        EXPECT_EQ(byte_, 0x77) << c.name;
    }
    // A write the reader refuses fails with code 0, which the caller still shows.
    sim().InjectNext(Fault::NotOk);
    uint8_t err = 0xFF;
    const CommandReport refused = WriteByteSettingReport(ByteSetting::FacilityCode, 1, err);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(refused.lines.empty());
}

TEST_F(CommandReports, SerialTextThatIsNotANumberThrowsBeforeSending)
{
    sim().ClearLog();
    uint8_t err = 0;
    EXPECT_THROW(WriteReaderSerialReport("12a", err), ConversionError);
    EXPECT_TRUE(sim().ReceivedBytes().empty());
}

TEST_F(CommandReports, TimeSpansTheExchangeAcrossTheCounterWrap)
{
    // The counter stands just below its wrap when the exchange starts and has
    // passed it 512 ms later, once the request has gone out.
    SetTickOffsetForTesting(0);
    const uint32_t offset = 0xFFFFFF00u - GetTickCount();
    SetTickOffsetForTesting(offset);
    SetTraceSink([offset](const TraceEvent& e) {
        if (e.kind == TraceKind::Write)
            SetTickOffsetForTesting(offset + 512);
    });
    uint8_t err = 0;
    const CommandReport report = ReadInputsReport(err);
    SetTraceSink(nullptr);
    ASSERT_TRUE(report.done);
    const long ms = TimeOf(report.timeLine);
    EXPECT_GE(ms, 512) << report.timeLine;
    EXPECT_LT(ms, 1512) << report.timeLine;
}
