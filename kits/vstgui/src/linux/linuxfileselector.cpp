// The file chooser on Linux: the desktop's chooser program (zenity, else kdialog) as a child
// process with an argument vector, no shell; the chosen paths come back one per line. When no
// chooser can be shown, the reason goes to the caller (and to the standard error stream).
#include "platform/iplatformfileselector.h"

#include "vstgui/cfileselector.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace VSTGUI
{

namespace
{

/** The full path of `program` on PATH, empty when it is not there. */
std::string findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string dirs(path);
    size_t start = 0;
    while (start <= dirs.size())
    {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + program;
        struct stat st
        {
        };
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

/** problem = text, also written to the standard error stream (a host's log keeps it). */
void report(std::string& problem, const std::string& text)
{
    problem = text;
    std::fprintf(stderr, "File selector: %s\n", text.c_str());
}

bool runChooser(const std::vector<std::string>& args, const std::string& executable,
                std::vector<std::string>& chosen, std::string& problem)
{
    const std::string& program = args.front();
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
    {
        report(problem,
               "The file chooser " + program + " could not be started (" + std::strerror(errno) + ").");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0)
    {
        ::close(fds[0]);
        report(problem,
               "The file chooser " + executable + " could not be started (" + std::strerror(rc) + ").");
        return false;
    }
    std::string output;
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = ::read(fds[0], buffer, sizeof(buffer));
        if (n > 0)
            output.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    // Both choosers end with status 1 when the user cancels; anything else is a failure (no
    // display, a crash).
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1)
        return false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        report(problem, "The file chooser " + program + " failed (" +
                            (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                               : "signal " + std::to_string(WTERMSIG(status))) +
                            ").");
        return false;
    }

    // One path per line.
    size_t start = 0;
    while (start < output.size())
    {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            chosen.push_back(line);
        start = end + 1;
    }
    return true;
}

} // namespace

bool runPlatformFileSelector(const CNewFileSelector& selector, std::vector<std::string>& chosen,
                             std::string& problem)
{
    for (const char* program : {"zenity", "kdialog"})
    {
        const std::string executable = findOnPath(program);
        if (!executable.empty())
            return runChooser(selector.chooserArguments(program), executable, chosen, problem);
    }
    report(problem, "No file chooser was found: please install zenity or kdialog.");
    return false;
}

} // namespace VSTGUI
