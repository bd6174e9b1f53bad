// tavo-host editor on Windows: opens the plug-in's editor in a top-level window of its own,
// pumps its messages and idle calls as a Windows host does, replays pointer events through the
// system's input queue (SendInput), saves a screenshot of the editor as PNG (GDI+) and reports
// what the editor told the host. The same options and events files as the X11 form.
#include "Commands.h"
#include "EditorRun.h"
#include "WinText.h" // Frameworks/Platform/Windows, header only

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>
// mingw-w64's C++ GDI+ headers use unqualified min and max.
namespace Gdiplus
{
using std::max;
using std::min;
} // namespace Gdiplus
#include <gdiplus.h>

namespace cli
{

namespace
{

namespace gdip = Gdiplus::DllExports;

const wchar_t kWindowClass[] = L"TavoHostEditorWindow";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        return 0; // the command decides when the window goes
    return DefWindowProcW(window, message, wParam, lParam);
}

/** The host's top-level window whose client area is `width` x `height`, at the screen's
    top-left corner so that all of it is on the screen. Null when it cannot be made. */
HWND createHostWindow(const std::string& title, int width, int height)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = hostWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&wc))
        return nullptr;
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, kWindowStyle, FALSE, 0);
    HWND window =
        CreateWindowExW(0, kWindowClass, WinText::wide(title).c_str(), kWindowStyle, 0, 0, r.right - r.left,
                        r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window)
    {
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }
    return window;
}

/** Gives the window a client area of `width` x `height`. */
void setClientSize(HWND window, int width, int height)
{
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, kWindowStyle, FALSE, 0);
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

/** The CLSID of GDI+'s PNG encoder; false when GDI+ has none. */
bool pngEncoder(CLSID& clsid)
{
    UINT count = 0, bytes = 0;
    if (gdip::GdipGetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
        return false;
    std::vector<unsigned char> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (gdip::GdipGetImageEncoders(count, bytes, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i)
        if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, L"image/png") == 0)
        {
            clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

/** Writes `width` x `height` pixels (top-down rows of 32-bit words, blue in the low byte) as PNG
    through a temporary file beside `path` that replaces it when complete. */
bool writePng(const std::vector<uint32_t>& pixels, int width, int height, const std::string& path)
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return false;
    bool written = false;
    CLSID encoder;
    Gdiplus::GpBitmap* bitmap = nullptr;
    const std::wstring target = WinText::wide(path);
    const std::wstring temporary = target + L".tmp" + std::to_wstring(GetCurrentProcessId());
    if (pngEncoder(encoder) &&
        gdip::GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppRGB,
                                        reinterpret_cast<BYTE*>(const_cast<uint32_t*>(pixels.data())),
                                        &bitmap) == Gdiplus::Ok)
    {
        written = gdip::GdipSaveImageToFile(bitmap, temporary.c_str(), &encoder, nullptr) == Gdiplus::Ok &&
                  MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
        gdip::GdipDisposeImage(bitmap);
        if (!written)
            DeleteFileW(temporary.c_str());
    }
    Gdiplus::GdiplusShutdown(token);
    return written;
}

/** The pixels of the window's client area as the screen shows them (the editor's child window
    included), written as PNG. */
bool writeScreenshot(HWND window, const std::string& path)
{
    RECT client{};
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return false;
    const int width = client.right;
    const int height = client.bottom;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (dib && bits)
    {
        HGDIOBJ old = SelectObject(memory, dib);
        copied = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != 0;
        GdiFlush();
        if (copied)
            std::memcpy(pixels.data(), bits, pixels.size() * sizeof(uint32_t));
        SelectObject(memory, old);
    }
    if (dib)
        DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return copied && writePng(pixels, width, height, path);
}

/** A top-level Win32 window; pointer events go through the system's input queue (SendInput). */
class Win32HostWindow : public HostWindow
{
  public:
    ~Win32HostWindow() override
    {
        if (window)
            DestroyWindow(window);
    }

    bool create(const std::string& title, int width, int height, bool) override
    {
        window = createHostWindow(title, width, height);
        if (!window)
            error("cannot create a window (error " + std::to_string(GetLastError()) + ")");
        return window != nullptr;
    }

    void* parentHandle() const override { return window; }

    void pumpEvents() override
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    void resize(int width, int height) override { setClientSize(window, width, height); }

    void sendPointer(const PointerEvent& e) override
    {
        POINT p{e.x, e.y};
        ClientToScreen(window, &p);
        std::vector<INPUT> inputs{moveTo(p)};
        switch (e.kind)
        {
        case PointerEvent::Press:
            addButton(inputs, p, e.button, true);
            break;
        case PointerEvent::Release:
            addButton(inputs, p, e.button, false);
            break;
        case PointerEvent::Click:
        case PointerEvent::Wheel:
            for (int i = 0; i < e.count; ++i)
            {
                addButton(inputs, p, e.button, true);
                addButton(inputs, p, e.button, false);
            }
            break;
        default:
            break;
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }

    bool saveScreenshot(const std::string& path) override
    {
        // Whatever is still invalid is painted first, the editor's window included.
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        pumpEvents();
        return writeScreenshot(window, path);
    }

  private:
    /** A move of the pointer to `p` (screen pixels), in the primary screen's 0..65535 scale:
        rounded up, so that the system's rounding down lands on the pixel. */
    static INPUT moveTo(POINT p)
    {
        const LONGLONG w = std::max(1, GetSystemMetrics(SM_CXSCREEN));
        const LONGLONG h = std::max(1, GetSystemMetrics(SM_CYSCREEN));
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>((p.x * 65536LL + w - 1) / w);
        input.mi.dy = static_cast<LONG>((p.y * 65536LL + h - 1) / h);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        return input;
    }

    /** X's button numbers: 1 left, 2 middle, 3 right; 4 and 5 turn the wheel up and down on
        pressing, as X sends them. */
    static void addButton(std::vector<INPUT>& inputs, POINT p, int button, bool down)
    {
        INPUT input = moveTo(p);
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
        switch (button)
        {
        case 1:
            input.mi.dwFlags |= down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
            break;
        case 2:
            input.mi.dwFlags |= down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
            break;
        case 3:
            input.mi.dwFlags |= down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
            break;
        default:
            if (!down)
                return;
            input.mi.dwFlags |= MOUSEEVENTF_WHEEL;
            input.mi.mouseData = static_cast<DWORD>(button == 4 ? WHEEL_DELTA : -WHEEL_DELTA);
            break;
        }
        inputs.push_back(input);
    }

    HWND window = nullptr;
};

int run(const std::vector<std::string>& args)
{
    Win32HostWindow window;
    return runEditorCommand(kEditorCommand, args, window);
}

} // namespace

const Command kEditorCommand = {
    "editor", "editor PLUGIN.dll",
    "Open the plug-in's editor in a window, replay pointer events (SendInput), save a screenshot.",
    kEditorOptionsHelp, run};

} // namespace cli
