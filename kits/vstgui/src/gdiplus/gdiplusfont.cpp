#include "gdiplus/gdiplusfont.h"

#include "platform/iplatformdrawdevice.h"
#include "win32/widestring.h"

#include <map>
#include <utility>

namespace VSTGUI
{
namespace
{

// The family the kit's standard fonts name; where it is missing (wine) GDI's substitute is used.
constexpr const wchar_t* kDefaultFamily = L"Arial";
constexpr LONG kProbeUnits = 2048; // the usual font units per em; measured per face

struct Registered
{
    std::string path;
    std::wstring gdiName;                   // the family name inside the file
    Gdiplus::GpFontFamily* family{nullptr}; // in `collection`
    GdipFontCollection collection;
};

// Library-wide. Kept until the process ends: GDI+ objects may not be released while a
// library is being unloaded, and a host may load the plug-in again.
struct FaceRegistry
{
    std::mutex mutex;
    std::map<std::string, Registered> files;                                    // by family name
    std::map<std::pair<std::string, bool>, std::shared_ptr<GdiplusFace>> faces; // (name, bold)
};

FaceRegistry& registry()
{
    static FaceRegistry* r = new FaceRegistry;
    return *r;
}

HFONT createGdiFont(const std::wstring& name, bool bold, LONG pixelsPerEm)
{
    LOGFONTW lf{};
    lf.lfHeight = -pixelsPerEm; // negative: the em, not the cell
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynW(lf.lfFaceName, name.c_str(), LF_FACESIZE);
    return CreateFontIndirectW(&lf);
}

/** Measures the face GDI gives for `gdiName`; fills the metrics. False when GDI has none. */
bool measureFace(GdiplusFace& face, const std::wstring& gdiName, bool bold)
{
    face.dc = CreateCompatibleDC(nullptr);
    if (!face.dc)
        return false;
    face.measure = createGdiFont(gdiName, bold, kProbeUnits);
    if (!face.measure)
        return false;
    face.previous = SelectObject(face.dc, face.measure);
    std::vector<char> buffer(GetOutlineTextMetricsW(face.dc, 0, nullptr));
    if (buffer.size() < sizeof(OUTLINETEXTMETRICW))
        return false;
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    GetOutlineTextMetricsW(face.dc, static_cast<UINT>(buffer.size()), otm);
    if (otm->otmEMSquare > 0 && static_cast<LONG>(otm->otmEMSquare) != kProbeUnits)
    {
        // One pixel per font unit, so that the advances are the font's own numbers.
        SelectObject(face.dc, face.previous);
        DeleteObject(face.measure);
        face.measure = createGdiFont(gdiName, bold, static_cast<LONG>(otm->otmEMSquare));
        if (!face.measure)
            return false;
        face.previous = SelectObject(face.dc, face.measure);
        GetOutlineTextMetricsW(face.dc, static_cast<UINT>(buffer.size()), otm);
    }
    face.units = otm->otmEMSquare > 0 ? otm->otmEMSquare : kProbeUnits;
    face.ascent = otm->otmTextMetrics.tmAscent;
    face.descent = otm->otmTextMetrics.tmDescent;
    face.leading = otm->otmTextMetrics.tmExternalLeading;
    // The cap height is the top of the capital H, as drawn (the table's value may be missing).
    GLYPHMETRICS gm{};
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    if (GetGlyphOutlineW(face.dc, L'H', GGO_METRICS, &gm, 0, nullptr, &identity) != GDI_ERROR)
        face.capHeight = gm.gmptGlyphOrigin.y;
    else
        face.capHeight = otm->otmsCapEmHeight;
    return true;
}

/** The name of the face GDI actually picks for `name` (a substitute when it has none). */
std::wstring gdiFaceFor(const std::wstring& name, bool bold)
{
    std::wstring actual;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = createGdiFont(name, bold, 12);
    if (dc && font)
    {
        HGDIOBJ old = SelectObject(dc, font);
        wchar_t face[LF_FACESIZE] = {};
        if (GetTextFaceW(dc, LF_FACESIZE, face) > 0)
            actual = face;
        SelectObject(dc, old);
    }
    if (font)
        DeleteObject(font);
    if (dc)
        DeleteDC(dc);
    return actual.empty() ? name : actual;
}

std::shared_ptr<GdiplusFace> makeFace(const std::string& name, bool bold, const Registered* file)
{
    auto face = std::make_shared<GdiplusFace>();
    std::wstring gdiName;
    Gdiplus::GpFontFamily* family = nullptr;
    if (file)
    {
        if (gdip::GdipCloneFontFamily(file->family, &family) != Gdiplus::Ok)
            return nullptr;
        gdiName = file->gdiName;
    }
    else
    {
        gdiName = gdiFaceFor(name.empty() || lstrcmpiW(widen(name.c_str()).c_str(), kDefaultFamily) == 0
                                 ? kDefaultFamily
                                 : widen(name.c_str()),
                             bold);
        if (gdip::GdipCreateFontFamilyFromName(gdiName.c_str(), nullptr, &family) != Gdiplus::Ok &&
            gdip::GdipGetGenericFontFamilySansSerif(&family) != Gdiplus::Ok)
            return nullptr;
    }
    face->family.reset(family);
    if (!measureFace(*face, gdiName, bold))
        return nullptr;
    face->style = Gdiplus::FontStyleRegular;
    if (bold)
    {
        BOOL available = FALSE;
        if (gdip::GdipIsStyleAvailable(face->family.get(), Gdiplus::FontStyleBold, &available) ==
                Gdiplus::Ok &&
            available)
            face->style = Gdiplus::FontStyleBold;
        else
            face->synthetic = true;
    }
    return face;
}

std::shared_ptr<GdiplusFace> lookupFace(const std::string& name, bool bold)
{
    if (!startGdiplus())
        return nullptr;
    FaceRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto key = std::make_pair(name, bold);
    auto it = r.faces.find(key);
    if (it == r.faces.end())
    {
        auto reg = r.files.find(name);
        auto face = makeFace(name, bold, reg != r.files.end() ? &reg->second : nullptr);
        if (!face)
            return nullptr;
        it = r.faces.emplace(key, std::move(face)).first;
    }
    return it->second;
}

} // namespace

// --- GdiplusFace ---

GdiplusFace::~GdiplusFace()
{
    if (dc && previous)
        SelectObject(dc, previous);
    if (measure)
        DeleteObject(measure);
    if (dc)
        DeleteDC(dc);
}

bool GdiplusFace::advances(const std::wstring& text, std::vector<int>& extents) const
{
    extents.assign(text.size(), 0);
    if (text.empty())
        return true;
    std::lock_guard<std::mutex> lock(mutex);
    SIZE size{};
    return GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, extents.data(),
                                 &size) != 0;
}

