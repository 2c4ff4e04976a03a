#include <functional>
#include <vector>

#include "exchange/frame_exchange.h"
#include "reader/reader_commands.h"
#include "reader/reader_serial_number.h"
#include "sim_fixture.h"
#include "text/conversion_error.h"

using namespace vr52lq;
using vr52sim::Fault;
using Bytes = std::vector<uint8_t>;

class ReaderCommands : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        ASSERT_TRUE(OpenCom1());
    }

    // Runs `command`, expects success and returns the one frame it sent.
    Bytes sentBy(const std::function<bool(uint8_t&)>& command)
    {
        sim().ClearLog();
        uint8_t err = 0xFF;
        EXPECT_TRUE(command(err));
        EXPECT_EQ(err, 0);
        const auto requests = sim().Requests();
        return requests.size() == 1 ? requests[0] : Bytes{};
    }
};

TEST_F(ReaderCommands, RequestFramesAreByteExact)
{
    EXPECT_EQ(sentBy([](uint8_t& e) { return CmdBeep(e); }), (Bytes{0x02, 0xAA, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x31, 0x04}));
    EXPECT_EQ(sentBy([](uint8_t& e) { return CmdPulseRelay(200, e); }),
              (Bytes{0x02, 0xAA, 0x1E, 0x43, 0x05, 0x1C, 0x30, 0x30, 0x32, 0x30, 0x30, 0x03, 0x23, 0x04}));
    EXPECT_EQ(sentBy([](uint8_t& e) { return CmdWriteSerialNumber("123456", e); }),
              (Bytes{0x02, 0xAA, 0x1E, 0x46, 0x05, 0x1C, 0x47, 0x00, 0x01, 0xE2, 0x40, 0x03, 0x9E, 0x04}));
    EXPECT_EQ(sentBy([](uint8_t& e) { return CmdWriteListAddress(0x1234, e); }),
              (Bytes{0x02, 0xAA, 0x1E, 0x46, 0x04, 0x1C, 0x47, 0x09, 0x12, 0x34, 0x03, 0xC9, 0x04}));
    uint8_t address = 0;
    EXPECT_EQ(sentBy([&](uint8_t& e) { return CmdReadHeadAddress(address, e); }),
              (Bytes{0x02, 0xAA, 0x1E, 0x46, 0x02, 0x1C, 0x4C, 0x05, 0x03, 0x82, 0x04}));
    HeadAddress = 0x80;
    EXPECT_EQ(sentBy([](uint8_t& e) { return CmdSetRelay(true, e); }),
              (Bytes{0x02, 0x80, 0x1E, 0x44, 0x01, 0x1C, 0x53, 0x03, 0x57, 0x04}));
}

TEST_F(ReaderCommands, DataOfEachCallReachTheReader)
{
    const struct {
        const char* name;
        std::function<bool(uint8_t&)> call;
        Bytes data; // CommandBlock bytes 1.. as sent: command letter then data
    } cases[] = {
        {"relay off", [](uint8_t& e) { return CmdSetRelay(false, e); }, {'D', 'C'}},
        {"pulse 123456", [](uint8_t& e) { return CmdPulseRelay(123456, e); }, {'C', '1', '2', '3', '4', '5'}},
        {"pulse -20", [](uint8_t& e) { return CmdPulseRelay(-20, e); }, {'C', '-', '0', '0', '0', '2'}},
        {"acknowledge", [](uint8_t& e) { return CmdAcknowledge(e); }, {'I'}},
        {"facility", [](uint8_t& e) { return CmdWriteFacilityCode(0x5A, e); }, {'F', 'G', 8, 0x5A}},
        {"protocol", [](uint8_t& e) { return CmdWriteProtocol(0x12, e); }, {'F', 'G', 6, 0x12}},
        {"supply delay", [](uint8_t& e) { return CmdWriteSupplyDelay(20, e); }, {'J', 'G', 20}},
        {"list count", [](uint8_t& e) { return CmdWriteListCount(600, e); }, {'F', 'G', 11, 0x02, 0x58}},
        {"relay time", [](uint8_t& e) { return CmdWriteRelayTime(4, e); }, {'F', 'G', 13, 4}},
        {"read timeout", [](uint8_t& e) { return CmdWriteReadTimeout(45, e); }, {'F', 'G', 14, 45}},
        {"serial above 24 bits", [](uint8_t& e) { return CmdWriteSerialNumber("16777217", e); },
         {'F', 'G', 0, 0x00, 0x00, 0x01}},
    };
    for (const auto& c : cases) {
        const Bytes frame = sentBy(c.call);
        ASSERT_GE(frame.size(), 9u) << c.name;
        Bytes data{frame[3]};
        data.insert(data.end(), frame.begin() + 6, frame.end() - 3);
        EXPECT_EQ(data, c.data) << c.name;
    }
}

