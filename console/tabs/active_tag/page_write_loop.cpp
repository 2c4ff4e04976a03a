// The page-write test of the "Tag Ativo" tab: "Iniciar Teste" / "Finalizar
// Teste" and one Timer2 step per page, with its counters and the log file.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "active_tag_tab.h"
#include "exchange/frame_exchange.h"
#include "active_tag/page_write_steps.h"
#include "text/messages.h"
#include "window_services.h"

using console::WindowServices;

std::unique_ptr<console::Loop> ActiveTagTab::MakePageWriteTest(bool& running, QTimer* timer)
{
    return std::make_unique<console::Loop>(window_, console::LoopSettings{
                                                        .button = c_.Button29,
                                                        .startCaption = "Iniciar Teste",
                                                        .stopCaption = "Finalizar Teste",
                                                        .running = &running,
                                                        .timer = timer,
                                                        .openFailureText = vr52lq::msg::kOpenFailNaoFoiPossivel,
                                                        .firstExchange = [this] { return WakeTagForTest(); },
                                                        .started = [this] { BeginTest(); },
                                                        .tick = [this] { TestStep(); },
                                                        .ended = [this] { EndTest(); },
                                                        .log = c_.Memo4,
                                                    });
}

void ActiveTagTab::Button29Click()
{
    pageWriteTest_->Click();
}

void ActiveTagTab::Timer2Timer()
{
    pageWriteTest_->Tick();
}

// The tag answering "ERRO" is awake all the same; only a reader that does
// not answer keeps the test from starting.
bool ActiveTagTab::WakeTagForTest()
{
    if (vr52lq::StartPageWriteTest(vr52lq::byERR))
        return true;
    window_.ShowMessage(vr52lq::msg::kProcedureError);
    return false;
}

void ActiveTagTab::BeginTest()
{
    counters_ = {};
    tagTestPage_ = vr52lq::kFirstTestPage;
    WindowServices::AddLine(c_.Memo4, QString::fromUtf8(pageWriteLog_.Begin()));
}

void ActiveTagTab::TestStep()
{
    const int32_t page = tagTestPage_;
    const std::array<uint8_t, 8> bytes = vr52lq::RandomPageBytes();
    tagTestPage_ = vr52lq::NextTestPage(tagTestPage_);
    const vr52lq::PageWriteStep step = vr52lq::WriteTestPage(page, bytes);
    vr52lq::byERR = step.err;
    WindowServices::AddLine(c_.Memo4, step.entry);
    vr52lq::Count(counters_, step.outcome);
    pageWriteLog_.Add(vr52lq::PageWriteLogLine(step));
    ShowCounters();
    SaveLog();
}

void ActiveTagTab::EndTest()
{
    for (const std::string& line : vr52lq::CounterLines(counters_))
        pageWriteLog_.Add(line);
    SaveLog();
}

void ActiveTagTab::ShowCounters()
{
    const std::vector<std::string> lines = vr52lq::CounterLines(counters_);
    QLabel* labels[] = {c_.Label27, c_.Label28, c_.Label29};
    for (std::size_t i = 0; i < 3; ++i)
        labels[i]->setText(QString::fromStdString(lines[i]));
}

// A log file that cannot be written does not stop the test: the technician
// is told once, and the lines stay in TagTestLog.
void ActiveTagTab::SaveLog()
{
    if (const auto failure = pageWriteLog_.Save())
        WindowServices::AddLine(c_.Memo4, *failure);
}
