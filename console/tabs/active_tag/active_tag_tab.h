#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "active_tag_controls.h"
#include "loop.h"
#include "operations/page_write_steps.h"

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
        std::vector<std::string>& tagTestLog;
        bool& sequenceRunning;
        QTimer* timer3;
    };
    ActiveTagTab(QWidget* sheet, ActiveTagControls& controls, console::WindowServices& window, Loops loops);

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
    void AddLogLine(const std::string& utf8);
    void SaveLog();

    ActiveTagControls& c_;
    console::WindowServices& window_;
    std::vector<std::string>& tagTestLog_; // Windows-1252 lines of the test
    int32_t tagTestPage_ = vr52lq::kFirstTestPage;
    vr52lq::PageWriteCounters counters_;
    std::string tagTestLogFile_;      // where this test's log goes, chosen at its start
    bool tagTestLogReported_ = false; // this test already said its log cannot be written
    std::unique_ptr<console::Loop> pageWriteTest_;
    std::unique_ptr<console::Loop> sequence_;
};
