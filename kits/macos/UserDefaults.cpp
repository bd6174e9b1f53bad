// Persistent user-defaults domains: one small text file per domain.
//
// File format (UTF-8, "\n" line ends, numbers in the classic "C" form whatever the locale):
//   MacKitDefaults 1
//   <kind> TAB <key> TAB <value>
// kind is i (integer, decimal), f (floating, shortest text that reads back to the same double,
// "inf" and "nan" included) or s (text). Keys and texts escape backslash, tab, line feed, carriage
// return and other control bytes (\\ \t \n \r \xHH); all other bytes are kept as they are.
#include "MacKit.h"
#include "Internal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MacKit
{
namespace
{

// The first line of every file; parseDomain rejects a file whose first line differs from it in any
// byte.
const char kHeader[] = "MacKitDefaults 1";
// 1 << 20 is 1048576 bytes; readSmallFile checks it against the size fstat reports and again while
// reading, so a file that grows after the check is still refused with EFBIG.
constexpr std::size_t kMaxFileSize = 1 << 20; // preferences are a few short lines

// Domain names come from the program, but keep them to one harmless file name all the same.
std::string fileNameFor(const std::string& domainName)
{
    std::string name;
    for (char ch : domainName)
    {
        // Every byte outside letters, digits, '.', '-' and '_' becomes '_', so no '/' can reach
        // the path; for example "my app/x" gives "my_app_x.defaults".
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '.' || ch == '-' || ch == '_';
        name += plain ? ch : '_';
    }
    // A leading '_' keeps the name from being empty, hidden, "." or ".."; ".." becomes
    // "_...defaults" and an empty name becomes "_.defaults".
    if (name.empty() || name[0] == '.')
        name.insert(0, "_");
    return name + ".defaults";
}

// Appends the escaped form that unescape reverses; bytes 0x80 and above pass unchanged, so UTF-8
// text stays as it is.
void escapeInto(std::string& out, const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    for (char ch : text)
    {
        const unsigned char byte = static_cast<unsigned char>(ch);
        switch (ch)
        {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // Remaining control bytes and DEL become \xHH with uppercase digits; byte 0x1B becomes
            // the four characters \x1B.
            if (byte < 0x20 || byte == 0x7F)
            {
                out += "\\x";
                out += hex[byte >> 4];
                out += hex[byte & 15];
            }
            else
                out += ch;
        }
    }
}

// The value of one hex digit in either case, or -1; escapeInto only writes uppercase, but both
// cases are read.
int hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

bool unescape(const char* begin, const char* end, std::string& out)
{
    out.clear();
    for (const char* p = begin; p < end; ++p)
    {
        if (*p != '\\')
        {
            out += *p;
            continue;
        }
        if (++p == end)
            return false;
        switch (*p)
        {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'x':
        {
            // p is on the 'x', so p[1] and p[2] must lie before end; a "\x4" at the end of the
            // field fails here.
            if (end - p < 3)
                return false;
            const int high = hexDigit(p[1]), low = hexDigit(p[2]);
            if (high < 0 || low < 0)
                return false;
            out += static_cast<char>(high * 16 + low);
            // Skips the two digits; the loop's ++p then steps past the second one.
            p += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// One entry line without its line end; false when it is not of the format.
bool parseLine(const char* begin, const char* end, DefaultsDomain& domain)
{
    // The kind field must be exactly one byte, so "i\t" passes and "int\t" fails.
    const char* tab1 = std::find(begin, end, '\t');
    if (tab1 == end || tab1 - begin != 1)
        return false;
    const char* tab2 = std::find(tab1 + 1, end, '\t');
    // Exactly two tabs: keys and values escape their tabs, so a third raw tab means the line is
    // not of the format.
    if (tab2 == end || std::find(tab2 + 1, end, '\t') != end)
        return false;
    std::string key;
    if (!unescape(tab1 + 1, tab2, key))
        return false;
    const char* value = tab2 + 1;
    DefaultsValue entry;
    switch (*begin)
    {
    case 'i':
    {
        long long number = 0;
        // from_chars accepts no leading '+' or blanks and must consume the whole value; a number
        // beyond long long gives result_out_of_range and rejects the line.
        const auto result = std::from_chars(value, end, number);
        if (result.ec != std::errc() || result.ptr != end)
            return false;
        entry = DefaultsValue::fromInt(number);
        break;
    }
    case 'f':
    {
        double number = 0.0;
        // The same whole-field rule applies to doubles; from_chars also reads the "inf" and "nan"
        // that formatDomain writes.
        const auto result = std::from_chars(value, end, number);
        if (result.ec != std::errc() || result.ptr != end)
            return false;
        entry = DefaultsValue::fromFloat(number);
        break;
    }
    case 's':
    {
        std::string text;
        if (!unescape(value, end, text))
            return false;
        entry = DefaultsValue::fromText(std::move(text));
        break;
    }
    default:
        return false;
    }
    // Only a fully checked line is stored; a repeated key keeps the value from its last line.
    domain[std::move(key)] = std::move(entry);
    return true;
}

// Fills domain from a whole file; true only when the header and every following line parse.
bool parseDomain(const std::string& content, DefaultsDomain& domain)
{
    const char* p = content.data();
    const char* end = p + content.size();
    const char* lineEnd = std::find(p, end, '\n');
    if (std::string(p, lineEnd) != kHeader)
        return false;
    for (p = lineEnd; p < end; p = lineEnd)
    {
        ++p; // past the "\n"
        // A final "\n" ends the loop here instead of yielding an empty line, so "MacKitDefaults
        // 1\n" alone gives an empty domain and true.
        if (p == end)
            break;
        lineEnd = std::find(p, end, '\n');
        // An empty line or any bad line fails the whole file; persistentDomain then discards the
        // entries already added.
        if (!parseLine(p, lineEnd, domain))
            return false;
    }
    return true;
}

// Produces the text that parseDomain reads back; entries come out in DefaultsDomain's iteration
// order.
std::string formatDomain(const DefaultsDomain& domain)
{
    std::string out = kHeader;
    out += '\n';
    for (const auto& [key, value] : domain)
    {
        char number[64];
        char* numberEnd = number;
        // Text is the default kind; the number buffer is filled only for Int and Float and is not
        // used otherwise.
        const char* kind = "s\t";
        if (value.kind == DefaultsValue::Kind::Int)
        {
            kind = "i\t";
            numberEnd = std::to_chars(number, number + sizeof number, value.intValue).ptr;
        }
        else if (value.kind == DefaultsValue::Kind::Float)
        {
            kind = "f\t";
            // to_chars without a format writes the shortest text that reads back to the same
            // double, so 0.1 is written as "0.1".
            numberEnd = std::to_chars(number, number + sizeof number, value.floatValue).ptr;
        }
        out += kind;
        escapeInto(out, key);
        out += '\t';
        if (value.kind == DefaultsValue::Kind::String)
            escapeInto(out, value.text);
        else
            out.append(number, numberEnd);
        out += '\n';
    }
    return out;
}

std::string errorText(int error)
{
    return std::generic_category().message(error);
}

// Reads the whole file; false with errno-style code when it cannot be read or is too large.
bool readSmallFile(const std::string& path, std::string& content, int& error)
{
    // O_CLOEXEC closes the descriptor in any program this process later execs.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        error = errno;
        return false;
    }
    struct stat info;
    // Directories, devices and files over the limit are refused with EINVAL before any read, and
    // content is left untouched.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > kMaxFileSize)
    {
        error = EINVAL;
        ::close(fd);
        return false;
    }
    content.clear();
    char buffer[4096];
    for (;;)
    {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            error = errno;
            ::close(fd);
            return false;
        }
        if (count == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(count));
        if (content.size() > kMaxFileSize)
        {
            error = EFBIG;
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool writeAll(int fd, const std::string& content)
{
    std::size_t done = 0;
    // Loops because write may accept only part of the buffer.
    while (done < content.size())
    {
        const ssize_t count = ::write(fd, content.data() + done, content.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        // A write that returns zero counts as a failure, so the loop cannot spin forever.
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

DefaultsValue DefaultsValue::fromInt(long long value)
{
    DefaultsValue result;
    result.kind = Kind::Int;
    result.intValue = value;
    return result;
}

DefaultsValue DefaultsValue::fromFloat(double value)
{
    DefaultsValue result;
    result.kind = Kind::Float;
    result.floatValue = value;
    return result;
}

DefaultsValue DefaultsValue::fromText(std::string value)
{
    DefaultsValue result;
    result.kind = Kind::String;
    result.text = std::move(value);
    return result;
}

long long DefaultsValue::asInt() const
{
    // Converts any kind to an integer; floats are truncated and clamped, and text goes through
    // asFloat first.
    switch (kind)
    {
    case Kind::Int:
        return intValue;
    case Kind::Float:
    {
        // NaN has no integer value and gives 0.
        if (std::isnan(floatValue))
            return 0;
        // Converting a double outside the range of long long is undefined, so values beyond
        // ±9.2e18, just inside the limit of about 9.223e18, are clamped; 1e30 gives the maximum.
        constexpr double kLimit = 9.2e18; // inside the range of long long
        if (floatValue >= kLimit)
            return std::numeric_limits<long long>::max();
        if (floatValue <= -kLimit)
            return std::numeric_limits<long long>::min();
        // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<long long>(floatValue);
    }
    case Kind::String:
    {
        // Text follows the float rules after asFloat, so " 42.7kg" gives 42.7 and then 42.
        const double number = fromText(text).asFloat();
        return fromFloat(number).asInt();
    }
    }
    // Reached only when kind holds a value outside the three cases.
    return 0;
}

double DefaultsValue::asFloat() const
{
    switch (kind)
    {
    case Kind::Int:
        return static_cast<double>(intValue);
    case Kind::Float:
        return floatValue;
    case Kind::String:
    {
        // The leading number of the text, after blanks and an optional "+".
        const char* p = text.data();
        const char* end = p + text.size();
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
        // from_chars rejects a leading '+', so it is skipped here; a '-' is left for from_chars.
        if (p < end && *p == '+')
            ++p;
        double number = 0.0;
        // Reading stops at the first byte that is not part of the number, so "12px" gives 12; text
        // with no number, or with one out of range, gives 0.0.
        const auto result = std::from_chars(p, end, number);
        return result.ec == std::errc() ? number : 0.0;
    }
    }
    return 0.0;
}

std::string persistentDomainPath(const std::string& domainName)
{
    // An empty folder gives an empty path, which persistentDomain and setPersistentDomain treat as
    // nothing to read or write.
    const std::string folder = userConfigDirectory();
    if (folder.empty())
        return std::string();
    return folder + "/" + fileNameFor(domainName);
}

DefaultsDomain persistentDomain(const std::string& domainName)
{
    DefaultsDomain domain;
    const std::string path = persistentDomainPath(domainName);
    if (path.empty())
        return domain;
    std::string content;
    int error = 0;
    if (!readSmallFile(path, content, error))
    {
        // Other failures, including EINVAL for a file that is not regular or is too large, are
        // logged, and the empty domain is returned.
        if (error != ENOENT) // a missing file is simply a domain never written
            systemLog("User defaults " + path + " cannot be read (" + errorText(error) + "); using defaults");
        return domain;
    }
    if (!parseDomain(content, domain))
    {
        systemLog("User defaults " + path + " are damaged; using defaults");
        // Drops the entries added before the bad line, so a damaged file gives nothing rather than
        // a partial domain.
        domain.clear();
    }
    return domain;
}

bool setPersistentDomain(const std::string& domainName, const DefaultsDomain& domain)
{
    const std::string path = persistentDomainPath(domainName);
    if (path.empty())
    {
        systemLog("User defaults " + domainName + " not saved: no home folder");
        return false;
    }
    std::string folderError;
    // The folder is everything before the path's last '/', which is the folder returned by
    // userConfigDirectory.
    if (!createDirectory(path.substr(0, path.rfind('/')), &folderError))
    {
        systemLog("User defaults " + path + " not saved: " + folderError);
        return false;
    }
    // The temporary file sits beside the target, so the rename below stays on one file system and
    // replaces the old file in one step; readers see either the old file or the new one.
    std::string temp = path + ".XXXXXX";
    // mkostemp replaces the six X characters in place, which is why it is given the string's own
    // buffer.
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
    {
        systemLog("User defaults " + path + " not saved: " + errorText(errno));
        return false;
    }
    const bool written = writeAll(fd, formatDomain(domain)) && ::fsync(fd) == 0;
    // errno is saved before close, which may change it.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    // Because of short-circuiting, rename runs only after a complete write, fsync and close.
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0)
    {
        // A failed write or fsync reports its saved errno; otherwise errno comes from close or
        // from rename.
        const int error = !written ? writeError : errno;
        ::unlink(temp.c_str());
        systemLog("User defaults " + path + " not saved: " + errorText(error));
        return false;
    }
    return true;
}

} // namespace MacKit
