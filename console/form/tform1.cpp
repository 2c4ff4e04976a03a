#include "tform1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "exchange/frame_exchange.h"
#include "link/serial_link.h"
#include "link_wait_events.h"
#include "monitor/monitor_attachment.h"
#include "station/station_attachment.h"
#include "port_state_bar.h"
#include "tabs/active_tag/active_tag_tab.h"
#include "tabs/config/config_tab.h"
#include "tabs/config/profile_group.h"
#include "tabs/config/session_log_group.h"
#include "tabs/list/list_tab.h"
#include "tabs/master/master_tab.h"
#include "tabs/serial_number/serial_number_tab.h"
#include "tabs/slave/slave_tab.h"
#include "tshape.h"
#include "widget_factory.h"
#include "window_services.h"

using console::Named;

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), window_(std::make_unique<console::WindowServices>(PortNumber)),
      linkWait_(std::make_unique<console::LinkWaitKeepsWindowAlive>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Terminal VR52LQ"));
    resize(800, 600);
    BuildSheets();
    BuildActivityIndicator();
    BuildTimers();

    masterTab_ = std::make_unique<MasterTab>(TabSheet2, *this, *window_, CaptureRunning, Timer1, spA);
    slaveTab_ = std::make_unique<SlaveTab>(TabSheet1, *this, *window_, SlavePolling, Timer4, spA);
    configTab_ = std::make_unique<ConfigTab>(TabSheet3, *this, PortNumber);
    profileGroup_ = std::make_unique<ProfileGroup>(TabSheet3, *window_, PortNumber, Edit7, spA);
    sessionLogGroup_ = std::make_unique<SessionLogGroup>(TabSheet3, PortNumber);
    listTab_ = std::make_unique<ListTab>(TabSheet4, *this, *window_);
    activeTagTab_ = std::make_unique<ActiveTagTab>(
        TabSheet5, *this, *window_,
        ActiveTagTab::Loops{.tagTestRunning = TagTestRunning,
                            .timer2 = Timer2,
                            .tagTestLog = TagTestLog,
                            .sequenceRunning = SequenceRunning,
                            .timer3 = Timer3});
    serialNumberTab_ = std::make_unique<SerialNumberTab>(TabSheet6, *this, *window_);
    FrameMonitor1 = console::AttachFrameMonitor(this, PageControl1);
    station_ = std::make_unique<StationAttachment>(AttachStation(this, btEstacao, *window_));
    Estacao1 = station_->window;
    PageControl1->setCurrentIndex(0);
    GivePortControlsToWindow();
    BuildPortStateBar();
    // Below this a caption or a column would be cut; above it the memos and
    // the grid take the room.
    setMinimumSize(minimumSizeHint());
}

// Every control whose click opens the port, and those that choose which port
// the next open takes, as each tab names its own: one user of the port at a
// time, and a loop that reopens its port finds the one it started on.
void TForm1::GivePortControlsToWindow()
{
    std::vector<QWidget*> controls;
    for (const std::vector<QWidget*>& tabControls :
         {slaveTab_->PortControls(), masterTab_->PortControls(), configTab_->PortControls(),
          listTab_->PortControls(), activeTagTab_->PortControls(), serialNumberTab_->PortControls()})
        controls.insert(controls.end(), tabControls.begin(), tabControls.end());
    for (QWidget* control : profileGroup_->PortControls())
        controls.push_back(control);
    for (QWidget* control : station_->portControls)
        controls.push_back(control);
    window_->SetPortControls(std::move(controls));
    window_->portWorkEnded = [this] {
        if (closeWhenPortFree_)
            QTimer::singleShot(0, this, &QWidget::close);
    };
}

TForm1::~TForm1()
{
    // The tabs go before the widgets they handle: nothing a dying widget
    // signals may reach them.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

void TForm1::BuildSheets()
{
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);

    const char* captions[] = {"Modo Slave", "Modo Master", "Configurações", "Lista de Tags", "Tag Ativo",
                              "Número de Série"};
    QWidget** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5, &TabSheet6};
    for (int i = 0; i < 6; ++i) {
        *sheets[i] = new QWidget;
        (*sheets[i])->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        PageControl1->addTab(*sheets[i], QString::fromUtf8(captions[i]));
    }
}

