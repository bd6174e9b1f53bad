// The GDI+ flat API as the Windows back end uses it: mingw-w64's headers, one start-up per
// process. Only files of the back end include this; views never see GDI+ types.
#pragma once

#include <windows.h>

#include <algorithm>
#include <memory>
// mingw-w64's C++ GDI+ headers use unqualified min and max.
namespace Gdiplus
{
using std::max;
using std::min;
} // namespace Gdiplus
#include <gdiplus.h>

namespace VSTGUI
{

namespace gdip = Gdiplus::DllExports;
using Gdiplus::GpStatus;

/** Starts GDI+ once for the process (the first call, on any thread). False when it cannot
 *  start; the back end then draws nothing. GDI+ is never shut down: a library may not do
 *  so while it is being unloaded, and a host may load the plug-in again. */
bool startGdiplus();

/** Deletes a GDI+ object with `Free`, the flat API's function for its kind. */
template <auto Free> struct GdipDeleter
{
    template <typename T> void operator()(T* object) const { Free(object); }
};
/** The owner of every GDI+ object the back end makes: null, or the object, freed with `Free`. */
template <typename T, auto Free> using GdipOwned = std::unique_ptr<T, GdipDeleter<Free>>;

/** A private font collection (its flat API's delete takes the owner's address). */
inline GpStatus deletePrivateFontCollection(Gdiplus::GpFontCollection* collection)
{
    return gdip::GdipDeletePrivateFontCollection(&collection);
}

using GdipGraphics = GdipOwned<Gdiplus::GpGraphics, gdip::GdipDeleteGraphics>;
using GdipImage = GdipOwned<Gdiplus::GpBitmap, gdip::GdipDisposeImage>;
using GdipFontFamily = GdipOwned<Gdiplus::GpFontFamily, gdip::GdipDeleteFontFamily>;
using GdipPath = GdipOwned<Gdiplus::GpPath, gdip::GdipDeletePath>;
using GdipFontCollection = GdipOwned<Gdiplus::GpFontCollection, deletePrivateFontCollection>;

} // namespace VSTGUI
