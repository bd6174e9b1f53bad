// Small macOS utilities beside the Platform interface. MessageBox and getProductDir are declared
// in Platform.h.
#pragma once

#include "MacKit.h"

/** Scope object that gives host threads without a pool of their own an autorelease pool. */
class AutoreleasePool
{
  public:
    AutoreleasePool() {}
    ~AutoreleasePool() {}
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

  private:
    MacKit::AutoreleasePool m_pool;
};

/** Trace object: ">>> <object:thread> name" on standard error when made, "<<< ..." when it ends.
    The thread mark is empty on the main thread and ":*" on any other. */
class ScopedLogger
{
  public:
    ScopedLogger(void* object, const char* name);
    ScopedLogger(void* object, const char* name, int value);
    ScopedLogger(void* object, const char* name, int value1, int value2);
    ~ScopedLogger();
    ScopedLogger(const ScopedLogger&) = delete;
    ScopedLogger& operator=(const ScopedLogger&) = delete;

  private:
    void* m_object;
    const char* m_name;
};

/** A float kept in the plug-in bundle's own user-defaults domain (not the editor preferences). */
void saveFloatPreference(const char* key, float value);
/** The float stored under key in the bundle's domain, or defaultValue. */
float loadFloatPreference(const char* key, float defaultValue);
