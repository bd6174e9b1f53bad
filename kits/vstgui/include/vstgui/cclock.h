// The kit's time source: milliseconds for timers, double clicks and the editor's tick
// count. Kit-wide and injectable so tests can drive time by hand. UI thread.
#pragma once

#include <cstdint>

namespace VSTGUI
{

class IClock
{
  public:
    virtual ~IClock() = default;
    /** Milliseconds since an arbitrary start; never goes backwards. */
    virtual uint64_t getTicks() const = 0;
};

/** A clock that moves only when told to; for tests. */
class ManualClock : public IClock
{
  public:
    explicit ManualClock(uint64_t start = 0) : now(start) {}
    uint64_t getTicks() const override { return now; }
    void advance(uint64_t ms) { now += ms; }
    void set(uint64_t ms) { now = ms; }

  private:
    uint64_t now;
};

/** The kit-wide clock: the system's monotonic clock unless one was installed. */
IClock& getKitClock();
/** Installs `clock` (not owned) as the kit-wide clock; nullptr restores the system clock. */
void setKitClock(IClock* clock);
/** getKitClock().getTicks(). */
uint64_t getKitTicks();

} // namespace VSTGUI
