// CVSTGUITimer: sends notify(timer, kMsgTimer) to its target every period. Timers are
// fired from the frame's idle (hosts on Linux give a plug-in no run loop) and follow the
// kit clock. UI thread.
#pragma once

#include "vstgui/cbaseobject.h"

#include <functional>

namespace VSTGUI
{

class CVSTGUITimer : public CBaseObject
{
  public:
    static IdStringPtr kMsgTimer;

    /** `target` is not retained; it must stop or outlive the timer. */
    CVSTGUITimer(CBaseObject* target, uint32_t periodMs = 100, bool doStart = false);
    /** A timer that calls `callback` instead of notifying a target. */
    CVSTGUITimer(std::function<void(CVSTGUITimer*)> callback, uint32_t periodMs = 100, bool doStart = false);
    ~CVSTGUITimer() override;

    /** Starts counting from now; the first tick comes one period later. */
    bool start();
    bool stop();
    bool isRunning() const { return running; }
    bool setFireTime(uint32_t periodMs);
    uint32_t getFireTime() const { return period; }

    /** Fires every running timer that is due, at most once each. A timer may stop and
     *  release itself, its target or other timers from inside its tick. */
    static void fireDueTimers();
    /** Number of running timers in the process (for tests). */
    static size_t getNbRunningTimers();

  private:
    void fire();

    CBaseObject* target{nullptr};
    std::function<void(CVSTGUITimer*)> callback;
    uint32_t period;
    uint64_t due{0};
    bool running{false};
};

} // namespace VSTGUI
