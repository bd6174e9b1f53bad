// Saving files on Windows: the safe replace of a file's contents, new files that appear only
// complete, and the removal of temporary files that a crash left behind; on the wide-character API
// so that UTF-8 paths of any language work.
#include "Platform.h"
#include "WinText.h"

#include <algorithm>
#include <string>

#include <windows.h>

namespace Platform
{
namespace
{

// WriteFile takes a DWORD count, so the contents are written in pieces of at most 1u << 30 bytes;
// 3 GiB takes three or more calls. A failing call, or one that writes nothing, returns false.
bool writeAll(HANDLE file, const std::string& contents)
{
    size_t done = 0;
    while (done < contents.size())
    {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(contents.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, contents.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

/** The folder part of a path ("." for a bare name); both separators count. */
std::string folderOf(const std::string& path)
{
    // 'C:\a\b.txt' gives 'C:\a', 'b.txt' gives '.', and '/x' gives '/' because a separator at
    // index 0 is kept as the folder.
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

/** Writes contents into a new temporary file of the folder, flushed to the disk and closed. True
    with tempPath (wide) set; false with reason, leaving nothing. */
bool writeTemporary(const std::string& folder, const std::string& contents, std::wstring& tempPath,
                    std::string& reason)
{
    std::wstring wideFolder;
    if (!WinText::widePath(folder, wideFolder))
    {
        reason = "cannot use the folder " + folder + ": " + WinText::errorText(ERROR_INVALID_NAME);
        return false;
    }
    // Trailing separators are dropped before the single backslash is added below; a lone separator
    // stays.
    while (wideFolder.size() > 1 && (wideFolder.back() == L'\\' || wideFolder.back() == L'/'))
        wideFolder.pop_back();
    HANDLE file = INVALID_HANDLE_VALUE;
    // Tries up to 100 random names. CREATE_NEW succeeds only for a name no file has yet. Only a
    // name clash (ERROR_FILE_EXISTS) leads to another try; any other error ends the loop.
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt)
    {
        const std::string name = temporaryFileName(temporaryFileRandom());
        tempPath = wideFolder + L"\\" + std::wstring(name.begin(), name.end()); // the name is ASCII
        file = ::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE)
    {
        // GetLastError still holds the last CreateFileW failure, since nothing ran in between.
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
            reason = "the folder " + folder + " does not allow a new file in it (" +
                     WinText::errorText(error) +
                     "), and a file is only saved safely through a temporary file beside it";
        else
            reason = "cannot create a temporary file in " + folder + ": " + WinText::errorText(error);
        return false;
    }
    // FlushFileBuffers puts the bytes on disk before any move can make the file appear under its
    // final name.
    bool ok = writeAll(file, contents) && ::FlushFileBuffers(file);
    DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
    // A failing CloseHandle counts only when the writes succeeded, so the first error is the one
    // reported.
    if (!::CloseHandle(file) && ok)
    {
        ok = false;
        error = ::GetLastError();
    }
    if (!ok)
    {
        reason = "cannot write a temporary file in " + folder + ": " + WinText::errorText(error);
        ::DeleteFileW(tempPath.c_str());
    }
    return ok;
}

// Visits folder and up to depth further levels of subfolders, and returns how many files it
// deleted. Subfolders whose names start with a dot, which include '.' and '..', are not entered.
unsigned removeStaleIn(const std::wstring& folder, const ULARGE_INTEGER& before, int depth)
{
    unsigned removed = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do
    {
        const std::wstring name = found.cFileName;
        const std::wstring path = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            continue; // links are not followed
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            if (name[0] != L'.' && depth > 0)
                removed += removeStaleIn(path, before, depth - 1);
            continue;
        }
        // Our names are ASCII: a name with other characters is not one of them.
        std::string narrow;
        // Each UTF-16 unit at or above 0x80 becomes '?' before isTemporaryFileName checks the
        // name.
        for (wchar_t c : name)
            narrow += c < 0x80 ? static_cast<char>(c) : '?';
        ULARGE_INTEGER written;
        written.LowPart = found.ftLastWriteTime.dwLowDateTime;
        written.HighPart = found.ftLastWriteTime.dwHighDateTime;
        // A file is removed only when its name passes isTemporaryFileName and it was last written
        // before the cutoff. A delete that fails is not counted.
        if (isTemporaryFileName(narrow.c_str()) && written.QuadPart < before.QuadPart &&
            ::DeleteFileW(path.c_str()))
            ++removed;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return removed;
}

} // namespace

// The temporary file is made in the target's own folder, so MoveFileExW can put it over path by a
// rename. MOVEFILE_WRITE_THROUGH makes the call return only after the move is on disk. If the move
// fails, the temporary file is deleted.
bool replaceFileContents(const std::string& path, const std::string& contents, std::string& reason)
{
    std::wstring widePath;
    if (path.empty() || !WinText::widePath(path, widePath))
    {
        reason = WinText::errorText(ERROR_INVALID_NAME);
        return false;
    }
    std::wstring tempPath;
    if (!writeTemporary(folderOf(path), contents, tempPath, reason))
        return false;
    if (!::MoveFileExW(tempPath.c_str(), widePath.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        reason = "cannot move a temporary file to " + path + ": " + WinText::errorText(::GetLastError());
        ::DeleteFileW(tempPath.c_str());
        return false;
    }
    return true;
}

// The contents are written once. Candidates for counter 0, 1, 2 and so on are tried until a move
// succeeds, and only a name clash goes on to the next counter. Any other error, or a candidate
// that is not a usable path, deletes the temporary file.
bool writeNewFile(const std::string& folder, const std::string& name, const char* extension,
                  const std::string& contents, std::string& path, std::string& reason)
{
    // path stays empty on every failure and is set only after a successful move.
    path.clear();
    std::wstring tempPath;
    if (!writeTemporary(folder, contents, tempPath, reason))
        return false;
    for (unsigned long counter = 0;; ++counter)
    {
        const std::string candidate = safeFileNameCandidate(folder, name, extension, counter);
        std::wstring wideCandidate;
        if (!WinText::widePath(candidate, wideCandidate))
        {
            reason = "cannot create " + candidate + ": " + WinText::errorText(ERROR_INVALID_NAME);
            ::DeleteFileW(tempPath.c_str());
            return false;
        }
        // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that something holds.
        if (::MoveFileExW(tempPath.c_str(), wideCandidate.c_str(), MOVEFILE_WRITE_THROUGH))
        {
            path = candidate;
            return true;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            continue;
        reason = "cannot create " + candidate + ": " + WinText::errorText(error);
        ::DeleteFileW(tempPath.c_str());
        return false;
    }
}

// Removes temporary files older than maxAgeSeconds from folder and up to 16 levels of subfolders
// below it. Returns the count, or 0 when the folder is not a usable path.
unsigned removeStaleTemporaryFiles(const std::string& folder, long maxAgeSeconds)
{
    std::wstring wideFolder;
    if (!WinText::widePath(folder, wideFolder))
        return 0;
    // All trailing separators go because removeStaleIn adds its own backslash.
    while (!wideFolder.empty() && (wideFolder.back() == L'\\' || wideFolder.back() == L'/'))
        wideFolder.pop_back();
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER before;
    before.LowPart = now.dwLowDateTime;
    before.HighPart = now.dwHighDateTime;
    // A maxAgeSeconds of 3600 moves the cutoff back 3600 × 10,000,000 = 36,000,000,000 steps.
    before.QuadPart -= static_cast<ULONGLONG>(maxAgeSeconds) * 10000000ULL; // 100 ns steps
    return removeStaleIn(wideFolder, before, 16);
}

} // namespace Platform
