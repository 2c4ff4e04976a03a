#pragma once
#include <string>

namespace vr52sim {

// A pseudo-terminal whose slave side plays the serial port. The slave is set
// raw before anyone else can open it, and one descriptor of it stays open for
// the device's whole life: the host may open and close the port as often as
// it likes without the master side ever seeing a hang-up.
class PtyDevice {
public:
    // Throws std::system_error when the pseudo-terminal or the link cannot be made.
    explicit PtyDevice(const std::string& linkPath = {});
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    int master() const { return master_; }
    const std::string& path() const { return path_; }

private:
    void OpenSlaveRaw();
    void PlaceLink(const std::string& linkPath);

    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::string link_;
};

} // namespace vr52sim
