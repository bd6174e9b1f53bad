#pragma once
/*
 * The engine's way to the editor: integer display values (keys played and released by MIDI).
 */
class DspToEditorInterface
{
  public:
    /** 63: key pressed, 64: key released; value = note number. Audio thread; never blocks. */
    virtual void postDisplayParameterInt(int id, int value) = 0;

  protected:
    ~DspToEditorInterface() = default;
};
