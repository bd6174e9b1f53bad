// The message box, the product folder and the small macOS utilities.
#include "MacUtils.h"
#include "Platform.h"
#include "DefaultsAccess.h"
#include "TavoIdentity.h"

#include <cstdio>
#include <cstring>

#include <sys/syscall.h>
#include <unistd.h>

namespace
{

// The plug-in bundle's own identifier: the domain of saveFloatPreference / loadFloatPreference.
const char kBundleIdentifier[] = TAVO_MAKER_DOMAIN ".audiounit." TAVO_PRODUCT_KEY;

// The kernel thread id from the raw system call, widened to fit the %llx field of the trace lines.
unsigned long long currentThreadId()
{
    return static_cast<unsigned long long>(::syscall(SYS_gettid));
}

// The mark is empty when the calling thread's id equals the process id, and ":*" otherwise.
const char* threadMark()
{
    return ::syscall(SYS_gettid) == ::getpid() ? "" : ":*";
}

} // namespace

// The owner is ignored. Type 1 gives Yes and No buttons, and any other type leaves the buttons as
// Alert sets them. The result is 1 when the first button (index 0) ends the alert and 0 otherwise,
// so Yes gives 1 and No gives 0.
int MessageBox(int /*owner*/, const char* text, const char* caption, int type)
{
    AutoreleasePool pool;
    MacKit::Alert alert;
    alert.messageText = caption != nullptr ? caption : "";
    alert.informativeText = text != nullptr ? text : "";
    if (type == 1)
        alert.buttons = {"Yes", "No"};
    return MacKit::runModalAlert(alert) == 0 ? 1 : 0;
}

// When showNoticeOnBoard takes the message, no alert runs and the answer is fixed: 0 for a Yes/No
// question (type 1) and 1 for any other type.
int Platform::messageBox(const char* text, const char* caption, int type)
{
    // Inside a host, standard error is seen by nobody: an open editor shows the message itself.
    if (showNoticeOnBoard(caption, text))
        return type == 1 ? 0 : 1;
    return MessageBox(0, text, caption, type);
}

// Copies the bundle's resource folder and a trailing '/' into out. A 20-character folder needs an
// outSize of at least 22. On any later failure, out already holds an empty string.
bool getProductDir(const char* /*unused*/, char* out, std::size_t outSize)
{
    AutoreleasePool pool;
    if (out == nullptr || outSize == 0)
        return false;
    out[0] = '\0';
    const std::string folder = MacKit::bundleResourcePath();
    if (folder.empty() || folder.size() + 2 > outSize) // the "/" and the terminating zero
        return false;
    std::memcpy(out, folder.data(), folder.size());
    out[folder.size()] = '/';
    out[folder.size() + 1] = '\0';
    return true;
}

// Only the name pointer is kept, not the text. The destructor prints it again, so the text must
// live as long as the logger.
ScopedLogger::ScopedLogger(void* object, const char* name)
    : m_object(object), m_name(name != nullptr ? name : "")
{
    std::fprintf(stderr, ">>> <%p:%llx%s> %s\n", m_object, currentThreadId(), threadMark(), m_name);
}

ScopedLogger::ScopedLogger(void* object, const char* name, int value)
    : m_object(object), m_name(name != nullptr ? name : "")
{
    std::fprintf(stderr, ">>> <%p:%llx%s> %s(%d)\n", m_object, currentThreadId(), threadMark(), m_name,
                 value);
}

ScopedLogger::ScopedLogger(void* object, const char* name, int value1, int value2)
    : m_object(object), m_name(name != nullptr ? name : "")
{
    std::fprintf(stderr, ">>> <%p:%llx%s> %s(%d, %d)\n", m_object, currentThreadId(), threadMark(), m_name,
                 value1, value2);
}

ScopedLogger::~ScopedLogger()
{
    std::fprintf(stderr, "<<< <%p:%llx%s> %s\n", m_object, currentThreadId(), threadMark(), m_name);
}

// The value goes through saveDomainValue's read-change-write of the whole domain, under the same
// lock as the preference stores.
void saveFloatPreference(const char* key, float value)
{
    Platform::saveDomainValue(kBundleIdentifier, key, MacKit::DefaultsValue::fromFloat(value));
}

// A null key or an absent key gives defaultValue. The value found is converted by asFloat and then
// narrowed to float.
float loadFloatPreference(const char* key, float defaultValue)
{
    return static_cast<float>(
        Platform::loadDomainValue(kBundleIdentifier, key, MacKit::DefaultsValue::fromFloat(defaultValue))
            .asFloat());
}
