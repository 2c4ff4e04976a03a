#include "file_dialogs.h"

#include "files/text_file.h"
#include "ui_hooks.h"
#include "window_services.h"

namespace console {

// The core takes paths as UTF-8 on every platform (it widens them itself on
// Windows), so the local 8-bit encoding never comes into it.
std::string LocalPath(const QString& name)
{
    return name.toUtf8().toStdString();
}

QString DisplayPath(const std::string& path)
{
    return QString::fromUtf8(path);
}

std::optional<std::string> ChooseExistingFile(const WindowServices& window, const char* missingText)
{
    const QString chosen = ui_hooks::openFileName();
    if (chosen.isEmpty())
        return std::nullopt;
    WindowServices::ProcessMessages();
    std::string path = LocalPath(chosen);
    if (!vr52lq::FileExists(path)) {
        window.ShowMessage(missingText);
        return std::nullopt;
    }
    return path;
}

std::optional<QString> ChooseSaveName()
{
    const QString chosen = ui_hooks::saveFileName();
    if (chosen.isEmpty())
        return std::nullopt;
    WindowServices::ProcessMessages();
    return chosen;
}

QString WithTxtExtension(const QString& name)
{
    static const QString kExtension = QStringLiteral(".txt");
    return name.endsWith(kExtension, Qt::CaseInsensitive) ? name : name + kExtension;
}

} // namespace console
