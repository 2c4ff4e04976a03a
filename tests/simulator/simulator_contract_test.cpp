// The simulated reader seen from the host's side of the line, with raw bytes
// only: the frames here are written out by hand, so that a fault in the
// reader's framing cannot be mirrored by the code that checks it.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "simulated_reader.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The characters alone, without a terminating zero.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The low byte of the sum of the first `count` bytes, which must not exceed the size. For a beep
// to 0x80: 02 + 80 + 1E + 48 + 00 + 1C + 03 = 0x107, so 0x07.
uint8_t Sum(const Bytes& bytes, std::size_t count)
{
    return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.begin() + static_cast<long>(count), 0u));
}

// Builds a request: 02, address, 1E, command, data length, 1C, data, 03, checksum, 04. The length
// is one byte, so `data` must stay within 255 bytes; the longest here has 131.
Bytes Request(uint8_t address, char command, const Bytes& data = {})
{
    Bytes frame{0x02, address, 0x1E, static_cast<uint8_t>(command), static_cast<uint8_t>(data.size()), 0x1C};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(0x03);
    // Taken when the frame ends in 03, so the sum covers everything from the 02 up to and
    // including that byte.
    frame.push_back(Sum(frame, frame.size()));
    frame.push_back(0x04);
    return frame;
}

// Left at address 0 with no data when ReadReply() does not get a whole frame.
struct Reply {
    uint8_t address = 0;
    Bytes data;
};

