#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QPlainTextEdit;
class QWidget;

namespace console {

// What a tab may ask of the window: the chosen port, the message boxes, the
// hourglass, the error box around its handlers, and the record of which loop
// holds the port. A tab gets this, never the whole form.
class WindowServices {
public:
    explicit WindowServices(const int32_t& portNumber) : portNumber_(portNumber) {}
    WindowServices(const WindowServices&) = delete;
    WindowServices& operator=(const WindowServices&) = delete;

    // OpenPortByNumber with the port chosen on the "Configurações" tab.
    bool OpenPort() const;

    void ShowMessage(const QString& text) const; // the modal message box
    void ShowMessage(const char* utf8) const;
    void ShowCommError(uint8_t err) const;       // "Erro de comunicação!! byERR = XX"
    static void AddLine(QPlainTextEdit* memo, const QString& line);
    static void AddLine(QPlainTextEdit* memo, const std::string& utf8);
    static void AddLine(QPlainTextEdit* memo, const char* utf8);
    // A line for the session log alone, for a log shown by other means than
    // AddLine (every AddLine line is logged already).
    static void LogLine(const QString& text);

    // The hourglass for work the technician waits on; the arrow with a busy
    // mark (Qt::BusyCursor) for a short exchange that may still take seconds
    // against a reader that does not answer, while the window stays usable.
    void SetBusyCursor(bool busy, Qt::CursorShape shape = Qt::WaitCursor);
    static void ProcessMessages(); // pumps pending window events

    // Connects a button to a handler through the window's error handler: a
    // conversion or file error thrown by a handler is shown in the error box.
    static void Connect(QAbstractButton* button, std::function<void()> handler);
    static void RunGuarded(const std::function<void()>& handler);

    // The one place that knows whether a loop keeps the port open between
    // its ticks. `portHeldChanged` hears every change (true: a loop holds it).
    // `own` is the loop's start/stop button, the one control that stays
    // usable while its loop holds the port.
    void LoopTookPort(QWidget* own = nullptr);
    void LoopReleasedPort(QWidget* own = nullptr);
    bool LoopHoldsPort() const { return loopsHoldingPort_ > 0; }
    std::function<void(bool held)> portHeldChanged;

    // The controls whose click opens the port or chooses which port opens.
    // One user of the port at a time: while a loop holds it or an operation
    // is under way they are disabled (a click on them is refused, not kept
    // for later), and given back when the port is free.
    void SetPortControls(std::vector<QWidget*> controls);

    // An operation on the port is under way (the window keeps running while
    // it waits for the line). Nests; see PortWork.
    void BeginPortWork();
    void EndPortWork();
    bool PortWorkUnderWay() const { return portWork_ > 0; }
    // Run once when the last operation under way ends (a close asked for
    // meanwhile waits for it).
    std::function<void()> portWorkEnded;

private:
    void RefreshPortControls();

    const int32_t& portNumber_;
    bool busyCursor_ = false;
    int loopsHoldingPort_ = 0;
    int portWork_ = 0;
    std::vector<QWidget*> portControls_;
    std::vector<QWidget*> loopButtons_; // of the loops that hold the port
    std::vector<QWidget*> disabledForPort_;
};

// An operation on the port for the life of the object.
class PortWork {
public:
    explicit PortWork(WindowServices& window) : window_(window) { window_.BeginPortWork(); }
    ~PortWork() { window_.EndPortWork(); }
    PortWork(const PortWork&) = delete;
    PortWork& operator=(const PortWork&) = delete;

private:
    WindowServices& window_;
};

// Hourglass (or `shape`) for the life of the object, so that an error thrown
// through a handler still gives the cursor back.
class BusyCursor {
public:
    explicit BusyCursor(WindowServices& window, Qt::CursorShape shape = Qt::WaitCursor) : window_(window)
    {
        window_.SetBusyCursor(true, shape);
    }
    ~BusyCursor() { window_.SetBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    WindowServices& window_;
};

} // namespace console
