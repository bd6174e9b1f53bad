// Strict reading of decimal numbers.
#include "DecimalText.h"

#include <charconv>
#include <climits>
#include <limits>

namespace Platform
{
namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool parseDecimalNumber(const std::string& text, double& value)
{
    // The grammar is checked by hand first, because from_chars in general format also takes inf
    // and nan and refuses a leading plus. The conversion itself is left to from_chars.
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    const char* const start = p; // from_chars takes no "+" and reads the sign apart
    // Mantissa, noting the decimal exponent of its first significant digit.
    long digits = 0;
    long integerDigits = 0;
    long firstSignificant = -1; // index among all digits
    bool point = false;
    for (; p < end && (isDigit(*p) || (*p == '.' && !point)); ++p)
    {
        if (*p == '.')
        {
            point = true;
            continue;
        }
        if (firstSignificant < 0 && *p != '0')
            firstSignificant = digits;
        ++digits;
        if (!point)
            ++integerDigits;
    }
    const bool significant = firstSignificant >= 0;
    // This is the power of ten of the first nonzero digit: 0.00123 gives 1 - 1 - 3 = -3, and 12
    // gives 1.
    const long leadExponent = integerDigits - 1 - firstSignificant;
    if (digits == 0)
        return false;
    long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (p == end || !isDigit(*p))
            return false;
        for (; p < end && isDigit(*p); ++p)
            if (exponent < 100000) // far beyond any double; more digits change nothing
                exponent = exponent * 10 + (*p - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    // Anything left over, such as a trailing blank, rejects the whole text.
    if (p != end)
        return false;
    double magnitude = 0.0;
    const auto result = std::from_chars(start, end, magnitude, std::chars_format::general);
    // On a range error from_chars leaves the value untouched, so the digits decide the result:
    // 12e400 has 1 + 400 > 0 and gives infinity, while 1e-400 has 0 - 400 and gives zero.
    if (result.ec == std::errc::result_out_of_range)
        magnitude =
            significant && leadExponent + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (result.ec != std::errc() || result.ptr != end)
        return false;
    // The sign is applied here because from_chars read only from after it.
    value = negative ? -magnitude : magnitude;
    return true;
}

bool parseDecimalInteger(const std::string& text, long& value)
{
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        ++pos;
    // Empty text or a lone sign is not a number.
    if (pos == text.size())
        return false;
    long result = 0;
    for (; pos < text.size(); ++pos)
    {
        if (!isDigit(text[pos]))
            return false;
        const int digit = text[pos] - '0';
        // Once another digit would pass LONG_MAX, the result stays at LONG_MAX instead of
        // overflowing.
        if (result > (LONG_MAX - digit) / 10)
            result = LONG_MAX; // held at the limit; the digits are still checked
        else
            result = result * 10 + digit;
    }
    // A magnitude that reached LONG_MAX gives LONG_MIN when the text is negative.
    value = negative ? (result == LONG_MAX ? LONG_MIN : -result) : result;
    return true;
}

} // namespace Platform
