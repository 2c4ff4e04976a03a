// The reader's 600-record list moved by the live window against an external
// paced reader: filled from a file, fetched and cancelled about halfway,
// then fetched whole and set against the file it was filled from.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench_parts.h"
#include "bench_window.h"
#include "form/tform1.h"
#include "link/serial_link.h"
#include "loop_watch.h"
#include "ui_hooks.h"

namespace {
using Clock = std::chrono::steady_clock;

// True when nobody holds the device: the window takes an exclusive flock on it.
bool DeviceFree(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting for a carrier. A device that can't be opened counts
    // as not free.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // flock belongs to each open of the file, so this second open conflicts with the window's lock
    // even though both are in one process. A lock gained here goes with the close.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// A list file as the window writes it: Windows-1252, CR LF, accents in the
// descriptions.
QByteArray ListText(int records)
{
    QByteArray text = "VR52LQ\r\n";
    // Steps of 37 keep the numbers distinct: k = 1 gives 9B0025 and k = 599 gives 9B5693.
    for (int k = 0; k < records; ++k)
        text += QByteArray::number(0x9B0000 + k * 37, 16).toUpper() + "*Port\xE3o " +
                QByteArray::number(k).rightJustified(3, '0') + "\r\n";
    return text;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts line ends less the header's, so the last record must end in a newline: a header and two
// records hold three newlines, giving 2.
int RecordsIn(const QByteArray& text)
{
    return text.isEmpty() ? 0 : static_cast<int>(text.count('\n')) - 1;
}

// The records of a list file with the description's trailing blanks left
// out: the reader keeps 13 characters and gives them back filled with blanks.
QList<QByteArray> Records(const QByteArray& text)
{
    QList<QByteArray> records = text.split('\n');
    if (!records.isEmpty())
        records.removeFirst(); // the header
    // The text ends in a newline, so split() leaves an empty piece after the last record.
    if (!records.isEmpty() && records.last().isEmpty())
        records.removeLast();
    for (QByteArray& r : records) {
        // The CR goes first, as it stands after the blanks and would hide them from the loop
        // below.
        r.chop(r.endsWith('\r') ? 1 : 0);
        while (r.endsWith(' '))
            r.chop(1);
    }
    return records;
}

// True when `part` holds the first records of `whole`, in order.
bool StartsWithRecords(const QByteArray& whole, const QByteArray& part)
{
    const QList<QByteArray> all = Records(whole), first = Records(part);
    // An empty part is refused, otherwise a missing or empty file would pass as a match. A part
    // longer than the whole fails too, since mid() stops at the end.
    return !first.isEmpty() && first == all.mid(0, first.size());
}

// One transfer button pressed and watched until it returns.
struct Watched {
    double seconds = 0;
    double longestPauseMs = 0;
    QList<int> gauge; // each value ggAND showed, in order
    bool lockedDuring = false; // the device was held while the gauge moved
    // Stays -1 if no click was made.
    int cancelledAt = -1;      // gauge value when "Cancelar" was clicked
};

// Clicks the button and samples the window from a 10 ms timer until the click returns. The timer
// can only fire while the transfer lets the event loop run inside that click, so gauge values that
// come and go between two ticks are not recorded.
Watched Press(TForm1& form, QPushButton* button, const std::string& device, bool cancelHalfway)
{
    Watched w;
    EventLoopPauses pauses;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        const int value = form.ggAND->value();
        // reset() puts the gauge below its minimum, so negative values mean that nothing has been
        // shown yet.
        if (value >= 0 && (w.gauge.isEmpty() || w.gauge.last() != value)) {
            w.gauge << value;
            // Checked once, at the third distinct value, when the transfer is under way. With
            // fewer than three values lockedDuring stays false, which fails the run.
            if (w.gauge.size() == 3)
                w.lockedDuring = !DeviceFree(device);
        }
        // A maximum of 1 or less is not taken as a real range. With a maximum of 75 the click
        // comes at 37 or the first sampled value after it.
        if (cancelHalfway && w.cancelledAt < 0 && form.ggAND->maximum() > 1 && value >= form.ggAND->maximum() / 2) {
            // Set before the click, so a tick that arrives while the click is being handled can't
            // click again.
            w.cancelledAt = value;
            QTest::mouseClick(form.btCAN, Qt::LeftButton);
        }
    });
    form.ggAND->reset();
    const auto start = Clock::now();
    pauses.Start();
    look.start(10);
    QTest::mouseClick(button, Qt::LeftButton); // returns when the transfer has ended
    look.stop();
    pauses.Stop();
    w.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    w.longestPauseMs = pauses.LongestMs();
    return w;
}

QString GaugeText(const QList<int>& gauge)
{
    // Up to eight values are shown in full; a gauge from 0 to 75 becomes "0 1 2 ... 74 75 (76
    // valores)".
    if (gauge.size() <= 8) {
        QStringList all;
        for (int v : gauge)
            all << QString::number(v);
        return all.join(QLatin1Char(' '));
    }
    return QStringLiteral("%1 %2 %3 ... %4 %5 (%6 valores)")
        .arg(gauge[0]).arg(gauge[1]).arg(gauge[2]).arg(gauge[gauge.size() - 2]).arg(gauge.last()).arg(gauge.size());
}

void Row(const char* what, const Watched& w, const QString& outcome)
{
    std::printf("  %-30s %7.1f s  pausa máx %6.1f ms  porta presa durante: %-3s  %s\n", what, w.seconds,
                w.longestPauseMs, w.lockedDuring ? "sim" : "NÃO", qPrintable(outcome));
    std::printf("  %-30s gauge: %s\n", "", qPrintable(GaugeText(w.gauge)));
}
} // namespace

