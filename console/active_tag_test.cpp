// The page-write test of the "Tag Ativo" tab: "Iniciar Teste" / "Finalizar
// Teste" and one Timer2 step per page, with its counters and the log file.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "frame_exchange.h"
#include "messages.h"
#include "page_write_test.h"
#include "serial_link.h"
#include "tag_test_log.h"
#include "tform1.h"

namespace {
constexpr const char* kTestStart = "Iniciar Teste";
constexpr const char* kTestStop = "Finalizar Teste";

vr52lq::PageWriteCounters counters(const TForm1& f)
{
    return {f.TagTestWritesOk, f.TagTestWriteErrors, f.TagTestCommErrors};
}

void count(TForm1& f, vr52lq::PageWriteOutcome outcome)
{
    vr52lq::PageWriteCounters c = counters(f);
    vr52lq::Count(c, outcome);
    f.TagTestWritesOk = c.writesOk;
    f.TagTestWriteErrors = c.writeErrors;
    f.TagTestCommErrors = c.commErrors;
}

void showCounters(TForm1& f)
{
    const std::vector<std::string> lines = vr52lq::CounterLines(counters(f));
    QLabel* labels[] = {f.Label27, f.Label28, f.Label29};
    for (std::size_t i = 0; i < 3; ++i)
        labels[i]->setText(QString::fromStdString(lines[i]));
}

void addLogLine(TForm1& f, const std::string& utf8)
{
    f.TagTestLog.push_back(vr52lq::TagTestLogText(utf8));
}

// A log file that cannot be written does not stop the test: the technician
// is told once, and the lines stay in TagTestLog.
void saveLog(TForm1& f)
{
    const auto failure = vr52lq::SaveTagTestLog(f.TagTestLogFile, f.TagTestLog);
    if (!failure || f.TagTestLogReported)
        return;
    f.TagTestLogReported = true;
    TForm1::AddLine(f.Memo4, *failure + vr52lq::msg::kTagTestLogInMemory);
}

void beginTest(TForm1& f)
{
    f.TagTestWritesOk = f.TagTestWriteErrors = f.TagTestCommErrors = 0;
    f.TagTestPage = vr52lq::kFirstTestPage;
    f.TagTestRunning = true;
    f.Button29->setText(QString::fromUtf8(kTestStop));
    f.TagTestLog.clear();
    f.TagTestLogFile = vr52lq::TagTestLogPath();
    f.TagTestLogReported = false;
    TForm1::AddLine(f.Memo4, QString::fromUtf8(vr52lq::msg::kTagTestLogPrefix) +
                                 QString::fromLocal8Bit(f.TagTestLogFile.c_str()));
    f.Timer2->start();
}

void endTest(TForm1& f)
{
    vr52lq::ClosePortIfOpen();
    f.Button29->setText(QString::fromUtf8(kTestStart));
    for (const std::string& line : vr52lq::CounterLines(counters(f)))
        addLogLine(f, line);
    saveLog(f);
}
} // namespace

void TForm1::Button29Click()
{
    if (Button29->text() != QString::fromUtf8(kTestStart)) {
        TagTestRunning = false; // the next step is the last
        return;
    }
    if (!vr52lq::OpenPortByNumber(PortNumber)) {
        ShowMessage(vr52lq::msg::kOpenFailNaoFoiPossivel);
        return;
    }
    // The tag answering "ERRO" is awake all the same; only a reader that does
    // not answer keeps the test from starting.
    if (!vr52lq::StartPageWriteTest(vr52lq::byERR)) {
        vr52lq::ClosePortIfOpen();
        ShowMessage(vr52lq::msg::kProcedureError);
        return;
    }
    beginTest(*this);
}

void TForm1::Timer2Timer()
{
    Timer2->stop();
    const int32_t page = TagTestPage;
    const std::array<uint8_t, 8> bytes = vr52lq::RandomPageBytes();
    TagTestPage = vr52lq::NextTestPage(TagTestPage);
    const vr52lq::PageWriteStep step = vr52lq::WriteTestPage(page, bytes);
    vr52lq::byERR = step.err;
    AddLine(Memo4, step.entry);
    count(*this, step.outcome);
    addLogLine(*this, vr52lq::PageWriteLogLine(step));
    if (TagTestRunning)
        Timer2->start();
    showCounters(*this);
    saveLog(*this);
    if (!TagTestRunning)
        endTest(*this);
}
