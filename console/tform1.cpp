/*
 * Builds the main window: a tab widget with six sheets, the serial port and head choices, and four
 * timers whose ticks come back to the form. The constructor makes the sheets first because
 * builders such as BuildConfigurationTab use them as parents. The first show event applies the
 * starting state through FormActivate; after that the two combo boxes keep PortNumber and
 * vr52lq::HeadAddress in step with the choice. Closing stops the timers and clears the running
 * flags before it closes the port.
 */
#include "tform1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "frame_exchange.h"
#include "serial_link.h"
#include "widget_factory.h"

using console::Named;

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Terminal VR52LQ"));
    resize(800, 600);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);

    const char* captions[] = {"Modo Slave", "Modo Master", "Configurações", "Lista de Tags", "Tag Ativo",
                              "Número de Série"};
    // Addresses of the members, so that the loop can fill them in; the order must match
    // `captions`, entry by entry.
    QWidget** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5, &TabSheet6};
    for (int i = 0; i < 6; ++i) {
        *sheets[i] = new QWidget;
        (*sheets[i])->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        PageControl1->addTab(*sheets[i], QString::fromUtf8(captions[i]));
    }

    BuildConfigurationTab();
    BuildSlaveTab();
    BuildMasterTab();
    BuildListTab();
    BuildActiveTagTab();
    BuildSerialNumberTab();
    BuildTimers();
    PageControl1->setCurrentIndex(0);
}

TForm1::~TForm1() = default;

void TForm1::BuildConfigurationTab()
{
    auto* box = new QGroupBox(TabSheet3);
    Label3 = console::NewLabel(box, "Label3", "Porta Serial");
    // The order matters: cbSERChange takes the port number from the position, and cbCABChange
    // looks the head up by position in its own table.
    cbSER = console::NewChoice(box, "cbSER", {"COM 1", "COM 2", "COM 3", "COM 4", "COM 5", "COM 6", "COM 7", "COM 8"});
    Label9 = console::NewLabel(box, "Label9", "Cabeça");
    cbCAB = console::NewChoice(box, "cbCAB", {"Genérica", "$80", "$81", "$82", "$83"});
    Label17 = console::NewLabel(box, "Label17", "Versão (xx.xx)");
    Edit9 = console::NewEdit(box, "Edit9", "Edit9");
    // The version buttons have no command behind them.
    Button24 = console::NewButton(box, "Button24", "Grava");
    Button27 = console::NewButton(box, "Button27", "Lê");

    auto* grid = new QGridLayout(box);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(cbSER, 0, 1);
    grid->addWidget(Label9, 1, 0);
    grid->addWidget(cbCAB, 1, 1);
    grid->addWidget(Label17, 2, 0);
    grid->addWidget(Edit9, 2, 1);
    grid->addWidget(Button24, 2, 2);
    grid->addWidget(Button27, 2, 3);

    auto* page = new QGridLayout(TabSheet3);
    page->addWidget(box, 0, 0);
    page->setRowStretch(1, 1);
    page->setColumnStretch(1, 1);

    // Connected only after the lists are filled, because a combo box signals a new index when it
    // gets its first entry.
    connect(cbSER, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { cbSERChange(); }); });
    connect(cbCAB, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { cbCABChange(); }); });
}

void TForm1::BuildTimers()
{
    struct TimerSetting {
        QTimer** timer;
        const char* name;
        int intervalMs;
        void (TForm1::*tick)();
    };
    // Only the intervals are set here; a QTimer stays idle until something starts it.
    const TimerSetting settings[] = {
        {&Timer1, "Timer1", 100, &TForm1::Timer1Timer},
        {&Timer2, "Timer2", 2000, &TForm1::Timer2Timer},
        {&Timer3, "Timer3", 1000, &TForm1::Timer3Timer},
        {&Timer4, "Timer4", 500, &TForm1::Timer4Timer},
    };
    for (const TimerSetting& s : settings) {
        *s.timer = Named(new QTimer(this), s.name);
        (*s.timer)->setInterval(s.intervalMs);
        // Copied because the lambda outlives `settings`, which is gone when this function returns.
        const auto tick = s.tick;
        connect(*s.timer, &QTimer::timeout, this, [this, tick] { RunGuarded([this, tick] { (this->*tick)(); }); });
    }
}

void TForm1::FormCreate()
{
    TagTestLog.clear();
}

void TForm1::FormActivate()
{
    // With the signals blocked below, the change handlers do not run, so the port and the head are
    // set by hand to what index 0 means: port 0 + 1 = 1 and address 0xAA.
    PortNumber = 1;
    {
        // Choosing the defaults is not the technician choosing a port or head.
        const QSignalBlocker serialBlocker(cbSER);
        const QSignalBlocker headBlocker(cbCAB);
        cbSER->setCurrentIndex(0);
        cbCAB->setCurrentIndex(0);
    }
    vr52lq::HeadAddress = 0xAA;
    vr52lq::BaudRate = 19200;
    cbPROT->setCurrentIndex(0);
    rbPROT1Click();
    CaptureRunning = false;
    TagTestRunning = false;
    SlavePolling = false;
    vr52lq::MasterLink = false;
}

void TForm1::showEvent(QShowEvent* event)
{
    // Activation happens once: a message box or a file dialog closing gives
    // the focus back without choosing the defaults again.
    if (!activated_) {
        // Set before the work, so that another show event arriving during activation does not
        // start it again.
        activated_ = true;
        // Moves the top left corner so that the two centres meet. On a free area of 1920 x 1040 at
        // the origin, a window of 800 x 600 goes to (959 - 399, 519 - 299) = (560, 220). A form
        // embedded in another widget is left where it is.
        if (isWindow() && screen())
            move(screen()->availableGeometry().center() - rect().center());
        FormActivate();
    }
    QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A loop still running holds the port; closing ends the loops so that
    // nothing keeps the device once the window is gone.
    for (QTimer* timer : {Timer1, Timer2, Timer3, Timer4})
        timer->stop();
    CaptureRunning = SlavePolling = TagTestRunning = SequenceRunning = false;
    vr52lq::ClosePortIfOpen();
    QWidget::closeEvent(event);
}

void TForm1::cbSERChange()
{
    // The list starts at COM 1 and the index at 0: "COM 3" has index 2 and gives port 3.
    PortNumber = cbSER->currentIndex() + 1;
}

void TForm1::cbCABChange()
{
    // One address per entry of cbCAB, in the same order: "Genérica" gives 0xAA, and "$81" at index
    // 2 gives 0x81. With nothing selected the index is -1 and the previous address stays.
    const uint8_t addresses[] = {0xAA, 0x80, 0x81, 0x82, 0x83};
    const int index = cbCAB->currentIndex();
    if (index >= 0 && index < static_cast<int>(std::size(addresses)))
        vr52lq::HeadAddress = addresses[index];
}

void TForm1::cbMTRClick()
{
    vr52lq::MasterLink = cbMTR->isChecked();
}
