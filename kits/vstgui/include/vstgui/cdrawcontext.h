// Drawing contexts: all painting of views goes through CDrawContext, which forwards to
// the back end behind it (cairo here). Coordinates are in the current transform's space:
// a view draws in its parent's coordinates. UI thread.
#pragma once

#include "vstgui/cbaseobject.h"
#include "vstgui/cbitmap.h"
#include "vstgui/cfont.h"
#include "vstgui/cgraphicspath.h"

#include <memory>
#include <vector>

namespace VSTGUI
{

class CFrame;
class IPlatformDrawDevice;

enum CDrawPathMode : int32_t // how drawGraphicsPath paints
{
    kPathFilled = 0,
    kPathFilledEvenOdd,
    kPathStroked,
};

class CDrawContext : public CBaseObject
{
  public:
    /** A context over a back-end device (owned); `surfaceRect` is the drawable area in
     *  device pixels. Made by the kit (frames, offscreen contexts), not by views. */
    CDrawContext(std::unique_ptr<IPlatformDrawDevice> device, const CRect& surfaceRect);
    ~CDrawContext() override;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    virtual void beginDraw();
    virtual void endDraw();

    // --- state ---
    /** Stroke width in pixels; fractional widths are allowed. */
    void setLineWidth(CCoord width);
    CCoord getLineWidth() const { return state.lineWidth; }
    void setDrawMode(CDrawMode mode);
    CDrawMode getDrawMode() const { return state.drawMode; }
    void setFrameColor(const CColor& colour) { state.frameColor = colour; }
    CColor getFrameColor() const { return state.frameColor; }
    void setFillColor(const CColor& colour) { state.fillColor = colour; }
    CColor getFillColor() const { return state.fillColor; }
    void setFontColor(const CColor& colour) { state.fontColor = colour; }
    CColor getFontColor() const { return state.fontColor; }
    /** Selects `font`. A size <= 0 keeps the font's size and a style of -1 its face;
     *  an override applies to a private copy, never to the font passed in. */
    void setFont(const CFontDesc* font, CCoord size = 0, int32_t style = -1);
    CFontDesc* getFont() const { return state.font.get(); }
    /** Opacity multiplied into everything drawn, 0..1. */
    void setGlobalAlpha(float alpha) { state.globalAlpha = alpha; }
    float getGlobalAlpha() const { return state.globalAlpha; }

    /** Limits drawing to `clip` (current coordinates), within the surface. */
    void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    void resetClipRect();
    /** Saves and restores the whole state (colours, font, clip, transform, mode). */
    void saveGlobalState();
    void restoreGlobalState();

    // --- transform ---
    /** Applies `t` on top of the current transform until the matching pop. */
    void pushTransform(const CGraphicsTransform& t);
    void popTransform();
    const CGraphicsTransform& getCurrentTransform() const { return state.transform; }

    /** Scoped pushTransform. */
    class Transform
    {
      public:
        Transform(CDrawContext& c, const CGraphicsTransform& t) : context(c) { context.pushTransform(t); }
        ~Transform() { context.popTransform(); }
        Transform(const Transform&) = delete;
        Transform& operator=(const Transform&) = delete;

      private:
        CDrawContext& context;
    };

    // --- drawing ---
    void drawLine(const CPoint& start, const CPoint& end);
    void drawLine(const std::pair<CPoint, CPoint>& line) { drawLine(line.first, line.second); }
    /** In aliased mode a stroked rectangle covers the border pixels of the filled one. */
    void drawRect(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked);
    void drawEllipse(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked);
    /** Sets the one pixel that contains `point`. */
    void drawPoint(const CPoint& point, const CColor& colour);
    /** Draws `offset`.. of the bitmap's own image into `dest` (clipped to it). This paints
     *  the image itself; CBitmap::draw is the overridable entry. */
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                    float alpha = 1.f);
    /** Fills `rect` with transparent pixels. */
    void clearRect(const CRect& rect);

    /** Text width in pixels with the current font. */
    CCoord getStringWidth(UTF8StringPtr text);
    /** Draws `text` placed by `rect` in the font colour. The baseline lies at the rectangle's
     *  vertical centre plus half the font's cap height; x is the left edge, left + (width - text
     *  width) / 2 when centred, right - text width when right-aligned. The rectangle is no clip:
     *  wider text overflows it (set a clip rectangle around the call to cut it). */
    void drawString(UTF8StringPtr text, const CRect& rect, const CHoriTxtAlign hAlign = kCenterText,
                    bool antialias = true);
    /** Draws `text` with its baseline starting at `point`. */
    void drawString(UTF8StringPtr text, const CPoint& point, bool antialias = true);

    /** A new empty path; the caller releases it with forget(). */
    CGraphicsPath* createGraphicsPath();
    /** A path holding the outline of `text` with its baseline origin at (0, 0); the caller
     *  releases it. Null when the font has no platform font. */
    CGraphicsPath* createTextPath(const CFontRef font, UTF8StringPtr text);
    /** Fills (non-zero or even-odd) or strokes `path`, with `transform` applied to the
     *  path's coordinates before the current transform. */
    void drawGraphicsPath(CGraphicsPath* path, CDrawPathMode mode = kPathFilled,
                          CGraphicsTransform* transform = nullptr);

    /** The drawable area in device pixels. */
    const CRect& getSurfaceRect() const { return surfaceRect; }
    /** For back ends only. */
    IPlatformDrawDevice* getDevice() const { return device.get(); }

    struct State
    {
        CCoord lineWidth{1.};
        CDrawMode drawMode{kAliasing};
        CColor frameColor{kBlackCColor};
        CColor fillColor{kWhiteCColor};
        CColor fontColor{kBlackCColor};
        SharedPointer<CFontDesc> font;
        float globalAlpha{1.f};
        CRect clip;                   // device pixels
        CGraphicsTransform transform; // user to device
    };
    const State& getState() const { return state; }

  protected:
    std::unique_ptr<IPlatformDrawDevice> device;
    CRect surfaceRect;
    State state;
    std::vector<State> stateStack;
    std::vector<CGraphicsTransform> transformStack;

  private:
    static constexpr size_t kMaxSizedFonts = 32;
    // Fonts that setFont made with a size or style of their own, kept for the next ask.
    std::vector<SharedPointer<CFontDesc>> sizedFonts;
};

/** A context that draws into a bitmap of its own. */
class COffscreenContext : public CDrawContext
{
  public:
    /** A transparent offscreen of width x height (truncated to whole pixels) at `scale`
     *  device pixels per unit; null when a size is not positive. The caller releases it
     *  with forget(). `frame` may be null. */
    static COffscreenContext* create(CFrame* frame, CCoord width, CCoord height, double scale = 1.);

    /** The bitmap drawn into; owned by the context (remember it to keep it longer). */
    CBitmap* getBitmap() const { return bitmap.get(); }
    /** Draws this offscreen's image into `context` at `destRect`, starting at `offset`. */
    void copyFrom(CDrawContext* context, CRect destRect, CPoint offset = CPoint(0, 0));
    CCoord getWidth() const;
    CCoord getHeight() const;

    /** A context drawing into `bitmap` (which it remembers); null when it has no image. */
    static COffscreenContext* createForBitmap(CBitmap* bitmap, double scale = 1.);

  private:
    COffscreenContext(std::unique_ptr<IPlatformDrawDevice> device, const CRect& surfaceRect, CBitmap* bitmap);
    SharedPointer<CBitmap> bitmap;
};

} // namespace VSTGUI
