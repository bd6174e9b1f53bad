/*
 * Connects the host's editor calls to the kit. It hands out the window rectangle, closes the frame
 * on close or destruction, and runs the frame's idle, or only the timers when there is no frame.
 * Edit gestures go to the effect for valid parameter indices. A resize is checked first and asks
 * the host before the stored rectangle changes.
 */
#include "vstgui/aeffguieditor.h"

#include "AudioEffectX.h"
#include "vstgui/cclock.h"
#include "vstgui/cvstguitimer.h"

#include <cmath>
#include <limits>

namespace VSTGUI
{

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {}

AEffGUIEditor::~AEffGUIEditor()
{
    if (frame)
    {
        // The member is cleared before close() runs, so a later close() or destructor call finds
        // no frame to close again.
        CFrame* f = frame;
        frame = nullptr;
        f->close();
    }
}

bool AEffGUIEditor::getRect(ERect** r)
{
    if (!r)
        return false;
    *r = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr)
{
    return AEffEditor::open(ptr);
}

void AEffGUIEditor::close()
{
    AEffEditor::close();
    if (frame)
    {
        CFrame* f = frame;
        frame = nullptr;
        f->close();
    }
}

void AEffGUIEditor::idle()
{
    if (inIdle)
        return; // a host that calls idle from inside an event handler
    inIdle = true;
    if (frame)
        frame->idle(); // pumps window events and timers, then redraws
    else
        CVSTGUITimer::fireDueTimers();
    inIdle = false;
}

bool AEffGUIEditor::setKnobMode(int32_t mode)
{
    // Out-of-range modes are refused and knobMode keeps its old value.
    if (mode < kCircularMode || mode > kLinearMode)
        return false;
    knobMode = mode;
    return true;
}

bool AEffGUIEditor::isParameterIndex(int32_t index) const
{
    return effect && index >= 0 && index < effect->getNumParams();
}

void AEffGUIEditor::beginEdit(int32_t index)
{
    // Only an AudioEffectX receives the gesture; for a plain AudioEffect nothing happens.
    if (isParameterIndex(index))
        if (auto* fx = dynamic_cast<AudioEffectX*>(effect))
            fx->beginEdit(index);
}

void AEffGUIEditor::endEdit(int32_t index)
{
    if (isParameterIndex(index))
        if (auto* fx = dynamic_cast<AudioEffectX*>(effect))
            fx->endEdit(index);
}

bool AEffGUIEditor::beforeSizeChange(const CRect& newSize, const CRect&)
{
    // Sizes are floored first: 300.7 x 200.2 becomes 300 x 200, and a width of 0.5 floors to 0 and
    // is refused. A NaN fails every comparison, so the negated test refuses it too. Anything above
    // 32767 is refused.
    const double w = std::floor(newSize.getWidth());
    const double h = std::floor(newSize.getHeight());
    if (!(w >= 1. && h >= 1. && w <= std::numeric_limits<int16_t>::max() &&
          h <= std::numeric_limits<int16_t>::max()))
        return false;
    if (auto* fx = dynamic_cast<AudioEffectX*>(effect))
    {
        // When the host refuses, the stored rectangle stays unchanged.
        if (!fx->sizeWindow(static_cast<int32_t>(w), static_cast<int32_t>(h)))
            return false;
    }
    // The left and top edges are kept, so only the size changes.
    rect.right = static_cast<int16_t>(rect.left + w);
    rect.bottom = static_cast<int16_t>(rect.top + h);
    return true;
}

uint32_t AEffGUIEditor::getTicks() const
{
    return static_cast<uint32_t>(getKitTicks());
}

} // namespace VSTGUI
