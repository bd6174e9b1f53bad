// Numbers written as text in the files and stores we read: taken only when the whole text is a
// decimal number, read the same way whatever the user's locale.
#pragma once

#include <string>

namespace Platform
{

/** Whether the whole text is a decimal number: an optional sign, digits with at most one decimal
    point (at least one digit), and an optional exponent (e or E, an optional sign, digits). No
    blanks, no hexadecimal, no inf or nan. When true, value is the number, read in the "C"
    conventions whatever the locale; a magnitude beyond double gives an infinity, one below its
    smallest a zero. */
bool parseDecimalNumber(const std::string& text, double& value);

/** Whether the whole text is a decimal integer: an optional sign and digits only. When true,
    value is the number, held at the limits of long when it lies beyond them. */
bool parseDecimalInteger(const std::string& text, long& value);

} // namespace Platform