// The capture and the slave polling light spA around each wait for the
// reader, up to twenty times a second. It sits in a corner of a fixed size
// and no layout: a shown or hidden widget in a layout asks the tab widget
// to lay itself out again, and the whole window was repainted each time.
namespace {
// A corner of a fixed size: the tab widget places its corner by its size hint.
class FixedCorner : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return minimumSize(); }
};
} // namespace

void TForm1::BuildActivityIndicator()
{
    auto* corner = new FixedCorner(PageControl1);
    corner->setObjectName(QStringLiteral("ActivityCorner"));
    spA = Named(new TShape(Qt::green, corner), "spA");
    const QMargins margins(4, 2, 8, 2);
    spA->move(margins.left(), margins.top());
    corner->setFixedSize(spA->size().grownBy(margins));
    spA->setVisible(false);
    PageControl1->setCornerWidget(corner, Qt::TopRightCorner);
}

// Below the tabs. A new port or device chosen on "Configurações" changes
// what it shows; the tab's own handlers run first, the refresh after them.
void TForm1::BuildPortStateBar()
{
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    layout()->addWidget(StatusBar1);
    portState_ = new PortStateBar(StatusBar1, PortNumber);
    lbESTADO = portState_->Label();
    const auto refresh = [this] { portState_->RefreshSoon(); };
    connect(cbSER, &QComboBox::currentIndexChanged, portState_, refresh);
    connect(cbDEV, &QComboBox::activated, portState_, refresh);
    connect(cbDEV->lineEdit(), &QLineEdit::returnPressed, portState_, refresh);
    connect(btATU, &QPushButton::clicked, portState_, refresh);
}

// Disabled until a loop's start button starts one; each loop connects its tick.
void TForm1::BuildTimers()
{
    const std::pair<QTimer**, int> settings[] = {{&Timer1, 100}, {&Timer2, 2000}, {&Timer3, 1000}, {&Timer4, 500}};
    for (int i = 0; i < 4; ++i) {
        auto [timer, intervalMs] = settings[i];
        *timer = new QTimer(this);
        (*timer)->setObjectName(QStringLiteral("Timer%1").arg(i + 1));
        (*timer)->setInterval(intervalMs);
    }
}

void TForm1::Timer1Timer()
{
    console::WindowServices::RunGuarded([this] { masterTab_->Timer1Timer(); });
}

void TForm1::Timer2Timer()
{
    console::WindowServices::RunGuarded([this] { activeTagTab_->Timer2Timer(); });
}

void TForm1::Timer3Timer()
{
    console::WindowServices::RunGuarded([this] { activeTagTab_->Timer3Timer(); });
}

void TForm1::Timer4Timer()
{
    console::WindowServices::RunGuarded([this] { slaveTab_->Timer4Timer(); });
}

void TForm1::FormCreate()
{
    TagTestLog.clear();
}

void TForm1::FormActivate()
{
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
    masterTab_->rbPROT1Click();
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
        activated_ = true;
        if (isWindow() && screen())
            move(screen()->availableGeometry().center() - rect().center());
        FormActivate();
        portState_->RefreshSoon();
    }
    QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // An operation waiting for the line is let finish (a transfer is asked
    // to stop at its next block); the window closes as soon as it has.
    if (window_->PortWorkUnderWay()) {
        closeWhenPortFree_ = true;
        listTab_->CancelTransfer();
        profileGroup_->Cancel();
        masterTab_->Abandon();
        slaveTab_->Abandon();
        activeTagTab_->Abandon();
        station_->stop();
        event->ignore();
        return;
    }
    // A loop still running holds the port; closing ends the loops so that
    // nothing keeps the device once the window is gone.
    masterTab_->Abandon();
    slaveTab_->Abandon();
    activeTagTab_->Abandon();
    station_->abandon();
    vr52lq::ClosePortIfOpen();
    QWidget::closeEvent(event);
}
