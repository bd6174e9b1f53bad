// Saving files on Windows: the safe replace of a file's contents, on the wide-character API so that
// UTF-8 paths of any language work.
#include "Platform.h"

#include <algorithm>
#include <string>

#include <windows.h>

namespace Platform
{
namespace
{

/** The UTF-8 text as UTF-16; false when it is not valid UTF-8. */
bool toWide(const std::string& text, std::wstring& wide)
{
    wide.clear();
    if (text.empty())
        return true;
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                             static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<size_t>(length));
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                 &wide[0], length) == length;
}

/** The system's text for an error code, without the trailing line break. */
std::string systemMessage(DWORD error)
{
    char* buffer = nullptr;
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string message =
        length != 0 && buffer != nullptr ? std::string(buffer, length) : "error " + std::to_string(error);
    if (buffer != nullptr)
        ::LocalFree(buffer);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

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

} // namespace

bool replaceFileContents(const std::string& path, const std::string& contents, std::string& reason)
{
    std::wstring widePath;
    if (path.empty() || !toWide(path, widePath))
    {
        reason = systemMessage(ERROR_INVALID_NAME);
        return false;
    }
    std::wstring tempPath;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt)
    {
        tempPath =
            widePath + L".tmp" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
        file = ::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE)
    {
        reason = systemMessage(::GetLastError());
        return false;
    }
    bool ok = writeAll(file, contents) && ::FlushFileBuffers(file);
    DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
    if (!::CloseHandle(file) && ok)
    {
        ok = false;
        error = ::GetLastError();
    }
    if (ok && !::MoveFileExW(tempPath.c_str(), widePath.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        ok = false;
        error = ::GetLastError();
    }
    if (!ok)
    {
        reason = systemMessage(error);
        ::DeleteFileW(tempPath.c_str());
    }
    return ok;
}

} // namespace Platform
