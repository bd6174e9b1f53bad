// Reading and writing one value of a user-defaults domain; shared by the preference store and the
// bundle's float preferences. Creation thread and editor thread, never the audio thread.
#pragma once

#include "MacKit.h"

namespace Platform
{

/** Reads the whole domain, sets key to value and writes the domain back. Saves of this process
    take turns; of two processes the last one decides. A null key is ignored. */
void saveDomainValue(const std::string& domainName, const char* key, MacKit::DefaultsValue value);
/** The value stored under key, or defaultValue when there is none (or the key is null). */
MacKit::DefaultsValue loadDomainValue(const std::string& domainName, const char* key,
                                      MacKit::DefaultsValue defaultValue);

} // namespace Platform
