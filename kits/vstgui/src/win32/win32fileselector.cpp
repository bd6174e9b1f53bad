/*
 * Shows the Windows common file dialog for a CNewFileSelector. fileDialogFilter builds the
 * zero-separated filter list, windowsPath turns the initial folder and save name into back-slashed
 * wide paths, and fileDialogPaths splits the dialog's zero-separated answer into UTF-8 paths.
 * runPlatformFileSelector fills the OPENFILENAMEW structure from these, picks the open or save
 * dialog by style, and tells a cancel from a failure through CommDlgExtendedError.
 */
#include "win32/win32fileselector.h"

#include "platform/iplatformfileselector.h"
#include "platform/iplatformframe.h"
#include "vstgui/cframe.h"
#include "win32/widestring.h"
#include "win32/win32frame.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>

namespace VSTGUI
{

std::wstring fileDialogFilter(const CNewFileSelector& selector)
{
    std::vector<CFileExtension> filters;
    const CFileExtension* preferred = selector.getDefaultExtension();
    // An extension with an empty name is skipped here and in the loop below, so no bare "*."
    // filter appears.
    if (preferred && preferred->getExtension()[0])
        filters.push_back(*preferred);
    for (const auto& e : selector.getExtensions())
    {
        // The preferred extension was added first; skipping its equal keeps it from being listed
        // twice.
        if (!(preferred && e == *preferred) && e.getExtension()[0])
            filters.push_back(e);
    }
    std::wstring out;
    auto add = [&out](const std::wstring& text)
    {
        out += text;
        out += L'\0';
    };
    for (const auto& f : filters)
    {
        const std::wstring pattern = L"*." + widen(f.getExtension());
        const std::wstring description = widen(f.getDescription());
        // A description "Audio" with extension "wav" gives "Audio (*.wav)" and then "*.wav", each
        // ended by a zero; with no description the pattern stands in its place.
        add((description.empty() ? pattern : description) + L" (" + pattern + L")");
        add(pattern);
    }
    add(L"All files (*.*)");
    add(L"*.*");
    // Together with the zero after the last pattern, this makes the double zero that ends the
    // list.
    out += L'\0';
    return out;
}

std::vector<std::string> fileDialogPaths(const wchar_t* answer, bool multiple)
{
    std::vector<std::string> paths;
    if (!answer || !*answer)
        return paths;
    const std::wstring first(answer);
    // The character after the first string's zero; it is zero when the dialog returned a single
    // path.
    const wchar_t* next = answer + first.size() + 1;
    if (!multiple || !*next)
    {
        paths.push_back(narrow(first.c_str()));
        return paths;
    }
    // Several files: the folder, then the names.
    std::wstring folder = first;
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    while (*next)
    {
        const std::wstring name(next);
        paths.push_back(narrow((folder + name).c_str()));
        next += name.size() + 1;
    }
    return paths;
}

std::wstring windowsPath(const std::string& path)
{
    std::wstring out = widen(path.c_str());
    for (auto& c : out)
    {
        if (c == L'/')
            c = L'\\';
    }
    return out;
}

bool runPlatformFileSelector(const CNewFileSelector& selector, std::vector<std::string>& chosen,
                             std::string& problem)
{
    const CNewFileSelector::Style style = selector.getStyle();
    if (style == CNewFileSelector::kSelectDirectory)
    {
        problem = "Choosing a folder is not offered on Windows.";
        std::fprintf(stderr, "File selector: %s\n", problem.c_str());
        return false;
    }
    // Several files only with the open-file style; the save dialog always returns one path.
    const bool multiple = selector.getAllowMultiFileSelection() && style == CNewFileSelector::kSelectFile;
    const std::wstring filter = fileDialogFilter(selector);
    const std::wstring title = widen(selector.getTitle().c_str());
    const std::wstring folder = windowsPath(selector.getInitialDirectory());
    const CFileExtension* preferred = selector.getDefaultExtension();
    const std::wstring defaultExtension = preferred ? widen(preferred->getExtension()) : std::wstring();
    // The dialog writes its answer into this buffer, whose size nMaxFile passes on below.
    std::vector<wchar_t> answer(32768, L'\0');
    if (style == CNewFileSelector::kSelectSaveFile && !selector.getDefaultSaveName().empty())
    {
        const std::wstring name = windowsPath(selector.getDefaultSaveName());
        // The copy stops one short of the end, so the preset save name stays terminated even when
        // cut.
        std::copy_n(name.begin(), std::min(name.size(), answer.size() - 1), answer.begin());
    }

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    // The dialog is owned by the host's window that holds the editor, which it disables meanwhile.
    if (CFrame* frame = selector.getFrame())
        if (auto* window = dynamic_cast<Win32Frame*>(frame->getPlatformFrame());
            window && window->getWindow())
            ofn.hwndOwner = GetAncestor(window->getWindow(), GA_ROOT);
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = answer.data();
    ofn.nMaxFile = static_cast<DWORD>(answer.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    BOOL ok = FALSE;
    if (style == CNewFileSelector::kSelectSaveFile)
    {
        ofn.Flags |= OFN_OVERWRITEPROMPT;
        ok = GetSaveFileNameW(&ofn);
    }
    else
    {
        ofn.Flags |= OFN_FILEMUSTEXIST | (multiple ? OFN_ALLOWMULTISELECT : 0);
        ok = GetOpenFileNameW(&ofn);
    }
    if (!ok)
    {
        // CommDlgExtendedError answers zero when the user cancelled, which leaves problem empty.
        const DWORD error = CommDlgExtendedError();
        if (error != 0)
        {
            char text[64];
            std::snprintf(text, sizeof text, "The file dialog failed (error 0x%lx).",
                          static_cast<unsigned long>(error));
            problem = text;
            std::fprintf(stderr, "File selector: %s\n", text);
        }
        return false; // cancelled
    }
    chosen = fileDialogPaths(answer.data(), multiple);
    // An answer that yields no path counts as not confirmed.
    return !chosen.empty();
}

} // namespace VSTGUI
