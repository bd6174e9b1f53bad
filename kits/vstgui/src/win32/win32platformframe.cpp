#include "headless/headlessframe.h"
#include "platform/iplatformframe.h"
#include "win32/win32frame.h"

namespace VSTGUI
{

std::unique_ptr<IPlatformFrame> createPlatformFrame(CFrame* frame, const CRect& size, void* parent,
                                                    PlatformType)
{
    if (!parent)
        return std::make_unique<HeadlessFrame>(frame, size);
    // On Windows the parent is always a window handle, whatever type the host names.
    return Win32Frame::create(frame, size, static_cast<HWND>(parent));
}

} // namespace VSTGUI
