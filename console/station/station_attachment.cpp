#include "station_attachment.h"

#include <QPushButton>

#include "station_parts.h"
#include "station_window.h"
#include "window_services.h"

StationAttachment AttachStation(QWidget* form, QPushButton* opener, console::WindowServices& window)
{
    auto* station = new StationWindow(form, window, RealStationParts(window));
    station->hide();
    console::WindowServices::Connect(opener, [station] {
        station->show();
        station->raise();
        station->activateWindow();
        station->edUnidade->setFocus();
    });
    return {.window = station, .portControls = station->PortControls(), .stop = [station] { station->Stop(); },
            .abandon = [station] { station->Abandon(); }};
}
