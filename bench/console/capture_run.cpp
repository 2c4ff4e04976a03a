// Master-mode capture in the live window for a minute, against an external
// reader sending protocol-1 frames back to back at 19200 bit/s.
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "bench_parts.h"
#include "bench_window.h"
#include "form/tform1.h"
#include "line_tap.h"
#include "link/serial_link.h"
#include "loop_watch.h"
#include "monitor/frame_log.h"
#include "resident_memory.h"

namespace {
// At 10 bits a byte, 23 bytes take 230 / 19200 s, about 12 ms, so a full line carries about 83
// frames a second.
constexpr int kFrameLength = 23; // protocol 1
using Clock = std::chrono::steady_clock;

// What waits in the link as each tick of Timer1 begins and as it ends.
class TickWatch : public QObject {
public:
    explicit TickWatch(QTimer* timer)
    {
        timer->installEventFilter(this); // runs before the timer's own timeout
        // Slots run in the order they were connected, so this one reads the queue after those
        // connected to the timer before this watch was made.
        QObject::connect(timer, &QTimer::timeout, this, [this] { after = std::max(after, vr52lq::InputQueueCount()); });
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            ++ticks;
            before = std::max(before, vr52lq::InputQueueCount());
        }
        // False passes the event on to the timer; true would swallow it and the timeout would not
        // fire.
        return false;
    }
    int ticks = 0;
    int32_t before = 0, after = 0;
};

// Lines ever written to a memo: the capture log drops its oldest lines past
// its limit, so they are counted as they arrive, not read back at the end.
class LinesWritten : public QObject {
public:
    // `anyLine` marks a line with any tag and `rightLine` one with the expected tag. The right
    // text contains the other, so a right line adds to both counts, and equal counts mean that no
    // line held a wrong tag.
    LinesWritten(QPlainTextEdit* memo, QString anyLine, QString rightLine)
        : document_(memo->document()), any_(std::move(anyLine)), right_(std::move(rightLine))
    {
        // The removed count is ignored, so lines the memo drops do not lower the figures. A marker
        // is counted when it arrives whole within one change.
        QObject::connect(document_, &QTextDocument::contentsChange, this, [this](int at, int, int added) {
            if (added <= 0)
                return;
            QTextCursor cursor(document_);
            // The document's character count includes its final paragraph separator, and the last
            // position a cursor can take is one less. The reported change may reach past that, so
            // both ends are clamped.
            const int end = std::min(at + added, document_->characterCount() - 1);
            cursor.setPosition(std::min(at, end));
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            const QString text = cursor.selectedText();
            any += static_cast<int>(text.count(any_));
            right += static_cast<int>(text.count(right_));
        });
    }
    int any = 0, right = 0;

private:
    QTextDocument* document_;
    QString any_, right_;
};

// The frame and line counts are running totals since the start of the run, not per interval.
struct Sample {
    int second;
    long residentKiB;
    int forwarded, logged;
};

// Adds up the second word of the warning lines: "Atenção: 12 bytes" would add 12. A word that is
// not a number adds 0.
uint64_t DiscardedReported(const QPlainTextEdit* memo)
{
    uint64_t total = 0;
    for (const QString& line : memo->toPlainText().split(QLatin1Char('\n')))
        if (line.startsWith(QString::fromUtf8("Atenção: ")))
            total += line.section(QLatin1Char(' '), 1, 1).toULongLong();
    return total;
}

