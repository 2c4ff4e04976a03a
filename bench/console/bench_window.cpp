/*
 * Shows the program's form with its message, error and question boxes replaced by recorders, and
 * runs the event loop for a bounded time, so a bench needs nobody to click. The recorders go in
 * before the form exists, so boxes raised by FormCreate are recorded too.
 */
#include "bench_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include "form/tform1.h"
#include "ui_hooks.h"

BenchWindow::BenchWindow(QSize size)
{
    ui_hooks::showMessage = [this](const QString& text) { messages << text; };
    ui_hooks::showError = [this](const QString& text) { errors << text; };
    // A question is recorded among the messages and answered yes.
    ui_hooks::askQuestion = [this](const QString& text) {
        messages << text;
        return true;
    };
    form_ = std::make_unique<TForm1>();
    form_->FormCreate();
    form_->resize(size);
    form_->show();
    exposed = QTest::qWaitForWindowExposed(form_.get(), 5000);
}

BenchWindow::~BenchWindow()
{
    // The form goes first: while it lives it may still call the hooks, which write to this
    // object's lists.
    form_.reset();
    ui_hooks::ResetToDefaults();
}

void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool RunEventsUntil(const std::function<bool()>& done, int ms)
{
    // A condition that already holds returns without running the loop; the last call decides, so
    // one met just at the deadline still counts.
    if (done())
        return true;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    look.start(10);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

int CountIn(const QPlainTextEdit* memo, const QString& text)
{
    return static_cast<int>(memo->toPlainText().count(text));
}
