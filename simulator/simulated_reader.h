#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "replay_script.h"

// A VR52LQ reader seen from the device's side, on a pseudo-terminal. It reads
// request frames, checks them, and answers like a reader: slave commands,
// reader parameters, list memory, an emulated active tag, and in master mode
// tag frames sent by itself. It misbehaves on request so that the terminal's
// handling of every line fault can be tried.
//
// It shares no code with the terminal's protocol library on purpose: a bug
// shared by both sides would hide itself.
//
// Answers: "H", "D", "C" and "I" get "OK"; a malformed or unknown request, or
// a parameter of the wrong width, gets "NO"; "B" with no tag presented gets no
// reply; a "W" packet whose bit count or check is wrong gets "ERRO". Bytes
// sent while the host has the port closed wait in the pseudo-terminal until
// the host reads or purges them.
namespace vr52sim {

// Faults for the next reply (InjectNext) or every reply (SetFault).
enum class Fault {
    None,
    Silence,            // no reply at all
    WrongHead,          // reply carries another head address
    WrongStx,           // reply begins with something other than STX
    WrongRs,            // byte 2 of the reply is not RS
    BadChecksum,        // reply checksum off by one
    CutShort,           // reply stops halfway through its body
    PauseInside,        // 400 ms pause in the middle of the reply body
    Reply256,           // reply carries 256 data bytes (length byte 255)
    NoHandshakeEcho,    // address handshake not answered
    WrongHandshakeEcho, // handshake answered with a wrong byte
    NotOk,              // a write is answered with "NO" instead of "OK"
    NoiseBeforeFrame,   // master mode: noise bytes before the next frame
    LateTail,           // master mode: the frame's tail comes 6 s after its head
    BlockNotAcknowledged, // list block write answered "NO"
    ReplyFrameMissing,  // list block read: the fifth of eight frames is not sent
    LateReply,          // the reply comes 7 s late, after the host has given up on it
    DuplicateReply,     // the reply is sent twice, back to back
    EmptyReply,         // a valid reply that carries no data (length 0)
};

// RefuseSettingWrite's name for the delay of a 24 V supply, which has a
// command of its own ("J") rather than a reader parameter number.
inline constexpr int kSupplyDelaySetting = 256;

// How a trace is played back (SimulatedReader::Replay).
struct ReplayOptions {
    bool fast = false;   // answers as fast as the line, not after their recorded pauses
                         // (frames sent unasked keep their times)
    bool strict = false; // a request the trace does not hold gets no answer at all
};

struct Options {
    uint8_t headAddress = 0x80;
    bool paced = false;        // send bytes at the line speed (10 bits a byte)
    int baud = 19200;
    std::string linkPath;      // if set, a symlink to the device is placed here
};

struct ActiveTagState {
    std::array<std::array<uint8_t, 8>, 16> pages{}; // page 0..15
    std::array<uint8_t, 4> factoryId{};
    std::array<uint8_t, 4> userId{};
    bool answerErro = false;          // refuse every instruction with "ERRO"
    std::optional<std::array<uint8_t, 4>> storeOtherId; // a factory-ID write stores this instead
    bool answerStoredId = false; // a factory-ID write's answer names what was stored, not what was asked
};

// One tag before the reader in master mode: read every `interval`, `count`
// times (0: until master mode stops).
struct MasterTag {
    std::string text; // the ten tag characters
    std::chrono::milliseconds interval{1000};
    int count = 0;
};

class SimulatedReader {
public:
    explicit SimulatedReader(Options options = {});
    ~SimulatedReader();
    SimulatedReader(const SimulatedReader&) = delete;
    SimulatedReader& operator=(const SimulatedReader&) = delete;

    // Path of the terminal's side of the pseudo-terminal (e.g. /dev/pts/3).
    const std::string& DevicePath() const;

    void SetPaced(bool paced, int baud = 19200);
    void InjectNext(Fault fault);
    void SetFault(Fault fault);   // Fault::None clears
    // Every write of one setting (a reader parameter number, or
    // kSupplyDelaySetting) is answered "NO" and leaves it as it was, until
    // cleared with nullopt; the other settings are written as usual.
    void RefuseSettingWrite(std::optional<int> setting);

    // What the terminal sent.
    std::vector<uint8_t> ReceivedBytes() const;          // every byte, in order
    std::vector<std::vector<uint8_t>> Requests() const;  // each whole request frame
    // Waits until at least n request frames have come; false on timeout.
    bool WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const;
    void ClearLog();

    // Reader state.
    uint8_t headAddress() const;
    void setHeadAddress(uint8_t address);
    std::vector<uint8_t> parameter(uint8_t number) const;  // bytes as last written
    void setParameter(uint8_t number, std::vector<uint8_t> bytes);
    uint8_t supplyDelay() const;
    void setSupplyDelay(uint8_t units);
    void setTag(std::optional<std::string> tenCharacters); // none: "B" is not answered
    void setInputs(bool e1, bool e2, bool e3);
    bool relay() const;
    void setRelay(bool on);
    std::vector<std::string> pulses() const;   // the five characters of each "C"
    int acknowledgements() const;              // "I" received
    int beeps() const;                         // "H" received
    std::vector<uint8_t> memory(uint16_t address, std::size_t size) const;
    void setMemory(uint16_t address, const std::vector<uint8_t>& bytes);
    ActiveTagState activeTag() const;
    void setActiveTag(const ActiveTagState& state);

    // Master mode: send `count` frames (0: until StopMaster) of `protocol`
    // carrying `tagText`, one every `intervalMs`; in protocol 2 each frame
    // waits for the terminal's "I", "C" or "H" before the next.
    void StartMaster(int protocol, std::string tagText, int intervalMs, int count = 0);
    // Several tags in turn, each at its own interval; master mode runs while
    // any of them has frames left.
    void StartMaster(int protocol, std::vector<MasterTag> tags);
    void StopMaster();
    int framesSent() const;   // master frames whose last byte has left
    int framesOf(const std::string& tagText) const; // master frames of that tag put on the line
    // Waits until at least n master frames have gone out; false on timeout.
    bool WaitForFramesSent(int n, std::chrono::milliseconds timeout) const;
    // Plays a recorded trace back as this reader: a request the trace holds
    // is answered with what the reader sent after it there, after the
    // recorded pause (or as fast as the line); one it does not hold is
    // answered as usual, or not at all when strict. What the reader sent
    // before any request (master-mode frames) goes out at its recorded
    // times, counted from the terminal's first opening of the port.
    void Replay(ReplayScript script, ReplayOptions options = {});
    // Bytes sent by themselves on the line (noise, a hand-made frame).
    void SendRaw(const std::vector<uint8_t>& bytes);
    // Waits until every byte queued on the line has been written to the
    // terminal's side; false on timeout.
    bool WaitUntilSent(std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vr52sim
