#include "gdiplus/gdiplusfont.h"

#include "platform/iplatformdrawdevice.h"
#include "win32/widestring.h"

#include <cstddef>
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
    bool bold{false};                       // the file's face is a bold one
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

double fromFixed(const FIXED& f)
{
    return f.value + f.fract / 65536.;
}

/** The unhinted outline of the glyph of `unit` in the font selected into `dc` (one pixel per
 *  font unit), y turned downwards; quadratic splines become cubic Bezier curves. */
std::unique_ptr<GdiplusFace::Outline> readOutline(HDC dc, wchar_t unit)
{
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const UINT format = GGO_NATIVE | GGO_UNHINTED;
    GLYPHMETRICS gm{};
    const DWORD size = GetGlyphOutlineW(dc, unit, format, &gm, 0, nullptr, &identity);
    if (size == GDI_ERROR)
        return nullptr;
    auto outline = std::make_unique<GdiplusFace::Outline>();
    if (size == 0)
        return outline; // no ink: a space
    std::vector<DWORD> buffer((size + sizeof(DWORD) - 1) / sizeof(DWORD));
    if (GetGlyphOutlineW(dc, unit, format, &gm, size, buffer.data(), &identity) == GDI_ERROR)
        return nullptr;
    auto& points = outline->points;
    auto& types = outline->types;
    const auto at = [](const POINTFX& p)
    {
        return Gdiplus::PointF(static_cast<Gdiplus::REAL>(fromFixed(p.x)),
                               static_cast<Gdiplus::REAL>(-fromFixed(p.y)));
    };
    const auto add = [&](const Gdiplus::PointF& p, BYTE type)
    {
        points.push_back(p);
        types.push_back(type);
    };
    const auto* bytes = reinterpret_cast<const char*>(buffer.data());
    const char* const end = bytes + size;
    while (bytes + sizeof(TTPOLYGONHEADER) <= end)
    {
        const auto* header = reinterpret_cast<const TTPOLYGONHEADER*>(bytes);
        const char* const figureEnd = bytes + header->cb;
        if (header->cb < sizeof(TTPOLYGONHEADER) || figureEnd > end)
            break;
        Gdiplus::PointF current = at(header->pfxStart);
        add(current, Gdiplus::PathPointTypeStart);
        constexpr size_t kCurveHead = offsetof(TTPOLYCURVE, apfx);
        for (const char* c = bytes + sizeof(TTPOLYGONHEADER); c + kCurveHead <= figureEnd;)
        {
            const auto* curve = reinterpret_cast<const TTPOLYCURVE*>(c);
            const size_t n = curve->cpfx;
            const char* const next = c + kCurveHead + n * sizeof(POINTFX);
            if (next > figureEnd)
                break;
            const POINTFX* fx = curve->apfx;
            if (curve->wType == TT_PRIM_LINE)
            {
                for (size_t i = 0; i < n; ++i)
                    add(current = at(fx[i]), Gdiplus::PathPointTypeLine);
            }
            else if (curve->wType == TT_PRIM_QSPLINE)
            {
                // Between two control points lies an implied point on the curve, halfway.
                for (size_t i = 0; i + 1 < n; ++i)
                {
                    const Gdiplus::PointF control = at(fx[i]), following = at(fx[i + 1]);
                    const Gdiplus::PointF to = i + 2 == n ? following
                                                          : Gdiplus::PointF((control.X + following.X) / 2,
                                                                            (control.Y + following.Y) / 2);
                    const auto twoThirds = [&control](const Gdiplus::PointF& from)
                    {
                        return Gdiplus::PointF(from.X + 2.f / 3.f * (control.X - from.X),
                                               from.Y + 2.f / 3.f * (control.Y - from.Y));
                    };
                    add(twoThirds(current), Gdiplus::PathPointTypeBezier);
                    add(twoThirds(to), Gdiplus::PathPointTypeBezier);
                    add(current = to, Gdiplus::PathPointTypeBezier);
                }
            }
            else if (curve->wType == TT_PRIM_CSPLINE)
            {
                for (size_t i = 0; i + 2 < n; i += 3)
                {
                    add(at(fx[i]), Gdiplus::PathPointTypeBezier);
                    add(at(fx[i + 1]), Gdiplus::PathPointTypeBezier);
                    add(current = at(fx[i + 2]), Gdiplus::PathPointTypeBezier);
                }
            }
            c = next;
        }
        types.back() |= Gdiplus::PathPointTypeCloseSubpath;
        bytes = figureEnd;
    }
    return outline;
}

