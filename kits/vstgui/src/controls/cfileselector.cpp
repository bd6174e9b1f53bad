/*
 * Configures and runs a chooser for a file to open or save, or for a directory. The setters store
 * the title, start directory, default save name and extension filters. chooserArguments turns
 * these settings into a command line for zenity or, for any other program name, kdialog. runModal
 * clears the previous result and then either calls a process-wide scripted answer, when one is
 * set, or calls the platform selector. The resulting paths are read back by index through
 * getSelectedFile until the next runModal clears them.
 */
#include "vstgui/cfileselector.h"

#include "vstgui/cframe.h"

#include "platform/iplatformfileselector.h"

namespace VSTGUI
{

namespace
{

// A function-local static, created on first use and shared by every selector; while it holds a
// callable, runModal returns its result instead of showing a chooser.
CNewFileSelector::ScriptedAnswer& scriptedAnswer()
{
    static CNewFileSelector::ScriptedAnswer answer;
    return answer;
}

std::string joinPath(const std::string& dir, const std::string& name)
{
    // An empty dir yields the name alone; otherwise exactly one slash separates them, so "/tmp"
    // and "/tmp/" both give "/tmp/a.txt" for "a.txt".
    if (dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

} // namespace

// Null pointers become empty strings.
CFileExtension::CFileExtension(UTF8StringPtr d, UTF8StringPtr e)
    : description(d ? d : ""), extension(e ? e : "")
{
    // Only one leading dot is dropped, so ".wav" and "wav" are stored alike and the later "*."
    // prefix does not double the dot.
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

// The returned pointer points into `selected`, so it holds only until runModal clears that list;
// an out-of-range index gives null.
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
    // A first character of zero means an empty extension, which gets no filter.
    if (hasDefault && defaultExtension.getExtension()[0])
        filters.push_back(defaultExtension);
    for (const auto& e : extensions)
    {
        // The default is already first, so an equal entry in the list is skipped rather than
        // repeated.
        if (!(hasDefault && e == defaultExtension) && e.getExtension()[0])
            filters.push_back(e);
    }
    std::string start = initialDirectory;
    // A save with a name starts at the full path; otherwise a trailing slash is added, so
    // "/home/u" becomes "/home/u/" and names a folder rather than a file.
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
        // Multiple selection applies only to opening files; the newline separator returns one path
        // per line.
        if (multiple && style == kSelectFile)
        {
            args.push_back("--multiple");
            args.push_back("--separator=\n");
        }
        if (!start.empty())
            args.push_back("--filename=" + start);
        // Each filter reads like "Audio | *.wav".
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
        // kdialog takes the start path as a positional argument, so "." stands in when none is
        // set.
        args.push_back(start.empty() ? "." : start);
        if (style != kSelectDirectory && !filters.empty())
        {
            std::string filter;
            for (const auto& f : filters)
            {
                if (!filter.empty())
                    filter += '\n';
                // The kdialog filters are one string, one "*.wav|Audio" pair per line, with the
                // default first.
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
    problem.clear();
    // A scripted answer counts as a success only if it returns true and yields at least one path;
    // its paths get no default extension added.
    if (const auto& answer = scriptedAnswer())
    {
        std::vector<std::string> files;
        const bool ok = answer(*this, files);
        if (ok)
            selected = std::move(files);
        return ok && !selected.empty();
    }
    std::vector<std::string> files;
    // `problem` is passed along for the platform call to fill; on false the selection stays empty.
    if (!runPlatformFileSelector(*this, files, problem))
        return false; // cancelled (or the chooser failed)
    selected = std::move(files);
    // A save with the default extension gets it when none was typed.
    if (style == kSelectSaveFile && hasDefault && defaultExtension.getExtension()[0] && selected.size() == 1)
    {
        std::string& path = selected.front();
        // Only the last path component is checked for a dot. So "/tmp/song" becomes
        // "/tmp/song.wav" with a default of "wav", and so does "/tmp/v1.2/song", while
        // "/tmp/song.mp3" is kept.
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.find('.') == std::string::npos)
            path += std::string(".") + defaultExtension.getExtension();
    }
    return !selected.empty();
}

} // namespace VSTGUI
