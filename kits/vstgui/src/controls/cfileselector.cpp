#include "vstgui/cfileselector.h"

#include "vstgui/cframe.h"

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

CNewFileSelector::ScriptedAnswer& scriptedAnswer()
{
    static CNewFileSelector::ScriptedAnswer answer;
    return answer;
}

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

std::string joinPath(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

} // namespace

CFileExtension::CFileExtension(UTF8StringPtr d, UTF8StringPtr e)
    : description(d ? d : ""), extension(e ? e : "")
{
    if (!extension.empty() && extension.front() == '.')
        extension.erase(0, 1);
}

CNewFileSelector* CNewFileSelector::create(CFrame* frame, Style style)
{
    return new CNewFileSelector(frame, style);
}

CNewFileSelector::CNewFileSelector(CFrame* frame, Style style) : frame(frame), style(style) {}

void CNewFileSelector::setTitle(UTF8StringPtr t)
{
    title = t ? t : "";
}

void CNewFileSelector::setInitialDirectory(UTF8StringPtr path)
{
    initialDirectory = path ? path : "";
}

void CNewFileSelector::setDefaultSaveName(UTF8StringPtr name)
{
    defaultSaveName = name ? name : "";
}

void CNewFileSelector::addFileExtension(const CFileExtension& e)
{
    extensions.push_back(e);
}

void CNewFileSelector::setDefaultExtension(const CFileExtension& e)
{
    defaultExtension = e;
    hasDefault = true;
}

UTF8StringPtr CNewFileSelector::getSelectedFile(int32_t index) const
{
    return index >= 0 && index < getNumSelectedFiles() ? selected[static_cast<size_t>(index)].c_str()
                                                       : nullptr;
}

void CNewFileSelector::setScriptedAnswer(ScriptedAnswer answer)
{
    scriptedAnswer() = std::move(answer);
}

std::vector<std::string> CNewFileSelector::chooserArguments(const std::string& program) const
{
    // Filters: the default extension first, then the others.
    std::vector<CFileExtension> filters;
    if (hasDefault && defaultExtension.getExtension()[0])
        filters.push_back(defaultExtension);
    for (const auto& e : extensions)
    {
        if (!(hasDefault && e == defaultExtension) && e.getExtension()[0])
            filters.push_back(e);
    }
    std::string start = initialDirectory;
    if (style == kSelectSaveFile && !defaultSaveName.empty())
        start = joinPath(initialDirectory, defaultSaveName);
    else if (!start.empty() && start.back() != '/')
        start += '/';

    std::vector<std::string> args{program};
    if (program == "zenity")
    {
        args.push_back("--file-selection");
        if (!title.empty())
            args.push_back("--title=" + title);
        if (style == kSelectSaveFile)
        {
            args.push_back("--save");
            args.push_back("--confirm-overwrite");
        }
        else if (style == kSelectDirectory)
            args.push_back("--directory");
        if (multiple && style == kSelectFile)
        {
            args.push_back("--multiple");
            args.push_back("--separator=\n");
        }
        if (!start.empty())
            args.push_back("--filename=" + start);
        for (const auto& f : filters)
            args.push_back(std::string("--file-filter=") + f.getDescription() + " | *." + f.getExtension());
    }
    else // kdialog
    {
        if (!title.empty())
        {
            args.push_back("--title");
            args.push_back(title);
        }
        if (style == kSelectDirectory)
            args.push_back("--getexistingdirectory");
        else
            args.push_back(style == kSelectSaveFile ? "--getsavefilename" : "--getopenfilename");
        if (multiple && style == kSelectFile)
        {
            args.push_back("--multiple");
            args.push_back("--separate-output");
        }
        args.push_back(start.empty() ? "." : start);
        if (style != kSelectDirectory && !filters.empty())
        {
            std::string filter;
            for (const auto& f : filters)
            {
                if (!filter.empty())
                    filter += '\n';
                filter += std::string("*.") + f.getExtension() + "|" + f.getDescription();
            }
            args.push_back(filter);
        }
    }
    return args;
}

bool CNewFileSelector::runModal()
{
    selected.clear();
    if (const auto& answer = scriptedAnswer())
    {
        std::vector<std::string> files;
        const bool ok = answer(*this, files);
        if (ok)
            selected = std::move(files);
        return ok && !selected.empty();
    }
    for (const char* program : {"zenity", "kdialog"})
    {
        const std::string executable = findOnPath(program);
        if (!executable.empty())
            return runChooser(program, executable);
    }
    std::fprintf(stderr, "File selector: no file chooser found (install zenity or kdialog)\n");
    return false;
}

bool CNewFileSelector::runChooser(const std::string& program, const std::string& executable)
{
    const std::vector<std::string> args = chooserArguments(program);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
    {
        std::fprintf(stderr, "File selector: cannot run %s (%s)\n", program.c_str(), std::strerror(errno));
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
        std::fprintf(stderr, "File selector: cannot run %s (%s)\n", executable.c_str(), std::strerror(rc));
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false; // cancelled (or the chooser failed)

    // One path per line; a save with the default extension gets it when none was typed.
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
            selected.push_back(line);
        start = end + 1;
    }
    if (style == kSelectSaveFile && hasDefault && defaultExtension.getExtension()[0] && selected.size() == 1)
    {
        std::string& path = selected.front();
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.find('.') == std::string::npos)
            path += std::string(".") + defaultExtension.getExtension();
    }
    return !selected.empty();
}

} // namespace VSTGUI
