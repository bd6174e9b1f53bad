// The critical section the Windows editor holds while it closes: it keeps other threads out
// while held, lets the holding thread in again, and is free once the holder is gone.
#include "CriticalSection.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

/** True when another thread can take `section` right now (it lets go again at once). */
bool freeForAnotherThread(Platform::CriticalSection& section)
{
    bool taken = false;
    std::thread(
        [&]
        {
            taken = section.tryEnter();
            if (taken)
                section.leave();
        })
        .join();
    return taken;
}

TEST(CriticalSection, KeepsOtherThreadsOutWhileHeld)
{
    Platform::CriticalSection section;
    EXPECT_TRUE(freeForAnotherThread(section));
    {
        Platform::CriticalSection::Holder hold(section);
        EXPECT_FALSE(freeForAnotherThread(section));
        ASSERT_TRUE(section.tryEnter()) << "the holding thread takes it again";
        section.leave();
        EXPECT_FALSE(freeForAnotherThread(section)) << "still held once";
    }
    EXPECT_TRUE(freeForAnotherThread(section));
}

} // namespace
