/*
 * Supplies the kit's millisecond ticks: a steady clock by default, or one installed with
 * setKitClock. The pointer is atomic, so another thread may swap it at any time.
 */
#include "vstgui/cclock.h"

#include <atomic>
#include <chrono>

namespace VSTGUI
{
namespace
{

class SystemClock : public IClock
{
  public:
    uint64_t getTicks() const override
    {
        using namespace std::chrono;
        return static_cast<uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

SystemClock systemClock;
std::atomic<IClock*> installed{nullptr};

} // namespace

IClock& getKitClock()
{
    IClock* c = installed.load(std::memory_order_acquire);
    return c ? *c : systemClock;
}

void setKitClock(IClock* clock)
{
    // Null restores the steady clock. The installed clock is not owned here and must outlive its
    // installation.
    installed.store(clock, std::memory_order_release);
}

uint64_t getKitTicks()
{
    return getKitClock().getTicks();
}

} // namespace VSTGUI
