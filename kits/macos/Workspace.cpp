// The workspace opener: hands folders, addresses and files to the desktop (xdg-open).
#include "Internal.h"
#include "MacKit.h"
#include "Replaceable.h"

namespace MacKit
{
namespace
{

Replaceable<std::function<bool(OpenKind, const std::string&)>> sOpener;

bool hasUrlScheme(const std::string& text)
{
    // scheme = letter *( letter / digit / "+" / "-" / "." ) ":"
    std::size_t i = 0;
    for (; i < text.size(); ++i)
    {
        const char ch = text[i];
        const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        const bool other = (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.';
        if (!(letter || (i > 0 && other)))
            break;
    }
    return i > 0 && i < text.size() && text[i] == ':';
}

/** What the desktop lacks to open things; empty when xdg-open is there. */
const char kNoOpener[] = "xdg-open was not found: please install xdg-utils.";

} // namespace

bool openWithDesktop(OpenKind kind, const std::string& target)
{
    const bool acceptable =
        kind == OpenKind::URL ? hasUrlScheme(target) : (!target.empty() && target[0] == '/');
    if (!acceptable)
        return false;
    if (const auto opener = sOpener.get())
        return opener(kind, target);
    const std::string program = findProgram("xdg-open");
    return !program.empty() && startDetached(program, {"xdg-open", target});
}

std::string desktopOpenerProblem()
{
    if (sOpener.get())
        return std::string();
    return findProgram("xdg-open").empty() ? kNoOpener : std::string();
}

void setOpener(std::function<bool(OpenKind, const std::string&)> opener)
{
    sOpener.set(std::move(opener));
}

} // namespace MacKit
