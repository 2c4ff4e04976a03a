#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "loop.h"
#include "action.h"
#include "slave_controls.h"

class QTimer;
class QWidget;
class TShape;

namespace console {
class WindowServices;
}
namespace vr52lq {
struct SettingReport;
struct CommandReport;
enum class ByteSetting;
}

// The "Modo Slave" tab: builds its controls on `sheet` and handles them.
// Polling uses Timer4 and lights the form's activity indicator around each wait.
class SlaveTab {
public:
    SlaveTab(QWidget* sheet, SlaveControls& controls, console::WindowServices& window, bool& slavePolling,
             QTimer* timer4, TShape* activity);

    // The tab's controls whose click opens the port, or that choose which
    // port opens: the form hands them to WindowServices::SetPortControls. A
    // new control of that kind is added here.
    std::vector<QWidget*> PortControls() const;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void Button17Click();
    void Button23Click();
    void Button26Click();
    void Button32Click();
    void Button33Click();
    void Button34Click();
    void Timer4Timer();
    void cbMTRClick();
    void Abandon() { polling_->Abandon(); }

private:
    void BuildLayout(QWidget* sheet);
    void ConnectHandlers();
    void PollOnce();
    console::Action TimedAction(std::function<vr52lq::CommandReport(uint8_t& err)> command,
                                std::function<void()> show = {}) const;
    void WriteHexSetting(QLineEdit* edit, vr52lq::ByteSetting setting);
    void ReadHexSetting(QLineEdit* edit, vr52lq::ByteSetting setting);
    void ShowProtocol(uint8_t protocol);
    bool Refused(const char* refusal) const;
    console::Action SettingAction(const char* openFailureText) const;
    console::Outcome LogReport(const vr52lq::SettingReport& report) const;
    void WriteSetting(const char* refusal, std::function<vr52lq::SettingReport(uint8_t& err)> write);

    SlaveControls& c_;
    console::WindowServices& window_;
    TShape* activity_;
    std::unique_ptr<console::Loop> polling_;
};