// The host's end of the pseudo-terminal, opened raw like a serial port.
class RawPort {
public:
    explicit RawPort(const std::string& path)
    {
        // Non-blocking, so that a read never hangs; the waiting is done by poll() in Read().
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // A fatal assertion returns from its function and cannot be used in a constructor, so a
        // failed open is reported here and the test runs on.
        EXPECT_GE(fd_, 0) << path;
        // Without raw mode the terminal would act on bytes of the frames: 03 and 04 are its usual
        // interrupt and end-of-file characters.
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ~RawPort() { ::close(fd_); }

    // A failed assertion here leaves only Write(), not the test that called it.
    void Write(const Bytes& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

    // Up to `count` bytes, waiting at most `timeout` in all.
    Bytes Read(std::size_t count, std::chrono::milliseconds timeout)
    {
        Bytes bytes;
        // One deadline for the whole call, so bytes that trickle in do not extend the wait.
        const auto deadline = Clock::now() + timeout;
        while (bytes.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd pfd{fd_, POLLIN, 0};
            // The cast drops the fraction of a millisecond; the added 1 keeps poll() from being
            // called with 0 and spinning through the last one.
            if (left.count() < 0 || ::poll(&pfd, 1, static_cast<int>(left.count()) + 1) <= 0)
                break;
            uint8_t buffer[512];
            // Never takes more than is still wanted, so the start of a following frame stays in
            // the port for the next call.
            const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n > 0)
                bytes.insert(bytes.end(), buffer, buffer + n);
        }
        // On a timeout this is shorter than `count`, possibly empty; callers have to check the
        // size.
        return bytes;
    }

    // Whatever arrives within `timeout`.
    Bytes Drain(std::chrono::milliseconds timeout) { return Read(100000, timeout); }

    // One reply frame, checked for its layout and checksum.
    Reply ReadReply(std::chrono::milliseconds timeout = 2000ms)
    {
        // The four bytes 02, address, 1E and length are enough to know how much is still to come.
        Bytes frame = Read(4, timeout);
        EXPECT_EQ(frame.size(), 4u) << "no reply header";
        if (frame.size() != 4)
            return {};
        // A length byte of 255 stands for 256 bytes of data, the 128 bytes of a tag's memory as
        // hex digits.
        const std::size_t length = frame[3] == 255 ? 256 : frame[3];
        // Besides the data there are 1C before it and 03, checksum and 04 after it. "OK" thus
        // makes a frame of 2 + 8 = 10 bytes with its checksum at index 8.
        const Bytes rest = Read(length + 4, timeout);
        frame.insert(frame.end(), rest.begin(), rest.end());
        EXPECT_EQ(frame.size(), length + 8);
        // The checks below index up to length + 7, so a short frame must not reach them.
        if (frame.size() != length + 8)
            return {};
        EXPECT_EQ(frame[0], 0x02);
        EXPECT_EQ(frame[2], 0x1E);
        EXPECT_EQ(frame[4], 0x1C);
        EXPECT_EQ(frame[length + 5], 0x03);
        EXPECT_EQ(frame[length + 6], Sum(frame, length + 6));
        EXPECT_EQ(frame[length + 7], 0x04);
        return {frame[1], Bytes(frame.begin() + 5, frame.begin() + 5 + static_cast<long>(length))};
    }

    // For requests answered by exactly one frame. A missing or short reply fails the test and
    // gives empty data.
    Bytes Ask(const Bytes& request)
    {
        Write(request);
        return ReadReply().data;
    }

private:
    int fd_ = -1;
};

// `sim` must be declared before `port`, whose constructor needs the device path. Members are
// destroyed in reverse, so the host's end closes first.
class SimulatorContract : public ::testing::Test {
protected:
    vr52sim::SimulatedReader sim;
    RawPort port{sim.DevicePath()};
};

TEST_F(SimulatorContract, BeepIsAnsweredAndLogged)
{
    // Written out whole, not through Request(), so that one frame is fixed independently of the
    // helper; its checksum is the low byte of 0x107.
    const Bytes beep{0x02, 0x80, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x07, 0x04};
    port.Write(beep);
    const Reply reply = port.ReadReply();
    EXPECT_EQ(reply.address, 0x80);
    EXPECT_EQ(reply.data, Text("OK"));
    EXPECT_EQ(sim.beeps(), 1);
    ASSERT_TRUE(sim.WaitForRequests(1, 1s));
    EXPECT_EQ(sim.Requests(), std::vector<Bytes>{beep});
    EXPECT_EQ(sim.ReceivedBytes(), beep);
    sim.ClearLog();
    EXPECT_TRUE(sim.Requests().empty());
    EXPECT_TRUE(sim.ReceivedBytes().empty());
}

TEST_F(SimulatorContract, AnswersItsOwnAndTheGenericAddressOnly)
{
    EXPECT_EQ(port.Ask(Request(0xAA, 'H')).size(), 2u);
    port.Write(Request(0x81, 'H'));
    Bytes badSum = Request(0x80, 'H');
    // Index 7 is the checksum of a frame without data; it goes from 07 to 08 while the layout
    // stays right.
    ++badSum[7];
    port.Write(badSum);
    EXPECT_TRUE(port.Drain(300ms).empty());
    // Only the first request counted: the one for 0x81 and the one with the wrong checksum neither
    // beeped nor were answered.
    EXPECT_EQ(sim.beeps(), 1);
    EXPECT_EQ(sim.Requests().size(), 3u) << "every whole frame is logged, answered or not";

    port.Write(Request(0xAA, 'H'));
    EXPECT_EQ(port.ReadReply().address, 0xAA) << "the reply carries the address the request was sent to";
}

// The reader's limit for an unfinished frame has to lie between the two pauses used here: 50 ms is
// bridged, 700 ms is not.
TEST_F(SimulatorContract, FrameAcrossTwoWritesIsAssembledAndAStalledOneDropped)
{
    const Bytes beep = Request(0x80, 'H');
    port.Write(Bytes(beep.begin(), beep.begin() + 4));
    std::this_thread::sleep_for(50ms);
    port.Write(Bytes(beep.begin() + 4, beep.end()));
    EXPECT_EQ(port.ReadReply().data, Text("OK"));

    port.Write(Bytes(beep.begin(), beep.begin() + 5));
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(port.Ask(beep), Text("OK")) << "the stalled half frame must not swallow the next one";
}

// A lone address byte is answered with its complement, 0x80 with 0x7F and 0xAA with 0x55; another
// reader's address gets nothing.
TEST_F(SimulatorContract, AddressHandshake)
{
    port.Write({0x80});
    EXPECT_EQ(port.Read(1, 500ms), Bytes{0x7F});
    port.Write({0xAA});
    EXPECT_EQ(port.Read(1, 500ms), Bytes{0x55});
    port.Write({0x81});
    EXPECT_TRUE(port.Drain(300ms).empty());

    sim.InjectNext(vr52sim::Fault::NoHandshakeEcho);
    port.Write({0x80});
    EXPECT_TRUE(port.Drain(300ms).empty());
    sim.InjectNext(vr52sim::Fault::WrongHandshakeEcho);
    port.Write({0x80});
    const Bytes wrong = port.Read(1, 500ms);
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_NE(wrong[0], 0x7F);

    port.Write({0x80});
    EXPECT_EQ(port.Read(1, 500ms), Bytes{0x7F}) << "injected faults are used up";
    // The raw log holds all six bytes, also those that got no echo or a wrong one.
    EXPECT_EQ(sim.ReceivedBytes(), (Bytes{0x80, 0xAA, 0x81, 0x80, 0x80, 0x80}));
}

TEST_F(SimulatorContract, ReaderParametersReadBackAsHexText)
{
    // Values come back as two upper-case digits a byte, so the three bytes of parameter 0 make six
    // characters.
    EXPECT_EQ(port.Ask(Request(0x80, 'F', {'L', 0})), Text("01E240"));
    EXPECT_EQ(port.Ask(Request(0x80, 'F', {'L', 9})), Text("B000"));

    struct Case {
        uint8_t number;
        Bytes value;
        std::string hex;
    };
    const Case cases[] = {
        {0, {0x0A, 0xBC, 0xDE}, "0ABCDE"},
        {6, {0x12}, "12"},
        {8, {0xFF}, "FF"},
        {9, {0x12, 0x34}, "1234"},
        {11, {0x02, 0x58}, "0258"},
        {13, {0x04}, "04"},
        {14, {0x2D}, "2D"},
    };
    for (const Case& c : cases) {
        Bytes write{'G', c.number};
        write.insert(write.end(), c.value.begin(), c.value.end());
        EXPECT_EQ(port.Ask(Request(0x80, 'F', write)), Text("OK")) << int(c.number);
        // Checked twice, as text over the line and as bytes in the simulator, so a wrong
        // conversion cannot hide a wrong value or the reverse.
        EXPECT_EQ(port.Ask(Request(0x80, 'F', {'L', c.number})), Text(c.hex)) << int(c.number);
        EXPECT_EQ(sim.parameter(c.number), c.value) << int(c.number);
    }
    // Parameter 9 holds two bytes and is given one here.
    EXPECT_EQ(port.Ask(Request(0x80, 'F', {'G', 9, 0x12})), Text("NO")) << "a value of the wrong width";

    // Command J keeps a single value, so unlike F it carries no parameter number.
    EXPECT_EQ(port.Ask(Request(0x80, 'J', {'G', 0x1F})), Text("OK"));
    EXPECT_EQ(port.Ask(Request(0x80, 'J', {'L'})), Text("1F"));
    EXPECT_EQ(sim.supplyDelay(), 0x1F);

    sim.InjectNext(vr52sim::Fault::NotOk);
    EXPECT_EQ(port.Ask(Request(0x80, 'F', {'G', 8, 0x11})), Text("NO"));
    // Still the 0xFF written by the table above, not the 0x11 just sent.
    EXPECT_EQ(sim.parameter(8), Bytes{0xFF}) << "a refused write changes nothing";
}

TEST_F(SimulatorContract, NewHeadAddressTakesEffect)
{
    // Sent to the generic address, which reaches the reader whatever its own address is.
    EXPECT_EQ(port.Ask(Request(0xAA, 'F', {'G', 5, 0x81})), Text("OK"));
    EXPECT_EQ(sim.headAddress(), 0x81);
    port.Write(Request(0x80, 'H'));
    EXPECT_TRUE(port.Drain(300ms).empty());
    port.Write(Request(0x81, 'H'));
    EXPECT_EQ(port.ReadReply().address, 0x81);
    port.Write({0x81});
    // The handshake follows the new address too: the complement of 0x81 is 0x7E.
    EXPECT_EQ(port.Read(1, 500ms), Bytes{0x7E});
}

TEST_F(SimulatorContract, SlaveCommands)
{
    sim.setInputs(true, false, true);
    EXPECT_EQ(port.Ask(Request(0x80, 'D', {'S'})), Text("OK"));
    EXPECT_TRUE(sim.relay());
    // The first three digits are the inputs as set above, the last is the relay, which is on since
    // the request before.
    EXPECT_EQ(port.Ask(Request(0x80, 'E')), Text("1011"));
    EXPECT_EQ(port.Ask(Request(0x80, 'D', {'C'})), Text("OK"));
    EXPECT_FALSE(sim.relay());

    port.Ask(Request(0x80, 'C', Text("00200")));
    port.Ask(Request(0x80, 'I'));
    EXPECT_EQ(sim.pulses(), std::vector<std::string>{"00200"});
    EXPECT_EQ(sim.acknowledgements(), 1);

    port.Write(Request(0x80, 'B', {'N'}));
    EXPECT_TRUE(port.Drain(300ms).empty()) << "no tag presented: no reply";
    sim.setTag("FF80000001");
    EXPECT_EQ(port.Ask(Request(0x80, 'B', {'S'})), Text("FF80000001"));
}

// 128 bytes that all differ, since 7 is odd and the values wrap at 256; a shifted or swapped
// record therefore shows.
Bytes Block()
{
    Bytes block(128);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7 + 3);
    return block;
}

