// Keyboard: the small on-screen piano of the editor. It reports the index of the key held
// under the mouse through its value and listener, and lights keys by index on request
// (the MIDI notes the engine plays). It knows nothing of notes or velocities.
#pragma once

#include "vstgui/vstgui.h"

#include <array>
#include <atomic>

class Keyboard : public VSTGUI::CControl
{
  public:
    /** `whiteKeys` white keys (at least 1 is used), the first one at `firstKey` in the
     *  octave (0 C, 1 D, 2 E, 3 F, 4 G, 5 A, 6 B; other numbers wrap into 0..6). */
    Keyboard(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, long tag, int whiteKeys,
             int firstKey);
    Keyboard(const Keyboard& other);
    ~Keyboard() override;

    /** Every key to rest, nothing held; redraws. UI thread. */
    void reset();
    /** Lights key `key` (low seven bits used). Any thread, lock-free; the redraw follows at
     *  the next idle of the UI thread. */
    void noteOn(int key);
    /** Darkens key `key` (low seven bits used). Any thread, lock-free. */
    void noteOff(int key);
    /** The key held under the mouse, -1 for none. UI thread. */
    int getKeyPressed() const { return m_keyPressed; }
    /** True when key `key` (low seven bits) is drawn lit. Any thread. */
    bool isKeyLit(int key) const { return m_marks[static_cast<unsigned>(key) & 127u].load() == 1; }
    /** The recorded click area of key `key` relative to the keyboard's top-left corner;
     *  empty when not recorded (yet). */
    VSTGUI::CRect getZone(int key) const;
    int getZoneCount() const { return m_zoneCount; }
    int getZoneLimit() const { return m_zoneLimit; }

    // --- CControl ---
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new Keyboard(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    void setViewSize(const VSTGUI::CRect& rect, bool invalidate = true) override;
    /** Also true while a mark set by noteOn/noteOff has not been drawn yet. */
    bool isDirty() const override;

    // Key colours, indexes into the colour table.
    enum Colour
    {
        kOutline = 0,
        kWhiteRest,
        kWhiteLit,
        kWhiteShadow,
        kBlackTopRest,
        kBlackTopLit,
        kBlackBody,
        kBlackFront,
        kNumColours
    };
    const VSTGUI::CColor& getColour(int index) const { return m_colours[static_cast<size_t>(index)]; }

  private:
    /** Holds the key under `where` (parent coordinates) for a left-button press or drag. */
    void trackKey(const VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons);
    void setMark(int key, int mark);
    void buildZones(const VSTGUI::CRect& rect);
    void drawKey(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, bool lit, int shape);
    void bottomShadow(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect);
    /** Fills `points` (a closed outline) even-odd in the fill colour, then strokes it. */
    void drawOutline(VSTGUI::CDrawContext* context, const VSTGUI::CPoint* points, int count, bool stroke);

    std::array<VSTGUI::CColor, kNumColours> m_colours;

    // Key metrics in pixels, from the current size.
    double m_whiteWidth{0.};
    double m_whiteHeight{0.};
    double m_blackWidth{0.};
    double m_blackHeight{0.};
    double m_halfBlackWidth{0.};
    double m_bevel{0.};
    double m_pressDepth{0.};
    double m_shadowHeight{0.};

    std::array<VSTGUI::CRect, 128> m_zones; // relative to the keyboard's top-left corner
    int m_whiteKeys;
    int m_firstKey; // position in the octave, 0 C .. 6 B
    int m_keyPressed{-1};
    int m_zoneCount{0};
    int m_zoneLimit;

    // 1 lit, -1 at rest. Written by the UI thread (mouse) and by the audio thread (MIDI),
    // read by the UI thread when drawing.
    std::array<std::atomic<int>, 128> m_marks;
    // Set by noteOn/noteOff, cleared when a draw starts: the audio thread never touches the
    // view's own dirty state.
    std::atomic<bool> m_marksChanged{false};
};
