// Font descriptions, the platform font behind them and the custom font registry.
// UI thread, except CFontRegistry, which any thread may call.
#pragma once

#include "vstgui/cbaseobject.h"

#include <string>

namespace VSTGUI
{

class CDrawContext;

enum CTxtFace : int32_t
{
    kNormalFace = 0,
    kBoldFace = 1 << 0,
    kItalicFace = 1 << 1,
    kUnderlineFace = 1 << 2,
    kStrikethroughFace = 1 << 3,
};

/** Measures text with one platform font. */
class IFontPainter
{
  public:
    virtual ~IFontPainter() = default;
    /** Advance width of UTF-8 `text` in pixels; `context` may be null. */
    virtual CCoord getStringWidth(CDrawContext* context, UTF8StringPtr text, bool antialias = true) = 0;
};

/** A font face at one size, as the back end renders it. Reference counted. */
class IPlatformFont : public CBaseObject
{
  public:
    virtual double getAscent() const = 0;    // pixels above the baseline
    virtual double getDescent() const = 0;   // pixels below the baseline, positive
    virtual double getLeading() const = 0;   // extra line gap, pixels
    virtual double getCapHeight() const = 0; // height of a capital letter, pixels
    virtual IFontPainter* getPainter() = 0;
};

/** A font by name, size (points = pixels at scale 1) and face bits. Shared font objects
 *  may be resized at any time; the platform font follows at its next use. */
class CFontDesc : public CBaseObject
{
  public:
    CFontDesc(UTF8StringPtr name = "", CCoord size = 0, int32_t style = kNormalFace);
    CFontDesc(const CFontDesc& font);
    ~CFontDesc() override;

    UTF8StringPtr getName() const { return name.c_str(); }
    virtual void setName(UTF8StringPtr newName);
    CCoord getSize() const { return size; }
    virtual void setSize(CCoord newSize);
    int32_t getStyle() const { return style; }
    virtual void setStyle(int32_t newStyle);

    /** The platform font for the current name, size and style; null when the back end
     *  has no face for it or the size is not positive. Owned by this description. */
    IPlatformFont* getPlatformFont();

    bool operator==(const CFontDesc& f) const;
    bool operator!=(const CFontDesc& f) const { return !(*this == f); }
    CFontDesc& operator=(const CFontDesc& f);

  private:
    std::string name;
    CCoord size;
    int32_t style;
    IPlatformFont* platformFont{nullptr};
    // what platformFont was made for
    std::string pfName;
    CCoord pfSize{0.};
    int32_t pfStyle{0};
};

using CFontRef = CFontDesc*;

// The kit's standard fonts, "Arial" in the normal face. Shared: a caller that resizes one
// changes it for everyone.
extern CFontDesc* const kNormalFontVeryBig; // 18 points
extern CFontDesc* const kNormalFont;        // 12 points
extern CFontDesc* const kNormalFontSmaller; // 10 points

/** Process-wide table of font files registered under a family name. A name can be
 *  registered once; later registrations of the same name with the same file succeed
 *  without reloading. Thread-safe: several plug-in instances may register at once. */
class CFontRegistry
{
  public:
    /** Registers the TrueType/OpenType file at `path` as family `name`. False when the
     *  file cannot be read as a font, the name is empty, or the name is taken by another
     *  file. */
    bool registerFont(UTF8StringPtr path, UTF8StringPtr name);
    static bool registerFontFile(UTF8StringPtr path, UTF8StringPtr name);
    static bool isRegistered(UTF8StringPtr name);
};

} // namespace VSTGUI