// Record `k`, from 0 to 7, is 16 bytes of the block as 32 digits. Record 0 begins with 030A11,
// from the values 3, 10 and 17.
std::string RecordHex(const Bytes& block, int k)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (int i = 0; i < 16; ++i) {
        hex += digits[block[16 * k + i] >> 4];
        hex += digits[block[16 * k + i] & 15];
    }
    return hex;
}

TEST_F(SimulatorContract, ListBlockWriteAndRead)
{
    const Bytes block = Block();
    // The two bytes after 'G' are the address, high byte first: 0xB080. With the 128 bytes of the
    // block that makes 131.
    Bytes write{'G', 0xB0, 0x80};
    write.insert(write.end(), block.begin(), block.end());
    ASSERT_EQ(write.size(), 131u);
    EXPECT_EQ(port.Ask(Request(0x80, 'G', write)), Text("OK"));
    EXPECT_EQ(sim.memory(0xB080, 128), block);

    // One request brings eight reply frames of 16 bytes each, so Ask() would leave seven of them
    // unread.
    port.Write(Request(0x80, 'G', {'L', 0xB0, 0x80}));
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(port.ReadReply().data, Text(RecordHex(block, k))) << "record " << k;

    sim.InjectNext(vr52sim::Fault::ReplyFrameMissing);
    port.Write(Request(0x80, 'G', {'L', 0xB0, 0x80}));
    // The fault leaves out record 4, and the others still come in order.
    for (int k : {0, 1, 2, 3, 5, 6, 7})
        EXPECT_EQ(port.ReadReply().data, Text(RecordHex(block, k))) << "record " << k;
    EXPECT_TRUE(port.Drain(300ms).empty());

    sim.InjectNext(vr52sim::Fault::BlockNotAcknowledged);
    // Moves the write to 0xB000, which nothing has written yet, so the zeros checked below prove
    // that the refused block was not stored.
    write[2] = 0x00;
    EXPECT_EQ(port.Ask(Request(0x80, 'G', write)), Text("NO"));
    EXPECT_EQ(sim.memory(0xB000, 128), Bytes(128, 0));
}