// Returns 0 when every check held, 1 when one failed and 2 when the list file could not be
// written. A failed check doesn't stop the run, so all three transfers are reported. The upload
// has to come first, because both downloads are compared with the list it put in the reader.
int RunListTransfers(const BenchOptions& o)
{
    ::setenv("VR52LQ_COM1", o.line.c_str(), 1);
    const QString folder = QString::fromStdString(o.folder);
    const QString sent = folder + QStringLiteral("/enviada.txt");
    const QString fetched = folder + QStringLiteral("/baixada.txt");
    const QString partial = folder + QStringLiteral("/baixada-parcial.txt");
    const QByteArray list = ListText(o.records);
    QFile out(sent);
    if (!out.open(QIODevice::WriteOnly) || out.write(list) != list.size()) {
        std::printf("não foi possível escrever %s\n", qPrintable(sent));
        return 2;
    }
    // Closing writes out what is still buffered, so the window reads the complete file.
    out.close();
    // Files left from an earlier run would spoil the cancel check: an old whole list makes it
    // fail, and an old partial one could pass for new.
    QFile::remove(fetched);
    QFile::remove(partial);

    BenchWindow window(QSize(800, 600));
    TForm1& form = window.form();
    form.PageControl1->setCurrentWidget(form.TabSheet4);
    ui_hooks::openFileName = [&] { return sent; };
    ui_hooks::saveFileName = [&] { return fetched; };
    bool held = true;
    std::printf("Lista de %d registros na janela (%s), leitor externo a 19200 bit/s\n", o.records,
                qPrintable(QGuiApplication::platformName()));

    const Watched up = Press(form, form.Button22, o.line, false);
    // value(0) gives an empty string when no message came, so a missing message simply fails the
    // comparison.
    const QString upMessage = window.messages.value(0);
    held &= upMessage == QString::fromUtf8("Lista gravada com sucesso!!") && !vr52lq::PortOpen;
    Row("Carregar lista no aparelho", up, QStringLiteral("mensagem: \"%1\"").arg(upMessage));

    // Each transfer is judged by its own messages only.
    window.messages.clear();
    const Watched half = Press(form, form.Button21, o.line, true);
    const QByteArray kept = ReadAll(partial);
    const QString expected = QString::fromUtf8("Transferência cancelada.\nRegistros lidos antes do cancelamento gravados em: ") + partial;
    const bool closedAfterCancel = !vr52lq::PortOpen && DeviceFree(o.line);
    // A cancelled download must leave the partial file and not the whole one. Its records must
    // fill blocks of 8: 296 passes as 37 blocks, 300 does not.
    const bool cancelHeld = window.messages == QStringList{expected} && !QFile::exists(fetched) &&
                            StartsWithRecords(list, kept) && RecordsIn(kept) > 0 && RecordsIn(kept) % 8 == 0 &&
                            closedAfterCancel;
    held &= cancelHeld;
    Row("Descarregar, cancelado", half,
        QStringLiteral("cancelado no gauge %1; %2 registros em %3 (os primeiros da lista enviada: %4); porta fechada: %5")
            .arg(half.cancelledAt).arg(RecordsIn(kept)).arg(QFile(partial).fileName().section(QLatin1Char('/'), -1))
            .arg(StartsWithRecords(list, kept) ? QStringLiteral("sim") : QStringLiteral("NÃO"))
            .arg(closedAfterCancel ? QStringLiteral("sim") : QStringLiteral("NÃO")));
    std::printf("  %-30s mensagem: \"%s\"\n", "", qPrintable(window.messages.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QStringLiteral("\\n"))));

    window.messages.clear();
    const Watched whole = Press(form, form.Button21, o.line, false);
    const QByteArray got = ReadAll(fetched);
    // Records() drops the header, so that is checked apart.
    const bool same = Records(got) == Records(list) && got.startsWith("VR52LQ\r\n");
    // Unlike the other two transfers, a whole download is expected to end without a message.
    held &= same && window.messages.isEmpty() && !vr52lq::PortOpen && DeviceFree(o.line);
    Row("Descarregar, inteira", whole,
        QStringLiteral("%1 registros; iguais aos enviados, um a um: %2; mensagens: %3")
            .arg(RecordsIn(got)).arg(same ? QStringLiteral("sim") : QStringLiteral("NÃO"))
            .arg(window.messages.isEmpty() ? QStringLiteral("nenhuma") : window.messages.join(QStringLiteral(" | "))));
    // One pause of 100 ms or more in any of the transfers fails the run.
    held &= up.longestPauseMs < 100 && half.longestPauseMs < 100 && whole.longestPauseMs < 100;
    held &= up.lockedDuring && half.lockedDuring && whole.lockedDuring;
    std::printf("  resultado: %s\n", held ? "ok" : "FALHOU");
    return held ? 0 : 1;
}
