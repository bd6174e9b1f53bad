// Text handed to a drawing library as valid UTF-8. UI thread (pure function).
#pragma once

#include "vstgui/cbaseobject.h"

#include <string>

namespace VSTGUI
{

/** `text` as valid UTF-8: each invalid byte becomes U+FFFD (cairo and the Windows text
 *  functions would refuse or drop bad sequences). */
std::string sanitizeUTF8(UTF8StringPtr text);

} // namespace VSTGUI