// Packets with checks worked out by hand from the radio packet rule.
const Bytes kReadAll{0x0C, 0x00, 0x50};
const Bytes kReadFactoryId{0x0C, 0x02, 0x70};
const Bytes kWriteFactoryId{0x3C, 0x01, 0x97, 0x2B, 0x00, 0x07, 0xFE, 0xE1, 0x20};
// The first byte counts the bits that follow, without the four check bits at the top of the last
// byte: 11 bytes are 88 bits, less 4 is 84, or 0x54. The 01 is the page and 02 to 09 are its eight
// bytes.
const Bytes kWritePage1To9{0x54, 0x03, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x70};

TEST_F(SimulatorContract, ActiveTagPageWriteAndWholeMemory)
{
    EXPECT_EQ(port.Ask(Request(0x80, 'W', kWritePage1To9)), Text("0203040506070809"));
    EXPECT_EQ(sim.activeTag().pages[1], (std::array<uint8_t, 8>{2, 3, 4, 5, 6, 7, 8, 9}));

    const Bytes all = port.Ask(Request(0x80, 'W', kReadAll));
    ASSERT_EQ(all.size(), 256u) << "128 bytes of memory, length byte 255";
    // Page 1 is bytes 8 to 15 of the memory, hence digits 16 to 31 of the text.
    EXPECT_EQ(std::string(all.begin() + 16, all.begin() + 32), "0203040506070809");

    Bytes badCheck = kWritePage1To9;
    // Flips one of the four check bits.
    badCheck.back() ^= 0x10;
    EXPECT_EQ(port.Ask(Request(0x80, 'W', badCheck)), Text("ERRO"));
    Bytes wrongBitCount = kReadAll;
    wrongBitCount[0] = 0x10;
    EXPECT_EQ(port.Ask(Request(0x80, 'W', wrongBitCount)), Text("ERRO"));

    // The state is copied, changed and set again, so the pages written above stay as they are.
    vr52sim::ActiveTagState refusing = sim.activeTag();
    refusing.answerErro = true;
    sim.setActiveTag(refusing);
    EXPECT_EQ(port.Ask(Request(0x80, 'W', kReadAll)), Text("ERRO"));
}

