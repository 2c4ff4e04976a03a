#include "gauge_follows_transfer.h"

#include <QProgressBar>

#include <algorithm>

#include "reader/tag_list_transfer.h"

namespace console {

GaugeFollowsTransfer::GaugeFollowsTransfer(QProgressBar* gauge)
{
    vr52lq::SetListProgress([gauge](int position, int maximum) {
        // A list of no records is a finished transfer, not an unknown one
        // (a range of 0..0 would turn the bar into a busy indicator).
        if (maximum <= 0) {
            gauge->setRange(0, 1);
            gauge->setValue(1);
        } else {
            gauge->setRange(0, maximum);
            gauge->setValue(std::clamp(position, 0, maximum));
        }
    });
}

GaugeFollowsTransfer::~GaugeFollowsTransfer()
{
    vr52lq::SetListProgress({});
}

} // namespace console
