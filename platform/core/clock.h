#pragma once
// The clock the system reads for "now". Tests replace it with a fixed one.
#include "platform/core/datetime.h"

namespace qk {

class Clock {
public:
    virtual ~Clock() = default;
    virtual TDateTime Now() const = 0;   // local date and time as a day count
};

class SystemClock final : public Clock {
public:
    TDateTime Now() const override;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(TDateTime now) : now_(now) {}
    TDateTime Now() const override { return now_; }
    void Set(TDateTime now) { now_ = now; }

private:
    TDateTime now_;
};

// The process clock (SystemClock unless replaced). SetClock(nullptr) restores it.
const Clock& CurrentClock();
void SetClock(const Clock* clock);

TDateTime Now();    // CurrentClock().Now()
TDateTime Date();   // today, no time
TDateTime Time();   // time of day only

} // namespace qk
