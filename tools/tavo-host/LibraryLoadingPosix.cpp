// Loading a plug-in's library on POSIX systems, with dlopen.
#include "LibraryLoading.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace vsthost
{

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void* loadLibrary(const std::string& path, std::string& why)
{
    // RTLD_LOCAL keeps the plug-in's symbols out of the next plug-in's way.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* text = ::dlerror();
        why = text ? text : "unknown reason";
    }
    return handle;
}

void* findSymbol(void* handle, const char* name)
{
    ::dlerror();
    return ::dlsym(handle, name);
}

void unloadLibrary(void* handle)
{
    ::dlclose(handle);
}

} // namespace vsthost
