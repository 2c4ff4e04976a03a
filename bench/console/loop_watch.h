#pragma once
#include <QObject>
#include <QTimer>

#include <chrono>
#include <vector>

// A 10 ms precise timer on the window's thread: the longest gap between its
// beats is the longest the window's event loop was held.
class EventLoopPauses {
public:
    EventLoopPauses();
    void Start();
    void Stop() { beat_.stop(); }
    double LongestMs() const { return longestMs_; }
    int Over(double ms) const; // gaps longer than `ms`

private:
    using Clock = std::chrono::steady_clock;
    QTimer beat_;
    Clock::time_point last_;
    double longestMs_ = 0;
    std::vector<double> gaps_; // the gaps over 20 ms
};
