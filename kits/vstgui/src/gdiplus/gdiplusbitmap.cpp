/*
 * Implements the Windows back end's image and GDI+ start-up. A GdiplusBitmap owns zeroed
 * premultiplied ARGB words and wraps them in a GDI+ bitmap that draws into them; reading a pixel
 * undoes the premultiplication, and saving writes a PNG through a temporary file. Loading decodes
 * a PNG with GDI+ and converts it straight into a fresh GdiplusBitmap's words, so the decoded file
 * image can be freed at once. Creating any image calls startGdiplus first, and that start-up runs
 * only once per process.
 */
#include "gdiplus/gdiplusbitmap.h"

#include "win32/widestring.h"

#include <mutex>
#include <string>

namespace VSTGUI
{

namespace
{

// The encoder GDI+ registers for image/png.
const CLSID kPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
// GDI+'s raw format of a PNG file.
const GUID kPngFormat = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

} // namespace

bool startGdiplus()
{
    // The startup token is dropped, since GDI+ is never shut down.
    static std::once_flag once;
    static bool started = false;
    std::call_once(once,
                   []
                   {
                       Gdiplus::GdiplusStartupInput input;
                       ULONG_PTR token = 0;
                       // If start-up fails, `started` stays false, and call_once never runs the
                       // lambda again, so every later call also returns false.
                       started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
                   });
    return started;
}

GdiplusBitmap::GdiplusBitmap(int32_t w, int32_t h) : width(w), height(h)
{
    // On bad sizes or no GDI+, `bitmap` stays null and isValid() is false, but width and height
    // still hold the requested values. The 0x7FFF bound keeps the stride, w * 4, well within INT.
    if (w <= 0 || h <= 0 || w > 0x7FFF || h > 0x7FFF || !startGdiplus())
        return;
    // Zero words are transparent. The vector is sized before the GDI+ bitmap is made over its
    // memory, and it must not be resized afterwards.
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
    Gdiplus::GpBitmap* raw = nullptr;
    if (gdip::GdipCreateBitmapFromScan0(w, h, w * 4, PixelFormat32bppPARGB,
                                        reinterpret_cast<BYTE*>(pixels.data()), &raw) == Gdiplus::Ok)
        bitmap.reset(raw);
}

bool GdiplusBitmap::getPixel(int32_t x, int32_t y, CColor& colour) const
{
    if (!bitmap || x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // The pixels are row-major, so (x, y) sits at y * width + x.
    const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    // Example: a stored channel of 64 with alpha 128 comes back as (64 * 255 + 64) / 128 = 128.
    const uint32_t a = p >> 24;
    auto channel = [a](uint32_t c) -> uint8_t
    {
        return a == 0 ? 0 : static_cast<uint8_t>((c * 255 + a / 2) / a); // undo premultiplication
    };
    colour = CColor(channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF), channel(p & 0xFF),
                    static_cast<uint8_t>(a));
    return true;
}

bool GdiplusBitmap::writePNG(UTF8StringPtr path) const
{
    if (!bitmap || !path || !*path)
        return false;
    // Write beside the target and move it over, so a failed write leaves the old file intact.
    const std::wstring target = widen(path);
    // The temporary file is the target's name with ".writing" added.
    const std::wstring temp = target + L".writing";
    if (gdip::GdipSaveImageToFile(bitmap.get(), temp.c_str(), &kPngEncoder, nullptr) != Gdiplus::Ok)
    {
        DeleteFileW(temp.c_str());
        return false;
    }
    // REPLACE_EXISTING lets the move overwrite the old file. WRITE_THROUGH makes the call return
    // only once the move has reached the disk.
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

SharedPointer<IPlatformBitmap> IPlatformBitmap::create(int32_t width, int32_t height)
{
    // Sizes above 0x7FFF also end in null, through isValid().
    if (width <= 0 || height <= 0)
        return nullptr;
    auto bitmap = owned(new GdiplusBitmap(width, height));
    if (!bitmap->isValid())
        return nullptr;
    return bitmap;
}

SharedPointer<IPlatformBitmap> IPlatformBitmap::createFromPath(UTF8StringPtr path)
{
    if (!path || !*path || !startGdiplus())
        return nullptr;
    const std::wstring file = widen(path);
    // GDI+ keeps a file open while an image made from it lives: copy the pixels and let go.
    Gdiplus::GpBitmap* raw = nullptr;
    if (gdip::GdipCreateBitmapFromFile(file.c_str(), &raw) != Gdiplus::Ok || !raw)
        return nullptr;
    const GdipImage owner(raw);
    Gdiplus::GpBitmap* source = owner.get();
    GUID format{};
    UINT w = 0, h = 0;
    // Only a PNG file is accepted. Any other format GDI+ can decode gives a null result.
    const bool png =
        gdip::GdipGetImageRawFormat(source, &format) == Gdiplus::Ok && IsEqualGUID(format, kPngFormat);
    gdip::GdipGetImageWidth(source, &w);
    gdip::GdipGetImageHeight(source, &h);
    SharedPointer<IPlatformBitmap> result;
    if (png && w > 0 && h > 0)
    {
        auto bitmap = owned(new GdiplusBitmap(static_cast<int32_t>(w), static_cast<int32_t>(h)));
        Gdiplus::GpRect all(0, 0, static_cast<INT>(w), static_cast<INT>(h));
        Gdiplus::BitmapData data{};
        data.Width = w;
        data.Height = h;
        data.Stride = static_cast<INT>(w * 4);
        data.PixelFormat = PixelFormat32bppPARGB;
        // Scan0 points at the new bitmap's own words. With ImageLockModeUserInputBuf, GDI+ writes
        // the converted pixels there instead of into a buffer of its own.
        data.Scan0 = bitmap->getPixels();
        // Read straight into our memory, converted to premultiplied ARGB.
        if (bitmap->isValid() &&
            gdip::GdipBitmapLockBits(source, &all,
                                     Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                                     PixelFormat32bppPARGB, &data) == Gdiplus::Ok)
        {
            // The pixels are already in place when the lock succeeds. Unlocking only releases the
            // source, which `owner` frees on return.
            gdip::GdipBitmapUnlockBits(source, &data);
            result = bitmap;
        }
    }
    return result;
}

} // namespace VSTGUI
