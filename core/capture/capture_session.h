#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The master-mode capture, as the window's "Modo Master" and the command-line
// tool's capture both run it: the speed of its protocol (BaudRate), the lines
// that open and close it, a line for each frame the reader sends by itself,
// the answer every frame gets in the confirming protocol, and the line that
// tells of input the link had to discard. Lines are UTF-8 text lines.
namespace vr52lq {

// How the confirming protocol answers a frame: "Confirmação simples", a
// 200 ms relay pulse ("Acionamento do relé") or a beep; None sends nothing.
enum class CaptureAnswer { None, Acknowledge, Relay, Beep };

// Master-mode protocol 2, "VR52LQ com confirmação": every frame is answered.
constexpr uint8_t kConfirmingProtocol = 2;

// The speed every other operation opens the port at.
constexpr int32_t kNormalBaudRate = 19200;

// Shows one line as soon as it is known (the window's memo, the tool's stdout).
using ShowLine = std::function<void(const std::string& utf8)>;
// Tells whether the lines shown so far went nowhere (the tool's output failed).
using LinesLost = std::function<bool()>;

class CaptureRecorder;

class CaptureSession {
public:
    explicit CaptureSession(uint8_t protocol) : protocol_(protocol) {}

    uint8_t Protocol() const { return protocol_; }

    // Before the port opens: BaudRate for the protocol, 9600 bit/s for the
    // standard protocol (0), 19200 for the reader's own (1 and 2).
    void SetBaudRate() const;
    // After the capture, or an open that failed: BaudRate back to 19200.
    static void RestoreBaudRate();

    // Once the port is open: "Velocidade da comunicação: 9600bps" and
    // "Capturando TAG..."; the trace hears the protocol, so that the frame
    // monitor cuts the reader's frames at their length.
    std::vector<std::string> StartLines() const;

    // Reads one frame, waiting for its first byte within the read limits of
    // ReadCapturedTag, then every whole frame already queued behind it, up to
    // `limit` frames in all (0: no limit). Each frame's line goes to `show`
    // as soon as it is read, before the confirming protocol answers it with
    // `answer` (whose outcome is not shown: the next frame tells whether the
    // reader goes on); then "Atenção: N bytes recebidos foram descartados"
    // when the link had to drop input meanwhile. `err` holds the code of the
    // last read or answer. Every read, whole or not, and the discarded bytes
    // go to `recorder` when there is one. Returns the count of frames read
    // whole. Ends at once when the device went away (PortHungUp), and before
    // the answer when `lost` says the frame's line reached nobody: no tag is
    // confirmed to the reader that nobody saw.
    int ReadFrames(CaptureAnswer answer, int limit, const ShowLine& show, uint8_t& err,
                   const LinesLost& lost = {}, CaptureRecorder* recorder = nullptr) const;

    // "Captura finalizada!"
    static std::string EndLine();

private:
    uint8_t protocol_;
};

} // namespace vr52lq
