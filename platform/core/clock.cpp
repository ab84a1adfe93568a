/*
 * Supplies the current local time as a day count, read through a replaceable process-wide clock.
 * Now, Date and Time ask CurrentClock, which falls back to the system clock while g_clock is null.
 */
#include "platform/core/clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace qk {

TDateTime SystemClock::Now() const
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    std::time_t secs = std::time_t(ms / 1000);
    int msec = int(ms % 1000);
    // Before 1970 the remainder is negative: -1 ms becomes second -1 and 999 ms.
    if (msec < 0) {
        msec += 1000;
        --secs;
    }
    std::tm tm{};
    localtime_r(&secs, &tm);
    return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, msec);
}

namespace {

const SystemClock& TheSystemClock()
{
    static const SystemClock clock;
    return clock;
}

std::atomic<const Clock*> g_clock{nullptr};

} // namespace

const Clock& CurrentClock()
{
    const Clock* c = g_clock.load();
    return c ? *c : TheSystemClock();
}

void SetClock(const Clock* clock)
{
    // Stores the pointer alone, so the clock must outlive its use.
    g_clock.store(clock);
}

TDateTime Now()
{
    return CurrentClock().Now();
}

TDateTime Date()
{
    return std::trunc(Now());
}

TDateTime Time()
{
    const TDateTime n = Now();
    return n - std::trunc(n);
}

} // namespace qk
