/*
 * Wraps a cairo ARGB32 image surface as the platform bitmap. It makes blank images, loads PNG
 * files and converts other pixel formats to ARGB32, reads single pixels with premultiplication
 * undone, and writes PNG files through a temporary file. Each CairoBitmap holds one surface
 * reference and releases it in its destructor.
 */
#include "cairo/cairobitmap.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace VSTGUI
{

CairoBitmap::CairoBitmap(cairo_surface_t* s) : surface(s) {}

CairoBitmap::~CairoBitmap()
{
    cairo_surface_destroy(surface);
}

int32_t CairoBitmap::getWidth() const
{
    return cairo_image_surface_get_width(surface);
}

int32_t CairoBitmap::getHeight() const
{
    return cairo_image_surface_get_height(surface);
}

bool CairoBitmap::getPixel(int32_t x, int32_t y, CColor& colour) const
{
    if (x < 0 || y < 0 || x >= getWidth() || y >= getHeight())
        return false;
    // Flushing puts pending drawing into memory before the raw data is read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Each pixel is one native 32-bit word, with alpha in the top byte and then red, green and
    // blue. A row starts at y * stride, and stride may be larger than width * 4.
    const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    const uint32_t a = p >> 24;
    auto channel = [a](uint32_t c) -> uint8_t
    {
        // For example, a = 128 and stored red 64 give (64 * 255 + 64) / 128 = 128. A fully
        // transparent pixel reads as black with alpha 0.
        return a == 0 ? 0 : static_cast<uint8_t>((c * 255 + a / 2) / a); // undo premultiplication
    };
    colour = CColor(channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF), channel(p & 0xFF),
                    static_cast<uint8_t>(a));
    return true;
}

bool CairoBitmap::writePNG(UTF8StringPtr path) const
{
    if (!path || !*path)
        return false;
    // Write beside the target and rename, so a failed write leaves the old file intact.
    std::string temp = std::string(path) + ".XXXXXX";
    // mkstemp replaces the X's with a unique suffix and creates the file. It is closed at once
    // because cairo reopens it by name.
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    close(fd);
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, temp.c_str()) != CAIRO_STATUS_SUCCESS ||
        std::rename(temp.c_str(), path) != 0)
    {
        // This runs on both failures, so a failed write or rename leaves no temporary file behind.
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

SharedPointer<IPlatformBitmap> IPlatformBitmap::create(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // On failure cairo returns an error surface, not null, and that surface still needs
    // destroying.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return owned<IPlatformBitmap>(new CairoBitmap(s));
}

SharedPointer<IPlatformBitmap> IPlatformBitmap::createFromPath(UTF8StringPtr path)
{
    if (!path || !*path)
        return nullptr;
    cairo_surface_t* png = cairo_image_surface_create_from_png(path);
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(png);
        return nullptr;
    }
    if (cairo_image_surface_get_format(png) == CAIRO_FORMAT_ARGB32)
        return owned<IPlatformBitmap>(new CairoBitmap(png));
    // Opaque or grey images: convert so that every bitmap has one pixel format.
    auto bitmap = create(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
    if (bitmap)
    {
        // The new surface starts fully transparent, so painting with OVER copies the loaded pixels
        // into ARGB32.
        cairo_t* cr = cairo_create(static_cast<CairoBitmap*>(bitmap.get())->getSurface());
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    // When create fails, the loaded surface is still freed and null is returned.
    cairo_surface_destroy(png);
    return bitmap;
}

} // namespace VSTGUI
