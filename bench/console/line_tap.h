#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// A tap between an external reader's device and a pseudo-terminal of its own
// that the window opens instead: it relays both ways and counts the master
// frames the reader sends, by their own shape (STX, fixed length, ETX), so
// that what the reader sent can be set against what the window logged.
//
// A gate decides which frames reach the window: frames are let through or
// held back whole, so the frames the window was given are counted exactly
// while the reader keeps sending regardless of the window.
class LineTap {
public:
    LineTap(const std::string& readerDevice, int frameLength);
    ~LineTap();
    LineTap(const LineTap&) = delete;
    LineTap& operator=(const LineTap&) = delete;

    const std::string& DevicePath() const { return devicePath_; }

    void OpenGate() { gateOpen_ = true; }
    void CloseGate() { gateOpen_ = false; }

    int FramesFromReader() const { return framesFromReader_; }
    int MisshapenFrames() const { return misshapen_; } // STX and length right, no ETX at the end
    int FramesForwarded() const { return framesForwarded_; }
    bool InsideForwardedFrame() const { return insideForwarded_; }
    uint64_t BytesToReader() const { return bytesToReader_; }
    // Processor seconds the relay thread has used: the bench's own, not the window's.
    double CpuSeconds() const;

private:
    void Run();
    void FromReader(const uint8_t* bytes, long count);
    void ToReader(const uint8_t* bytes, long count);

    const int frameLength_;
    int readerFd_ = -1;
    int masterFd_ = -1;
    int heldSlaveFd_ = -1; // keeps the master from hanging up while the window has the port closed
    int stopPipe_[2] = {-1, -1};
    std::string devicePath_;

    // Touched by the relay thread only, except the atomics read for the report.
    int position_ = 0; // bytes of the current frame seen, 0 between frames
    bool forwardCurrent_ = false;
    uint8_t lastByte_ = 0;
    std::atomic<bool> gateOpen_{false};
    std::atomic<bool> insideForwarded_{false};
    std::atomic<int> framesFromReader_{0};
    std::atomic<int> misshapen_{0};
    std::atomic<int> framesForwarded_{0};
    std::atomic<uint64_t> bytesToReader_{0};
    std::thread relay_;
};
