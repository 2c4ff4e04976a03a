#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <string>

#include "config_tab.h"
#include "link/port_bindings.h"
#include "link/serial_devices.h"
#include "os/serial_platform.h"
#include "text/conversion_error.h"
#include "widget_factory.h"
#include "window_services.h"

using console::WindowServices;

namespace {
// Device paths are the system's file names: UTF-8 on Linux.
QString FromPath(const std::string& path)
{
    return QString::fromStdString(path);
}

QString SourceText(const vr52lq::PortBinding& binding)
{
    if (binding.device.source == vr52lq::PortSource::Environment)
        return QStringLiteral("definido por %1").arg(FromPath(vr52lq::PortEnvironmentName(binding.number)));
    return FromPath(vr52lq::PortSourceText(binding.number, binding.device.source));
}
} // namespace

void ConfigTab::BuildDeviceChooser(QWidget* box)
{
    c_.lbDEV = console::NewLabel(box, "lbDEV", "Dispositivo");
    c_.cbDEV = console::Named(new QComboBox(box), "cbDEV");
    c_.cbDEV->setEditable(true);
    // A typed path is bound with Enter, not added to the list of devices found.
    c_.cbDEV->setInsertPolicy(QComboBox::NoInsert);
    c_.cbDEV->setMinimumWidth(380);
    c_.btATU = console::NewButton(box, "btATU", "Atualizar");
    c_.lbORIG = console::NewLabel(box, "lbORIG", "");

    QObject::connect(c_.cbDEV, &QComboBox::activated, c_.cbDEV,
                     [this] { WindowServices::RunGuarded([this] { cbDEVChange(); }); });
    QObject::connect(c_.cbDEV->lineEdit(), &QLineEdit::returnPressed, c_.cbDEV,
                     [this] { WindowServices::RunGuarded([this] { cbDEVChange(); }); });
    WindowServices::Connect(c_.btATU, [this] { btATUClick(); });

    if (vr52lq::platform::kComIsSystemPort) {
        // There is nothing to bind.
        for (QWidget* control : {static_cast<QWidget*>(c_.lbDEV), static_cast<QWidget*>(c_.cbDEV),
                                 static_cast<QWidget*>(c_.btATU), static_cast<QWidget*>(c_.lbORIG)})
            control->setVisible(false);
        return;
    }
    // An unreadable settings file leaves every port at its default; a saved
    // device that is gone is shown as missing, and only an open reports it.
    btATUClick();
}

int ConfigTab::ChosenPort() const
{
    return c_.cbSER->currentIndex() + 1;
}

void ConfigTab::ShowPortDevice()
{
    const int number = ChosenPort();
    if (number < 1 || number > vr52lq::kPortCount)
        return;
    const vr52lq::PortBinding binding = vr52lq::PortBindings()[static_cast<std::size_t>(number - 1)];
    c_.cbDEV->setEditText(FromPath(binding.device.path));
    QString origin = SourceText(binding);
    if (!binding.present)
        origin += QStringLiteral(" (ausente)");
    c_.lbORIG->setText(origin);
    // The environment outranks a saved binding: changing it here would not
    // change what this run opens.
    const bool bindable = binding.device.source != vr52lq::PortSource::Environment;
    c_.cbDEV->setEnabled(bindable);
    c_.btATU->setEnabled(bindable);
}

void ConfigTab::btATUClick()
{
    // A binding saved meanwhile (vr52lq-cli bind-port) is in the file, not
    // yet in force for this run.
    vr52lq::LoadSavedPortBindings();
    c_.cbDEV->clear();
    for (const auto& device : vr52lq::FindSerialDevices(vr52lq::SerialDeviceFolder())) {
        c_.cbDEV->addItem(FromPath(device.path));
        if (!device.target.empty())
            c_.cbDEV->setItemData(c_.cbDEV->count() - 1, FromPath(device.target), Qt::ToolTipRole);
    }
    ShowPortDevice();
}

void ConfigTab::cbDEVChange()
{
    const int number = ChosenPort();
    const std::string device = c_.cbDEV->currentText().trimmed().toStdString();
    // The combo box also reports the text it is left showing once Enter is
    // handled: the device in force, which is nothing to bind.
    if (device == vr52lq::DeviceForPort(number).path)
        return;
    const std::string refusal = device.empty() ? std::string{} : vr52lq::PortDeviceRefusal(device);
    ShowPortDevice();
    if (!refusal.empty())
        throw vr52lq::ConversionError("Dispositivo não aceito: " + refusal + ".");
    // An empty path gives the COM number back its default device.
    vr52lq::SavePortBinding(number, device);
    ShowPortDevice();
}
