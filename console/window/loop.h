#pragma once
#include <functional>

class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace console {

class WindowServices;

// A timer loop: a start/stop button keeps one connection open across the
// ticks of a timer. The start click opens the port; each tick stops its
// timer, runs one exchange, and either starts the timer again or, once the
// run flag is clear, ends the loop. A loop's own code is only its exchange
// and what its start and end change. While it runs, its button is the only
// control that would use the port left enabled.
struct LoopSettings {
    QPushButton* button = nullptr;
    const char* startCaption = nullptr; // UTF-8; compared with the caption to tell start from stop
    const char* stopCaption = nullptr;
    bool* running = nullptr;            // the loop's run flag
    QTimer* timer = nullptr;
    const char* openFailureText = nullptr; // message box when the port cannot be opened
    std::function<void()> prepare = {};     // before the port opens
    std::function<void()> unprepare = {};   // the port did not open: undo `prepare`
    // On the open port, before the loop runs: false ends the start (it has
    // told why) and the port is closed.
    std::function<bool()> firstExchange = {};
    std::function<void()> started = {}; // the start line and what the start changes
    std::function<void()> tick = {};    // one exchange and its outcome
    std::function<void()> ended = {};   // after the port is closed: undo and end line
    // The device went away during a tick: the line naming it and the wait
    // for it go here. The loop keeps its state and tries to open the port
    // again every half second on its own timer; the first tick after the
    // device is back goes on where it stopped. The button stops it meanwhile.
    QPlainTextEdit* log = nullptr;
};

class Loop {
public:
    Loop(WindowServices& window, LoopSettings settings);
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // The button: at the start caption it starts the loop; at any other it
    // only clears the run flag, and the running or next tick ends the loop.
    void Click();
    // One tick. An error thrown by the exchange ends the loop (it would fail
    // again at every tick) and goes on to the window's error box.
    void Tick();
    // The window is closing: the timer stops and the flag clears, without a
    // last exchange. The caller closes the port.
    void Abandon();
    // Between the device going away and its return (the button's tooltip
    // says so too).
    bool WaitingForDevice() const { return reopening_; }

private:
    void Start();
    void End();
    void TakePort();
    void ReleasePort();
    void DeviceGone();
    void TryReopen();
    void SetWaiting(bool waiting);

    WindowServices& window_;
    LoopSettings s_;
    int intervalMs_; // the timer's own; reopening uses its own pace
    bool holdsPort_ = false;
    bool reopening_ = false;
};

} // namespace console
