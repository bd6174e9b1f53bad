// The VST kit's C entry points: exceptions stay inside, effClose ends the instance, editor flag.
#include "AEffEditor.h"
#include "AudioEffectX.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// Counts destructor runs of ThrowingEffect so the close test can see that effClose destroyed the
// instance.
int gDestroyed = 0;

// Every override throws, so each entry point the host calls must catch it; canDo throws
// std::bad_alloc, which is not a std::runtime_error.
class ThrowingEffect : public AudioEffectX
{
  public:
    ThrowingEffect() : AudioEffectX(nullptr, 1, 2) {}
    ~ThrowingEffect() override { ++gDestroyed; }
    float getParameter(int32_t) override { throw std::runtime_error("get"); }
    void setParameter(int32_t, float) override { throw std::runtime_error("set"); }
    void processReplacing(float**, float**, int32_t) override { throw std::runtime_error("process"); }
    intptr_t canDo(char*) override { throw std::bad_alloc(); }
};
} // namespace

TEST(Vst2Kit, NoExceptionLeavesAHostCall)
{
    auto* plugin = new ThrowingEffect();
    AEffect* e = plugin->getAeffect();
    // A throwing getParameter gives the host 0.0f instead of an exception.
    EXPECT_EQ(e->getParameter(e, 0), 0.0f);
    EXPECT_NO_THROW(e->setParameter(e, 0, 0.5f));
    EXPECT_NO_THROW(e->processReplacing(e, nullptr, nullptr, 16));
    char text[] = "receiveVstEvents";
    EXPECT_EQ(e->dispatcher(e, effCanDo, 0, 0, text, 0.0f), 0);
    // Reset just before effClose so only the close's destruction is counted; the test never
    // deletes plugin itself.
    gDestroyed = 0;
    EXPECT_EQ(e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(gDestroyed, 1);
}

TEST(Vst2Kit, SetEditorSetsAndClearsTheFlag)
{
    AudioEffectX plugin(nullptr, 1, 2);
    auto* editor = new AEffEditor(&plugin);
    // The editor flag follows whether an editor is set, and clears again when it is set to
    // nullptr.
    plugin.setEditor(editor);
    EXPECT_TRUE(plugin.getAeffect()->flags & effFlagsHasEditor);
    plugin.setEditor(nullptr);
    EXPECT_FALSE(plugin.getAeffect()->flags & effFlagsHasEditor);
    delete editor;
}

TEST(Vst2Kit, HostCallsWithoutAHostAreHarmless)
{
    // With nullptr as the host, calls to the host return defaults: false, null time info and
    // master version 1.
    AudioEffectX plugin(nullptr, 1, 2);
    plugin.wantEvents();
    EXPECT_FALSE(plugin.updateDisplay());
    EXPECT_EQ(plugin.getTimeInfo(0), nullptr);
    EXPECT_EQ(plugin.getMasterVersion(), 1);
}
