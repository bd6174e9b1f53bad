#include "vstgui/cvstguitimer.h"

#include "vstgui/cclock.h"

#include <algorithm>
#include <vector>

namespace VSTGUI
{

IdStringPtr CVSTGUITimer::kMsgTimer = "timer";

namespace
{

// Running timers of the process. Timers live on the UI thread, which fires them.
std::vector<CVSTGUITimer*>& runningTimers()
{
    static std::vector<CVSTGUITimer*> timers;
    return timers;
}

} // namespace

CVSTGUITimer::CVSTGUITimer(CBaseObject* target, uint32_t periodMs, bool doStart)
    : target(target), period(periodMs)
{
    if (doStart)
        start();
}

CVSTGUITimer::CVSTGUITimer(std::function<void(CVSTGUITimer*)> callback, uint32_t periodMs, bool doStart)
    : callback(std::move(callback)), period(periodMs)
{
    if (doStart)
        start();
}

CVSTGUITimer::~CVSTGUITimer()
{
    stop();
}

bool CVSTGUITimer::start()
{
    due = getKitTicks() + period;
    if (!running)
    {
        running = true;
        runningTimers().push_back(this);
    }
    return true;
}

bool CVSTGUITimer::stop()
{
    if (!running)
        return false;
    running = false;
    auto& timers = runningTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    return true;
}

bool CVSTGUITimer::setFireTime(uint32_t periodMs)
{
    period = periodMs;
    if (running)
        due = getKitTicks() + period;
    return true;
}

size_t CVSTGUITimer::getNbRunningTimers()
{
    return runningTimers().size();
}

void CVSTGUITimer::fire()
{
    // Hold the timer and its target: the tick may stop and release either.
    SharedPointer<CVSTGUITimer> keep(this);
    if (callback)
    {
        auto cb = callback;
        cb(this);
    }
    else if (target)
    {
        SharedPointer<CBaseObject> keepTarget(target->getNbReference() > 0 ? target : nullptr);
        if (keepTarget)
            keepTarget->notify(this, kMsgTimer);
    }
}

void CVSTGUITimer::fireDueTimers()
{
    const uint64_t now = getKitTicks();
    std::vector<SharedPointer<CVSTGUITimer>> due;
    for (CVSTGUITimer* t : runningTimers())
    {
        if (t->due <= now)
            due.emplace_back(t);
    }
    for (auto& t : due)
    {
        if (!t->running || t->due > now)
            continue; // stopped or restarted by an earlier tick
        // The next tick one period after this one's time; a long stall gives one tick, not a burst.
        t->due += t->period ? t->period : 1;
        if (t->due <= now)
            t->due = now + (t->period ? t->period : 1);
        t->fire();
    }
}

} // namespace VSTGUI
