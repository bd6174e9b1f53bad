#include "headless/headlessframe.h"
#include "platform/iplatformframe.h"

namespace VSTGUI
{

std::unique_ptr<IPlatformFrame> createPlatformFrame(CFrame* frame, const CRect& size, void* parent,
                                                    PlatformType)
{
    if (!parent)
        return std::make_unique<HeadlessFrame>(frame, size);
    // Window back ends are chosen here; none is built into the kit yet.
    return nullptr;
}

} // namespace VSTGUI
