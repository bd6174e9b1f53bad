/*
 * Default editor answers: no size rectangle and no key or knob-mode handling, while open and close
 * only record the window handle that isOpen checks.
 */
#include "AEffEditor.h"

AEffEditor::AEffEditor(AudioEffect* effect_) : effect(effect_) {}

bool AEffEditor::getRect(ERect** rect)
{
    if (rect)
        *rect = nullptr;
    return false;
}

bool AEffEditor::open(void* ptr)
{
    systemWindow = ptr;
    return true;
}

void AEffEditor::close()
{
    systemWindow = nullptr;
}

bool AEffEditor::onKeyDown(VstKeyCode&)
{
    return false;
}

bool AEffEditor::onKeyUp(VstKeyCode&)
{
    return false;
}

bool AEffEditor::setKnobMode(int32_t)
{
    return false;
}
