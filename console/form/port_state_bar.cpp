#include "port_state_bar.h"

#include <QLabel>
#include <QResizeEvent>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>

#include "link/serial_link.h"
#include "os/device_watch.h"
#include "widget_factory.h"

namespace {
// Long by-id names are cut in the middle to the room there is, so the state
// at the end stays in sight and the window's minimum width does not grow;
// the whole line is in the tooltip.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent) : QLabel(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    void SetFullText(const QString& text)
    {
        full_ = text;
        Elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        Elide();
    }

private:
    void Elide()
    {
        const int room = contentsRect().width();
        setText(room > 0 ? fontMetrics().elidedText(full_, Qt::ElideMiddle, room) : full_);
    }

    QString full_;
};

// The link has one listener: the newest window's bar, which an older window
// closing after it must not silence.
PortStateBar* listening = nullptr;

// Device paths and the link's words are UTF-8.
QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

PortStateBar::PortStateBar(QStatusBar* bar, const int32_t& portNumber)
    : QObject(bar), portNumber_(portNumber), watch_(std::make_unique<vr52lq::platform::DeviceWatch>())
{
    label_ = console::Named(new ElidedLabel(bar), "lbESTADO");
    bar->addWidget(label_, 1);
    if (watch_->Descriptor() >= 0) {
        watchReady_ = new QSocketNotifier(static_cast<qintptr>(watch_->Descriptor()), QSocketNotifier::Read, this);
        connect(watchReady_, &QSocketNotifier::activated, this, [this] { DevicesChanged(); });
    } else {
        recheck_ = new QTimer(this);
        recheck_->setInterval(vr52lq::platform::kDeviceRecheckMs);
        connect(recheck_, &QTimer::timeout, this, [this] { Refresh(); });
        recheck_->start();
    }
    listening = this;
    vr52lq::SetConnectionListener([] {
        if (listening)
            listening->RefreshSoon();
    });
    Refresh();
}

PortStateBar::~PortStateBar()
{
    if (listening != this)
        return;
    listening = nullptr;
    vr52lq::SetConnectionListener({});
}

void PortStateBar::RefreshSoon()
{
    if (refreshAsked_)
        return;
    refreshAsked_ = true;
    QTimer::singleShot(0, this, [this] { Refresh(); });
}

void PortStateBar::DevicesChanged()
{
    if (watch_->TakeEvents())
        Refresh();
}

void PortStateBar::Refresh()
{
    refreshAsked_ = false;
    const vr52lq::PortState state = view_.Refresh(portNumber_);
    const QString line = FromUtf8(vr52lq::PortStateLine(state));
    static_cast<ElidedLabel*>(label_)->SetFullText(line);
    label_->setToolTip(state.reason.empty() ? line : line + QLatin1Char('\n') + FromUtf8(state.reason));
    // A by-id folder made by the first adapter plugged in, or the folder of
    // a newly bound device, is watched from now on.
    watch_->Watch(vr52lq::FoldersToWatch(state));
}