TEST_F(ReaderCommands, ReadCallsDecodeTheReply)
{
    uint8_t err = 0xFF;
    sim().setTag("FF80000001");
    std::string text;
    int32_t number = 0;
    ASSERT_TRUE(CmdReadTag(true, text, number, err));
    EXPECT_EQ(text, "FF80000001");
    EXPECT_EQ(number, -2147483647);
    EXPECT_EQ(sim().Requests().back()[6], 'S');

    sim().setInputs(true, false, true);
    sim().setRelay(true);
    bool e1 = false, e2 = true, e3 = false, relay = false;
    ASSERT_TRUE(CmdReadInputs(e1, e2, e3, relay, err));
    EXPECT_TRUE(e1);
    EXPECT_FALSE(e2);
    EXPECT_TRUE(e3);
    EXPECT_TRUE(relay);

    sim().setParameter(kParamSerialNumber, {0x01, 0xE2, 0x40});
    std::string serial;
    ASSERT_TRUE(CmdReadSerialNumber(serial, err));
    EXPECT_EQ(serial, "123456");

    sim().setParameter(kParamListAddress, {0x12, 0x34});
    sim().setParameter(kParamListCount, {0x02, 0x58});
    int32_t address = 0, count = 0;
    ASSERT_TRUE(CmdReadListAddress(address, err));
    ASSERT_TRUE(CmdReadListCount(count, err));
    EXPECT_EQ(address, 0x1234);
    EXPECT_EQ(count, 600);
}

TEST_F(ReaderCommands, WrittenSettingsReadBack)
{
    using Write = bool (*)(uint8_t, uint8_t&);
    using Read = bool (*)(uint8_t&, uint8_t&);
    const struct {
        const char* name;
        Write write;
        Read read;
        uint8_t value;
    } cases[] = {
        {"facility", CmdWriteFacilityCode, CmdReadFacilityCode, 0xFF},
        {"protocol", CmdWriteProtocol, CmdReadProtocol, 0x12},
        {"supply delay", CmdWriteSupplyDelay, CmdReadSupplyDelay, 20},
        {"read timeout", CmdWriteReadTimeout, CmdReadReadTimeout, 45},
        {"head", CmdWriteHeadAddress, CmdReadHeadAddress, 0x82},
    };
    for (const auto& c : cases) {
        uint8_t err = 0xFF, value = 0;
        EXPECT_TRUE(c.write(c.value, err)) << c.name;
        EXPECT_TRUE(c.read(value, err)) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(err, 0) << c.name;
    }
}

TEST_F(ReaderCommands, WriteAnsweredWithoutOkFailsWithCodeZero)
{
    using Write = bool (*)(uint8_t, uint8_t&);
    for (Write write : {CmdWriteFacilityCode, CmdWriteRelayTime, CmdWriteSupplyDelay, CmdWriteHeadAddress}) {
        sim().InjectNext(Fault::NotOk);
        uint8_t err = 0xFF;
        EXPECT_FALSE(write(1, err));
        EXPECT_EQ(err, 0);
    }
    sim().InjectNext(Fault::NotOk);
    uint8_t err = 0xFF;
    EXPECT_FALSE(CmdWriteSerialNumber("1", err));
    EXPECT_EQ(err, 0);
}

TEST_F(ReaderCommands, FailedReadLeavesOutputsAlone)
{
    sim().InjectNext(Fault::BadChecksum);
    uint8_t err = 0, code = 0x77;
    EXPECT_FALSE(CmdReadFacilityCode(code, err));
    EXPECT_EQ(err, kErrChecksum);
    EXPECT_EQ(code, 0x77);
}

TEST_F(ReaderCommands, HeadAddressCallsTalkToGenericHeadAndRestoreTheChosenOne)
{
    HeadAddress = 0x81;
    sim().ClearLog();
    uint8_t err = 0;
    EXPECT_TRUE(CmdWriteHeadAddress(0x83, err));
    EXPECT_EQ(sim().Requests().back()[1], 0xAA);
    EXPECT_EQ(HeadAddress, 0x81);

    for (Fault fault : {Fault::WrongHead, Fault::CutShort}) {
        sim().InjectNext(fault);
        uint8_t address = 0;
        EXPECT_FALSE(CmdReadHeadAddress(address, err));
        EXPECT_NE(err, 0);
        EXPECT_EQ(HeadAddress, 0x81);
    }
    // A reply from the generic address is what the call expects.
    sim().InjectNext(Fault::WrongHead);
    EXPECT_FALSE(CmdWriteHeadAddress(0x80, err));
    EXPECT_EQ(err, kErrHead);
    EXPECT_EQ(HeadAddress, 0x81);
}

TEST_F(ReaderCommands, SerialTextThatIsNotANumberSendsNothing)
{
    sim().ClearLog();
    uint8_t err = 0;
    for (const char* text : {"abc", "", "12 34", "99999999999"})
        EXPECT_THROW(CmdWriteSerialNumber(text, err), ConversionError) << text;
    EXPECT_TRUE(sim().ReceivedBytes().empty());
}
