// The plug-in's identity: two pointers kept for the life of the library.
#include "Platform.h"

#include <atomic>

namespace Platform
{
namespace
{
// Atomic so that instances created on different host threads read a whole pointer.
std::atomic<const char*> sPluginName{nullptr};
std::atomic<const char*> sPluginKey{nullptr};
} // namespace

void init(const char* pluginName, const char* pluginKey)
{
    sPluginName.store(pluginName);
    sPluginKey.store(pluginKey);
}

const char* getPluginName()
{
    return sPluginName.load();
}

const char* getPluginKey()
{
    return sPluginKey.load();
}

} // namespace Platform
