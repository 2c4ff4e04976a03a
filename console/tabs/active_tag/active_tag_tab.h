#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "active_tag_controls.h"
#include "loop.h"
#include "active_tag/page_write_log.h"
#include "active_tag/page_write_steps.h"
#include "text/win1252.h"

class QTimer;
class QWidget;

namespace console {
class WindowServices;
}

// The "Tag Ativo" tab: builds its controls on `sheet` and handles them. The
// page-write test runs on Timer2 and keeps its lines in the window's
// TagTestLog; the sequence runs on Timer3.
class ActiveTagTab {
public:
    struct Loops {
        bool& tagTestRunning;
        QTimer* timer2;
        std::vector<vr52lq::Win1252Text>& tagTestLog;
        bool& sequenceRunning;
        QTimer* timer3;
    };
    ActiveTagTab(QWidget* sheet, ActiveTagControls& controls, console::WindowServices& window, Loops loops);

    // The tab's controls whose click opens the port, or that choose which
    // port opens: the form hands them to WindowServices::SetPortControls. A
    // new control of that kind is added here.
    std::vector<QWidget*> PortControls() const;

    void Button28Click();
    void Button29Click();
    void Button30Click();
    void Timer2Timer();
    void Timer3Timer();
    void SEQUENCIA();
    void Abandon();

private:
    void BuildLayout(QWidget* sheet);
    std::unique_ptr<console::Loop> MakePageWriteTest(bool& running, QTimer* timer);
    std::unique_ptr<console::Loop> MakeSequence(bool& running, QTimer* timer);
    // The page-write test (page_write_loop.cpp).
    bool WakeTagForTest();
    void BeginTest();
    void TestStep();
    void EndTest();
    void ShowCounters();
    void SaveLog();

    ActiveTagControls& c_;
    console::WindowServices& window_;
    std::vector<vr52lq::Win1252Text>& tagTestLog_; // TagTestLog, the lines of the test
    int32_t tagTestPage_ = vr52lq::kFirstTestPage;
    vr52lq::PageWriteCounters counters_;
    vr52lq::PageWriteLog pageWriteLog_{tagTestLog_}; // its file, chosen at the test's start
    std::unique_ptr<console::Loop> pageWriteTest_;
    std::unique_ptr<console::Loop> sequence_;
};
