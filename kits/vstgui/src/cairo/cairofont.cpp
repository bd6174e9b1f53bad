/*
 * Resolves font names to shared cairo font faces and wraps them in CairoFont objects whose metrics
 * are measured once. createPlatformFont asks lookupFace, which works under the registry mutex:
 * first a face cached for (name, bold), then a file given to registerPlatformFontFile, then a
 * fontconfig match, with an empty name or "Arial" sent to the substitute family. Every face
 * lookupFace returns carries a new reference that the caller must release; CairoFont takes its
 * own. Registering a name drops faces already cached for it, so later lookups load the file.
 */
#include "cairo/cairofont.h"

#include "platform/iplatformdrawdevice.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <strings.h>
#include <utility>

namespace VSTGUI
{
namespace
{

// The free face that stands in for "Arial" (metric compatible).
constexpr const char* kArialSubstitute = "Liberation Sans";

// Only the anti-aliasing mode varies between calls. The caller owns the returned options and must
// destroy them, as the constructor and select do right after use.
cairo_font_options_t* fixedOptions(bool antialias)
{
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_subpixel_order(o, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    return o;
}

// bold records whether the file's face already weighs demibold or more, so lookupFace emboldens
// synthetically only when bold is asked for and the file is not already bold.
struct Registered
{
    std::string path;
    bool bold; // the file's own face is bold
};

// Library-wide. Released when the library is unloaded (a host may load and unload the
// plug-in many times); every font holds its own reference to its face.
struct FaceRegistry
{
    // Guards both maps; lookupFace and the three back-end entries lock it before touching either.
    std::mutex mutex;
    std::map<std::string, Registered> files;                          // by family name
    // Each entry holds one face reference, released by the destructor or when
    // registerPlatformFontFile replaces the name.
    std::map<std::pair<std::string, bool>, cairo_font_face_t*> faces; // (name, bold)

    ~FaceRegistry()
    {
        for (auto& entry : faces)
            cairo_font_face_destroy(entry.second);
    }
};

// A function-local static: built on first use and destroyed when the library's statics are torn
// down.
FaceRegistry& registry()
{
    static FaceRegistry r;
    return r;
}

// A pattern naming one font file with the fixed rendering settings.
cairo_font_face_t* faceForFile(const FcChar8* file, int index, bool embolden)
{
    // FC_EMBOLDEN asks cairo-ft for synthetic bolding. A face whose status is an error is
    // released, and null is returned instead.
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FILE, file);
    FcPatternAddInteger(p, FC_INDEX, index);
    FcPatternAddBool(p, FC_HINTING, FcFalse);
    FcPatternAddBool(p, FC_AUTOHINT, FcFalse);
    FcPatternAddBool(p, FC_ANTIALIAS, FcTrue);
    FcPatternAddBool(p, FC_EMBOLDEN, embolden ? FcTrue : FcFalse);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(p);
    FcPatternDestroy(p);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS)
    {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return face;
}

cairo_font_face_t* faceForFamily(const std::string& family, bool bold)
{
    // Applying the config and default substitutions before matching lets fontconfig aliases take
    // effect, so the best match may come from a different family than the one named.
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, p, &result);
    FcPatternDestroy(p);
    if (!match)
        return nullptr;
    cairo_font_face_t* face = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        // Synthetic bolding only when the matched file is lighter than demibold: bold requested
        // and a regular file (weight 80) is emboldened, a bold file (200) is not.
        face = faceForFile(file, index, bold && weight < FC_WEIGHT_DEMIBOLD);
    }
    FcPatternDestroy(match);
    return face;
}

// A new reference to the face for (name, bold), or null.
cairo_font_face_t* lookupFace(const std::string& name, bool bold)
{
    // The lock is held across the fontconfig work so two threads cannot both create and insert a
    // face for the same key.
    FaceRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto key = std::make_pair(name, bold);
    auto it = r.faces.find(key);
    if (it == r.faces.end())
    {
        cairo_font_face_t* face = nullptr;
        auto reg = r.files.find(name);
        if (reg != r.files.end())
            face = faceForFile(reinterpret_cast<const FcChar8*>(reg->second.path.c_str()), 0,
                               bold && !reg->second.bold);
        else if (name.empty() || strcasecmp(name.c_str(), "Arial") == 0)
            face = faceForFamily(kArialSubstitute, bold);
        else
            face = faceForFamily(name, bold);
        // Failures are not cached, so the next request for this key tries again.
        if (!face)
            return nullptr;
        it = r.faces.emplace(key, face).first;
    }
    // The added reference belongs to the caller; the registry keeps its own.
    return cairo_font_face_reference(it->second);
}

} // namespace

