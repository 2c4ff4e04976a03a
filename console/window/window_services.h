#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QAbstractButton;
class QPlainTextEdit;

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

    void SetBusyCursor(bool busy);
    static void ProcessMessages(); // pumps pending window events

    // Connects a button to a handler through the window's error handler: a
    // conversion or file error thrown by a handler is shown in the error box.
    static void Connect(QAbstractButton* button, std::function<void()> handler);
    static void RunGuarded(const std::function<void()>& handler);

    // The one place that knows whether a loop keeps the port open between
    // its ticks. `portHeldChanged` hears every change (true: a loop holds it).
    void LoopTookPort();
    void LoopReleasedPort();
    bool LoopHoldsPort() const { return loopsHoldingPort_ > 0; }
    std::function<void(bool held)> portHeldChanged;

private:
    const int32_t& portNumber_;
    bool busyCursor_ = false;
    int loopsHoldingPort_ = 0;
};

// Hourglass for the life of the object, so that an error thrown through a
// handler still gives the cursor back.
class BusyCursor {
public:
    explicit BusyCursor(WindowServices& window) : window_(window) { window_.SetBusyCursor(true); }
    ~BusyCursor() { window_.SetBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    WindowServices& window_;
};

} // namespace console
