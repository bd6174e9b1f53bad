// AEffGUIEditor: a VST 2.4 editor whose window is a kit frame. It forwards the frame's edit
// gestures and size requests to the host and pumps the frame from the host's idle calls
// (Linux hosts give a plug-in no run loop). Host's user-interface thread.
#pragma once

#include "AEffEditor.h"
#include "vstgui/cframe.h"

namespace VSTGUI
{

class AEffGUIEditor : public AEffEditor, public VSTGUIEditorInterface
{
  public:
    explicit AEffGUIEditor(AudioEffect* effect);
    /** Closes the frame when it is still open. */
    ~AEffGUIEditor() override;

    /** The editor's size as `rect` holds it. */
    bool getRect(ERect** rect) override;
    /** Remembers the host's window. Subclasses make and open the frame first. */
    bool open(void* ptr) override;
    /** Forgets the host's window and closes the frame when one is left. */
    void close() override;
    /** Delivers window events, fires due timers and redraws the frame. */
    void idle() override;
    bool setKnobMode(int32_t mode) override;

    // --- VSTGUIEditorInterface ---
    void doIdleStuff() override { idle(); }
    int32_t getKnobMode() const override { return knobMode; }
    /** Tells the host only for a parameter index of the effect. */
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    /** Asks the host to resize its window (audioMasterSizeWindow); false when it refuses,
     *  and the frame keeps its size. */
    bool beforeSizeChange(const CRect& newSize, const CRect& oldSize) override;
    CFrame* getFrame() const override { return frame; }

    /** Milliseconds from the kit clock. */
    uint32_t getTicks() const;

  protected:
    bool isParameterIndex(int32_t index) const;

    CFrame* frame{nullptr};
    ERect rect{0, 0, 0, 0};
    int32_t knobMode{kCircularMode};

  private:
    bool inIdle{false};
};

} // namespace VSTGUI
