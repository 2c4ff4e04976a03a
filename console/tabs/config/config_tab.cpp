/*
 * Builds the page with the serial port, head and device choices and turns each choice into shared
 * state. The constructor makes and lays out the widgets, then connects the port and head lists to
 * their handlers, so filling the lists runs neither handler. A port change writes through
 * portNumber_ into the caller's integer and refreshes the device row; a head change writes the
 * library-wide HeadAddress.
 */
#include "config_tab.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

#include "exchange/frame_exchange.h"
#include "widget_factory.h"
#include "window_services.h"

using console::WindowServices;

ConfigTab::ConfigTab(QWidget* sheet, ConfigControls& controls, int32_t& portNumber)
    : c_(controls), portNumber_(portNumber)
{
    auto* box = new QGroupBox(sheet);
    c_.Label3 = console::NewLabel(box, "Label3", "Porta Serial");
    c_.cbSER =
        console::NewChoice(box, "cbSER", {"COM 1", "COM 2", "COM 3", "COM 4", "COM 5", "COM 6", "COM 7", "COM 8"});
    c_.Label9 = console::NewLabel(box, "Label9", "Cabeça");
    c_.cbCAB = console::NewChoice(box, "cbCAB", {"Genérica", "$80", "$81", "$82", "$83"});
    c_.Label17 = console::NewLabel(box, "Label17", "Versão (xx.xx)");
    c_.Edit9 = console::NewEdit(box, "Edit9", "Edit9");
    // The version buttons have no command behind them.
    c_.Button24 = console::NewButton(box, "Button24", "Grava");
    c_.Button27 = console::NewButton(box, "Button27", "Lê");

    // Needs cbSER in place: filling the device list ends in ShowPortDevice, which reads the chosen
    // COM number from it.
    BuildDeviceChooser(box);
    c_.btEstacao = console::NewButton(sheet, "btEstacao", "Estação de produção...");

    auto* grid = new QGridLayout(box);
    grid->addWidget(c_.Label3, 0, 0);
    grid->addWidget(c_.cbSER, 0, 1);
    grid->addWidget(c_.lbDEV, 1, 0);
    // The device's long names take a column of their own, so that the
    // version row keeps its buttons' width.
    grid->addWidget(c_.cbDEV, 1, 1, 1, 4);
    grid->addWidget(c_.btATU, 1, 5);
    grid->addWidget(c_.lbORIG, 2, 1, 1, 5);
    grid->setColumnStretch(4, 1);
    grid->addWidget(c_.Label9, 3, 0);
    grid->addWidget(c_.cbCAB, 3, 1);
    grid->addWidget(c_.Label17, 4, 0);
    grid->addWidget(c_.Edit9, 4, 1);
    grid->addWidget(c_.Button24, 4, 2);
    grid->addWidget(c_.Button27, 4, 3);

    auto* page = new QGridLayout(sheet);
    page->addWidget(box, 0, 0);
    page->addWidget(c_.btEstacao, 0, 1, Qt::AlignTop | Qt::AlignLeft);
    page->setRowStretch(1, 1);
    page->setColumnStretch(1, 1);

    QObject::connect(c_.cbSER, &QComboBox::currentIndexChanged, c_.cbSER,
                     [this] { WindowServices::RunGuarded([this] { cbSERChange(); }); });
    QObject::connect(c_.cbCAB, &QComboBox::currentIndexChanged, c_.cbCAB,
                     [this] { WindowServices::RunGuarded([this] { cbCABChange(); }); });
}

void ConfigTab::cbSERChange()
{
    // The list starts at "COM 1", so "COM 4" at index 3 gives port 4. With nothing selected the
    // index is -1 and the port 0, a number ShowPortDevice ignores.
    portNumber_ = c_.cbSER->currentIndex() + 1;
    ShowPortDevice();
}

void ConfigTab::cbCABChange()
{
    // Kept in the order of cbCAB's entries: index 0 ("Genérica") gives 0xAA and index 3 ("$82")
    // gives 0x82. An index of -1, no selection, leaves HeadAddress as it was.
    const uint8_t addresses[] = {0xAA, 0x80, 0x81, 0x82, 0x83};
    const int index = c_.cbCAB->currentIndex();
    if (index >= 0 && index < static_cast<int>(std::size(addresses)))
        vr52lq::HeadAddress = addresses[index];
}

std::vector<QWidget*> ConfigTab::PortControls() const
{
    return {c_.cbSER, c_.cbDEV, c_.btATU};
}
