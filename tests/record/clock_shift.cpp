// Preloaded into a station's process (LD_PRELOAD) to run its wall clock
// $VR52LQ_TEST_CLOCK_SHIFT seconds off the machine's, as a PC set to local
// time under a UTC zone does: time(), gettimeofday() and clock_gettime() on
// the real-time clocks. Steady clocks are left alone.
#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

#include <cstdlib>

namespace {
long shiftSeconds()
{
    static const long shift = [] {
        const char* text = std::getenv("VR52LQ_TEST_CLOCK_SHIFT");
        return text ? std::atol(text) : 0L;
    }();
    return shift;
}

using ClockGettime = int (*)(clockid_t, timespec*);

int realClockGettime(clockid_t clock, timespec* now)
{
    static const auto real = reinterpret_cast<ClockGettime>(::dlsym(RTLD_NEXT, "clock_gettime"));
    return real(clock, now);
}
} // namespace

extern "C" {

int clock_gettime(clockid_t clock, timespec* now)
{
    const int rc = realClockGettime(clock, now);
    if (rc == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        now->tv_sec += shiftSeconds();
    return rc;
}

time_t time(time_t* out)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (out != nullptr)
        *out = now.tv_sec;
    return now.tv_sec;
}

int gettimeofday(timeval* tv, void*)
{
    timespec now{};
    const int rc = clock_gettime(CLOCK_REALTIME, &now);
    tv->tv_sec = now.tv_sec;
    tv->tv_usec = now.tv_nsec / 1000;
    return rc;
}

} // extern "C"
