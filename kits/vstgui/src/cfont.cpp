/*
 * Font descriptions (name, size, style) that build their platform font on demand and cache it
 * until the description changes, together with the three default Arial descriptions and the font
 * registry, which forwards to the back end's file registration.
 */
#include "vstgui/cfont.h"

#include "platform/iplatformdrawdevice.h"

namespace VSTGUI
{

CFontDesc::CFontDesc(UTF8StringPtr name, CCoord size, int32_t style)
    : name(name ? name : ""), size(size), style(style)
{
}

// Copies only the description; the copy builds its own platform font when first asked.
CFontDesc::CFontDesc(const CFontDesc& f) : CBaseObject(f), name(f.name), size(f.size), style(f.style) {}

CFontDesc::~CFontDesc()
{
    if (platformFont)
        platformFont->forget();
}

// The cached platform font is left alone; getPlatformFont sees the changed description and
// rebuilds it.
CFontDesc& CFontDesc::operator=(const CFontDesc& f)
{
    name = f.name;
    size = f.size;
    style = f.style;
    return *this;
}

void CFontDesc::setName(UTF8StringPtr newName)
{
    name = newName ? newName : "";
}

void CFontDesc::setSize(CCoord newSize)
{
    size = newSize;
}

void CFontDesc::setStyle(int32_t newStyle)
{
    style = newStyle;
}

IPlatformFont* CFontDesc::getPlatformFont()
{
    // The description may have been changed since the last call (shared fonts are
    // resized at run time): rebuild when it differs from what the cache was made for.
    if (platformFont && (pfName != name || pfSize != size || pfStyle != style))
    {
        platformFont->forget();
        platformFont = nullptr;
    }
    // A size of zero or less yields null; a failed creation leaves null, so the next call tries
    // again.
    if (!platformFont && size > 0.)
    {
        platformFont = createPlatformFont(name.c_str(), size, style);
        pfName = name;
        pfSize = size;
        pfStyle = style;
    }
    return platformFont;
}

bool CFontDesc::operator==(const CFontDesc& f) const
{
    // Sizes compare exactly: 12 and 12.0001 are different fonts.
    return name == f.name && size == f.size && style == f.style;
}

namespace
{
// In the cairo back end, "Arial" resolves to the substitute family.
CFontDesc normalFontVeryBig("Arial", 18, kNormalFace);
CFontDesc normalFont("Arial", 12, kNormalFace);
CFontDesc normalFontSmaller("Arial", 10, kNormalFace);
} // namespace

CFontDesc* const kNormalFontVeryBig = &normalFontVeryBig;
CFontDesc* const kNormalFont = &normalFont;
CFontDesc* const kNormalFontSmaller = &normalFontSmaller;

bool CFontRegistry::registerFont(UTF8StringPtr path, UTF8StringPtr name)
{
    return registerFontFile(path, name);
}

bool CFontRegistry::registerFontFile(UTF8StringPtr path, UTF8StringPtr name)
{
    return registerPlatformFontFile(path, name);
}

bool CFontRegistry::isRegistered(UTF8StringPtr name)
{
    return isPlatformFontRegistered(name);
}

} // namespace VSTGUI
