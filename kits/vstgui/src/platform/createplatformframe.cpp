#include "headless/headlessframe.h"
#include "platform/iplatformframe.h"
#include "x11/x11frame.h"

#include <cstdint>

namespace VSTGUI
{

std::unique_ptr<IPlatformFrame> createPlatformFrame(CFrame* frame, const CRect& size, void* parent,
                                                    PlatformType)
{
    if (!parent)
        return std::make_unique<HeadlessFrame>(frame, size);
    // On Linux the parent is always an X11 window id, whatever type the host names.
    return X11Frame::create(frame, size, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)));
}

} // namespace VSTGUI