TEST_F(SimulatorContract, ActiveTagFactoryIdWriteAndReadBack)
{
    EXPECT_EQ(port.Ask(Request(0x80, 'W', kWriteFactoryId)), Text("0007FEE100000000"));
    EXPECT_EQ(port.Ask(Request(0x80, 'W', kReadFactoryId)), Text("0007FEE100000000"));

    vr52sim::ActiveTagState tag = sim.activeTag();
    // The tag answers the write with the ID it was sent but keeps this one, so only reading back
    // reveals the difference.
    tag.storeOtherId = std::array<uint8_t, 4>{0x12, 0x34, 0x56, 0x78};
    sim.setActiveTag(tag);
    EXPECT_EQ(port.Ask(Request(0x80, 'W', kWriteFactoryId)), Text("0007FEE100000000"));
    EXPECT_EQ(port.Ask(Request(0x80, 'W', kReadFactoryId)), Text("1234567800000000"));
}

TEST_F(SimulatorContract, InjectedReplyFaults)
{
    using vr52sim::Fault;
    // Collects raw bytes with Drain() because ReadReply() would report the spoiled frame as a
    // failure of the test.
    const auto faulty = [&](Fault fault) {
        sim.InjectNext(fault);
        port.Write(Request(0x80, 'H'));
        return port.Drain(300ms);
    };
    EXPECT_TRUE(faulty(Fault::Silence).empty());
    // at() throws when the reply is too short, so a missing byte fails the test instead of being
    // read out of bounds.
    EXPECT_NE(faulty(Fault::WrongHead).at(1), 0x80);
    EXPECT_NE(faulty(Fault::WrongStx).at(0), 0x02);
    EXPECT_NE(faulty(Fault::WrongRs).at(2), 0x1E);
    const Bytes bad = faulty(Fault::BadChecksum);
    ASSERT_EQ(bad.size(), 10u);
    EXPECT_NE(bad[8], Sum(bad, 8));
    // Half of the 10 bytes of a normal "OK" reply.
    EXPECT_EQ(faulty(Fault::CutShort).size(), 5u);

    sim.InjectNext(Fault::Reply256);
    port.Write(Request(0x80, 'H'));
    EXPECT_EQ(port.ReadReply().data.size(), 256u);

    EXPECT_EQ(port.Ask(Request(0x80, 'H')), Text("OK")) << "each injected fault spoils one reply";
}

// Unlike an injected fault, which is used up by one reply, one given to SetFault() holds for each
// reply until None is set.
TEST_F(SimulatorContract, StandingFaultLastsUntilCleared)
{
    sim.SetFault(vr52sim::Fault::Silence);
    for (int i = 0; i < 2; ++i) {
        port.Write(Request(0x80, 'H'));
        EXPECT_TRUE(port.Drain(300ms).empty());
    }
    sim.SetFault(vr52sim::Fault::None);
    EXPECT_EQ(port.Ask(Request(0x80, 'H')), Text("OK"));
}

TEST_F(SimulatorContract, PauseInsideTheBody)
{
    sim.InjectNext(vr52sim::Fault::PauseInside);
    const auto start = Clock::now();
    port.Write(Request(0x80, 'F', {'L', 0})); // a reply of 14 bytes
    // This wait has to end during the pause, or the whole reply would be in `head` and the next
    // check would fail.
    const Bytes head = port.Drain(250ms);
    EXPECT_GT(head.size(), 5u) << "the pause comes inside the body, after the header";
    ASSERT_LT(head.size(), 14u);
    EXPECT_EQ(port.Read(14 - head.size(), 1s).size(), 14 - head.size());
    // The wait above accounts for only 250 ms of this; the rest must come from the pause.
    EXPECT_GE(Clock::now() - start, 380ms);
}

TEST_F(SimulatorContract, PacedRepliesTakeLineTime)
{
    const Bytes request = Request(0x80, 'W', kReadAll);
    auto start = Clock::now();
    port.Ask(request);
    EXPECT_LT(Clock::now() - start, 150ms);

    // The request has 12 bytes and the reply 256 + 8 = 264. At 10 bits a byte, 9600 baud carries
    // 960 bytes a second, so 276 bytes take 287.5 ms.
    sim.SetPaced(true, 9600); // 276 bytes on the line: about 290 ms
    start = Clock::now();
    port.Ask(request);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 270ms);
    EXPECT_LT(took, 1500ms);
}

