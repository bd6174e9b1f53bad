// The workspace opener: hands folders, addresses and files to the desktop (xdg-open).
#include "MacKit.h"
#include "Replaceable.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// The executable file of that name on $PATH; empty when there is none.
std::string findProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr && path[0] != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size())
    {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/')
        {
            const std::string candidate = folder + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

// Starts "xdg-open target" detached from this process (a grandchild that the init process reaps),
// so the caller never waits for a browser or file manager and leaves no zombie behind. Only
// async-signal-safe calls run between fork and exec, since the host process has other threads.
// True when the opener program was started.
bool startDesktopOpener(const std::string& target)
{
    const std::string program = findProgram("xdg-open");
    if (program.empty())
        return false;
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(target.c_str()), nullptr};
    int report[2]; // the grandchild writes its errno here when exec fails; closed by a good exec
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
    {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0)
    {
        ::close(report[0]);
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
        {
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::setsid();
            ::execve(program.c_str(), argv, environ);
            const int error = errno;
            [[maybe_unused]] const ssize_t ignored = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        if (grandchild < 0)
        {
            const int error = errno;
            [[maybe_unused]] const ssize_t ignored = ::write(report[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    int error = 0;
    ssize_t count;
    do
        count = ::read(report[0], &error, sizeof error);
    while (count < 0 && errno == EINTR);
    ::close(report[0]);
    return count == 0; // end of file: exec succeeded
}

} // namespace

bool openWithDesktop(OpenKind kind, const std::string& target)
{
    const bool acceptable =
        kind == OpenKind::URL ? hasUrlScheme(target) : (!target.empty() && target[0] == '/');
    if (!acceptable)
        return false;
    if (const auto opener = sOpener.get())
        return opener(kind, target);
    return startDesktopOpener(target);
}

void setOpener(std::function<bool(OpenKind, const std::string&)> opener)
{
    sOpener.set(std::move(opener));
}

} // namespace MacKit
