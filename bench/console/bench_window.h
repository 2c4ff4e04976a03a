#pragma once
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPlainTextEdit;
class TForm1;

// The real window on the display the program was started on, with its
// message and error boxes recorded instead of waiting for a click.
class BenchWindow {
public:
    explicit BenchWindow(QSize size);
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    TForm1& form() { return *form_; }
    QStringList messages; // message boxes, in order
    QStringList errors;   // error boxes, in order
    bool exposed = false; // the display showed the window

private:
    std::unique_ptr<TForm1> form_;
};

// The event loop runs meanwhile; nothing waits by sleeping.
void RunEventsFor(int ms);
// True when `done` held within `ms`; it is looked at every 10 ms.
bool RunEventsUntil(const std::function<bool()>& done, int ms);

// Occurrences of `text` in a memo (a captured frame may hold line ends of
// its own, so lines are told by their text).
int CountIn(const QPlainTextEdit* memo, const QString& text);