// --- CairoFont ---

CairoFont::CairoFont(cairo_font_face_t* f, double sz) : face(cairo_font_face_reference(f)), size(sz)
{
    // An identity CTM keeps the metrics in user units at `size` pixels, independent of any device
    // scale.
    cairo_matrix_t fontMatrix, ctm;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = fixedOptions(true);
    scaled = cairo_scaled_font_create(face, &fontMatrix, &ctm, options);
    cairo_font_options_destroy(options);
    // On failure the metrics stay zero and isValid reports false.
    if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(scaled, &fe);
    ascent = fe.ascent;
    descent = fe.descent;
    // Leading is whatever line height cairo reports beyond ascent plus descent.
    leading = fe.height - fe.ascent - fe.descent;
    cairo_text_extents_t te;
    cairo_scaled_font_text_extents(scaled, "H", &te);
    // y_bearing is negative above the baseline, so it is negated: a top of "H" at −8.6 gives
    // capHeight 8.6.
    capHeight = -te.y_bearing;
}

CairoFont::~CairoFont()
{
    if (scaled)
        cairo_scaled_font_destroy(scaled);
    cairo_font_face_destroy(face);
}

bool CairoFont::isValid(const CairoFont* f)
{
    return f && f->scaled && cairo_scaled_font_status(f->scaled) == CAIRO_STATUS_SUCCESS;
}

CCoord CairoFont::getStringWidth(CDrawContext*, UTF8StringPtr text, bool)
{
    // The context and anti-alias flag are ignored, so the width is the same for every context.
    if (!text || !*text || !isValid(this))
        return 0.;
    // cairo's text functions require valid UTF-8, so the measured string is the sanitised one.
    const std::string clean = sanitizeUTF8(text);
    cairo_text_extents_t te;
    cairo_scaled_font_text_extents(scaled, clean.c_str(), &te);
    // The advance rather than the ink width, so trailing spaces count: "a " measures wider than
    // "a".
    return te.x_advance;
}

void CairoFont::select(cairo_t* cr, bool antialias) const
{
    // The size is set in user units, so the context's transform scales text like any other
    // drawing.
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = fixedOptions(antialias);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// --- back-end entries ---

IPlatformFont* createPlatformFont(UTF8StringPtr name, CCoord size, int32_t style)
{
    // The negated comparison also rejects NaN, along with zero and negative sizes.
    if (!(size > 0.))
        return nullptr;
    // A null name becomes empty, which lookupFace maps to the substitute family.
    cairo_font_face_t* face = lookupFace(name ? name : "", (style & kBoldFace) != 0);
    if (!face)
        return nullptr;
    auto* font = new CairoFont(face, size);
    // Releases lookupFace's reference; the font keeps the one its constructor took.
    cairo_font_face_destroy(face);
    if (!CairoFont::isValid(font))
    {
        // An invalid font is released and not returned.
        font->forget();
        return nullptr;
    }
    return font;
}

bool registerPlatformFontFile(UTF8StringPtr path, UTF8StringPtr name)
{
    // Null or empty path or name is refused.
    if (!path || !*path || !name || !*name)
        return false;
    FaceRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.files.find(name);
    // A second registration of a name with a different path returns false and keeps the first
    // file.
    if (it != r.files.end())
        return it->second.path == path; // once per process; several instances may ask
    int count = 0;
    // Reads the first face of the file only to learn its weight; the file is later opened by path
    // in faceForFile. Null means the file could not be read as a font.
    FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path), 0, nullptr, &count);
    if (!p)
        return false;
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    FcPatternDestroy(p);
    // A file with weight 200 (bold) is stored with bold true; a regular one (80) with false.
    r.files.emplace(name, Registered{path, weight >= FC_WEIGHT_DEMIBOLD});
    // Drop faces that were resolved for this name before it was registered.
    for (bool bold : {false, true})
    {
        auto f = r.faces.find(std::make_pair(std::string(name), bold));
        if (f != r.faces.end())
        {
            cairo_font_face_destroy(f->second);
            r.faces.erase(f);
        }
    }
    return true;
}

bool isPlatformFontRegistered(UTF8StringPtr name)
{
    // A null name is never registered; otherwise the answer is whether the name is in the file
    // map.
    if (!name)
        return false;
    FaceRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.files.count(name) != 0;
}

} // namespace VSTGUI

// fontconfig keeps parts of its parsed configuration until the process ends (allocated
// inside FcInitLoadConfigAndFonts); LeakSanitizer would report them in every program that
// draws text. Weak, so a program with its own suppressions keeps them.
extern "C" __attribute__((weak, visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