/** The weight class of the font file GDI uses for the font selected into `dc` (400 regular,
 *  700 bold); 0 when it cannot tell. */
int fileWeight(HDC dc)
{
    constexpr DWORD kOs2Table = 0x322F534F; // "OS/2", as GDI names tables
    unsigned char weight[2] = {};
    if (GetFontData(dc, kOs2Table, 4, weight, sizeof weight) != sizeof weight)
        return 0;
    return (weight[0] << 8) | weight[1];
}

/** Whether the file GDI takes for `gdiName` in `bold` is a bold one (true when it cannot tell). */
bool isBoldFile(const std::wstring& gdiName, bool bold)
{
    bool answer = true;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = createGdiFont(gdiName, bold, 12);
    if (dc && font)
    {
        const HGDIOBJ old = SelectObject(dc, font);
        const int weight = fileWeight(dc);
        answer = weight == 0 || weight >= FW_SEMIBOLD;
        SelectObject(dc, old);
    }
    if (font)
        DeleteObject(font);
    if (dc)
        DeleteDC(dc);
    return answer;
}

/** Whether GDI has a bold face of its own for `gdiName`. */
bool hasBoldFace(const std::wstring& gdiName)
{
    return isBoldFile(gdiName, true);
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
    // Where the family has no bold face of its own, GDI would embolden the regular one and widen
    // its advances (and under wine may take another file's bold for a registered family): such
    // a face measures the regular one and draws its outlines twice, as the cairo back end does.
    face->synthetic = bold && (file ? !file->bold : !hasBoldFace(gdiName));
    if (!measureFace(*face, gdiName, bold && !face->synthetic))
        return nullptr;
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

const GdiplusFace::Outline* GdiplusFace::outline(wchar_t unit) const
{
    std::lock_guard<std::mutex> lock(mutex);
    auto it = outlines.find(unit);
    if (it == outlines.end())
    {
        it = outlines.emplace(unit, readOutline(dc, unit)).first;
    }
    return it->second.get();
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

GdipPath GdiplusFont::outlines(const std::wstring& text, const CPoint& origin) const
{
    std::vector<int> extents;
    if (!face->advances(text, extents))
        return nullptr;
    const double perUnit = size / face->units;
    const double strike = getEmboldening();
    std::vector<Gdiplus::PointF> points;
    std::vector<BYTE> types;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const GdiplusFace::Outline* glyph = face->outline(text[i]);
        if (!glyph)
            continue;
        const double x = origin.x + (i == 0 ? 0. : scaled(extents[i - 1]));
        for (const double offset : {0., strike})
        {
            for (const Gdiplus::PointF& p : glyph->points)
                points.emplace_back(static_cast<Gdiplus::REAL>(x + offset + p.X * perUnit),
                                    static_cast<Gdiplus::REAL>(origin.y + p.Y * perUnit));
            types.insert(types.end(), glyph->types.begin(), glyph->types.end());
            if (strike <= 0.)
                break;
        }
    }
    Gdiplus::GpPath* path = nullptr;
    if (points.empty())
        gdip::GdipCreatePath(Gdiplus::FillModeWinding, &path);
    else
        gdip::GdipCreatePath2(points.data(), types.data(), static_cast<INT>(points.size()),
                              Gdiplus::FillModeWinding, &path);
    return GdipPath(path);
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
    reg.bold = isBoldFile(reg.gdiName, false);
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