// A label and its figure, the figures in one column (labels have accents).
void Row(const char* label, const QString& figure)
{
    // The padding counts characters, where a printf width would count bytes and an accented letter
    // in UTF-8 would shift the column.
    std::printf("  %s %s\n", qPrintable(QString::fromUtf8(label).leftJustified(50)), qPrintable(figure));
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double SecondsOf(clockid_t clock)
{
    timespec used{};
    ::clock_gettime(clock, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// Processor seconds used so far: the whole process, its window thread (this
// one) and the tap's relay, which is the bench's own and not the window's.
struct CpuUse {
    double process, window, tap;
    // Has to be called on the window's thread, because the thread clock reads whichever thread
    // asks.
    static CpuUse Now(const LineTap& tap)
    {
        return {SecondsOf(CLOCK_PROCESS_CPUTIME_ID), SecondsOf(CLOCK_THREAD_CPUTIME_ID), tap.CpuSeconds()};
    }
};
} // namespace

int RunCapture(const BenchOptions& o)
{
    // The tap comes before the window, so that its device is in the environment before the port is
    // opened. It is also destroyed after the window, which may hold that device open until then.
    LineTap tap(o.line, kFrameLength);
    ::setenv("VR52LQ_COM1", tap.DevicePath().c_str(), 1);
    BenchWindow window(QSize(800, 600));
    TForm1& form = window.form();
    const QString tagLine = QStringLiteral(" - TAG: ");
    const QString rightLine = tagLine + QString::fromStdString(o.tag) + QStringLiteral(" - Decimal: ");
    // Connected before the capture starts, so the first line is counted too.
    LinesWritten written(form.Memo2, tagLine, rightLine);
    const auto logged = [&] { return written.any; };

    form.PageControl1->setCurrentWidget(form.TabSheet2);
    QTest::mouseClick(form.rbPROT2, Qt::LeftButton); // "Protocolo VR52LQ": protocol 1 at 19200 bit/s
    TickWatch ticks(form.Timer1);
    QTest::mouseClick(form.btCAP, Qt::LeftButton);
    if (!form.CaptureRunning || !vr52lq::PortOpen) {
        std::printf("a captura não começou: %s\n", qPrintable(window.messages.join(QLatin1Char('|'))));
        return 2;
    }
    EventLoopPauses pauses;
    std::vector<Sample> samples;
    const auto start = Clock::now();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        // Adding 0.5 rounds to the nearest second: a tick at 4998 ms is labelled 5, not 4.
        samples.push_back({static_cast<int>(MsSince(start) / 1000 + 0.5), ResidentKiB(), tap.FramesForwarded(), logged()});
    });
    samples.push_back({0, ResidentKiB(), 0, 0});
    // Frames the tap has already counted are subtracted later, so the figure covers this run
    // alone.
    const int fromReaderAtStart = tap.FramesFromReader();
    // Frames are let through only once the capture runs and the counters are connected; otherwise
    // frames could pass with nobody to take or count them.
    tap.OpenGate();
    pauses.Start();
    sampler.start(5000);
    const CpuUse cpuBefore = CpuUse::Now(tap);
    const auto cpuStart = Clock::now();
    RunEventsFor(o.seconds * 1000);
    // Read before the drain, so the processor time and the wall time it is divided by cover the
    // same span.
    const CpuUse cpuAfter = CpuUse::Now(tap);
    const double cpuWallS = MsSince(cpuStart) / 1000;
    sampler.stop();
    // Taken while frames still flow: the backlog in steady running, which the drain below would
    // hide.
    const int behindAtEnd = tap.FramesForwarded() - logged();
    tap.CloseGate();
    RunEventsFor(50);
    // A frame may be half way through when the gate closes. The total is read after it has ended,
    // so that the count to be matched no longer moves.
    RunEventsUntil([&] { return !tap.InsideForwardedFrame(); }, 1000);
    const int forwarded = tap.FramesForwarded();
    const int fromReader = tap.FramesFromReader() - fromReaderAtStart;
    const auto drainStart = Clock::now();
    // If frames were lost the log cannot catch up, and this waits the whole 5 s; a drain time near
    // 5000 ms therefore means loss, not slowness.
    RunEventsUntil([&] { return logged() >= forwarded; }, 5000);
    const double drainMs = MsSince(drainStart);
    // Stopped after the drain, so the longest pause includes catching up but not the closing of
    // the port.
    pauses.Stop();

    const int lines = logged();
    const int right = written.right;
    const uint64_t discardedLeft = vr52lq::TakeDiscardedInput(); // not yet reported by a tick
    const uint64_t discarded = DiscardedReported(form.Memo2) + discardedLeft;
    // Two bytes for each UTF-16 unit: 512,000 characters give 1000 KiB.
    const long memoryKiB = static_cast<long>(form.Memo2->toPlainText().size()) * 2 / 1024;
    QTest::mouseClick(form.btCAP, Qt::LeftButton);
    const bool stopped = RunEventsUntil([&] { return !form.CaptureRunning && !vr52lq::PortOpen; }, 5000);

    std::printf("Captura na janela (%s, protocolo 1, 19200 bit/s, quadro a cada 12 ms), %d s\n",
                qPrintable(QGuiApplication::platformName()), o.seconds);
    Row("quadros enviados pelo leitor (contados na linha)", QString::number(fromReader));
    Row("quadros entregues à janela", QString::number(forwarded));
    Row("linhas escritas no Memo2", QStringLiteral("%1 (certas %2)").arg(lines).arg(right));
    Row("linhas que o Memo2 guarda (limite em blocos)", QStringLiteral("%1 (%2)")
                                                          .arg(CountIn(form.Memo2, tagLine))
                                                          .arg(form.Memo2->maximumBlockCount()));
    // Negative when more lines were written than frames delivered; the verdict wants exact
    // equality, so that fails as well.
    Row("quadros perdidos (entregues - linhas)", QString::number(forwarded - lines));
    Row("quadros malformados na linha", QString::number(tap.MisshapenFrames()));
    Row("linhas atrás da linha ao fim do tempo", QString::number(behindAtEnd));
    Row("tempo até o Memo2 alcançar a linha", QStringLiteral("%1 ms").arg(drainMs, 0, 'f', 0));
    Row("bytes descartados pelo link", QString::number(discarded));
    Row("ticks do Timer1", QString::number(ticks.ticks));
    Row("bytes à espera no link ao começar um tick (máx)",
        QStringLiteral("%1 (%2 quadros)").arg(ticks.before).arg(ticks.before / double(kFrameLength), 0, 'f', 1));
    Row("bytes à espera no link ao fim de um tick (máx)", QString::number(ticks.after));
    Row("pausa mais longa do laço de eventos", QStringLiteral("%1 ms (>50 ms: %2, >100 ms: %3)")
                                                   .arg(pauses.LongestMs(), 0, 'f', 1).arg(pauses.Over(50))
                                                   .arg(pauses.Over(100)));
    Row("porta fechada ao finalizar", stopped ? QStringLiteral("sim") : QStringLiteral("NÃO"));
    // A share of one core: 6 s of processor time in 60 s is 10 %. The process figure sums its
    // threads and can pass 100 %.
    const auto percent = [&](double seconds) { return QStringLiteral("%1 %").arg(100 * seconds / cpuWallS, 0, 'f', 1); };
    const double tapS = cpuAfter.tap - cpuBefore.tap;
    // The relay's time is part of the process clock, so it is taken out to leave the window's
    // share.
    Row("CPU da janela, o processo todo (sem a derivação)", percent(cpuAfter.process - cpuBefore.process - tapS));
    Row("CPU da janela, o thread da janela", percent(cpuAfter.window - cpuBefore.window));
    Row("CPU da derivação da linha (do banco, não da janela)", percent(tapS));
    std::printf("  memória residente (VmRSS), a cada 5 s:\n    %6s %10s %10s %10s\n", "s", "KiB", "entregues",
                "linhas");
    for (const Sample& s : samples)
        std::printf("    %6d %10ld %10d %10d\n", s.second, s.residentKiB, s.forwarded, s.logged);
    // Samples fall at 0, 5, 10 s and so on; three are needed for a span that starts at the second
    // one.
    if (samples.size() > 2) {
        // From 5 s on: the window's own start-up is behind.
        const Sample& from = samples[1];
        const Sample& to = samples.back();
        const double kib = static_cast<double>(to.residentKiB - from.residentKiB);
        // Growth of 550 KiB between 5 s and 60 s is 550 * 60 / 55 = 600 KiB a minute. The divisors
        // are at least 1, so a capture that logged nothing does not divide by zero.
        std::printf("  crescimento de %d s a %d s: %.0f KiB (%.0f KiB/min, %.2f KiB por linha registrada);\n"
                    "  texto do Memo2 ao fim: ~%ld KiB em UTF-16, %d blocos no documento\n"
                    "  memória da janela por linha registrada: %.0f bytes\n",
                    from.second, to.second, kib, kib * 60 / std::max(1, to.second - from.second),
                    kib / std::max(1, to.logged - from.logged), memoryKiB, form.Memo2->document()->blockCount(),
                    kib * 1024 / std::max(1, to.logged - from.logged));
        // The frame monitor keeps the last FrameLog::kCapacity frames whatever
        // the log does: once it holds them, what grows is the log alone.
        const auto full = std::find_if(samples.begin(), samples.end(), [](const Sample& s) {
            // The 500 lines beyond the capacity are a margin, so that the monitor's filling is
            // over before the measurement begins.
            return s.logged > static_cast<int>(vr52lq::FrameLog::kCapacity) + 500;
        });
        // At least three samples must remain, that is two intervals of 5 s; a shorter run leaves
        // this row out.
        if (full != samples.end() && std::distance(full, samples.end()) > 2)
            std::printf("  memória por linha depois que o monitor de quadros encheu (%d s a %d s): %.0f bytes\n",
                        full->second, to.second,
                        static_cast<double>(to.residentKiB - full->residentKiB) * 1024 /
                            std::max(1, to.logged - full->logged));
    }
    // The last term keeps a silent line from passing with 0 frames and 0 lines: a 60 s run needs
    // more than 3600 frames, against about 5000 at full rate.
    const bool held = forwarded == lines && right == lines && discarded == 0 && tap.MisshapenFrames() == 0 &&
                      pauses.LongestMs() < 100 && stopped && fromReader > o.seconds * 60;
    std::printf("  resultado: %s\n", held ? "ok" : "FALHOU");
    return held ? 0 : 1;
}