// --- GdiplusFont ---

GdiplusFont::GdiplusFont(std::shared_ptr<GdiplusFace> f, double sz) : face(std::move(f)), size(sz) {}

CCoord GdiplusFont::getStringWidth(CDrawContext*, UTF8StringPtr text, bool)
{
    if (!text || !*text)
        return 0.;
    std::vector<int> extents;
    if (!face->advances(widen(text), extents) || extents.empty())
        return 0.;
    return scaled(extents.back());
}

bool GdiplusFont::layout(const std::wstring& text, const CPoint& origin,
                         std::vector<Gdiplus::PointF>& positions) const
{
    std::vector<int> extents;
    if (!face->advances(text, extents))
        return false;
    positions.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const double x = origin.x + (i == 0 ? 0. : scaled(extents[i - 1]));
        positions[i] = Gdiplus::PointF(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(origin.y));
    }
    return true;
}

Gdiplus::GpFont* GdiplusFont::getFont()
{
    if (!fontTried)
    {
        fontTried = true;
        Gdiplus::GpFont* raw = nullptr;
        if (gdip::GdipCreateFont(face->family.get(), static_cast<Gdiplus::REAL>(size), face->style,
                                 Gdiplus::UnitPixel, &raw) == Gdiplus::Ok)
            font.reset(raw);
    }
    return font.get();
}

// --- back-end entries ---

IPlatformFont* createPlatformFont(UTF8StringPtr name, CCoord size, int32_t style)
{
    if (!(size > 0.))
        return nullptr;
    auto face = lookupFace(name ? name : "", (style & kBoldFace) != 0);
    if (!face)
        return nullptr;
    return new GdiplusFont(std::move(face), size);
}

bool registerPlatformFontFile(UTF8StringPtr path, UTF8StringPtr name)
{
    if (!path || !*path || !name || !*name || !startGdiplus())
        return false;
    FaceRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.files.find(name);
    if (it != r.files.end())
        return it->second.path == path; // once per process; several instances may ask
    const std::wstring file = widen(path);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    Registered reg;
    reg.path = path;
    INT count = 0, found = 0;
    Gdiplus::GpFontCollection* collection = nullptr;
    if (gdip::GdipNewPrivateFontCollection(&collection) != Gdiplus::Ok)
        return false;
    reg.collection.reset(collection);
    if (gdip::GdipPrivateAddFontFile(collection, file.c_str()) != Gdiplus::Ok ||
        gdip::GdipGetFontCollectionFamilyCount(collection, &count) != Gdiplus::Ok || count < 1 ||
        gdip::GdipGetFontCollectionFamilyList(collection, 1, &reg.family, &found) != Gdiplus::Ok || found < 1)
        return false;
    wchar_t family[LF_FACESIZE] = {};
    gdip::GdipGetFamilyName(reg.family, family, LANG_NEUTRAL);
    reg.gdiName = family;
    // GDI measures the text: it must see the same file, privately to this process.
    if (reg.gdiName.empty() || AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr) == 0)
        return false;
    r.files.emplace(name, std::move(reg));
    // Drop faces that were resolved for this name before it was registered.
    for (bool bold : {false, true})
        r.faces.erase(std::make_pair(std::string(name), bold));
    return true;
}

bool isPlatformFontRegistered(UTF8StringPtr name)
{
    if (!name)
        return false;
    FaceRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.files.count(name) != 0;
}

} // namespace VSTGUI
