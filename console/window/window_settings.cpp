#include "window_settings.h"

#include <QDir>
#include <QFileInfo>

#include "formats/port_settings_file.h"

namespace console {

QString WindowSettingsFile()
{
    // The core's paths are UTF-8 on every platform.
    const QString bindings = QString::fromUtf8(vr52lq::PortSettingsPath());
    return QFileInfo(bindings).dir().filePath(QStringLiteral("janela.ini"));
}

} // namespace console
