#pragma once
// A screenshot's pixels as the end-to-end tests of the editors read them: PNG files read with cairo.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wine2e
{

/** A screenshot's pixels, 0xRRGGBB. */
struct Screenshot
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool load(const std::string& path)
    {
        cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
        const bool ok = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS;
        if (ok)
        {
            cairo_surface_flush(png);
            width = cairo_image_surface_get_width(png);
            height = cairo_image_surface_get_height(png);
            const int stride = cairo_image_surface_get_stride(png);
            const unsigned char* data = cairo_image_surface_get_data(png);
            pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels[static_cast<size_t>(y) * width + x] =
                        reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFFu;
        }
        cairo_surface_destroy(png);
        return ok;
    }
    /** The pixel; 0xFF000000 outside the picture. */
    uint32_t at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<size_t>(y) * width + x]
                                                           : 0xFF000000u;
    }
};

} // namespace wine2e
