// A build without SQLite keeps no production record, and a station's runs
// must be kept: the station is not offered.
#include "station_attachment.h"

#include <QPushButton>

StationAttachment AttachStation(QWidget*, QPushButton* opener, console::WindowServices&)
{
    opener->setEnabled(false);
    opener->setToolTip(QString::fromUtf8("Estação de produção indisponível nesta versão (compilada sem SQLite): "
                                         "as corridas precisam do registro de produção."));
    return {};
}
