#pragma once

class QProgressBar;

namespace console {

// The list transfers move `gauge` for as long as this lives; the window runs
// on during a transfer and paints it as it moves.
class GaugeFollowsTransfer {
public:
    explicit GaugeFollowsTransfer(QProgressBar* gauge);
    ~GaugeFollowsTransfer();
    GaugeFollowsTransfer(const GaugeFollowsTransfer&) = delete;
    GaugeFollowsTransfer& operator=(const GaugeFollowsTransfer&) = delete;
};

} // namespace console