TEST(SimulatorMaster, FramesOfEachProtocol)
{
    vr52sim::SimulatedReader sim;
    RawPort port(sim.DevicePath());
    sim.StartMaster(0, "0012345678", 50, 1);
    const Bytes standard = port.Read(14, 2s);
    ASSERT_EQ(standard.size(), 14u);
    EXPECT_EQ(standard[0], 0x02);
    EXPECT_EQ(Bytes(standard.begin() + 1, standard.begin() + 11), Text("0012345678"));
    EXPECT_TRUE(sim.WaitForFramesSent(1, 1s));

    sim.StartMaster(1, "FF80000001", 50, 1);
    const Bytes own = port.Read(23, 2s);
    ASSERT_EQ(own.size(), 23u);
    EXPECT_EQ(own[0], 0x02);
    EXPECT_EQ(Bytes(own.begin() + 6, own.begin() + 16), Text("FF80000001"));
    // The start byte occurs nowhere else in the frame, so a host can find the beginning by it.
    EXPECT_EQ(std::count(own.begin(), own.end(), 0x02), 1);
    EXPECT_TRUE(port.Drain(200ms).empty()) << "a count of 1 sends one frame";
}

TEST(SimulatorMaster, ConfirmingProtocolWaitsForTheHost)
{
    vr52sim::SimulatedReader sim;
    RawPort port(sim.DevicePath());
    sim.StartMaster(2, "0000ABCDEF", 50, 2);
    EXPECT_EQ(port.Read(23, 2s).size(), 23u);
    EXPECT_TRUE(port.Drain(500ms).empty()) << "no second frame before the host answers";
    // The host's answer is an ordinary pulse request. Its "OK" comes back first and only then the
    // second frame.
    port.Write(Request(0x80, 'C', Text("00200")));
    EXPECT_EQ(port.ReadReply().data, Text("OK"));
    EXPECT_EQ(port.Read(23, 2s).size(), 23u);
    EXPECT_TRUE(sim.WaitForFramesSent(2, 1s));
    // The second frame was not answered, so the single pulse is the one sent after the first.
    EXPECT_EQ(sim.pulses().size(), 1u);
}

TEST(SimulatorMaster, NoiseAndLateTail)
{
    vr52sim::SimulatedReader sim;
    RawPort port(sim.DevicePath());
    sim.InjectNext(vr52sim::Fault::NoiseBeforeFrame);
    sim.StartMaster(0, "0012345678", 50, 1);
    const Bytes noisy = port.Drain(300ms);
    ASSERT_GT(noisy.size(), 14u);
    // The length of the noise is not fixed here; it is whatever came before the last 14 bytes, the
    // size of a protocol 0 frame.
    const std::size_t noise = noisy.size() - 14;
    // Noise without a 02 leaves the frame's own 02 as the first one the host sees.
    EXPECT_EQ(std::count(noisy.begin(), noisy.begin() + static_cast<long>(noise), 0x02), 0);
    EXPECT_EQ(noisy[noise], 0x02);

    sim.InjectNext(vr52sim::Fault::LateTail);
    sim.StartMaster(0, "0012345678", 50, 1);
    const auto start = Clock::now();
    const Bytes head = port.Drain(500ms);
    ASSERT_FALSE(head.empty());
    EXPECT_LT(head.size(), 14u);
    // The tail comes more than 5.5 s after the start, so this wait must be longer than that.
    EXPECT_EQ(port.Read(14 - head.size(), 8s).size(), 14 - head.size());
    EXPECT_GT(Clock::now() - start, 5500ms);
}

TEST(SimulatorDevice, SurvivesTheHostReopeningAndPlacesItsLink)
{
    // The process number keeps test processes running at the same time from using the same link.
    const std::string link = ::testing::TempDir() + "vr52sim_link_" + std::to_string(::getpid());
    {
        vr52sim::SimulatedReader sim(vr52sim::Options{.linkPath = link});
        EXPECT_EQ(std::filesystem::read_symlink(link), sim.DevicePath());
        // Each pass opens and closes the port, so the reader sees its host go away 50 times and
        // must still answer afterwards.
        for (int i = 0; i < 50; ++i)
            RawPort reopened(link);
        RawPort port(link);
        EXPECT_EQ(port.Ask(Request(0x80, 'H')), Text("OK"));
    }
    // symlink_status() looks at the link itself. Following it would report a link left behind as
    // missing, because the device it pointed to is gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

} // namespace
