// Back end of a drawing context. CDrawContext keeps the state and calls these with it;
// geometry is in user coordinates, state.transform maps it to device pixels and
// state.clip (device pixels) limits every call. UI thread.
#pragma once

#include "vstgui/cdrawcontext.h"

namespace VSTGUI
{

class IPlatformDrawDevice
{
  public:
    using State = CDrawContext::State;
    virtual ~IPlatformDrawDevice() = default;

    virtual void beginDraw() = 0;
    virtual void endDraw() = 0;
    virtual void drawLine(const State& s, const CPoint& a, const CPoint& b) = 0;
    virtual void drawRect(const State& s, const CRect& r, CDrawStyle style) = 0;
    virtual void drawEllipse(const State& s, const CRect& r, CDrawStyle style) = 0;
    virtual void drawPoint(const State& s, const CPoint& p, const CColor& colour) = 0;
    virtual void clearRect(const State& s, const CRect& r) = 0;
    virtual void drawBitmap(const State& s, IPlatformBitmap* bitmap, const CRect& dest, const CPoint& offset,
                            float alpha) = 0;
    /** `extra` applies to the path's coordinates before state.transform; may be null. */
    virtual void drawPath(const State& s, const CGraphicsPath& path, CDrawPathMode mode,
                          const CGraphicsTransform* extra) = 0;
    /** Draws `text` in the font colour with its baseline starting at `origin`. */
    virtual void drawText(const State& s, IPlatformFont* font, UTF8StringPtr text, const CPoint& origin,
                          bool antialias) = 0;
};

/** A device drawing into `bitmap` (a bitmap of this back end) at `scale`. */
std::unique_ptr<IPlatformDrawDevice> createBitmapDrawDevice(IPlatformBitmap* bitmap, double scale);

/** The back end's font for a description; null when there is none. */
IPlatformFont* createPlatformFont(UTF8StringPtr name, CCoord size, int32_t style);
/** Registers a font file under a family name; see CFontRegistry. */
bool registerPlatformFontFile(UTF8StringPtr path, UTF8StringPtr name);
bool isPlatformFontRegistered(UTF8StringPtr name);

} // namespace VSTGUI
