// The window's layout on a real display: after a session of slave commands,
// no line of Memo1 is wider than its view at 800 x 600, and no caption of any
// tab is cut, at 800 x 600 and at the window's minimum size.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

#include "bench_parts.h"
#include "bench_window.h"
#include "form/tform1.h"

namespace {

// Reads and writes that leave the reader as it was (the head address and the
// master protocol are left alone: changing them would end the session).
void SlaveSession(TForm1& form)
{
    for (QPushButton* button : {form.Button2, form.Button1, form.Button3, form.Button4, form.Button5, form.Button6,
                                form.Button9, form.Button10, form.Button12, form.Button14, form.Button23,
                                form.Button33, form.Button11, form.Button26, form.Button17, form.Button32, form.Button1})
        QTest::mouseClick(button, Qt::LeftButton);
}

// Lines wider than what the memo shows of them.
int WideLines(const QPlainTextEdit* memo, bool print)
{
    const int room = memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin()) -
                     memo->cursorWidth();
    int wide = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        const int width = memo->fontMetrics().horizontalAdvance(block.text());
        const bool over = width > room;
        wide += over;
        if (print)
            std::printf("    %4d/%-4d %s %s\n", width, room, over ? "LARGA" : "ok   ", qPrintable(block.text()));
    }
    return wide;
}

// Captions wider than their control (the control shows them cut).
QStringList CutCaptions(TForm1& form)
{
    QStringList cut;
    for (int i = 0; i < form.PageControl1->count(); ++i) {
        form.PageControl1->setCurrentIndex(i);
        QApplication::processEvents();
        QWidget* sheet = form.PageControl1->widget(i);
        const QString tab = form.PageControl1->tabText(i);
        for (QAbstractButton* b : sheet->findChildren<QAbstractButton*>())
            if (b->isVisible() && !b->text().isEmpty() && b->sizeHint().width() > b->width())
                cut << QStringLiteral("%1: %2 \"%3\" (%4 < %5)").arg(tab, b->objectName(), b->text())
                           .arg(b->width()).arg(b->sizeHint().width());
        for (QLabel* l : sheet->findChildren<QLabel*>())
            if (l->isVisible() && !l->wordWrap() && !l->text().isEmpty() && l->sizeHint().width() > l->width())
                cut << QStringLiteral("%1: %2 \"%3\" (%4 < %5)").arg(tab, l->objectName(), l->text())
                           .arg(l->width()).arg(l->sizeHint().width());
    }
    form.PageControl1->setCurrentIndex(0);
    return cut;
}

int Check(TForm1& form, QSize size, bool printLines)
{
    form.resize(size);
    RunEventsFor(200);
    const int wide = WideLines(form.Memo1, false);
    std::printf("  janela %dx%d: Memo1 %dx%d, %d linhas, %d mais largas que a vista%s\n", form.width(), form.height(),
                form.Memo1->viewport()->width(), form.Memo1->viewport()->height(),
                form.Memo1->document()->blockCount(), wide,
                form.Memo1->horizontalScrollBar()->isVisible() ? " (barra horizontal visível)" : "");
    if (printLines || wide > 0)
        WideLines(form.Memo1, true);
    const QStringList cut = CutCaptions(form);
    std::printf("  legendas cortadas: %lld\n", static_cast<long long>(cut.size()));
    for (const QString& c : cut)
        std::printf("    %s\n", qPrintable(c));
    return wide + static_cast<int>(cut.size());
}
} // namespace

int RunLayout(const BenchOptions& o)
{
    ::setenv("VR52LQ_COM1", o.line.c_str(), 1);
    BenchWindow window(QSize(800, 600));
    TForm1& form = window.form();
    form.PageControl1->setCurrentWidget(form.TabSheet1);
    SlaveSession(form);
    std::printf("Disposição na janela (%s), exposta: %s, mensagens durante a sessão: %lld\n",
                qPrintable(QGuiApplication::platformName()), window.exposed ? "sim" : "NÃO",
                static_cast<long long>(window.messages.size() + window.errors.size()));
    for (const QString& m : window.messages + window.errors)
        std::printf("    caixa: %s\n", qPrintable(m));
    int faults = Check(form, QSize(800, 600), true);
    faults += Check(form, form.minimumSize(), false);
    const bool read = CountIn(form.Memo1, QStringLiteral("Hexa: ")) >= 2;
    std::printf("  resultado: %s\n", faults == 0 && read && window.exposed ? "ok" : "FALHOU");
    return faults == 0 && read && window.exposed ? 0 : 1;
}
